#include "vancomycin/report.h"

#include <string_view>

#include "core/numbers.h"
#include "core/printer.h"
#include "core/report.h"
#include "levels/level_report.h"

namespace vancomycin {
namespace {

using namespace dosing;

void InitialDoseBody(const VancomycinConsultation& c) {
  // The clearance printed is the Matzke one; the Peterson and Lake one only picks the interval band.
  PrintPatientLines({c.ageYears, c.weightPounds, c.heightInches, false, 0, c.recentCreatinine,
                     c.leanBodyWeight, c.bodySurfaceArea, c.creatinineClearance, " ML/MIN"});
  PrinterBlankLines(1);
  // A loading dose chosen at the screen belongs on the signed consultation.
  if (c.loadingDose > 0) {
    PrinterValue(5, "SUGGESTED LOADING DOSE= ", c.loadingDose, " MG");
    PrinterNewLine();
    PrinterBlankLines(1);
  }
  PrinterValue(5, "SUGGESTED MAINTENANCE DOSE= ", c.maintenanceDose, " MG");
  PrinterNewLine();
  PrinterBlankLines(1);
  PrinterValue(5, "SUGGESTED INTERVAL FOR MAINTENANCE= ", c.intervalHours, " HOURS");
  PrinterNewLine();
}

void AdjustmentBody(const VancomycinConsultation& c) {
  // The trough level is the one drawn after the dose; the true trough comes from the one before.
  PrinterValue(5, "PEAK LEVEL= ", c.measuredPeak, "");
  PrinterValue(45, "TRUE PEAK= ", c.truePeak, "");
  PrinterNewLine();
  PrinterValue(5, "TROUGH LEVEL= ", c.troughAfter, "");
  PrinterValue(45, "TRUE TROUGH= ", c.trueTrough, "");
  PrinterNewLine();
  PrinterBlankLines(2);
  PrinterValue(10, "ELIMINATION RATE CONSTANT= ", c.eliminationRate, " 1/HR");
  PrinterNewLine();
  PrinterValue(10, "ELIMINATION HALF-LIFE= ", c.halfLife, " HOURS");
  PrinterNewLine();
  PrinterBlankLines(1);
  PrinterValue(5, "SUGGESTED MAINTENANCE DOSE= ", c.maintenanceDose, " MG");
  PrinterNewLine();
  PrinterBlankLines(1);
  PrinterValue(5, "SUGGESTED INTERVAL FOR MAINTENANCE= ", c.intervalHours, " HOURS");
  PrinterNewLine();
  PrinterBlankLines(2);
  PrintProjectedLevelLines(c.projectedPeak, c.projectedTrough);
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
