#include "aminoglycoside/report.h"

#include "core/dialogs.h"
#include "core/numbers.h"
#include "core/printer.h"
#include "core/report.h"

namespace aminoglycoside {
namespace {

using namespace dosing;

void Blank() { PrinterNewLine(); }

void Value(int tab, std::string_view label, float value, std::string_view unit) {
  PrinterTab(tab);
  PrinterText(label);
  PrinterNumber(value);
  PrinterText(unit);
}

void PatientBlock(const AminoglycosideConsultation& c) {
  Value(5, "AGE: ", c.ageYears, " YEARS");
  Value(45, "WEIGHT: ", c.weightPounds, " POUNDS");
  PrinterNewLine();
  Value(5, "HEIGHT: ", c.heightInches, " INCHES");
  if (IsYes(c.risingAnswer)) {
    // #1 is the earlier value, #2 the most recent.
    Value(45, "SERUM CREATININE #1: ", c.earlierCreatinine, " MG/DL");
    PrinterNewLine();
    Value(45, "SERUM CREATININE #2: ", c.recentCreatinine, " MG/DL");
  } else {
    Value(45, "SERUM CREATININE: ", c.recentCreatinine, " MG/DL");
  }
  PrinterNewLine();
  Blank();
  Blank();
  Value(5, "CALCULATED LEAN BODY WEIGHT= ", RoundWhole(c.leanBodyWeight), " KG");
  PrinterNewLine();
  Blank();
  Blank();
  Value(5, "CALCULATED BODY SURFACE AREA= ", c.bodySurfaceArea, " M 2");
  PrinterNewLine();
  Blank();
  Blank();
  Value(5, "CALCULATED CREATININE CLEARANCE= ", c.creatinineClearance, " ML/MIN/1.73 M 2");
  PrinterNewLine();
  Blank();
  Blank();
  PrinterTab(5);
  PrinterText("THE FOLLOWING PHARMACOKINETIC PARAMETERS WERE CALCULATED FROM");
  PrinterNewLine();
  PrinterTab(5);
  PrinterText("POOLED POPULATION DATA");
  PrinterNewLine();
}

void MeasuredBlock(const AminoglycosideConsultation& c) {
  Value(10, "PEAK LEVEL= ", c.measuredPeak, " MCG/ML");
  Value(45, "TRUE PEAK= ", c.truePeak, " MCG/ML");
  PrinterNewLine();
  Value(10, "TROUGH LEVEL= ", c.troughAfter, " MCG/ML");
  Value(45, "TRUE TROUGH= ", c.trueTrough, " MCG/ML");
  PrinterNewLine();
}

}  // namespace

void PrintReport(const AminoglycosideConsultation& c) {
  PrintReportHead(c.drugName, c.identity);
  if (c.menuChoice == 3) {
    MeasuredBlock(c);
  } else {
    PatientBlock(c);
  }
  Value(10, "ELIMINATION RATE CONSTANT= ", c.eliminationRate, " 1/HR");
  PrinterNewLine();
  Value(10, "ELIMINATION HALF-LIFE= ", c.halfLife, " HOURS");
  PrinterNewLine();
  // Rounded for the report only; the screen showed the value as computed.
  Value(10, "VOLUME OF DISTRIBUTION= ", RoundTenths(c.distributionVolume), " LITERS");
  PrinterNewLine();
  Blank();
  Blank();
  if (c.menuChoice == 2) {
    Value(5, "DOSAGE REGIMEN EVALUATED= ", c.chosenDose, " MG EVERY ");
    PrinterNumber(c.intervalHours);
    PrinterText(" HOURS");
    PrinterNewLine();
  } else {
    if (c.menuChoice == 1) {
      Value(5, "SUGGESTED LOADING DOSE= ", c.loadingDose, " MG");
      PrinterNewLine();
    }
    Value(5, "SUGGESTED MAINTENANCE DOSE= ", c.chosenDose, " MG");
    PrinterNewLine();
    Value(5, "SUGGESTED INTERVAL FOR MAINTENANCE= ", c.intervalHours, " HOURS");
    PrinterNewLine();
  }
  Blank();
  Blank();
  Value(5, "PROJECTED STEADY STATE PEAK LEVEL= ", c.projectedPeak, " MCG/ML");
  PrinterNewLine();
  Value(5, "PROJECTED STEADY STATE TROUGH LEVEL= ", c.projectedTrough, " MCG/ML");
  PrinterNewLine();
  PrintReportFoot(c.identity);
}

}  // namespace aminoglycoside
