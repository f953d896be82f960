/*
 * Asks whom a report is for, prints the parts reports have in common, and closes a report with
 * word of its delivery. AskReportIdentity fills the ReportIdentity that PrintIdentityLines and
 * PrintSignature later write out. The printing helpers send text straight to the printer channel,
 * so they must be called in the order the report reads from top to bottom.
 */
#include "core/report.h"

#include "core/console.h"
#include "core/dialogs.h"
#include "core/printer.h"
#include "core/program.h"
#include "core/dialogs.h"

namespace dosing {

void AskReportIdentity(const IdentityScreen& screen, ReportIdentity& identity,
                       std::string& yesNoAnswer) {
  const auto ask = [](const IdentityScreen::Question& q, bool questionMark) {
    Locate(q.row, q.col);
    return InputText(q.prompt, questionMark);
  };
  // A no at the confirmation asks every question again, and the new answers overwrite the earlier
  // ones. Any answer IsNo does not recognise ends the loop and is left in yesNoAnswer for the
  // caller.
  for (;;) {
    ShowTitle(screen.titleColumn, screen.title);
    // An empty prompt means the screen has no heading; the shorter overload below passes one.
    if (!screen.heading.prompt.empty()) {
      PrintLineAt(screen.heading.row, screen.heading.col, screen.heading.prompt);
    }
    identity.lastName = ask(screen.lastName, false);
    identity.firstName = ask(screen.firstName, false);
    identity.admittingNumber = ask(screen.admittingNumber, false);
    identity.roomNumber = ask(screen.roomNumber, false);
    identity.pharmacistName = ask(screen.pharmacistName, false);
    yesNoAnswer = ask(screen.confirmation, true);
    if (!IsNo(yesNoAnswer)) return;
  }
}

void AskReportIdentity(int titleColumn, std::string_view title, ReportIdentity& identity,
                       std::string& yesNoAnswer, int confirmRow) {
  AskReportIdentity({titleColumn,
                     title,
                     {0, 0, ""},
                     {4, 5, "ENTER PATIENT LAST NAME= "},
                     {6, 5, "ENTER PATIENT FIRST NAME= "},
                     {8, 5, "ENTER ADMITTING NUMBER= "},
                     {10, 5, "ENTER ROOM NUMBER= "},
                     {12, 5, "ENTER PHARMACISTS' NAME= "},
                     {confirmRow, 5, "IS ABOVE CORRECT (Y OR N)"}},
                    identity, yesNoAnswer);
}

// Ends without a new line, so a second value can follow on the same row at a further tab.
void PrinterValue(int tab, std::string_view label, float value, std::string_view unit) {
  PrinterTab(tab);
  PrinterText(label);
  PrinterNumber(value);
  PrinterText(unit);
}

// Counts line ends, not empty rows: after unfinished text, a count of 3 ends that row and leaves
// two blank. Zero or less prints nothing.
void PrinterBlankLines(int count) {
  for (int i = 0; i < count; ++i) PrinterNewLine();
}

void PrintSignature(int blankLines, std::string_view label, const ReportIdentity& identity,
                    std::string_view afterName) {
  PrinterBlankLines(blankLines);
  PrinterTab(5);
  PrinterText(label);
  PrinterText(identity.pharmacistName);
  PrinterText(afterName);
  PrinterNewLine();
  PrinterFormFeed();
  PrinterNewLine();
}

std::string DeliverReport() {
  // A report that did not reach the printer is said so plainly; answering Y prints it again.
  const std::string failure = PrinterEndReport();
  // An empty failure means the report was delivered; either way the caller gets a text to show.
  return failure.empty() ? PrinterDeliveredText() : failure;
}

void PrintAtOnceWithReprint(int row, int col, std::string_view question,
                            const std::function<void()>& printReport, std::string& reprintAnswer) {
  // The last row lies before the first, so the first BlankAnswer blanks nothing and only places
  // the cursor: row 20 gives a last row of 19.
  PlacedAnswer earlier{"", row, col, row - 1};
  for (;;) {
    printReport();
    // The delivery result stands on the screen while the question is answered and is cleared
    // afterwards. Only a yes prints again, so the report is printed at least once.
    ShowRefusal(DeliverReport());
    BlankAnswer(earlier);
    earlier = AskTextAt(row, col, question, true);
    reprintAnswer = earlier.text;
    ClearRefusal();
    if (!IsYes(reprintAnswer)) return;
  }
}

void PrintIdentityLines(const ReportIdentity& identity) {
  PrinterTab(5);
  PrinterText("PATIENT: ");
  PrinterText(identity.lastName);
  PrinterText(", ");
  PrinterText(identity.firstName);
  PrinterTab(45);
  PrinterText("ADMITTING NUMBER: ");
  PrinterText(identity.admittingNumber);
  PrinterNewLine();
  PrinterTab(5);
  PrinterText("ROOM NUMBER: ");
  PrinterText(identity.roomNumber);
  PrinterTab(45);
  PrinterText("DATE: ");
  // The date is read at printing, so a reprint after midnight carries the new day.
  PrinterText(TodayText());
  PrinterNewLine();
}

}  // namespace dosing
