#pragma once
// The parts of a printed consultation that every program shares: the identity screen, the
// identity lines and the printer's small helpers.

#include <functional>
#include <string>
#include <string_view>

#include "core/frame/session.h"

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
void AskReportIdentity(Session& s, const IdentityScreen& screen, ReportIdentity& identity,
                       std::string& yesNoAnswer);
// Title at the given column, the five texts at rows 4 to 12 (column 5), "IS ABOVE CORRECT (Y OR N)"
// at confirmRow.
void AskReportIdentity(Session& s, int titleColumn, std::string_view title,
                       ReportIdentity& identity, std::string& yesNoAnswer, int confirmRow = 14);

// PrinterTab(tab), the label, the free-form number, the unit; no line end.
void PrinterValue(Session& s, int tab, std::string_view label, float value, std::string_view unit);

// What the report recommends, for the record store: the program, the calculation (the drug and
// the method) and the patient, room and pharmacist as typed on the identity screen, the patient as
// the report prints the name ("LAST, FIRST"). The caller adds the numbers or the typed text, then
// hands it to PrinterDescribeReport.
ReportSummary SummaryOf(std::string_view program, std::string calculation,
                        const ReportIdentity& identity);

// n empty lines.
void PrinterBlankLines(Session& s, int count);

// The signature at the end of every report: blankLines empty lines, at column 5 the label, the
// pharmacist's name and what follows it, then the form feed and a line end.
void PrintSignature(Session& s, int blankLines, std::string_view label,
                    const ReportIdentity& identity, std::string_view afterName);

// The printing loop every program ends a consultation with, the only place a report is delivered:
//
//   the printer-ready screen and its key pause (none for a program that prints at once)
//   the tone, when the program sounds one before printing
//   the report, then its delivery
//   the screen redrawn for the question (or the ready lines blanked)
//   on row 24: why the report reached no printer, or why part of it is missing, or where it went
//   the reprint question at (row, col); "Y" or "y" prints the whole report again
//
// The answer is left in reprintAnswer.
struct ReprintScreen {
  // Before each printing: the printer-ready message and the key pause. None prints at once.
  std::function<void()> ready;
  // The tone after the pause, before the report; none when hertz is 0.
  int toneHertz = 0;
  int toneTicks = 0;
  // Writes the report to the printer channel; returns why a part of it is missing (a monograph the
  // command file could not print), or an empty text.
  std::function<std::string()> print;
  // After the delivery, before the question: the screen redrawn or the ready lines blanked. None
  // leaves the screen as it is.
  std::function<void()> afterPrinting;
  int row = 0;
  int col = 0;
  std::string_view question;  // "DO YOU WANT TO REPRINT (Y OR N)", the question mark added
  // Whether the earlier answer is blanked before the question is asked again in place.
  bool blankEarlierAnswer = false;
};
void PrintWithReprint(Session& s, const ReprintScreen& screen, std::string& reprintAnswer);

// The two identity lines every report carries: "PATIENT: " with the names and "ADMITTING NUMBER: "
// at column 45, then "ROOM NUMBER: " and "DATE: " with today's date at column 45.
void PrintIdentityLines(Session& s, const ReportIdentity& identity);

}  // namespace dosing
