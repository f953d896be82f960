#pragma once
// The parts of a printed consultation that the programs share: the identity screen, the head and
// foot of the report, and the printing loop with its printer-ready pause and reprint question.

#include <functional>
#include <string>
#include <string_view>

namespace dosing {

struct ReportIdentity {
  std::string lastName;
  std::string firstName;
  std::string admittingNumber;
  std::string roomNumber;
  std::string pharmacistName;
};

// Where the identity screen puts its texts: the title, an optional heading, the five questions and
// the confirmation.
struct IdentityScreen {
  struct Question {
    int row, col;
    std::string_view prompt;
  };
  int titleColumn;
  std::string_view title;
  Question heading;  // written as a line; none when its text is empty
  Question lastName, firstName, admittingNumber, roomNumber, pharmacistName;
  Question confirmation;  // with the question mark
};
// The screen, then the five texts; "N" or "n" at the confirmation asks all five again. The last
// confirmation answer is left in yesNoAnswer.
void AskReportIdentity(const IdentityScreen& screen, ReportIdentity& identity,
                       std::string& yesNoAnswer);
// Title at the given column, the five texts at rows 4 to 12 (column 5), "IS ABOVE CORRECT (Y OR N)"
// at row 14.
void AskReportIdentity(int titleColumn, std::string_view title, ReportIdentity& identity,
                       std::string& yesNoAnswer);

// PrinterTab(tab), the label, the free-form number, the unit; no line end.
void PrinterValue(int tab, std::string_view label, float value, std::string_view unit);

// n empty lines.
void PrinterBlankLines(int count);

// The patient's parameters on a population-based report: age and weight, height and creatinine (the
// earlier and the most recent when it is rising), then the calculated lean body weight (whole kg),
// surface area and creatinine clearance, each after two empty lines; ends with the clearance line.
struct PatientReportLines {
  float ageYears;
  float weightPounds;
  float heightInches;
  bool creatinineRising;
  float earlierCreatinine;
  float recentCreatinine;
  float leanBodyWeight;
  float bodySurfaceArea;
  float creatinineClearance;
  std::string_view clearanceUnit;  // " ML/MIN/1.73 M 2" or " ML/MIN"
};
void PrintPatientLines(const PatientReportLines& p);

// "PROJECTED STEADY STATE PEAK LEVEL= " and "PROJECTED STEADY STATE TROUGH LEVEL= ", in MCG/ML.
void PrintProjectedLevelLines(float projectedPeak, float projectedTrough);

// Lines 1 to 8: the pharmacy, "<drug> DOSING CONSULTATION", patient and admitting number, room and date.
void PrintReportHead(std::string_view drugName, const ReportIdentity& identity);
// Six empty lines, the signature, a form feed and a line end.
void PrintReportFoot(const ReportIdentity& identity);
// The same with the program's own words: blankLines empty lines, at column 5 the label, the
// pharmacist's name and what follows it, then the form feed and a line end.
void PrintReportFoot(int blankLines, std::string_view label, const ReportIdentity& identity,
                     std::string_view afterName);

// "MAKE SURE PRINTER IS READY AND ON LINE" at row 16, the key pause from row 17, the tone, the report,
// its delivery (where it went, or why it went nowhere, stands on row 24 until the answer), then "DO YOU WANT TO REPRINT (Y OR N)" at row 16; "Y" or
// "y" prints the whole report again. The last answer is left in reprintAnswer.
void PrintWithReprint(const std::function<void()>& printReport, std::string& reprintAnswer);
// A program that prints at once: the report and its delivery (where it went, or why it went nowhere,
// stands on row 24 until the answer), then the reprint question at (row, col), asked in place with
// the earlier answer blanked; "Y" or "y" prints the whole report again.
void PrintAtOnceWithReprint(int row, int col, std::string_view question,
                            const std::function<void()>& printReport, std::string& reprintAnswer);

}  // namespace dosing
