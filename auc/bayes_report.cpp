// The printed consultation of a Bayesian estimate, and its PDF copy's two curves.

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "auc/bayes.h"
#include "auc/figures.h"
#include "auc/model_goti2018.h"
#include "auc/screen_parts.h"
#include "core/printing/printer.h"
#include "core/frame/report.h"
#include "core/frame/tab_line.h"

namespace auc {
namespace {

using namespace dosing;
using Record = AucConsultation;

// The report prints this model's name and reference beside the estimate without checking them, so
// it has to be the model the estimate was fitted with.
const PopulationModel& kModel = kGoti2018;

void Line(Session& s, int tab, std::string_view text) { PrinterTabLine(s, {TabText(tab, text)}); }
void Pair(Session& s, std::string_view left, std::string_view right) {
  PrinterTabLine(s, {TabText(5, left), TabText(45, right)});
}
void WideLine(Session& s, int tab, std::string_view text) {
  PrinterWide(s);
  Line(s, tab, text);
}

std::string DayAndTime(const Timed& t) { return "DAY " + std::to_string(t.day) + " " + ClockText(t.clock); }

// A reference's text in lines of at most `width` characters, broken at spaces.
void Wrapped(Session& s, int tab, const std::string& number, std::string_view text, size_t width) {
  std::string line = number;
  // As wide as the number, so later lines hang under the text. A line longer than this already
  // holds a word, which is what the two tests below ask.
  const std::string indent(number.size(), ' ');
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find(' ', at);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view word = text.substr(at, end - at);
    // The width counts the number or indent but not the tab: at 70 with a number of 4 characters,
    // 66 are left for text. A longer word goes out whole on a line of its own.
    if (line.size() > indent.size() && line.size() + 1 + word.size() > width) {
      Line(s, tab, line);
      line = indent;
    }
    if (line.size() > indent.size()) line += ' ';
    line += word;
    at = end + 1;
  }
  Line(s, tab, line);
}

// Figures appear as typed, in pounds and inches; the kilograms the model used are printed by
// EstimateData. The dialysis answer comes from the Bayesian part of the record, not from the
// patient.
void PatientData(Session& s, const Record& c) {
  const auto& p = c.typed.patient;
  WideLine(s, 4, "PATIENT DATA");
  PrintIdentityLines(s, c.identity);
  Pair(s, std::string("SEX: ") + (p.sex == Sex::kMale ? "MALE" : "FEMALE"), "AGE: " + AsTyped(p.age) + " YEARS");
  Pair(s, "WEIGHT: " + AsTyped(p.pounds) + " POUNDS", "HEIGHT: " + AsTyped(p.inches) + " INCHES");
  Pair(s, "SERUM CREATININE: " + AsTyped(p.creatinine) + " MG/DL",
       std::string("INTERMITTENT HEMODIALYSIS: ") + (c.bayes.dialysis ? "YES" : "NO"));
  PrinterBlankLines(s, 2);
}

void History(Session& s, const Record& c) {
  const BayesConsultation& b = c.bayes;
  WideLine(s, 4, "DOSES AND LEVELS");
  // Tested first because regular starts as true and a regular history may hold 0 doses.
  if (b.doses.empty()) {
    Line(s, 5, "NO DOSE GIVEN YET");
  } else if (b.regular) {
    // The number of doses is taken from the list, not from regularCount, which is a double and
    // would print with decimals.
    Line(s, 5, "DOSES GIVEN: " + Dose(b.regularMg) + " MG EVERY " + HoursUnit(b.regularInterval) + " OVER " +
                   HoursUnit(b.regularHours) + ", " + std::to_string(b.doses.size()) + " DOSES FROM DAY 1 " +
                   ClockText(b.firstClock));
  } else {
    Line(s, 5, "DOSES GIVEN:");
    for (std::size_t i = 0; i < b.doses.size(); ++i) {
      Line(s, 10, "DOSE " + std::to_string(i + 1) + ": " + DayAndTime(b.doseTimes[i]) + ", " + Dose(b.doses[i].mg) +
                      " MG OVER " + HoursUnit(b.doses[i].hours));
    }
  }
  if (b.levels.empty()) {
    Line(s, 5, "NO LEVEL DRAWN YET");
  } else {
    Line(s, 5, "LEVELS (MG/L):");
    for (std::size_t i = 0; i < b.levels.size(); ++i) {
      // predicted is filled by EstimatePatient in the order of the levels it was given, so the
      // levels must not change between the fit and the report.
      Line(s, 10, "LEVEL " + std::to_string(i + 1) + ": " + DayAndTime(b.levelTimes[i]) + ", MEASURED " +
                      Level(b.levels[i].mgPerL) + ", PREDICTED " + Level(b.estimate.predicted[i]));
    }
    for (const std::string& caution : b.levelCautions) Line(s, 10, "CAUTION: " + caution);
  }
  PrinterBlankLines(s, 2);
}

void EstimateData(Session& s, const Record& c) {
  const BayesConsultation& b = c.bayes;
  const Estimate& e = b.estimate;
  WideLine(s, 4, "CALCULATED DATA");
  Line(s, 5, "TOTAL BODY WEIGHT= " + Kg(b.covariates.weight) + " KG");
  // The 150 is fixed text while the ceiling applied is the model's crclCeiling, so the two have to
  // agree.
  Line(s, 5, "CREATININE CLEARANCE (COCKROFT AND GAULT, TOTAL WEIGHT)= " + CreatinineClearance(b.covariates.crcl) +
                 " ML/MIN" + (b.covariates.crclCapped ? " (150 CAP)" : ""));
  PrinterBlankLines(s, 1);
  Line(s, 5, std::string("TWO-COMPARTMENT POPULATION MODEL: ") + kModel.name + " (REFERENCE 2)");
  if (e.typical) Line(s, 5, "NO LEVEL: THE MODEL'S TYPICAL PATIENT");
  else Line(s, 5, "BAYESIAN ESTIMATE FROM THE LEVELS (TYPICAL PATIENT IN BRACKETS):");
  // Without a level eta is 0, so the estimate equals the figure in brackets and the range shows
  // the model's own spread between patients.
  Line(s, 10, "CLEARANCE CL= " + Litres(e.individual.cl) + " L/HR (" + Litres(e.typicalValues.cl) + "), 95% RANGE " +
                  Litres(e.clLow) + " TO " + Litres(e.clHigh));
  Line(s, 10, "CENTRAL VOLUME V1= " + Litres(e.individual.v1) + " L (" + Litres(e.typicalValues.v1) + ")");
  Line(s, 10, "PERIPHERAL VOLUME V2= " + Litres(e.individual.v2) + " L (" + Litres(e.typicalValues.v2) + ")");
  Line(s, 10, "INTERCOMPARTMENTAL CLEARANCE Q= " + Litres(e.individual.q) + " L/HR");
  if (!b.levels.empty()) {
    const double last = b.levels.back().time;
    // With a first dose at 8 and a last level at 20 the window is -4 to 20; the part before the
    // dose adds nothing, so the figure is then the area of 12 hours.
    Line(s, 10, "AUC OF THE 24 HOURS BEFORE THE LAST LEVEL= " + Auc(Area(e.individual, b.doses, last - 24, last)) +
                    " MG*H/L");
  }
  if (b.hasCurrent) {
    const BayesRegimen& r = b.current;
    Line(s, 10, "CURRENT REGIMEN " + Dose(r.mg) + " MG EVERY " + HoursUnit(r.interval) + " OVER " + HoursUnit(r.hours) +
                    ", AT STEADY STATE:");
    Line(s, 15, "AUC24= " + Auc(r.auc24) + " MG*H/L (95% RANGE " + Auc(r.auc24Low) + " TO " + Auc(r.auc24High) +
                    "), CMAX= " + Level(r.peak) + " MG/L, CMIN= " + Level(r.trough) + " MG/L");
  }
  PrinterBlankLines(s, 2);
}

// The projection can differ from the target, since BayesTable rounds its doses: a target of 500 at
// CL 4.3 leads to 1000 mg every 12 hours, an AUC24 of 2000 / 4.3 = 465. The band is named from
// this figure, not from its range.
void Recommendations(Session& s, const Record& c) {
  const BayesRegimen& r = c.bayes.chosen;
  WideLine(s, 4, "DOSAGE RECOMMENDATIONS");
  PrinterBlankLines(s, 1);
  Line(s, 5, "TARGET AUC24= " + AsTyped(c.typed.target) + " MG*H/L (THE BAND ASSUMES AN MIC OF 1 MG/L)");
  const std::string targetCaution = TargetCaution(c.typed.target);
  if (!targetCaution.empty()) Line(s, 10, targetCaution);
  Line(s, 5, "MAINTENANCE DOSE= " + Dose(r.mg) + " MG EVERY " + HoursUnit(r.interval));
  Line(s, 5, "INFUSION TIME= " + HoursUnit(r.hours));
  Line(s, 5, "PROJECTED STEADY STATE CMAX= " + Level(r.peak) + " MG/L");
  Line(s, 5, "PROJECTED STEADY STATE CMIN= " + Level(r.trough) + " MG/L");
  Line(s, 5, "PROJECTED AUC24= " + Auc(r.auc24) + " MG*H/L (95% RANGE " + Auc(r.auc24Low) + " TO " +
                 Auc(r.auc24High) + "), " + BandName(BandOf(r.auc24)));
  for (const std::string& caution : c.bayes.cautions) Line(s, 10, "CAUTION: " + caution);
  PrinterBlankLines(s, 2);
}

void References(Session& s) {
  Line(s, 5, "REFERENCES:");
  Line(s, 10, "1.  Rybak MJ, Le J, Lodise TP, et al. Therapeutic monitoring of");
  Line(s, 10, "    vancomycin for serious methicillin-resistant Staphylococcus aureus");
  Line(s, 10, "    infections: a revised consensus guideline. Am J Health-Syst Pharm.");
  Line(s, 10, "    2020;77:835-864.");
  // Printed as reference 2, the number EstimateData gives beside the model's name; the two are
  // kept in step by hand.
  Wrapped(s, 10, "2.  ", kModel.reference, 70);
}

}  // namespace

