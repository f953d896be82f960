#include "vancomycin/report.h"

#include <string_view>

#include "core/numbers.h"
#include "core/printer.h"
#include "core/report.h"
#include "levels/level_report.h"

namespace vancomycin {
namespace {

using namespace dosing;
using namespace levels;

void InitialDoseBody(dosing::Session& s, const VancomycinConsultation& c) {
  // The clearance printed is the Matzke one; the Peterson and Lake one only picks the interval band.
  PrintPatientLines(s, {c.ageYears, c.weightPounds, c.heightInches, false, 0, c.recentCreatinine,
                        c.leanBodyWeight, c.bodySurfaceArea, c.creatinineClearance, " ML/MIN"});
  PrinterBlankLines(s, 1);
  // A loading dose chosen at the screen belongs on the signed consultation.
  PrintSuggestedRegimen(s, c.loadingDose > 0, c.loadingDose, c.maintenanceDose, c.intervalHours, 1);
}

void AdjustmentBody(dosing::Session& s, const VancomycinConsultation& c) {
  PrintMeasuredLevels(s, c, 5, "");
  PrinterBlankLines(s, 2);
  PrintEliminationLines(s, c);
  PrinterBlankLines(s, 1);
  PrintSuggestedRegimen(s, false, 0, c.maintenanceDose, c.intervalHours, 1);
  PrinterBlankLines(s, 2);
  PrintProjectedLevelLines(s, c);
}

}  // namespace

void PrintReport(dosing::Session& s, const VancomycinConsultation& c) {
  PrintReportHead(s, "VANCOMYCIN", c.identity);
  if (c.menuChoice == 2) {
    AdjustmentBody(s, c);
  } else {
    InitialDoseBody(s, c);
  }
  PrintReportFoot(s, c.identity);
  ReportSummary summary = SummaryOf(
      "vancodose",
      c.menuChoice == 2 ? "VANCOMYCIN: MAINTENANCE DOSE ADJUSTED FROM LEVELS" : "VANCOMYCIN: INITIAL DOSE",
      c.identity);
  summary.dose = c.maintenanceDose;
  summary.intervalHours = c.intervalHours;
  PrinterDescribeReport(s, summary);
}

}  // namespace vancomycin
