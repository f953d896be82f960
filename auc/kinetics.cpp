#include "auc/kinetics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "clinical/body_measures.h"
#include "clinical/creatinine_clearance.h"
#include <initializer_list>

namespace auc {
namespace {

constexpr const char* kOutOfRange = "THESE VALUES ARE OUT OF RANGE FOR THE CALCULATION";

// The most a typed value may be.
constexpr double kDoseLimit = 10000;     // mg
constexpr double kIntervalLimit = 168;   // h
constexpr double kLevelLimit = 200;      // mg/L
constexpr double kTargetLimit = 1000;    // mg*h/L

// Kinetics fitted to two levels are used only within what patients show: beyond them the levels
// were drawn or typed wrongly, and the table's figures would not fit their columns.
bool WithinPatients(const MeasuredKinetics& m) {
  const Kinetics& k = m.kinetics;
  return k.eliminationRate >= 0.001 && k.eliminationRate <= 2 && k.volume >= 5 &&
         k.volume <= 1000 && k.clearance >= 0.05 && k.clearance <= 100 && m.truePeak <= 1000;
}

std::string AboveZero(const char* what, double value) {
  // Written as the condition to accept, so a NaN, which fails every ordered comparison, is refused
  // as well.
  return value > 0 ? "" : std::string(what) + " MUST BE GREATER THAN ZERO";
}
std::string NotNegative(const char* what, double value) {
  return value >= 0 ? "" : std::string(what) + " MUST NOT BE NEGATIVE";
}

bool AllFinite(std::initializer_list<double> values) {
  for (const double v : values) {
    if (!std::isfinite(v)) return false;
  }
  return true;
}

// The first refusal of the typed values, in the order they are asked.
std::string FirstRefusal(std::initializer_list<std::pair<Answer, double>> answers) {
  // The order of the list decides which message is returned when several values are wrong.
  for (const auto& [answer, value] : answers) {
    std::string refusal = RefuseTyped(answer, value);
    if (!refusal.empty()) return refusal;
  }
  return "";
}

// With a step of 250, 2125 is 8.5 steps, which rounds to 9 and gives 2250.
double NearestStep(double value, double step) { return Rounded(value / step, 0) * step; }

}  // namespace

std::string RefuseTyped(Answer answer, double value) {
  // Each value is bounded where a patient can be, so that no figure worked out from it is wider
  // than the place it is shown in.
  switch (answer) {
    case Answer::kWeight:
      return value >= 50 && value <= 1000 ? "" : "WEIGHT MUST BE 50 TO 1000 POUNDS";
    case Answer::kHeight:
      return value >= 36 && value <= 108 ? "" : "HEIGHT MUST BE 36 TO 108 INCHES";
    case Answer::kAge:
      // The population values were measured in adults; Cockroft and Gault gives nothing at 140.
      if (value < 18) return "AGE MUST BE 18 OR MORE: THESE POPULATION VALUES ARE FOR ADULTS";
      if (value >= 140) return "AGE MUST BE LESS THAN 140";
      return "";
    case Answer::kCreatinine:
      // A value in micromol/L (88 for 1 mg/dL) would otherwise pass as a kidney that has failed.
      return value >= 0.1 && value <= 25
                 ? ""
                 : "SERUM CREATININE MUST BE 0.1 TO 25 MG/DL (MICROMOL/L DIVIDED BY 88.4)";
    case Answer::kLoadingDose:
      return value > kDoseLimit ? "LOADING DOSE MUST BE 10000 MG OR LESS"
                                : NotNegative("LOADING DOSE", value);
    case Answer::kDose:
      return value > kDoseLimit ? "DOSE MUST BE 10000 MG OR LESS" : AboveZero("DOSE", value);
    case Answer::kInterval:
      return value > kIntervalLimit ? "INTERVAL MUST BE 168 HOURS OR LESS"
                                    : AboveZero("INTERVAL", value);
    case Answer::kInfusionHours: return AboveZero("INFUSION TIME", value);
    case Answer::kPeak:
      return value > kLevelLimit ? "PEAK LEVEL MUST BE 200 MG/L OR LESS" : AboveZero("PEAK LEVEL", value);
    case Answer::kPeakDelay: return NotNegative("TIME AFTER THE INFUSION", value);
    case Answer::kTrough:
      return value > kLevelLimit ? "TROUGH LEVEL MUST BE 200 MG/L OR LESS"
                                 : AboveZero("TROUGH LEVEL", value);
    case Answer::kTroughLead: return NotNegative("TIME BEFORE THE NEXT DOSE", value);
    case Answer::kTarget:
      return value > kTargetLimit ? "TARGET AUC24 MUST BE 1000 OR LESS" : AboveZero("TARGET AUC24", value);
  }
  return "";
}

Outcome<BodyValues> MeasurePatient(const Patient& p) {
  Outcome<BodyValues> out;
  out.refusal = FirstRefusal({{Answer::kWeight, p.pounds},
                              {Answer::kHeight, p.inches},
                              {Answer::kAge, p.age},
                              {Answer::kCreatinine, p.creatinine}});
  if (out.Refused()) return out;
  const bool male = p.sex == Sex::kMale;
  BodyValues& b = out.values;
  b.actualWeight = clinical::KgFromPoundsInDouble(p.pounds);
  b.idealWeight = clinical::IdealBodyWeight(male, p.inches);
  b.belowValidatedHeight = p.inches < 60;
  if (!(b.idealWeight > 0)) {
    out.refusal = "HEIGHT GIVES AN IDEAL BODY WEIGHT AT OR BELOW ZERO";
    return out;
  }
  // An obese patient's clearance is estimated on the ideal weight plus 40% of the excess.
  if (b.actualWeight < b.idealWeight) {
    b.basis = WeightBasis::kActual;
    b.clearanceWeight = b.actualWeight;
  } else if (b.actualWeight <= 1.2 * b.idealWeight) {
    b.basis = WeightBasis::kIdeal;
    b.clearanceWeight = b.idealWeight;
  } else {
    b.basis = WeightBasis::kAdjusted;
    b.clearanceWeight = b.idealWeight + 0.4 * (b.actualWeight - b.idealWeight);
  }
  b.creatinineClearance =
      clinical::CockroftGaultClearance<double>(b.clearanceWeight, p.age, p.creatinine);
  if (!male) b.creatinineClearance = clinical::WomansCockroftGaultStandard(b.creatinineClearance);
  b.clearanceCapped = b.creatinineClearance > kClearanceCeiling;
  if (!AllFinite({b.actualWeight, b.idealWeight, b.clearanceWeight, b.creatinineClearance})) {
    out.refusal = kOutOfRange;
  }
  return out;
}

Kinetics PopulationKinetics(const BodyValues& body) {
  Kinetics k;
  const double clearance = body.clearanceCapped ? kClearanceCeiling : body.creatinineClearance;
  k.eliminationRate = 0.00083 * clearance + 0.0044;
  k.volume = 0.7 * body.actualWeight;
  k.clearance = k.eliminationRate * k.volume;
  k.halfLife = std::log(2.0) / k.eliminationRate;
  return k;
}

double SuggestedLoadingDose(double actualWeight) {
  const double dose = NearestStep(25 * actualWeight, 250);
  return dose < 250 ? 250 : dose > kLoadingDoseCap ? kLoadingDoseCap : dose;
}

std::string LoadingDoseCaution(double loadingDose, double actualWeight) {
  const double perKg = loadingDose / actualWeight;
  if (!(loadingDose > kLoadingDoseCap) && !(Rounded(perKg, 0) > 35)) return "";
  return "A LOADING DOSE OF " + PlainNumber(loadingDose, 0) + " MG (" + PlainNumber(perKg, 0) +
         " MG/KG) IS ABOVE 3000 MG OR 35 MG/KG";
}

Outcome<MeasuredKinetics> KineticsFromLevels(const Levels& l) {
  Outcome<MeasuredKinetics> out;
  out.refusal = FirstRefusal({{Answer::kDose, l.dose},
                              {Answer::kInterval, l.interval},
                              {Answer::kInfusionHours, l.infusionHours},
                              {Answer::kPeak, l.peak},
                              {Answer::kPeakDelay, l.peakDelay},
                              {Answer::kTrough, l.trough},
                              {Answer::kTroughLead, l.troughLead}});
  if (out.Refused()) return out;
  MeasuredKinetics& m = out.values;
  // An infusion as long as its interval leaves no time for the samples: say which answer it is.
  if (!(l.infusionHours < l.interval)) {
    out.refusal = "THE INFUSION TIME MUST BE SHORTER THAN THE INTERVAL";
    return out;
  }
  m.sampleGap = l.interval - l.infusionHours - l.peakDelay - l.troughLead;
  if (!(m.sampleGap > 0)) {
    out.refusal = "TIME BETWEEN THE SAMPLES MUST BE GREATER THAN ZERO";
    return out;
  }
  if (!(l.peak > l.trough)) {
    out.refusal = "THE PEAK LEVEL MUST BE ABOVE THE TROUGH LEVEL";
    return out;
  }
  Kinetics& k = m.kinetics;
  const double t = l.infusionHours;
  k.eliminationRate = std::log(l.peak / l.trough) / m.sampleGap;
  k.halfLife = std::log(2.0) / k.eliminationRate;
  // The peak is drawn after the end of the infusion and the trough before the next dose, so each
  // is carried to the moment it stands for.
  m.truePeak = l.peak * std::exp(k.eliminationRate * l.peakDelay);
  m.trueTrough = l.trough * std::exp(-k.eliminationRate * l.troughLead);
  const double fallDuringInfusion = std::exp(-k.eliminationRate * t);
  k.volume = (l.dose / t) * (1 - fallDuringInfusion) /
             (k.eliminationRate * (m.truePeak - m.trueTrough * fallDuringInfusion));
  // Linear while the infusion runs, exponential decline after it.
  m.aucInterval = t * (m.truePeak + m.trueTrough) / 2 + (m.truePeak - m.trueTrough) / k.eliminationRate;
  m.auc24 = m.aucInterval * 24 / l.interval;
  // The two-level method's own clearance: the dose over the measured AUC of one interval, so the
  // regimen the levels were drawn on projects exactly its measured AUC24.
  k.clearance = l.dose / m.aucInterval;
  if (!AllFinite({k.eliminationRate, k.halfLife, k.volume, k.clearance, m.truePeak, m.trueTrough,
                  m.auc24}) ||
      !(k.halfLife > 0 && k.volume > 0 && k.clearance > 0) || !WithinPatients(m)) {
    out.refusal = kOutOfRange;
  }
  return out;
}

AucBand BandOf(double auc24) {
  // Rounding first keeps the band in step with the figure shown: 600.4 counts as 600 and is
  // within, 600.5 counts as 601 and is above.
  const double shown = Rounded(auc24, 0);
  if (shown < kTargetLow) return AucBand::kBelow;
  if (shown > kTargetHigh) return AucBand::kAbove;
  return AucBand::kWithin;
}

std::string TargetCaution(double target) {
  if (target >= kTargetLow && target <= kTargetHigh) return "";
  return "CAUTION: THE TARGET IS OUTSIDE THE RECOMMENDED 400 TO 600 MG*H/L";
}

double InfusionHoursFor(double dose) {
  // Doubling, rounding up and halving gives half-hour steps: 1001 mg is 2.002 half hours, so 3 of
  // them, 1.5 h.
  const double hours = std::ceil(dose / 1000 * 2) / 2;
  return hours < 1 ? 1 : hours;
}

double TableDose(double target, const Kinetics& kinetics, double interval) {
  // The inverse of the AUC24 in ProjectRegimen: 500 x 4.016 x 12 / 24 = 1004 mg, given as 1000.
  // Rounding to a step is why the projected AUC24 differs a little from the target.
  const double dose = NearestStep(target * kinetics.clearance * interval / 24, 250);
  return dose < 250 ? 250 : dose;
}

Regimen ProjectRegimen(const Kinetics& k, double dose, double interval) {
  return ProjectRegimen(k, dose, interval, InfusionHoursFor(dose));
}

Regimen ProjectRegimen(const Kinetics& k, double dose, double interval, double infusionHours) {
  Regimen r;
  r.dose = dose;
  r.interval = interval;
  r.infusionHours = infusionHours;
  const double ke = k.eliminationRate;
  r.peak = (dose / r.infusionHours) * (1 - std::exp(-ke * r.infusionHours)) /
           (ke * k.volume * (1 - std::exp(-ke * interval)));
  r.trough = r.peak * std::exp(-ke * (interval - r.infusionHours));
  r.auc24 = dose * (24 / interval) / k.clearance;
  return r;
}

bool InfusionFits(const Regimen& r) { return r.infusionHours <= r.interval; }

std::string RegimenRefusal(const Regimen& r) {
  std::string refusal = FirstRefusal({{Answer::kDose, r.dose}, {Answer::kInterval, r.interval}});
  if (!refusal.empty()) return refusal;
  if (!InfusionFits(r)) return "THE INFUSION OF " + PlainNumber(r.infusionHours, 1) + " H WOULD OUTLAST THE INTERVAL";
  if (!AllFinite({r.peak, r.trough, r.auc24})) return kOutOfRange;
  return "";
}

std::vector<std::string> RegimenCautions(const Regimen& r) {
  std::vector<std::string> cautions;
  switch (BandOf(r.auc24)) {
    case AucBand::kAbove: cautions.push_back(kKidneyCaution); break;
    case AucBand::kBelow:
      cautions.push_back("AN AUC24 BELOW 400 MAY NOT TREAT A SERIOUS MRSA INFECTION");
      break;
    case AucBand::kWithin: break;
  }
  if (Rounded(r.dose * 24 / r.interval, 0) > kDailyDoseLimit) {
    cautions.push_back("THE DAILY DOSE OF " + PlainNumber(r.dose * 24 / r.interval, 0) +
                       " MG IS ABOVE 4500 MG");
  }
  return cautions;
}

double Rounded(double value, int decimals) {
  const double scale = std::pow(10.0, decimals);
  return std::round(value * scale) / scale;
}

RowMark MarkOf(double dose, double interval, double auc24) {
  // A regimen no patient should be given is never starred, whatever its AUC24.
  if (Rounded(dose * 24 / interval, 0) > kDailyDoseLimit) return RowMark::kAboveDailyLimit;
  return BandOf(auc24) == AucBand::kWithin ? RowMark::kStar : RowMark::kNone;
}

double SteadyStateLevelAt(double hours, const Regimen& r, double ke) {
  const double s = std::fmod(hours, r.interval);
  if (s >= r.infusionHours) return r.peak * std::exp(-ke * (s - r.infusionHours));
  // During the infusion: from the trough before the dose up to the peak, the infused amount
  // rising as 1 - exp(-k s) while what was there falls as exp(-k s).
  const double rise = (1 - std::exp(-ke * s)) / (1 - std::exp(-ke * r.infusionHours));
  return r.trough * std::exp(-ke * s) + (r.peak - r.trough * std::exp(-ke * r.infusionHours)) * rise;
}

namespace {

std::optional<Curve> CurveOf(const Kinetics& k, const Regimen& r) {
  if (!InfusionFits(r) || !(k.eliminationRate > 0) || !(r.peak > 0) || !std::isfinite(r.peak)) {
    return std::nullopt;
  }
  Curve c;
  c.title = "PROJECTED STEADY STATE LEVEL: " + PlainNumber(r.dose, 0) + " MG EVERY " +
            PlainNumber(r.interval, 2) + " HOURS";
  // Over a whole day when the interval divides it, the shaded area is the AUC24 itself; over a
  // longer interval, a day's area depends on which day, so one whole interval is shaded with its
  // area and the daily AUC24 it gives.
  const bool dayOfIntervals = std::fmod(24.0, r.interval) == 0;
  c.areaFrom = 0;
  c.areaTo = dayOfIntervals ? 24 : r.interval;
  // The 400 to 600 band is one of AUC24, not of a level, so it has no strip on the level's axis: the
  // report gives it beside the projected AUC24.
  c.areaLabel = dayOfIntervals ? "AUC24 " + FixedNumber(r.auc24, 0) + " MG*H/L"
                               : "AUC OVER " + PlainNumber(r.interval, 2) + " H " +
                                     FixedNumber(r.auc24 * r.interval / 24, 0) + " MG*H/L, AUC24 " +
                                     FixedNumber(r.auc24, 0);
  const double span = std::max(2 * r.interval, 24.0);
  constexpr int kSteps = 400;
  // The peaks, troughs and the area's edge are points of their own, not samples near them.
  std::vector<double> hours = {r.infusionHours, r.interval, r.interval + r.infusionHours, c.areaTo};
  for (int i = 0; i <= kSteps; ++i) hours.push_back(span * i / kSteps);
  std::sort(hours.begin(), hours.end());
  hours.erase(std::unique(hours.begin(), hours.end()), hours.end());
  for (const double h : hours) {
    if (h > span) continue;
    const double level = SteadyStateLevelAt(h, r, k.eliminationRate);
    if (!std::isfinite(level)) return std::nullopt;
    c.points.push_back({h, level});
  }
  for (double start = 0; start + r.interval <= span; start += r.interval) {
    c.marks.push_back({{start + r.infusionHours, r.peak}, "CMAX " + FixedNumber(r.peak, 1)});
    c.marks.push_back({{start + r.interval, SteadyStateLevelAt(start + r.interval, r, k.eliminationRate)},
                       "CMIN " + FixedNumber(r.trough, 1), true});
  }
  return c;
}

}  // namespace

double DefaultInfusionHours(const Typed& typed, double dose, double interval) {
  if (typed.method == Method::kLevels && typed.levels && typed.levels->dose == dose &&
      typed.levels->interval == interval) {
    return typed.levels->infusionHours;
  }
  return InfusionHoursFor(dose);
}

Outcome<Assessment> Assess(const Typed& typed) {
  Outcome<Assessment> out;
  Assessment& a = out.values;
  const Outcome<BodyValues> body = MeasurePatient(typed.patient);
  if (body.Refused()) {
    out.refusal = body.refusal;
    return out;
  }
  a.body = body.values;
  a.suggestedLoadingDose = SuggestedLoadingDose(a.body.actualWeight);
  a.suggestedMgPerKg = a.suggestedLoadingDose / a.body.actualWeight;
  a.suggestionCapped = NearestStep(25 * a.body.actualWeight, 250) > kLoadingDoseCap;
  a.loadingDoseCaution = LoadingDoseCaution(typed.loadingDose, a.body.actualWeight);
  a.targetCaution = TargetCaution(typed.target);
  if (typed.method == Method::kLevels) {
    if (!typed.levels) return out;
    const Outcome<MeasuredKinetics> measured = KineticsFromLevels(*typed.levels);
    if (measured.Refused()) {
      out.refusal = measured.refusal;
      return out;
    }
    a.measured = measured.values;
    if (typed.levels->peakDelay < 1) a.levelsCaution = kEarlyPeakCaution;
    a.kinetics = a.measured.kinetics;
  } else {
    a.kinetics = PopulationKinetics(a.body);
  }
  a.hasKinetics = true;
  for (const double interval : kTableIntervals) {
    TableRow row;
    row.regimen = ProjectRegimen(a.kinetics, TableDose(typed.target, a.kinetics, interval), interval);
    row.fits = InfusionFits(row.regimen);
    if (row.fits) row.mark = MarkOf(row.regimen.dose, interval, row.regimen.auc24);
    a.table.push_back(row);
  }
  if (!typed.choice) return out;
  const Choice& choice = *typed.choice;
  const double hours = choice.infusionHours > 0
                           ? choice.infusionHours
                           : DefaultInfusionHours(typed, choice.dose, choice.interval);
  const Regimen chosen = ProjectRegimen(a.kinetics, choice.dose, choice.interval, hours);
  out.refusal = RegimenRefusal(chosen);
  if (out.Refused()) return out;
  a.chosen = chosen;
  a.regimenCautions = RegimenCautions(chosen);
  a.curve = CurveOf(a.kinetics, chosen);
  return out;
}

const char* BasisName(WeightBasis basis) {
  switch (basis) {
    case WeightBasis::kActual: return "ACTUAL";
    case WeightBasis::kIdeal: return "IDEAL";
    case WeightBasis::kAdjusted: return "ADJUSTED";
  }
  return "";
}

std::string BandVerdict(AucBand band) {
  const char* where = band == AucBand::kBelow ? "BELOW" : band == AucBand::kAbove ? "ABOVE" : "WITHIN";
  return std::string(where) + " THE TARGET OF 400 TO 600";
}

// The limits are written out in these texts, so changing kTargetLow or kTargetHigh means changing
// them here and in the cautions too.
const char* BandName(AucBand band) {
  switch (band) {
    case AucBand::kBelow: return "BELOW 400";
    case AucBand::kWithin: return "WITHIN 400 TO 600";
    case AucBand::kAbove: return "ABOVE 600";
  }
  return "";
}

}  // namespace auc