// The model's curve over the doses as given, from the first dose to the last level (or a
// dosing interval past the last dose), the measured levels marked where they were drawn.
bool HistoryPlot(const BayesConsultation& b, ReportPlot* plot) {
  if (b.doses.empty()) return false;
  const TwoCompartment& p = b.estimate.individual;
  const double from = b.doses.front().start;
  // Twelve hours past the end of the last infusion, whatever the interval, and further if a level
  // was drawn later.
  double to = b.doses.back().start + b.doses.back().hours + 12;
  for (const Sample& l : b.levels) to = std::max(to, l.time);
  ReportPlot out;
  out.title = "THE MODEL'S LEVEL OVER THE DOSES GIVEN, MEASURED LEVELS MARKED";
  out.xLabel = "HOURS FROM THE FIRST DOSE";
  out.yLabel = "MG/L";
  constexpr int kSteps = 600;
  std::vector<double> xs;
  for (int i = 0; i <= kSteps; ++i) xs.push_back(from + (to - from) * i / kSteps);
  // The curve has a corner where an infusion starts or ends. Over 60 hours from 8 the even points
  // are 0.1 hour apart, so a peak at 9.25 would be cut off without a point of its own.
  for (const Infusion& d : b.doses) {
    xs.push_back(d.start);
    xs.push_back(d.start + d.hours);
  }
  std::sort(xs.begin(), xs.end());
  xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
  for (const double x : xs) {
    if (x > to) continue;
    const double y = Concentration(p, b.doses, x);
    if (!std::isfinite(y)) return false;
    out.curve.push_back({static_cast<float>(x - from), static_cast<float>(y)});
  }
  // Each measured level's figure on the side of its point away from the curve.
  for (const Sample& l : b.levels) {
    // Computed afresh at the level's own time, which need not be among the points of the curve.
    const bool underCurve = l.mgPerL < Concentration(p, b.doses, l.time);
    out.marks.push_back({{static_cast<float>(l.time - from), static_cast<float>(l.mgPerL)}, Level(l.mgPerL), underCurve});
  }
  *plot = std::move(out);
  return true;
}

