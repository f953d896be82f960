#include "core/report.h"

#include "core/console.h"
#include "core/dialogs.h"
#include "core/numbers.h"
#include "core/printer.h"
#include "core/program.h"
#include "core/questions.h"

namespace dosing {

void AskReportIdentity(const IdentityScreen& screen, ReportIdentity& identity,
                       std::string& yesNoAnswer) {
  const auto ask = [](const IdentityScreen::Question& q, bool questionMark) {
    Locate(q.row, q.col);
    return InputText(q.prompt, questionMark);
  };
  for (;;) {
    ShowTitle(screen.titleColumn, screen.title);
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
                       std::string& yesNoAnswer) {
  AskReportIdentity({titleColumn,
                     title,
                     {0, 0, ""},
                     {4, 5, "ENTER PATIENT LAST NAME= "},
                     {6, 5, "ENTER PATIENT FIRST NAME= "},
                     {8, 5, "ENTER ADMITTING NUMBER= "},
                     {10, 5, "ENTER ROOM NUMBER= "},
                     {12, 5, "ENTER PHARMACISTS' NAME= "},
                     {14, 5, "IS ABOVE CORRECT (Y OR N)"}},
                    identity, yesNoAnswer);
}

void PrinterValue(int tab, std::string_view label, float value, std::string_view unit) {
  PrinterTab(tab);
  PrinterText(label);
  PrinterNumber(value);
  PrinterText(unit);
}

void PrinterBlankLines(int count) {
  for (int i = 0; i < count; ++i) PrinterNewLine();
}

void PrintPatientLines(const PatientReportLines& p) {
  PrinterValue(5, "AGE: ", p.ageYears, " YEARS");
  PrinterValue(45, "WEIGHT: ", p.weightPounds, " POUNDS");
  PrinterNewLine();
  PrinterValue(5, "HEIGHT: ", p.heightInches, " INCHES");
  if (p.creatinineRising) {
    // #1 is the earlier value, #2 the most recent.
    PrinterValue(45, "SERUM CREATININE #1: ", p.earlierCreatinine, " MG/DL");
    PrinterNewLine();
    PrinterValue(45, "SERUM CREATININE #2: ", p.recentCreatinine, " MG/DL");
  } else {
    PrinterValue(45, "SERUM CREATININE: ", p.recentCreatinine, " MG/DL");
  }
  PrinterNewLine();
  PrinterBlankLines(2);
  PrinterValue(5, "CALCULATED LEAN BODY WEIGHT= ", RoundWhole(p.leanBodyWeight), " KG");
  PrinterNewLine();
  PrinterBlankLines(2);
  PrinterValue(5, "CALCULATED BODY SURFACE AREA= ", p.bodySurfaceArea, " M 2");
  PrinterNewLine();
  PrinterBlankLines(2);
  PrinterValue(5, "CALCULATED CREATININE CLEARANCE= ", p.creatinineClearance, p.clearanceUnit);
  PrinterNewLine();
}

void PrintProjectedLevelLines(float projectedPeak, float projectedTrough) {
  PrinterValue(5, "PROJECTED STEADY STATE PEAK LEVEL= ", projectedPeak, " MCG/ML");
  PrinterNewLine();
  PrinterValue(5, "PROJECTED STEADY STATE TROUGH LEVEL= ", projectedTrough, " MCG/ML");
  PrinterNewLine();
}

void PrintReportHead(std::string_view drugName, const ReportIdentity& identity) {
  PrinterNewLine();
  PrinterNewLine();
  PrinterTab(23);
  PrinterText("KVR HOSPITAL PHARMACY");
  PrinterNewLine();
  PrinterNewLine();
  PrinterTab(25);
  PrinterText(drugName);
  PrinterText(" DOSING CONSULTATION");
  PrinterNewLine();
  PrinterNewLine();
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
  PrinterText(TodayText());
  PrinterNewLine();
}

void PrintReportFoot(const ReportIdentity& identity) {
  PrintReportFoot(6, "CONSULTATION PROVIDED BY: ", identity, ", RPH");
}

void PrintReportFoot(int blankLines, std::string_view label, const ReportIdentity& identity,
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

namespace {

// Where the report went, to stand on row 24 until the reprint answer; a report that did not reach the
// printer is said so plainly, and answering Y prints it again.
std::string DeliverReport() {
  const std::string failure = PrinterEndReport();
  return failure.empty() ? PrinterDeliveredText() : failure;
}

}  // namespace

void PrintWithReprint(const std::function<void()>& printReport, std::string& reprintAnswer) {
  for (;;) {
    Locate(16, 5);
    PrintText("MAKE SURE PRINTER IS READY AND ON LINE");
    PrintNewLine();
    PauseForKey(kPressAnyKey);
    SoundTone(1180, 6);
    printReport();
    const std::string delivery = DeliverReport();
    Locate(16, 5);
    PrintSpaces(60);
    Locate(17, 5);
    PrintSpaces(60);
    ShowRefusal(delivery);
    Locate(16, 5);
    reprintAnswer = InputText("DO YOU WANT TO REPRINT (Y OR N)", true);
    ClearRefusal();
    if (!IsYes(reprintAnswer)) return;
  }
}

void PrintAtOnceWithReprint(int row, int col, std::string_view question,
                            const std::function<void()>& printReport, std::string& reprintAnswer) {
  PlacedAnswer earlier{"", row, col, row - 1};
  for (;;) {
    printReport();
    ShowRefusal(DeliverReport());
    BlankAnswer(earlier);
    earlier = AskTextAt(row, col, question, true);
    reprintAnswer = earlier.text;
    ClearRefusal();
    if (!IsYes(reprintAnswer)) return;
  }
}

}  // namespace dosing
