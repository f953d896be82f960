#include "aminoglycoside/report.h"

#include "core/numbers.h"
#include "core/printer.h"
#include "core/report.h"
#include "levels/level_report.h"

namespace aminoglycoside {
namespace {

using namespace dosing;
using namespace levels;

void PatientBlock(dosing::Session& s, const AminoglycosideConsultation& c) {
  PrintPatientLines(s, {c.ageYears, c.weightPounds, c.heightInches, c.patient.creatinine.rising,
                        c.earlierCreatinine, c.recentCreatinine, c.leanBodyWeight,
                        c.bodySurfaceArea, c.creatinineClearance, " ML/MIN/1.73 M 2"});
  PrinterBlankLines(s, 2);
  PrinterTab(s, 5);
  PrinterText(s, "THE FOLLOWING PHARMACOKINETIC PARAMETERS WERE CALCULATED FROM");
  PrinterNewLine(s);
  PrinterTab(s, 5);
  PrinterText(s, "POOLED POPULATION DATA");
  PrinterNewLine(s);
}

}  // namespace

void PrintReport(dosing::Session& s, const AminoglycosideConsultation& c) {
  PrintReportHead(s, c.drugName, c.identity);
  if (c.menuChoice == 3) {
    PrintMeasuredLevels(s, c, 10, " MCG/ML");
  } else {
    PatientBlock(s, c);
  }
  PrintEliminationLines(s, c);
  // Rounded for the report only; the screen showed the value as computed.
  PrinterValue(s, 10, "VOLUME OF DISTRIBUTION= ", RoundTenths(c.distributionVolume), " LITERS");
  PrinterNewLine(s);
  PrinterBlankLines(s, 2);
  if (c.menuChoice == 2) {
    PrinterValue(s, 5, "DOSAGE REGIMEN EVALUATED= ", c.chosenDose, " MG EVERY ");
    PrinterNumber(s, c.intervalHours);
    PrinterText(s, " HOURS");
    PrinterNewLine(s);
  } else {
    PrintSuggestedRegimen(s, c.menuChoice == 1, c.loadingDose, c.chosenDose, c.intervalHours, 0);
  }
  PrinterBlankLines(s, 2);
  PrintProjectedLevelLines(s, c);
  PrintReportFoot(s, c.identity);
  constexpr const char* kMethods[] = {"INITIAL DOSE", "SERUM LEVELS FROM A GIVEN DOSE",
                                      "MAINTENANCE DOSE ADJUSTED FROM LEVELS"};
  ReportSummary summary =
      SummaryOf("aminodose", c.drugName + ": " + kMethods[c.menuChoice == 2 ? 1 : c.menuChoice == 3 ? 2 : 0],
                c.identity);
  summary.dose = c.chosenDose;
  summary.intervalHours = c.intervalHours;
  PrinterDescribeReport(s, summary);
}

}  // namespace aminoglycoside