// The chosen regimen's steady-state interval, its area shaded with the AUC24 it gives.
bool ChosenPlot(const BayesConsultation& b, ReportPlot* plot) {
  const BayesRegimen& r = b.chosen;
  // The steady-state formula needs the infusion to fit its interval. The peak test also turns away
  // NaN and a regimen never filled in, whose figures are all 0.
  if (!(r.hours <= r.interval) || !(r.peak > 0) || !std::isfinite(r.peak)) return false;
  ReportPlot out;
  out.title = "CHOSEN REGIMEN AT STEADY STATE: " + Dose(r.mg) + " MG EVERY " + HoursUnit(r.interval) + "";
  out.xLabel = "HOURS";
  out.yLabel = "MG/L";
  out.areaFrom = 0;
  // The shading covers one interval and the label 24 hours: at an interval of 12 hours the shaded
  // area is half the figure in the label.
  out.areaTo = static_cast<float>(r.interval);
  out.areaLabel = "AUC24 " + Auc(r.auc24) + " MG*H/L";
  constexpr int kSteps = 400;
  // The end of the infusion is added so that the CMAX mark sits on the curve: at 36 hours the even
  // points are 0.09 apart and 1.5 falls between two of them.
  std::vector<double> xs = {r.hours};
  for (int i = 0; i <= kSteps; ++i) xs.push_back(r.interval * i / kSteps);
  std::sort(xs.begin(), xs.end());
  xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
  for (const double x : xs) {
    const double y = SteadyStateConcentration(b.estimate.individual, r.mg, r.interval, r.hours, x);
    if (!std::isfinite(y)) return false;
    out.curve.push_back({static_cast<float>(x), static_cast<float>(y)});
  }
  out.marks.push_back({{static_cast<float>(r.hours), static_cast<float>(r.peak)}, "CMAX " + Level(r.peak)});
  out.marks.push_back({{static_cast<float>(r.interval), static_cast<float>(r.trough)}, "CMIN " + Level(r.trough), true});
  *plot = std::move(out);
  return true;
}

