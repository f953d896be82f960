/*
 * Prints the signed consultation from the record, then describes it to the printer with a short
 * summary. The menu choice picks one of two bodies between a shared head and foot, and also the
 * summary's title. Nothing is calculated from the patient again: the bodies read results stored by
 * the screens, so those must be filled in first.
 */
#include "vancomycin/report.h"

#include <string_view>

#include "core/terminal/numbers.h"
#include "core/printing/printer.h"
#include "core/frame/report.h"
#include "levels/level_report.h"

namespace vancomycin {
namespace {

using namespace dosing;
using namespace levels;

void InitialDoseBody(dosing::Session& s, const VancomycinConsultation& c) {
  // The clearance printed is the Matzke one; the Peterson and Lake one only picks the interval band.
  const Patient& p = c.patient;
  // The optional must hold a value, since it is read without a check. The regimen printed below is
  // the one typed at the screen, not either method's ideal.
  const InitialDoseValues& v = *c.initialDose;
  PrintPatientLines(s, {p.ageYears, p.weightPounds, p.heightInches, false, 0, p.recentCreatinine,
                        v.body.leanBodyWeight, v.body.bodySurfaceArea, v.matzkeClearance,
                        " ML/MIN"});
  PrinterBlankLines(s, 1);
  // A loading dose chosen at the screen belongs on the signed consultation.
  PrintSuggestedRegimen(s, c.loadingDose > 0, c.loadingDose, c.regimen.dose,
                        c.regimen.intervalHours, 1);
}

// Needs levelKinetics to be set, both for the lines printed here and for BasisOf, which reads it
// unchecked as well. The projected levels belong to the chosen regimen, not to the measured sample
// dose.
void AdjustmentBody(dosing::Session& s, const VancomycinConsultation& c) {
  const LevelKinetics& k = *c.levelKinetics;
  PrintMeasuredLevels(s, c.measured, k, 5, "");
  PrinterBlankLines(s, 2);
  PrintEliminationLines(s, k.eliminationRate, k.halfLife);
  PrinterBlankLines(s, 1);
  PrintSuggestedRegimen(s, false, 0, c.regimen.dose, c.regimen.intervalHours, 1);
  PrinterBlankLines(s, 2);
  PrintProjectedLevelLines(s, BasisOf(c), c.regimen);
}

}  // namespace

void PrintReport(dosing::Session& s, const VancomycinConsultation& c) {
  PrintReportHead(s, "VANCOMYCIN", c.identity);
  // Any choice other than 2 prints the initial dose; the title below repeats the same test, so the
  // two must change together.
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
  summary.dose = c.regimen.dose;
  summary.intervalHours = c.regimen.intervalHours;
  PrinterDescribeReport(s, summary);
}

}  // namespace vancomycin
