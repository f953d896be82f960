/*
 * Asks who a report is for, writes the parts that reports share and runs the loop that prints,
 * delivers and offers a reprint. AskReportIdentity fills a ReportIdentity, which
 * PrintIdentityLines, PrintSignature and SummaryOf then read. The printer helpers add to the
 * report gathered in the session; PrintWithReprint calls the program's print callback to fill it
 * and PrinterEndReport to deliver it.
 */
#include "core/frame/report.h"

#include "core/terminal/console.h"
#include "core/frame/dialogs.h"
#include "core/printing/printer.h"
#include "core/frame/program.h"
#include "core/frame/dialogs.h"

namespace dosing {

void AskReportIdentity(Session& s, const IdentityScreen& screen, ReportIdentity& identity,
                       std::string& yesNoAnswer) {
  const auto ask = [&s](const IdentityScreen::Question& q, bool questionMark) {
    Locate(s, q.row, q.col);
    return InputText(s, q.prompt, questionMark);
  };
  for (;;) {
    ShowTitle(s, screen.titleColumn, screen.title);
    if (!screen.heading.prompt.empty()) {
      PrintLineAt(s, screen.heading.row, screen.heading.col, screen.heading.prompt);
    }
    identity.lastName = ask(screen.lastName, false);
    identity.firstName = ask(screen.firstName, false);
    identity.admittingNumber = ask(screen.admittingNumber, false);
    identity.roomNumber = ask(screen.roomNumber, false);
    identity.pharmacistName = ask(screen.pharmacistName, false);
    yesNoAnswer = ask(screen.confirmation, true);
    // Only an answer that IsNo recognises repeats the questions; anything else accepts the texts.
    // A repeat overwrites all five.
    if (!IsNo(yesNoAnswer)) return;
  }
}

void AskReportIdentity(Session& s, int titleColumn, std::string_view title,
                       ReportIdentity& identity, std::string& yesNoAnswer, int confirmRow) {
  // The heading's empty text makes the other overload skip it, so its row and column 0 are not
  // used.
  AskReportIdentity(s,
                    {titleColumn,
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

// The number brings its own blank on each side: "AGE: ", 60 and " YEARS" print as "AGE:  60
// YEARS".
void PrinterValue(Session& s, int tab, std::string_view label, float value, std::string_view unit) {
  PrinterTab(s, tab);
  PrinterText(s, label);
  PrinterNumber(s, value);
  PrinterText(s, unit);
}

ReportSummary SummaryOf(std::string_view program, std::string calculation,
                        const ReportIdentity& identity) {
  ReportSummary summary;
  summary.program = program;
  summary.calculation = std::move(calculation);
  summary.admittingNumber = identity.admittingNumber;
  // The comma is added even when a name is empty, so a missing first name leaves "LAST, ".
  summary.patientName = identity.lastName + ", " + identity.firstName;
  summary.roomNumber = identity.roomNumber;
  summary.pharmacist = identity.pharmacistName;
  return summary;
}

// A count of zero or less writes nothing.
void PrinterBlankLines(Session& s, int count) {
  for (int i = 0; i < count; ++i) PrinterNewLine(s);
}

void PrintSignature(Session& s, int blankLines, std::string_view label,
                    const ReportIdentity& identity, std::string_view afterName) {
  PrinterBlankLines(s, blankLines);
  PrinterTab(s, 5);
  PrinterText(s, label);
  PrinterText(s, identity.pharmacistName);
  PrinterText(s, afterName);
  PrinterNewLine(s);
  PrinterFormFeed(s);
  PrinterNewLine(s);
}

void PrintWithReprint(Session& s, const ReprintScreen& screen, std::string& reprintAnswer) {
  // On the first pass there is no earlier answer, so BlankAnswer gets this one without text; later
  // passes hand it what AskTextAt returned.
  PlacedAnswer earlier{"", screen.row, screen.col, screen.row - 1};
  for (;;) {
    if (screen.ready) screen.ready();
    if (screen.toneHertz != 0) SoundTone(s, screen.toneHertz, screen.toneTicks);
    // The print callback must be set, as calling an empty std::function throws; ready and
    // afterPrinting are optional. It has to finish before PrinterEndReport, which delivers what it
    // gathered.
    const std::string missing = screen.print();
    const std::string failure = PrinterEndReport(s);
    // This runs before the message is shown, so a redraw of the screen cannot wipe row 24.
    if (screen.afterPrinting) screen.afterPrinting();
    // Where the report went stands on row 24 until the answer; a report that did not reach the
    // printer is said so plainly, one that reached it without a part says which part, then where
    // it went; Y prints it again.
    ShowRefusal(s, !failure.empty()   ? failure
                   : !missing.empty() ? PrinterDeliveredAfter(s, missing)
                                      : PrinterDeliveredText(s));
    // What did not fit beside it is read after a key, on the same row.
    if (const std::string following = PrinterFollowingLine(s); !following.empty()) {
      WaitKey(s);
      ShowRefusal(s, following);
    }
    if (screen.blankEarlierAnswer) BlankAnswer(s, earlier);
    earlier = AskTextAt(s, screen.row, screen.col, screen.question, true);
    reprintAnswer = earlier.text;
    ClearRefusal(s);
    // Only what IsYes accepts prints again; "yes" typed in full ends the loop.
    if (!IsYes(reprintAnswer)) return;
  }
}

void PrintIdentityLines(Session& s, const ReportIdentity& identity) {
  PrinterTab(s, 5);
  PrinterText(s, "PATIENT: ");
  PrinterText(s, identity.lastName);
  PrinterText(s, ", ");
  PrinterText(s, identity.firstName);
  // "PATIENT: " ends at column 13, which leaves 31 columns for the names and comma. Anything
  // longer has passed column 45, and the tab then moves the admitting number to the next line.
  PrinterTab(s, 45);
  PrinterText(s, "ADMITTING NUMBER: ");
  PrinterText(s, identity.admittingNumber);
  PrinterNewLine(s);
  PrinterTab(s, 5);
  PrinterText(s, "ROOM NUMBER: ");
  PrinterText(s, identity.roomNumber);
  PrinterTab(s, 45);
  PrinterText(s, "DATE: ");
  // The date is read at each call, so a reprint after midnight carries the new day.
  PrinterText(s, TodayText());
  PrinterNewLine(s);
}

}  // namespace dosing
