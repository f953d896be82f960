/*
 * Turns drug levels measured around one infusion into an elimination rate and a volume, and from
 * those works out doses, intervals and the levels they lead to. AssessMeasuredLevels computes the
 * kinetics first and judges them afterwards, then passes them to RegimenProblem, which tries the
 * ideal interval and the five table rows. The formulas do not check their input: a zero divisor or
 * bad logarithm travels on as an infinity or NaN until a check turns it into a message. A basis
 * should therefore pass RegimenProblem before DosingTable is built from it.
 */
#include "levels/steady_state.h"

#include <cmath>

#include "core/terminal/numbers.h"

namespace levels {

using namespace dosing;

float SteadyStatePeak(float dose, float k, float volume, float infusionHours, float intervalHours) {
  const float a = 1.0f - std::exp(-k * infusionHours);
  const float b = 1.0f - std::exp(-k * intervalHours);
  // b accounts for what earlier doses leave behind: with a long interval it nears 1 and the peak
  // nears that of a single dose.
  const float peak = a / (((b * k) * volume) * infusionHours) * dose;
  return RoundHundredths(peak);
}

float SteadyStateTrough(float peak, float k, float infusionHours, float intervalHours) {
  // The level falls for the rest of the interval after the infusion ends.
  const float trough = std::exp(-k * (intervalHours - infusionHours)) * peak;
  return RoundHundredths(trough);
}

float DoseForTargetPeak(float targetPeak, float k, float volume, float infusionHours,
                        float intervalHours) {
  const float a = 1.0f - std::exp(-k * infusionHours);
  const float b = 1.0f - std::exp(-k * intervalHours);
  // The peak formula solved for the dose. With k = 0.10986, volume 35.47, a 1 hour infusion and a
  // 12 hour interval, a target of 30 needs about 823 mg.
  return (((b / a) * targetPeak) * volume) * k * infusionHours;
}

float IdealInterval(float targetPeak, float targetTrough, float k, float infusionHours) {
  // For targets 30 and 5, k = 0.10986 and a 1 hour infusion: ln(6) / 0.10986 + 1 = 17.31 hours.
  const float interval = std::log(targetPeak / targetTrough) / k + infusionHours;
  return RoundHundredths(interval);
}

LevelKinetics KineticsFromLevels(const MeasuredLevels& m) {
  LevelKinetics r;
  // A fall from 30 to 10 in 10 hours gives ln(3) / 10 = 0.10986, and a half-life of 6.3 hours,
  // kept as 6.
  r.eliminationRate = std::log(m.measuredPeak / m.troughAfter) / m.peakTroughHours;
  const float k = r.eliminationRate;
  r.halfLife = RoundWhole(0.693f / k);
  // The peak is drawn after the infusion ends, so it is carried back to the end of the infusion.
  r.truePeak = m.measuredPeak;
  // Dividing by the decay factor undoes the fall: 30 measured one hour late becomes 33.48 at this
  // rate.
  if (m.peakDelayHours > 0) r.truePeak = m.measuredPeak / std::exp(-k * m.peakDelayHours);
  // The trough is drawn before the dose, so it is carried forward to the start of the infusion.
  r.trueTrough = m.troughBefore;
  if (m.troughLeadHours > 0) r.trueTrough = std::exp(-k * m.troughLeadHours) * m.troughBefore;
  const float e = std::exp(-k * m.infusionHours);
  const float a = 1.0f - e;
  // e * trueTrough is what remains of the old level when the infusion ends; taking it off leaves
  // the rise due to the sample dose.
  r.distributionVolume =
      a / (((r.truePeak - e * r.trueTrough) * k) * m.infusionHours) * m.sampleDose;
  return r;
}

namespace {

// The checks on the levels, with the kinetics they give.
std::string LevelsProblemOf(const MeasuredLevels& m, const LevelKinetics& r) {
  // Written as a negated comparison so that NaN is refused too.
  if (!(m.troughAfter > 0)) return "TROUGH AFTER THE DOSE MUST BE GREATER THAN ZERO";
  if (m.peakTroughHours == 0) return "TIME BETWEEN PEAK AND TROUGH SAMPLES MUST NOT BE ZERO";
  if (m.infusionHours == 0) return "INFUSION TIME MUST NOT BE ZERO";
  if (!(m.measuredPeak > m.troughAfter)) return "PEAK LEVEL MUST BE ABOVE THE TROUGH AFTER THE DOSE";
  const float e = std::exp(-r.eliminationRate * m.infusionHours);
  // This is the divisor of the volume formula, tested here so that a zero gets its own message
  // before the general range check.
  if ((r.truePeak - e * r.trueTrough) * r.eliminationRate * m.infusionHours == 0) {
    return "TRUE PEAK AND TRUE TROUGH GIVE NO VOLUME OF DISTRIBUTION";
  }
  // Happens when more of the old trough remains than the true peak: 40 before a half-hour infusion
  // leaves 37.9, above 33.48.
  if (r.distributionVolume < 0) {
    return "TRUE PEAK AND TRUE TROUGH GIVE A VOLUME OF DISTRIBUTION BELOW ZERO";
  }
  // Catches what the named checks let by, such as overflow. A zero sample dose still passes with a
  // volume of zero, which RegimenProblem refuses.
  if (r.eliminationRate == 0 || !std::isfinite(r.eliminationRate) || !std::isfinite(r.halfLife) ||
      !std::isfinite(r.truePeak) || !std::isfinite(r.trueTrough) ||
      !std::isfinite(r.distributionVolume)) {
    return "THESE LEVELS ARE OUT OF RANGE FOR THE CALCULATION";
  }
  return "";
}

}  // namespace

std::string LevelsProblem(const MeasuredLevels& m) {
  return LevelsProblemOf(m, KineticsFromLevels(m));
}

float TableInterval(int rowIndex) {
  if (rowIndex == 1) return 6;
  if (rowIndex == 5) return 24;
  // Rows 2 to 4 give 8, 12 and 16; the rule would give 4 and 20 for the end rows, hence their own
  // cases.
  return static_cast<float>(rowIndex * 4);
}

bool LevelsComputable(const RegimenBasis& b, float dose, float interval) {
  const float peak =
      SteadyStatePeak(dose, b.eliminationRate, b.distributionVolume, b.infusionHours, interval);
  const float trough = SteadyStateTrough(peak, b.eliminationRate, b.infusionHours, interval);
  return std::isfinite(peak) && std::isfinite(trough);
}

std::string TargetsProblem(float targetPeak, float targetTrough) {
  if (targetTrough == 0) return "TARGET TROUGH LEVEL MUST NOT BE ZERO";
  const float ratio = targetPeak / targetTrough;
  if (!(ratio > 0)) return "TARGET PEAK / TARGET TROUGH MUST BE GREATER THAN ZERO";
  // A trough at or above the peak gives an interval of no time or less.
  if (!(targetTrough < targetPeak)) return "TARGET TROUGH LEVEL MUST BE BELOW THE TARGET PEAK LEVEL";
  // The division itself can overflow: 1e30 over 1e-10 is beyond a float, so the logarithm is
  // infinite.
  if (!std::isfinite(std::log(ratio))) return "TARGET LEVELS ARE OUT OF RANGE FOR THE CALCULATION";
  return "";
}

std::string RegimenProblem(const RegimenBasis& b) {
  const std::string targets = TargetsProblem(b.targetPeak, b.targetTrough);
  if (!targets.empty()) return targets;
  if (b.eliminationRate == 0) return "ELIMINATION RATE CONSTANT IS ZERO: NO REGIMEN CAN BE CALCULATED";
  if (b.infusionHours == 0) return "INFUSION TIME MUST NOT BE ZERO";
  if (b.distributionVolume == 0) return "VOLUME OF DISTRIBUTION IS ZERO: NO REGIMEN CAN BE CALCULATED";
  bool finite = std::isfinite(
      IdealInterval(b.targetPeak, b.targetTrough, b.eliminationRate, b.infusionHours));
  // Runs the table's formulas ahead of DosingTable, with the dose not yet rounded, and stops at
  // the first row that gives no finite result.
  for (int rowIndex = 1; rowIndex <= 5 && finite; ++rowIndex) {
    const float interval = TableInterval(rowIndex);
    const float dose = DoseForTargetPeak(b.targetPeak, b.eliminationRate, b.distributionVolume,
                                         b.infusionHours, interval);
    finite = std::isfinite(dose) && LevelsComputable(b, dose, interval);
  }
  return finite ? "" : "THESE VALUES ARE OUT OF RANGE FOR THE CALCULATION";
}

Outcome<LevelKinetics> AssessMeasuredLevels(const MeasuredLevels& m, float targetPeak,
                                            float targetTrough) {
  Outcome<LevelKinetics> outcome;
  // The assignment yields outcome.values, so k refers to the stored result; the kinetics stay in
  // the outcome even when it is refused.
  const LevelKinetics& k = outcome.values = KineticsFromLevels(m);
  outcome.refusal = LevelsProblemOf(m, k);
  // The regimen is tried only with kinetics that passed, so a fault in the levels is reported
  // ahead of one in the targets.
  if (outcome.refusal.empty()) {
    outcome.refusal = RegimenProblem(
        {k.eliminationRate, k.distributionVolume, m.infusionHours, targetPeak, targetTrough});
  }
  return outcome;
}

bool StandardInfusionWouldPass(const MeasuredLevels& levels, float targetPeak, float targetTrough,
                               float standardInfusionHours) {
  // Works on a copy with just the infusion time changed, so a pass here puts the refusal down to
  // that time.
  MeasuredLevels standard = levels;
  standard.infusionHours = standardInfusionHours;
  return !AssessMeasuredLevels(standard, targetPeak, targetTrough).Refused();
}

Projection Project(const RegimenBasis& b, float dose, float intervalHours) {
  Projection p;
  p.peak =
      SteadyStatePeak(dose, b.eliminationRate, b.distributionVolume, b.infusionHours, intervalHours);
  p.trough = SteadyStateTrough(p.peak, b.eliminationRate, b.infusionHours, intervalHours);
  return p;
}

std::array<DosingTableRow, 5> DosingTable(const RegimenBasis& b, DoseRounding roundDose) {
  std::array<DosingTableRow, 5> table;
  for (int rowIndex = 1; rowIndex <= 5; ++rowIndex) {
    DosingTableRow& row = table[static_cast<size_t>(rowIndex) - 1];
    row.intervalHours = TableInterval(rowIndex);
    // Rounded before projecting, so the row's peak and trough belong to the dose shown and may
    // differ slightly from the target.
    row.dose = roundDose(DoseForTargetPeak(b.targetPeak, b.eliminationRate, b.distributionVolume,
                                           b.infusionHours, row.intervalHours));
    row.levels = Project(b, row.dose, row.intervalHours);
  }
  return table;
}

float SteadyStateLevelAt(float hours, float peak, float k, float infusionHours,
                         float intervalHours) {
  // Folds the time into one interval: hour 25 of a 12 hour interval is hour 1. A zero infusion
  // time returns on the next line for hours from zero up, before rise would divide by zero.
  const float s = std::fmod(hours, intervalHours);
  if (s >= infusionHours) return std::exp(-k * (s - infusionHours)) * peak;
  // During the infusion: from the trough before the dose up to the peak, the infused amount
  // rising as 1 - exp(-k s) while what was there falls as exp(-k s).
  const float trough = std::exp(-k * (intervalHours - infusionHours)) * peak;
  const float rise = (1.0f - std::exp(-k * s)) / (1.0f - std::exp(-k * infusionHours));
  // rise runs from 0 to 1, so the curve starts at the trough and meets the peak as the infusion
  // ends. Halfway through a 1 hour infusion, with k = 0.10986, peak 30 and interval 12, it gives
  // 8.48 + 11.29 = 19.77.
  return trough * std::exp(-k * s) + (peak - trough * std::exp(-k * infusionHours)) * rise;
}

}  // namespace levels
