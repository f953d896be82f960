/*
 * Prints the consultation for a finished calculation and turns its curve into a plot for the PDF
 * copy. PrintReport runs the sections in the order they appear on paper: patient, calculated
 * values, recommendations, references, signature. They work from the same record, which they only
 * read, and the figures come from it already worked out; here they are formatted and laid out by
 * tab column. The typed method decides which lines appear. A regimen must have been chosen before
 * printing, and the two-level method also needs its levels filled in.
 */
#include "auc/report.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "auc/figures.h"
#include "auc/kinetics.h"
#include "core/printing/printer.h"
#include "core/frame/report.h"
#include "core/frame/tab_line.h"
#include "levels/level_report.h"

namespace auc {
namespace {

using namespace dosing;
using Record = AucConsultation;

void Line(Session& s, int tab, std::string_view text) { PrinterTabLine(s, {TabText(tab, text)}); }
// The left text has columns 5 to 44 to itself before the right one begins at 45.
void Pair(Session& s, std::string_view left, std::string_view right) {
  PrinterTabLine(s, {TabText(5, left), TabText(45, right)});
}

// A section head, double width.
void WideLine(Session& s, int tab, std::string_view text) {
  // The width is set before the text is sent, so that it is in force when the line prints.
  PrinterWide(s);
  Line(s, tab, text);
}

// Weight and height appear here in pounds and inches, as typed; the kilograms follow under the
// calculated data.
void PatientData(Session& s, const Record& c) {
  const Patient& p = c.typed.patient;
  WideLine(s, 4, "PATIENT DATA");
  PrintIdentityLines(s, c.identity);
  Pair(s, std::string("SEX: ") + (p.sex == Sex::kMale ? "MALE" : "FEMALE"),
       "AGE: " + AsTyped(p.age) + " YEARS");
  Pair(s, "WEIGHT: " + AsTyped(p.pounds) + " POUNDS", "HEIGHT: " + AsTyped(p.inches) + " INCHES");
  Line(s, 5, "SERUM CREATININE: " + AsTyped(p.creatinine) + " MG/DL");
  PrinterBlankLines(s, 2);
}

// Both methods share the body values and the four kinetic lines. The two-level method adds the
// levels as measured before them and the measured AUC24 after them.
void CalculatedData(Session& s, const Record& c) {
  const BodyValues& b = c.values.body;
  const Kinetics& k = c.values.kinetics;
  WideLine(s, 4, "CALCULATED DATA");
  Line(s, 5, "ACTUAL BODY WEIGHT= " + Kg(b.actualWeight) + " KG");
  Line(s, 5, "IDEAL BODY WEIGHT= " + Kg(b.idealWeight) + " KG");
  if (b.belowValidatedHeight) Line(s, 10, std::string("CAUTION: ") + kHeightCaution);
  Line(s, 5, "WEIGHT FOR THE CLEARANCE= " + Kg(b.clearanceWeight) + " KG (" + BasisName(b.basis) +
              " BODY WEIGHT)");
  Line(s, 5, "CREATININE CLEARANCE (COCKROFT AND GAULT)= " +
              CreatinineClearance(b.creatinineClearance) + " ML/MIN");
  // The ceiling line is for the population method alone: with two levels the parameters are
  // derived from the levels, so a capped creatinine clearance does not explain them.
  if (b.clearanceCapped && c.typed.method == Method::kPopulation) {
    Line(s, 10, kClearanceCeilingLine);
  }
  PrinterBlankLines(s, 1);
  if (c.typed.method == Method::kLevels) {
    // Dereferenced without a test, so a record whose method is kLevels must hold its levels. The
    // population method never reaches this line.
    const Levels& l = *c.typed.levels;
    const MeasuredKinetics& m = c.values.measured;
    Line(s, 5, "PHARMACOKINETIC PARAMETERS DERIVED FROM TWO SERUM LEVELS:");
    Line(s, 10, "DOSE GIVEN= " + Dose(l.dose) + " MG EVERY " + HoursUnit(l.interval) +
                 ", INFUSED OVER " + HoursUnit(l.infusionHours));
    Line(s, 10, "PEAK LEVEL= " + AsTyped(l.peak) + " MG/L, " + HoursUnit(l.peakDelay) +
                 " AFTER THE END OF THE INFUSION");
    // Printed straight after the peak and indented five columns further, so it reads as a note on
    // the line above.
    if (!c.values.levelsCaution.empty()) Line(s, 15, "CAUTION: " + c.values.levelsCaution);
    Line(s, 10, "TROUGH LEVEL= " + AsTyped(l.trough) + " MG/L, " + HoursUnit(l.troughLead) +
                 " BEFORE THE NEXT DOSE");
    // Built by hand because Pair would start the left text at column 5, not at 10 with the lines
    // around it.
    PrinterTabLine(s, {TabText(10, "TRUE PEAK (CMAX)= " + MeasuredLevel(m.truePeak) + " MG/L"),
                    TabText(45, "TRUE TROUGH (CMIN)= " + MeasuredLevel(m.trueTrough) + " MG/L")});
  } else {
    Line(s, 5, "PHARMACOKINETIC PARAMETERS DERIVED FROM POOLED POPULATION DATA:");
  }
  // One set of lines serves both methods, since c.values.kinetics holds the parameters in either
  // case; only the heading above them differs.
  Line(s, 10, "ELIMINATION RATE CONSTANT= " + EliminationRate(k.eliminationRate) + " 1/HR");
  Line(s, 10, "ELIMINATION HALF-LIFE= " + HalfLife(k.halfLife) + " HOURS");
  Line(s, 10, "VOLUME OF DISTRIBUTION= " + Volume(c) + " LITERS");
  Line(s, 10, "VANCOMYCIN CLEARANCE= " + Clearance(k.clearance) + " LITERS/HOUR");
  if (c.typed.method == Method::kLevels) {
    Line(s, 10, "MEASURED AUC24= " + Auc(c.values.measured.auc24) + " MG*H/L (" +
                 BandName(BandOf(c.values.measured.auc24)) + ")");
  }
  PrinterBlankLines(s, 2);
}

// Needs c.values.chosen to be set, as it is dereferenced at once. The regimen's figures are those
// stored with it, not worked out again here.
void Recommendations(Session& s, const Record& c) {
  const Regimen& r = *c.values.chosen;
  WideLine(s, 4, "DOSAGE RECOMMENDATIONS");
  PrinterBlankLines(s, 1);
  Line(s, 5, "TARGET AUC24= " + AsTyped(c.typed.target) + " MG*H/L");
  // This text goes out as it stands, without the "CAUTION: " that is put before the other cautions
  // in this section.
  if (!c.values.targetCaution.empty()) Line(s, 10, c.values.targetCaution);
  if (c.typed.method == Method::kPopulation) {
    const double loading = c.typed.loadingDose;
    // The parentheses keep the choice inside the concatenation, as + binds tighter than ?:. A
    // loading dose of 0 prints NONE with no unit.
    Line(s, 5, "LOADING DOSE= " + (loading > 0 ? Dose(loading) + " MG" : "NONE"));
    if (!c.values.loadingDoseCaution.empty()) Line(s, 10, "CAUTION: " + c.values.loadingDoseCaution);
  }
  Line(s, 5, "MAINTENANCE DOSE= " + Dose(r.dose) + " MG EVERY " + HoursUnit(r.interval));
  Line(s, 5, "INFUSION TIME= " + HoursUnit(r.infusionHours));
  Line(s, 5, "PROJECTED STEADY STATE CMAX= " + ProjectedLevel(r.peak) + " MG/L");
  Line(s, 5, "PROJECTED STEADY STATE CMIN= " + ProjectedLevel(r.trough) + " MG/L");
  // The verdict is on the AUC24 the chosen regimen is projected to give, which can differ from the
  // target printed above.
  Line(s, 5, "PROJECTED AUC24= " + Auc(r.auc24) + " MG*H/L, " + BandVerdict(BandOf(r.auc24)));
  Line(s, 10, kMicAssumption);
  for (const std::string& caution : c.values.regimenCautions) Line(s, 10, "CAUTION: " + caution);
  // Without a plan the heading and its blank line are left out too.
  if (!c.typed.monitoringPlan.empty()) {
    PrinterBlankLines(s, 1);
    Line(s, 5, "MONITORING PLAN: ");
    Line(s, 10, c.typed.monitoringPlan);
  }
  PrinterBlankLines(s, 2);
}

// Fixed text, broken into lines by hand. Continuation lines open with four spaces, the width of
// "1.  ", to line up under the citation's first word.
void References(Session& s) {
  Line(s, 5, "REFERENCES:");
  Line(s, 10, "1.  Rybak MJ, Le J, Lodise TP, et al. Therapeutic monitoring of");
  Line(s, 10, "    vancomycin for serious methicillin-resistant Staphylococcus aureus");
  Line(s, 10, "    infections: a revised consensus guideline. Am J Health-Syst Pharm.");
  Line(s, 10, "    2020;77:835-864.");
  Line(s, 10, "2.  Pai MP, Neely M, Rodvold KA, Lodise TP. Innovative approaches to");
  Line(s, 10, "    optimizing the delivery of vancomycin in individual patients.");
  Line(s, 10, "    Adv Drug Deliv Rev. 2014;77:50-57.");
  Line(s, 10, "3.  Matzke GR, McGory RW, Halstenson CE, Keane WF. Pharmacokinetics of");
  Line(s, 10, "    vancomycin in patients with various degrees of renal function.");
  Line(s, 10, "    Antimicrob Agents Chemother. 1984;25:433-437.");
}

}  // namespace

// The plot is built in a local and moved out at the end, so *plot is left as it was when there is
// no curve.
bool RegimenPlot(const Assessment& a, ReportPlot* plot) {
  if (!a.curve) return false;
  const Curve& curve = *a.curve;
  ReportPlot p;
  p.title = curve.title;
  p.xLabel = "HOURS";
  p.yLabel = "MG/L";
  p.areaFrom = static_cast<float>(curve.areaFrom);
  p.areaTo = static_cast<float>(curve.areaTo);
  p.areaLabel = curve.areaLabel;
  for (const Curve::Point& point : curve.points) {
    // The casts are required: list initialisation refuses to narrow a double variable to float
    // implicitly.
    p.curve.push_back({static_cast<float>(point.hours), static_cast<float>(point.level)});
  }
  for (const Curve::Mark& mark : curve.marks) {
    p.marks.push_back({{static_cast<float>(mark.at.hours), static_cast<float>(mark.at.level)},
                       mark.label, mark.below});
  }
  *plot = std::move(p);
  return true;
}

void PrintReport(Session& s, const Record& c) {
  PrinterBlankLines(s, 2);
  WideLine(s, 6, "VANCOMYCIN AUC DOSING CONSULTATION");
  Line(s, 30, s.settings.hospital);
  PrinterBlankLines(s, 2);
  PatientData(s, c);
  CalculatedData(s, c);
  Recommendations(s, c);
  References(s);
  PrintSignature(s, 3, "CONSULTATION PROVIDED BY: ", c.identity, ", RPH");
  // The curve is for the PDF copy only.
  ReportPlot plot;
  // The printer is asked first, so without a PDF copy the curve is not converted at all. A regimen
  // without a curve still gets its report, just with no plot attached.
  if (PrinterMakesPdfCopy(s) && RegimenPlot(c.values, &plot)) PrinterAttachPlot(s, plot);
  ReportSummary summary = SummaryOf(
      "aucdose",
      c.typed.method == Method::kLevels ? "VANCOMYCIN AUC24: KINETICS FROM TWO LEVELS"
                                  : "VANCOMYCIN AUC24: POPULATION KINETICS",
      c.identity);
  // The chosen dose and interval are added to the summary here, so this must come before the
  // summary is handed to the printer.
  summary.dose = c.values.chosen->dose;
  summary.intervalHours = c.values.chosen->interval;
  PrinterDescribeReport(s, summary);
}

}  // namespace auc
