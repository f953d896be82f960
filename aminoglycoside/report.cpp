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

void MeasuredBlock(const AminoglycosideConsultation& c) {
  PrinterValue(10, "PEAK LEVEL= ", c.measuredPeak, " MCG/ML");
  PrinterValue(45, "TRUE PEAK= ", c.truePeak, " MCG/ML");
  PrinterNewLine();
  PrinterValue(10, "TROUGH LEVEL= ", c.troughAfter, " MCG/ML");
  PrinterValue(45, "TRUE TROUGH= ", c.trueTrough, " MCG/ML");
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
  PrinterValue(10, "ELIMINATION RATE CONSTANT= ", c.eliminationRate, " 1/HR");
  PrinterNewLine();
  PrinterValue(10, "ELIMINATION HALF-LIFE= ", c.halfLife, " HOURS");
  PrinterNewLine();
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
    if (c.menuChoice == 1) {
      PrinterValue(5, "SUGGESTED LOADING DOSE= ", c.loadingDose, " MG");
      PrinterNewLine();
    }
    PrinterValue(5, "SUGGESTED MAINTENANCE DOSE= ", c.chosenDose, " MG");
    PrinterNewLine();
    PrinterValue(5, "SUGGESTED INTERVAL FOR MAINTENANCE= ", c.intervalHours, " HOURS");
    PrinterNewLine();
  }
  PrinterBlankLines(2);
  PrintProjectedLevelLines(c.projectedPeak, c.projectedTrough);
  PrintReportFoot(c.identity);
}

}  // namespace aminoglycoside
