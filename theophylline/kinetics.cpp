/*
 * Turns a patient's measurements, doses and serum levels into the kinetics that dosing rests on.
 * AssessPatient comes first and yields the lean body weight, with the ideal intravenous doses when
 * an initial dose is wanted; AssessLevels then takes that weight and derives clearance, rate
 * constant and half-life from measured levels. Both fill in the values first and judge them
 * afterwards, so the values count only when the refusal is empty. The clearance then feeds the
 * tables of rates and doses. No state is kept between calls.
 */
#include "theophylline/kinetics.h"

#include <cmath>
#include <initializer_list>

#include "clinical/body_measures.h"

namespace theophylline {

bool UsesTwoLevels(Calculation calculation, Method method) {
  return calculation != Calculation::kOralAdjustment && method != Method::kLinear;
}

float LoadingFactor(bool priorTherapy, float ageYears) {
  // The two reasons for halving do not add up: prior therapy at age 85 still gives 3, not 1.5.
  float factor = 6;
  if (priorTherapy) factor = 3;
  if (ageYears > 80) factor = 3;
  return factor;
}

float MaintenanceFactor(bool smoker, bool heartOrLiver, float ageYears) {
  // The order of these lines is the rule. A smoker of 85 with heart failure goes 0.8, 0.3, 0.2; a
  // child of 12 with liver disease goes 0.5, 0.2, 0.8. The limits 16 and 8 are inclusive, while 80
  // itself is not yet old age.
  float factor = smoker ? 0.8f : 0.5f;
  if (ageYears > 80) factor = 0.3f;
  if (heartOrLiver) factor = 0.2f;
  if (ageYears <= 16) factor = 0.8f;
  if (ageYears <= 8) factor = 1.0f;
  return factor;
}

// mg/h over mcg/mL, which equals mg/L, gives L/h: 0.79 x 38.8 / 10 = 3.065.
float PopulationClearance(float idealRate) { return static_cast<float>(0.79 * idealRate / 10); }
float EliminationRate(float clearance, float volume) { return clearance / volume; }
// 0.693 is ln 2. A zero rate constant gives infinity here, which the Assess functions refuse.
float HalfLife(float eliminationRate) { return static_cast<float>(0.693 / eliminationRate); }
float VolumeOfDistribution(float leanBodyWeight, bool twoLevels) {
  return (twoLevels ? 0.5f : 0.45f) * leanBodyWeight;
}
float PerKgOfLeanWeight(float dose, float leanBodyWeight) { return dose / leanBodyWeight; }

float ChiouClearance(float rate, float firstLevel, float secondLevel, float hoursBetween,
                     float volume, float saltFactor) {
  // Twice the rate over the sum is the rate over the mean level. For 40 mg/h, levels 8 then 10 six
  // hours apart and 35 L: 80/18 = 4.444, less 2 x 35 x 2 / (18 x 6) = 1.296, leaves 3.148 L/h. The
  // sum is held in double, so two large levels cannot overflow it.
  const double sum = static_cast<double>(firstLevel) + secondLevel;
  float clearance = static_cast<float>(2.0 * rate / sum);
  clearance = static_cast<float>(static_cast<double>(saltFactor) * clearance);
  // Levels still rising while the drug goes in mean some of it is filling the volume, not cleared.
  clearance = static_cast<float>(clearance + 2.0 * volume * (static_cast<double>(firstLevel) -
                                                             secondLevel) / (sum * hoursBetween));
  return clearance;
}

float LinearClearance(float rate, float level, float saltFactor) {
  return static_cast<float>(static_cast<double>(saltFactor) * rate / level);
}

// 600 mg a day at a level of 10 is 25 mg/h over 10, so 2.5 L/h.
float OralClearance(float dailyDose, float level) {
  return static_cast<float>(dailyDose / 24.0 / level);
}

float SaltFactor(Calculation calculation, Method method) {
  if (calculation != Calculation::kOralConversion) return 1;
  return method == Method::kLinear ? 0.79f : 0.78f;
}

float InfusionRateFor(float clearance, float targetLevel) {
  return static_cast<float>(static_cast<double>(clearance) * targetLevel);
}

float TheoDurDoseFor(float targetLevel, float clearance, float intervalHours) {
  return static_cast<float>(static_cast<double>(targetLevel) * clearance * intervalHours);
}

float PrintedInfusionRateFor(float volume, float targetLevel, float eliminationRate) {
  return static_cast<float>(static_cast<double>(volume) * targetLevel * eliminationRate);
}

float RateIncrease(float recommendedRatePerKg, float currentRatePerKg) {
  return recommendedRatePerKg - currentRatePerKg;
}

bool ExceedsRecommendedIncrease(float rateIncrease) { return rateIncrease > 0.3f; }

namespace {
// Row 0 is 10 and row 9 is 19. AssessLevels tests its largest cell with 19 written out, so a
// longer table needs that changed too.
float TargetLevel(size_t row) { return static_cast<float>(10 + row); }
}  // namespace

InfusionRateTable InfusionRates(float clearance) {
  InfusionRateTable table;
  for (size_t i = 0; i < table.size(); ++i) {
    table[i] = {TargetLevel(i), InfusionRateFor(clearance, TargetLevel(i))};
  }
  return table;
}

InfusionRateTable PrintedInfusionRates(float volume, float eliminationRate) {
  InfusionRateTable table;
  for (size_t i = 0; i < table.size(); ++i) {
    table[i] = {TargetLevel(i), PrintedInfusionRateFor(volume, TargetLevel(i), eliminationRate)};
  }
  return table;
}

TheoDurDoseTable TheoDurDoses(float clearance) {
  TheoDurDoseTable table;
  for (size_t i = 0; i < table.size(); ++i) {
    // Rows go in pairs for one target, the 8-hour dose before the 12-hour one: row 11 has 11 / 2 =
    // 5, so target 15, every 12 hours.
    const float target = TargetLevel(i / 2);
    const float interval = i % 2 == 0 ? 8.0f : 12.0f;
    table[i] = {target, interval, TheoDurDoseFor(target, clearance, interval)};
  }
  return table;
}

ChosenDose ChooseDose(float dose, float leanBodyWeight) {
  return {dose, PerKgOfLeanWeight(dose, leanBodyWeight)};
}

// Both per-kg rates must rest on the same lean weight. From 40 mg/h at 70 kg, 62 mg/h is a rise of
// 0.314 and is warned of; 60 mg/h is 0.286 and is not.
RecommendedRate RecommendRate(float rate, float leanBodyWeight, float currentRatePerKg) {
  RecommendedRate r;
  r.rate = rate;
  r.ratePerKg = PerKgOfLeanWeight(rate, leanBodyWeight);
  r.increase = RateIncrease(r.ratePerKg, currentRatePerKg);
  r.exceedsIncrease = ExceedsRecommendedIncrease(r.increase);
  return r;
}

namespace {

bool AllPositiveAndFinite(std::initializer_list<float> values) {
  for (const float value : values) {
    if (!std::isfinite(value) || !(value > 0)) return false;
  }
  return true;
}

// Unlike the check above, this accepts zero, which a Theo-Dur patient's currentRatePerKg stays at.
bool AllFinite(std::initializer_list<float> values) {
  for (const float value : values) {
    if (!std::isfinite(value)) return false;
  }
  return true;
}

// Each value builds on the one before. For 77.6 kg and a factor of 0.5: 38.8 mg/h, 3.065 L/h,
// 34.92 L, a half-life of 7.895 h and steady state after four of them, 31.58 h. The weight cancels
// out of the half-life, which follows the factor alone.
InitialDoseValues IdealInitialDose(const Patient& p, float leanBodyWeight) {
  InitialDoseValues d;
  d.loadingDosePerKg = LoadingFactor(p.priorTherapy, p.ageYears);
  d.loadingDose = d.loadingDosePerKg * leanBodyWeight;
  d.maintenanceRatePerKg = MaintenanceFactor(p.smoker, p.heartOrLiver, p.ageYears);
  d.maintenanceRate = leanBodyWeight * d.maintenanceRatePerKg;
  d.clearance = PopulationClearance(d.maintenanceRate);
  d.volumeOfDistribution = VolumeOfDistribution(leanBodyWeight, false);
  d.halfLife = HalfLife(EliminationRate(d.clearance, d.volumeOfDistribution));
  d.timeToSteadyState = 4 * d.halfLife;
  return d;
}

}  // namespace

dosing::Outcome<PatientValues> AssessPatient(const Patient& p) {
  dosing::Outcome<PatientValues> outcome;
  PatientValues& v = outcome.values;
  v.weightKg = clinical::KgFromPoundsOver2_2(p.weightPounds);
  // (height - 60) x 2.3 and the lean weight on it, each in double and stored as float: a half-inch
  // height then shows its half tenth rounded up, 46.65 kg as 46.7.
  const clinical::BodyMeasures body =
      clinical::MeasureBodyInDouble(p.male, p.heightInches, v.weightKg, p.ageYears);
  v.heightExcess = body.heightTerm;
  v.leanBodyWeight = body.leanBodyWeight;
  // Runs before the weight is judged; a zero or infinite result does no harm, as the checks below
  // then set a refusal.
  if (p.calculation == Calculation::kInitialDose) {
    v.initialDose = IdealInitialDose(p, v.leanBodyWeight);
  }

  const float lean = v.leanBodyWeight;
  // Tested ahead of the sign, so that an infinite or NaN weight is reported as out of range.
  if (!std::isfinite(lean)) {
    outcome.refusal = kOutOfRange;
  } else if (!(lean > 0)) {
    outcome.refusal = "HEIGHT AND WEIGHT GIVE A LEAN BODY WEIGHT AT OR BELOW ZERO";
  } else if (!(VolumeOfDistribution(lean, false) > 0) || !std::isfinite(1 / lean)) {
    // Too small a weight for a volume or a dose per kg to be a number: no entry of the later
    // screens could be used, so the patient is asked again here.
    outcome.refusal = kOutOfRange;
  } else if (p.calculation == Calculation::kInitialDose) {
    const InitialDoseValues& d = v.initialDose;
    if (!AllPositiveAndFinite({d.loadingDose, d.maintenanceRate, d.clearance,
                               d.volumeOfDistribution, d.halfLife, d.timeToSteadyState})) {
      outcome.refusal = kOutOfRange;
    }
  }
  return outcome;
}

dosing::Outcome<LevelValues> AssessLevels(Calculation calculation, float leanBodyWeight,
                                          const Levels& l) {
  dosing::Outcome<LevelValues> outcome;
  LevelValues& v = outcome.values;
  const bool twoLevels = UsesTwoLevels(calculation, l.method);
  v.volumeOfDistribution = VolumeOfDistribution(leanBodyWeight, twoLevels);
  if (calculation != Calculation::kOralAdjustment) {
    v.currentRatePerKg = PerKgOfLeanWeight(l.currentDose, leanBodyWeight);
  }
  // The sum is the divisor in ChiouClearance, so this must come first. One zero level is accepted.
  // A zero serumLevel or hoursBetweenLevels has no message of its own: the division gives infinity
  // or NaN, refused below as out of range.
  if (twoLevels && l.firstLevel + l.secondLevel == 0) {
    outcome.refusal = "FIRST AND SECOND LEVELS MUST NOT BOTH BE ZERO";
    return outcome;
  }
  const float saltFactor = SaltFactor(calculation, l.method);
  if (calculation == Calculation::kOralAdjustment) {
    v.clearance = OralClearance(l.currentDose, l.serumLevel);
  } else if (!twoLevels) {
    v.clearance = LinearClearance(l.currentDose, l.serumLevel, saltFactor);
  } else {
    v.clearance = ChiouClearance(l.currentDose, l.firstLevel, l.secondLevel, l.hoursBetweenLevels,
                                 v.volumeOfDistribution, saltFactor);
  }
  v.eliminationRate = EliminationRate(v.clearance, v.volumeOfDistribution);
  v.halfLife = HalfLife(v.eliminationRate);

  // A steep rise can make the volume term outweigh the rate term: 40 mg/h with levels 2 then 20 an
  // hour apart gives 3.6 - 57.3, a negative clearance, refused by the next branch.
  if (!std::isfinite(v.clearance)) {
    outcome.refusal = kOutOfRange;
  } else if (!(v.clearance > 0)) {
    outcome.refusal = twoLevels ? "RATE AND LEVELS GIVE A CLEARANCE AT OR BELOW ZERO"
                                : "DOSE AND LEVEL GIVE A CLEARANCE AT OR BELOW ZERO";
  } else {
    // The largest cell of the table that follows must be a number too.
    const float largestCell = calculation == Calculation::kInfusionAdjustment
                                  ? InfusionRateFor(v.clearance, 19)
                                  : TheoDurDoseFor(19, v.clearance, 12);
    if (!AllPositiveAndFinite({v.volumeOfDistribution, v.eliminationRate, v.halfLife}) ||
        !AllFinite({v.currentRatePerKg, largestCell})) {
      outcome.refusal = kOutOfRange;
    }
  }
  return outcome;
}

}  // namespace theophylline
