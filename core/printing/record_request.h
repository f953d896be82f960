#pragma once
// What a program hands the record store's helper, dosing-records, on its standard input after a
// report was delivered: who was consulted, what was recommended, and the exact bytes that went to
// the printer. Every string is its length in decimal, a colon, its bytes and a newline ("5:HOURS\n");
// a number that may be absent is a string holding its shortest exact text, or nothing. In order:
//
//   "DOSING-RECORD 1\n"      the format and its version
//   key                      the report's own key: a reprint of the same report carries it again
//   when                     seconds since 1970, the delivery's time (a line)
//   program, calculation     "aminodose", "GENTAMICIN: INITIAL DOSE"
//   admittingNumber, patientName, roomNumber, pharmacist
//   dose, intervalHours, rate         numbers, each possibly empty
//   recommendation           the recommendation as typed, where it is text
//   printed                  the printer bytes
//   deliveredTo              where the report went: the file's whole path, "lp:" or "lp:NAME"
//   pdfFile                  the PDF copy's file name, empty when none was written
//   "END\n"

#include <ctime>
#include <optional>
#include <string>

namespace dosing {

// What a report recommends, as the program that printed it says: its name, the calculation (the
// drug and the method), the patient and the pharmacist, and the recommendation, as numbers where the
// program has them and as the typed text where it is text.
struct ReportSummary {
  std::string program;
  std::string calculation;
  std::string admittingNumber;
  std::string patientName;
  std::string roomNumber;
  std::string pharmacist;
  std::optional<double> dose;
  std::optional<double> intervalHours;
  std::optional<double> rate;
  std::string recommendation;
};

// The summary with what the printer channel adds once the report went.
struct RecordRequest : ReportSummary {
  std::string key;
  std::time_t when = 0;
  std::string printed;
  std::string deliveredTo;
  std::string pdfFile;
};

std::string EncodeRecordRequest(const RecordRequest& request);

// False, with *problem saying where the input went wrong, for anything that is not exactly one
// request as above.
bool DecodeRecordRequest(const std::string& input, RecordRequest* request, std::string* problem);

}  // namespace dosing