// The sections read the fitted estimate, its predictions and the chosen regimen from the record,
// so these have to be filled in before the call.
void PrintBayesReport(Session& s, const Record& c) {
  PrinterBlankLines(s, 2);
  WideLine(s, 6, "VANCOMYCIN AUC DOSING CONSULTATION");
  Line(s, 30, s.settings.hospital);
  PrinterBlankLines(s, 2);
  PatientData(s, c);
  History(s, c);
  EstimateData(s, c);
  Recommendations(s, c);
  References(s);
  PrintSignature(s, 3, "CONSULTATION PROVIDED BY: ", c.identity, ", RPH");
  if (PrinterMakesPdfCopy(s)) {
    ReportPlot plot;
    // One plot serves both curves, because a success replaces it whole and a failure skips the
    // attaching.
    if (HistoryPlot(c.bayes, &plot)) PrinterAttachPlot(s, plot);
    if (ChosenPlot(c.bayes, &plot)) PrinterAttachPlot(s, plot);
  }
  ReportSummary summary = SummaryOf("aucdose", "VANCOMYCIN AUC24: BAYESIAN", c.identity);
  summary.dose = c.bayes.chosen.mg;
  summary.intervalHours = c.bayes.chosen.interval;
  PrinterDescribeReport(s, summary);
}

}  // namespace auc
