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
  PrintSuggestedRegimen(c.loadingDose > 0, c.loadingDose, c.maintenanceDose, c.intervalHours, 1);
}

void AdjustmentBody(const VancomycinConsultation& c) {
  PrintMeasuredLevels(c, 5, "");
  PrinterBlankLines(2);
  PrintEliminationLines(c);
  PrinterBlankLines(1);
  PrintSuggestedRegimen(false, 0, c.maintenanceDose, c.intervalHours, 1);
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
