#include "levels/level_report.h"

#include "core/console.h"
#include "core/dialogs.h"
#include "core/numbers.h"
#include "core/printer.h"

namespace dosing {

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

void PrintMeasuredLevels(const LevelConsultation& c, int tab, std::string_view unit) {
  PrinterValue(tab, "PEAK LEVEL= ", c.measuredPeak, unit);
  PrinterValue(45, "TRUE PEAK= ", c.truePeak, unit);
  PrinterNewLine();
  PrinterValue(tab, "TROUGH LEVEL= ", c.troughAfter, unit);
  PrinterValue(45, "TRUE TROUGH= ", c.trueTrough, unit);
  PrinterNewLine();
}

void PrintEliminationLines(const LevelConsultation& c) {
  PrinterValue(10, "ELIMINATION RATE CONSTANT= ", c.eliminationRate, " 1/HR");
  PrinterNewLine();
  PrinterValue(10, "ELIMINATION HALF-LIFE= ", c.halfLife, " HOURS");
  PrinterNewLine();
}

void PrintSuggestedRegimen(bool withLoading, float loadingDose, float maintenanceDose,
                           float intervalHours, int blankLines) {
  if (withLoading) {
    PrinterValue(5, "SUGGESTED LOADING DOSE= ", loadingDose, " MG");
    PrinterNewLine();
    PrinterBlankLines(blankLines);
  }
  PrinterValue(5, "SUGGESTED MAINTENANCE DOSE= ", maintenanceDose, " MG");
  PrinterNewLine();
  PrinterBlankLines(blankLines);
  PrinterValue(5, "SUGGESTED INTERVAL FOR MAINTENANCE= ", intervalHours, " HOURS");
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
  PrintIdentityLines(identity);
}

void PrintReportFoot(const ReportIdentity& identity) {
  PrintSignature(6, "CONSULTATION PROVIDED BY: ", identity, ", RPH");
}

void PrintWithReprint(const std::function<void()>& printReport, std::string& reprintAnswer) {
  for (;;) {
    Locate(16, 5);
    PrintText("MAKE SURE PRINTER IS READY AND ON LINE");
    PrintNewLine();
    PauseForKey(kPressAnyKey);
    SoundTone(kToneHertz, kShortToneTicks);
    printReport();
    const std::string delivery = DeliverReport();
    Locate(16, 5);
    PrintSpaces(kConfirmationBlank);
    Locate(17, 5);
    PrintSpaces(kConfirmationBlank);
    ShowRefusal(delivery);
    Locate(16, 5);
    reprintAnswer = InputText("DO YOU WANT TO REPRINT (Y OR N)", true);
    ClearRefusal();
    if (!IsYes(reprintAnswer)) return;
  }
}

void PrintConsultation(LevelConsultation& c, int titleColumn, std::string_view title,
                       const std::function<void()>& printReport) {
  AskReportIdentity(titleColumn, title, c.identity, c.yesNoAnswer);
  PrintWithReprint(printReport, c.reprintAnswer);
}

}  // namespace dosing
