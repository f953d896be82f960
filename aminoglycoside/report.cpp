/*
 * Prints one consultation from the record without changing it: heading, the source of the
 * kinetics, volume, regimen, projected levels and foot, then a summary describing the report. The
 * menu choice steers the content: 3 prints measured levels and the patient's own kinetics, 1 and 2
 * the population values. The matching optional must be filled beforehand, because it is
 * dereferenced without a test.
 */
#include "aminoglycoside/report.h"

#include "core/terminal/numbers.h"
#include "core/printing/printer.h"
#include "core/frame/report.h"
#include "levels/level_report.h"

namespace aminoglycoside {
namespace {

using namespace dosing;
using namespace levels;

void PatientBlock(dosing::Session& s, const AminoglycosideConsultation& c) {
  const Patient& p = c.patient;
  const PopulationValues& v = *c.population;
  PrintPatientLines(s, {p.ageYears, p.weightPounds, p.heightInches, p.creatinine.rising,
                        p.creatinine.earlier, p.creatinine.recent, v.body.leanBodyWeight,
                        v.body.bodySurfaceArea, v.creatinineClearance, " ML/MIN/1.73 M 2"});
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
  const std::string drugName = DrugName(c.patient.drug);
  PrintReportHead(s, drugName, c.identity);
  if (c.menuChoice == 3) {
    PrintMeasuredLevels(s, c.measured, *c.levelKinetics, 10, " MCG/ML");
    PrintEliminationLines(s, c.levelKinetics->eliminationRate, c.levelKinetics->halfLife);
  } else {
    PatientBlock(s, c);
    PrintEliminationLines(s, c.population->eliminationRate, c.population->halfLife);
  }
  // BasisOf goes by whether levelKinetics is filled, not by menuChoice, so the two must agree for
  // the volume to belong to the rate printed above.
  const RegimenBasis basis = BasisOf(c);
  const ChosenRegimen& r = c.regimen;
  // Rounded for the report only; the screen showed the value as computed.
  PrinterValue(s, 10, "VOLUME OF DISTRIBUTION= ", RoundTenths(basis.distributionVolume), " LITERS");
  PrinterNewLine(s);
  PrinterBlankLines(s, 2);
  if (c.menuChoice == 2) {
    PrinterValue(s, 5, "DOSAGE REGIMEN EVALUATED= ", r.dose, " MG EVERY ");
    PrinterNumber(s, r.intervalHours);
    PrinterText(s, " HOURS");
    PrinterNewLine(s);
  } else {
    // The flag is true for an initial dose only; choice 3 comes here as well, but has no loading
    // dose question of its own.
    PrintSuggestedRegimen(s, c.menuChoice == 1, c.loadingDose, r.dose, r.intervalHours, 0);
  }
  PrinterBlankLines(s, 2);
  // Takes the basis with its unrounded volume; the rounding above affects only the printed line.
  PrintProjectedLevelLines(s, basis, r);
  PrintReportFoot(s, c.identity);
  constexpr const char* kMethods[] = {"INITIAL DOSE", "SERUM LEVELS FROM A GIVEN DOSE",
                                      "MAINTENANCE DOSE ADJUSTED FROM LEVELS"};
  // Menu choices 1, 2 and 3 map to entries 0, 1 and 2 of kMethods.
  ReportSummary summary =
      SummaryOf("aminodose", drugName + ": " + kMethods[c.menuChoice == 2 ? 1 : c.menuChoice == 3 ? 2 : 0],
                c.identity);
  summary.dose = r.dose;
  summary.intervalHours = r.intervalHours;
  PrinterDescribeReport(s, summary);
}

}  // namespace aminoglycoside
