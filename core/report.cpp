#include "core/report.h"

#include "core/console.h"
#include "core/dialogs.h"
#include "core/numbers.h"
#include "core/printer.h"
#include "core/program.h"

namespace dosing {

void AskReportIdentity(int titleColumn, std::string_view title, ReportIdentity& identity,
                       std::string& yesNoAnswer) {
  for (;;) {
    ShowTitle(titleColumn, title);
    Locate(4, 5);
    identity.lastName = InputText("ENTER PATIENT LAST NAME= ", false);
    Locate(6, 5);
    identity.firstName = InputText("ENTER PATIENT FIRST NAME= ", false);
    Locate(8, 5);
    identity.admittingNumber = InputText("ENTER ADMITTING NUMBER= ", false);
    Locate(10, 5);
    identity.roomNumber = InputText("ENTER ROOM NUMBER= ", false);
    Locate(12, 5);
    identity.pharmacistName = InputText("ENTER PHARMACISTS' NAME= ", false);
    Locate(14, 5);
    yesNoAnswer = InputText("IS ABOVE CORRECT (Y OR N)", true);
    if (!IsNo(yesNoAnswer)) return;
  }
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
  PrinterBlankLines(6);
  PrinterTab(5);
  PrinterText("CONSULTATION PROVIDED BY: ");
  PrinterText(identity.pharmacistName);
  PrinterText(", RPH");
  PrinterNewLine();
  PrinterFormFeed();
  PrinterNewLine();
}

void PrintWithReprint(const std::function<void()>& printReport, std::string& reprintAnswer) {
  for (;;) {
    Locate(16, 5);
    PrintText("MAKE SURE PRINTER IS READY AND ON LINE");
    PrintNewLine();
    PauseForKey(kPressAnyKey);
    SoundTone(1180, 6);
    printReport();
    const std::string failure = PrinterEndReport();
    Locate(16, 5);
    PrintSpaces(60);
    Locate(17, 5);
    PrintSpaces(60);
    // Where the report went stands on row 24 until the answer; a report that did not reach the
    // printer is said so plainly, and answering Y prints it again.
    ShowRefusal(failure.empty() ? PrinterDeliveredText() : failure);
    Locate(16, 5);
    reprintAnswer = InputText("DO YOU WANT TO REPRINT (Y OR N)", true);
    ClearRefusal();
    if (!IsYes(reprintAnswer)) return;
  }
}

}  // namespace dosing
