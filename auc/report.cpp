#include "auc/report.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "auc/figures.h"
#include "auc/kinetics.h"
#include "core/printer.h"
#include "core/report.h"
#include "core/tab_line.h"
#include "levels/level_report.h"

namespace auc {
namespace {

using namespace dosing;
using Record = AucConsultation;

void Line(Session& s, int tab, std::string_view text) { PrinterTabLine(s, {TabText(tab, text)}); }
void Pair(Session& s, std::string_view left, std::string_view right) {
  PrinterTabLine(s, {TabText(5, left), TabText(45, right)});
}

// A section head, double width.
void WideLine(Session& s, int tab, std::string_view text) {
  PrinterWide(s);
  Line(s, tab, text);
}

void PatientData(Session& s, const Record& c) {
  const Patient& p = c.patient;
  WideLine(s, 4, "PATIENT DATA");
  PrintIdentityLines(s, c.identity);
  Pair(s, std::string("SEX: ") + (p.sex == Sex::kMale ? "MALE" : "FEMALE"),
       "AGE: " + AsTyped(p.age) + " YEARS");
  Pair(s, "WEIGHT: " + AsTyped(p.pounds) + " POUNDS", "HEIGHT: " + AsTyped(p.inches) + " INCHES");
  Line(s, 5, "SERUM CREATININE: " + AsTyped(p.creatinine) + " MG/DL");
  PrinterBlankLines(s, 2);
}

void CalculatedData(Session& s, const Record& c) {
  const BodyValues& b = c.body;
  const Kinetics& k = c.kinetics;
  WideLine(s, 4, "CALCULATED DATA");
  Line(s, 5, "ACTUAL BODY WEIGHT= " + Kg(b.actualWeight) + " KG");
  Line(s, 5, "IDEAL BODY WEIGHT= " + Kg(b.idealWeight) + " KG");
  if (b.belowValidatedHeight) Line(s, 10, std::string("CAUTION: ") + kHeightCaution);
  Line(s, 5, "WEIGHT FOR THE CLEARANCE= " + Kg(b.clearanceWeight) + " KG (" + BasisName(b.basis) +
              " BODY WEIGHT)");
  Line(s, 5, "CREATININE CLEARANCE (COCKROFT AND GAULT)= " +
              CreatinineClearance(b.creatinineClearance) + " ML/MIN");
  PrinterBlankLines(s, 1);
  if (c.method == Method::kLevels) {
    const Levels& l = c.levels;
    const MeasuredKinetics& m = c.measured;
    Line(s, 5, "PHARMACOKINETIC PARAMETERS DERIVED FROM TWO SERUM LEVELS:");
    Line(s, 10, "DOSE GIVEN= " + Dose(l.dose) + " MG EVERY " + Hours(l.interval) +
                 " HOURS, INFUSED OVER " + Hours(l.infusionHours) + " HOURS");
    Line(s, 10, "PEAK LEVEL= " + AsTyped(l.peak) + " MG/L, " + Hours(l.peakDelay) +
                 " HOURS AFTER THE END OF THE INFUSION");
    Line(s, 10, "TROUGH LEVEL= " + AsTyped(l.trough) + " MG/L, " + Hours(l.troughLead) +
                 " HOURS BEFORE THE NEXT DOSE");
    PrinterTabLine(s, {TabText(10, "TRUE PEAK (CMAX)= " + MeasuredLevel(m.truePeak) + " MG/L"),
                    TabText(45, "TRUE TROUGH (CMIN)= " + MeasuredLevel(m.trueTrough) + " MG/L")});
  } else {
    Line(s, 5, "PHARMACOKINETIC PARAMETERS DERIVED FROM POOLED POPULATION DATA:");
  }
  Line(s, 10, "ELIMINATION RATE CONSTANT= " + EliminationRate(k.eliminationRate) + " 1/HR");
  Line(s, 10, "ELIMINATION HALF-LIFE= " + HalfLife(k.halfLife) + " HOURS");
  Line(s, 10, "VOLUME OF DISTRIBUTION= " + Volume(c) + " LITERS");
  Line(s, 10, "VANCOMYCIN CLEARANCE= " + Clearance(k.clearance) + " LITERS/HOUR");
  if (c.method == Method::kLevels) {
    Line(s, 10, "MEASURED AUC24= " + Auc(c.measured.auc24) + " MG*H/L (" +
                 BandName(BandOf(c.measured.auc24)) + ")");
  }
  PrinterBlankLines(s, 2);
}

void Recommendations(Session& s, const Record& c) {
  const Regimen& r = c.chosen;
  WideLine(s, 4, "DOSAGE RECOMMENDATIONS");
  PrinterBlankLines(s, 1);
  Line(s, 5, "TARGET AUC24= " + AsTyped(c.target) + " MG*H/L");
  const std::string targetCaution = TargetCaution(c.target);
  if (!targetCaution.empty()) Line(s, 10, targetCaution);
  if (c.method == Method::kPopulation) {
    Line(s, 5, "LOADING DOSE= " + (c.loadingDose > 0 ? Dose(c.loadingDose) + " MG" : "NONE"));
  }
  Line(s, 5, "MAINTENANCE DOSE= " + Dose(r.dose) + " MG EVERY " + Hours(r.interval) + " HOURS");
  Line(s, 5, "INFUSION TIME= " + Hours(r.infusionHours) + " HOURS");
  Line(s, 5, "PROJECTED STEADY STATE CMAX= " + ProjectedLevel(r.peak) + " MG/L");
  Line(s, 5, "PROJECTED STEADY STATE CMIN= " + ProjectedLevel(r.trough) + " MG/L");
  Line(s, 5, "PROJECTED AUC24= " + Auc(r.auc24) + " MG*H/L");
  for (const std::string& caution : c.cautions) Line(s, 10, "CAUTION: " + caution);
  PrinterBlankLines(s, 2);
}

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

bool RegimenPlot(const Kinetics& k, const Regimen& r, ReportPlot* plot) {
  if (!InfusionFits(r) || !(k.eliminationRate > 0) || !(r.peak > 0) || !std::isfinite(r.peak)) {
    return false;
  }
  ReportPlot p;
  p.title = "PROJECTED STEADY STATE LEVEL: " + Dose(r.dose) + " MG EVERY " + Hours(r.interval) +
            " HOURS";
  p.xLabel = "HOURS";
  p.yLabel = "MG/L";
  const float tau = static_cast<float>(r.interval);
  const float infusion = static_cast<float>(r.infusionHours);
  const float peak = static_cast<float>(r.peak);
  const float ke = static_cast<float>(k.eliminationRate);
  // Over a whole day when the interval divides it, the shaded area is the AUC24 itself; over a
  // longer interval, a day's area depends on which day, so one whole interval is shaded with its
  // area and the daily AUC24 it gives.
  const bool dayOfIntervals = std::fmod(24.0, r.interval) == 0;
  p.areaFrom = 0;
  p.areaTo = dayOfIntervals ? 24 : tau;
  const std::string band = " (TARGET BAND 400 TO 600)";
  p.areaLabel = dayOfIntervals ? "AUC24 " + Auc(r.auc24) + " MG*H/L" + band
                               : "AUC OVER " + Hours(r.interval) + " H " +
                                     Auc(r.auc24 * r.interval / 24) + " MG*H/L, AUC24 " +
                                     Auc(r.auc24) + band;
  const float span = std::max(2 * tau, 24.0f);
  constexpr int kSteps = 400;
  // The peaks, troughs and the area's edge are points of their own, not samples near them.
  std::vector<float> xs = {infusion, tau, tau + infusion, p.areaTo};
  for (int i = 0; i <= kSteps; ++i) xs.push_back(span * static_cast<float>(i) / kSteps);
  std::sort(xs.begin(), xs.end());
  xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
  for (const float x : xs) {
    if (x > span) continue;
    const float y = levels::SteadyStateLevelAt(x, peak, ke, infusion, tau);
    if (!std::isfinite(y)) return false;
    p.curve.push_back({x, y});
  }
  for (float start = 0; start + tau <= span; start += tau) {
    p.marks.push_back({{start + infusion, peak}, "CMAX " + ProjectedLevel(r.peak)});
    p.marks.push_back(
        {{start + tau, levels::SteadyStateLevelAt(start + tau, peak, ke, infusion, tau)},
         "CMIN " + ProjectedLevel(r.trough), true});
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
  if (PrinterMakesPdfCopy(s) && RegimenPlot(c.kinetics, c.chosen, &plot)) PrinterAttachPlot(s, plot);
  ReportSummary summary = SummaryOf(
      "aucdose",
      c.method == Method::kLevels ? "VANCOMYCIN AUC24: KINETICS FROM TWO LEVELS"
                                  : "VANCOMYCIN AUC24: POPULATION KINETICS",
      c.identity);
  summary.dose = c.chosen.dose;
  summary.intervalHours = c.chosen.interval;
  PrinterDescribeReport(s, summary);
}

}  // namespace auc
