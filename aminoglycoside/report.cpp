#include "aminoglycoside/report.h"

#include "core/dialogs.h"
#include "core/numbers.h"
#include "core/printer.h"
#include "core/report.h"
#include "levels/level_report.h"

namespace aminoglycoside {
namespace {

using namespace dosing;

void PatientBlock(const AminoglycosideConsultation& c) {
  PrintPatientLines({c.ageYears, c.weightPounds, c.heightInches, IsYes(c.risingAnswer),
                     c.earlierCreatinine, c.recentCreatinine, c.leanBodyWeight, c.bodySurfaceArea,
                     c.creatinineClearance, " ML/MIN/1.73 M 2"});
  PrinterBlankLines(2);
  PrinterTab(5);
  PrinterText("THE FOLLOWING PHARMACOKINETIC PARAMETERS WERE CALCULATED FROM");
  PrinterNewLine();
  PrinterTab(5);
  PrinterText("POOLED POPULATION DATA");
  PrinterNewLine();
}

}  // namespace

void PrintReport(const AminoglycosideConsultation& c) {
  PrintReportHead(c.drugName, c.identity);
  if (c.menuChoice == 3) {
    PrintMeasuredLevels(c, 10, " MCG/ML");
  } else {
    PatientBlock(c);
  }
  PrintEliminationLines(c);
  // Rounded for the report only; the screen showed the value as computed.
  PrinterValue(10, "VOLUME OF DISTRIBUTION= ", RoundTenths(c.distributionVolume), " LITERS");
  PrinterNewLine();
  PrinterBlankLines(2);
  if (c.menuChoice == 2) {
    PrinterValue(5, "DOSAGE REGIMEN EVALUATED= ", c.chosenDose, " MG EVERY ");
    PrinterNumber(c.intervalHours);
    PrinterText(" HOURS");
    PrinterNewLine();
  } else {
    PrintSuggestedRegimen(c.menuChoice == 1, c.loadingDose, c.chosenDose, c.intervalHours, 0);
  }
  PrinterBlankLines(2);
  PrintProjectedLevelLines(c.projectedPeak, c.projectedTrough);
  PrintReportFoot(c.identity);
}

}  // namespace aminoglycoside
