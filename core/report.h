#pragma once
// The parts of a printed consultation that every program shares: the identity screen, the
// identity lines and the printer's small helpers.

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

// Title at the given column, the five texts at rows 4 to 12 (column 5), "IS ABOVE CORRECT (Y OR N)"
// at confirmRow; "N" or "n" asks all five again. The last confirmation answer is left in yesNoAnswer.
void AskReportIdentity(int titleColumn, std::string_view title, ReportIdentity& identity,
                       std::string& yesNoAnswer, int confirmRow = 14);

// PrinterTab(tab), the label, the free-form number, the unit; no line end.
void PrinterValue(int tab, std::string_view label, float value, std::string_view unit);

// n empty lines.
void PrinterBlankLines(int count);

// The two identity lines every report carries: "PATIENT: " with the names and "ADMITTING NUMBER: "
// at column 45, then "ROOM NUMBER: " and "DATE: " with today's date at column 45.
void PrintIdentityLines(const ReportIdentity& identity);

}  // namespace dosing
