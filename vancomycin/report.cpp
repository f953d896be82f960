#include "vancomycin/report.h"

#include <string_view>

#include "core/numbers.h"
#include "core/printer.h"
#include "core/report.h"

namespace vancomycin {
namespace {

using namespace dosing;

void Value(int tab, std::string_view label, float value, std::string_view unit = "") {
  PrinterTab(tab);
  PrinterText(label);
  PrinterNumber(value);
  PrinterText(unit);
}

void Blank(int lines) {
  for (int i = 0; i < lines; ++i) PrinterNewLine();
}

void InitialDoseBody(const VancomycinConsultation& c) {
  Value(5, "AGE: ", c.ageYears, " YEARS");
  Value(45, "WEIGHT: ", c.weightPounds, " POUNDS");
  PrinterNewLine();
  Value(5, "HEIGHT: ", c.heightInches, " INCHES");
  Value(45, "SERUM CREATININE: ", c.recentCreatinine, " MG/DL");
  PrinterNewLine();
  Blank(2);
  Value(5, "CALCULATED LEAN BODY WEIGHT= ", RoundWhole(c.leanBodyWeight), " KG");
  PrinterNewLine();
  Blank(2);
  Value(5, "CALCULATED BODY SURFACE AREA= ", c.bodySurfaceArea, " M 2");
  PrinterNewLine();
  Blank(2);
  // The Matzke clearance; the Peterson and Lake one only picks the interval band.
  Value(5, "CALCULATED CREATININE CLEARANCE= ", c.creatinineClearance, " ML/MIN");
  PrinterNewLine();
  Blank(1);
  // A loading dose chosen at the screen belongs on the signed consultation.
  if (c.loadingDose > 0) {
    Value(5, "SUGGESTED LOADING DOSE= ", c.loadingDose, " MG");
    PrinterNewLine();
    Blank(1);
  }
  Value(5, "SUGGESTED MAINTENANCE DOSE= ", c.maintenanceDose, " MG");
  PrinterNewLine();
  Blank(1);
  Value(5, "SUGGESTED INTERVAL FOR MAINTENANCE= ", c.intervalHours, " HOURS");
  PrinterNewLine();
}

void AdjustmentBody(const VancomycinConsultation& c) {
  // The trough level is the one drawn after the dose; the true trough comes from the one before.
  Value(5, "PEAK LEVEL= ", c.measuredPeak);
  Value(45, "TRUE PEAK= ", c.truePeak);
  PrinterNewLine();
  Value(5, "TROUGH LEVEL= ", c.troughAfter);
  Value(45, "TRUE TROUGH= ", c.trueTrough);
  PrinterNewLine();
  Blank(2);
  Value(10, "ELIMINATION RATE CONSTANT= ", c.eliminationRate, " 1/HR");
  PrinterNewLine();
  Value(10, "ELIMINATION HALF-LIFE= ", c.halfLife, " HOURS");
  PrinterNewLine();
  Blank(1);
  Value(5, "SUGGESTED MAINTENANCE DOSE= ", c.maintenanceDose, " MG");
  PrinterNewLine();
  Blank(1);
  Value(5, "SUGGESTED INTERVAL FOR MAINTENANCE= ", c.intervalHours, " HOURS");
  PrinterNewLine();
  Blank(2);
  Value(5, "PROJECTED STEADY STATE PEAK LEVEL= ", c.projectedPeak, " MCG/ML");
  PrinterNewLine();
  Value(5, "PROJECTED STEADY STATE TROUGH LEVEL= ", c.projectedTrough, " MCG/ML");
  PrinterNewLine();
}

}  // namespace

void PrintReport(const VancomycinConsultation& c) {
  PrintReportHead("VANCOMYCIN", c.identity);
  if (c.menuChoice == 2) {
    AdjustmentBody(c);
  } else {
    InitialDoseBody(c);
  }
  PrintReportFoot(c.identity);
}

}  // namespace vancomycin
