#pragma once
// Creatinine clearance estimates: Jelliffe with its corrections for chronic renal failure and a
// rising creatinine, Cockroft and Gault, the normalising to 1.73 m2 and the upper limit. Pure
// functions of numbers.
//
// Arithmetic: each function is one expression evaluated in Real and returned as Real. renaldose
// evaluates in double and stores each result as float; aminodose and vancodose evaluate in float.
// The two give different hundredths in about one patient in ten thousand, so each program keeps its
// own: call F<double>(...) and store the result as float, or F<float>(...).

namespace clinical {

// The weight creatinine production is estimated on: the lean body weight, plus a fifth of the
// excess when the actual weight is more than 1.9 times the lean weight (exactly 1.9 times is not).
template <class Real>
Real ClearanceWeight(Real leanBodyWeight, Real weightKg) {
  if (leanBodyWeight * Real(1.9) < weightKg) {
    return leanBodyWeight + Real(0.2) * (weightKg - leanBodyWeight);
  }
  return leanBodyWeight;
}

// Jelliffe: the daily creatinine excretion in mg/day from sex, age and the clearance weight.
template <class Real>
Real CreatinineExcretion(bool male, Real ageYears, Real clearanceWeight) {
  if (male) return (Real(29.3) - ageYears * Real(0.203)) * clearanceWeight;
  return (Real(25.3) - ageYears * Real(0.175)) * clearanceWeight;
}

// In chronic renal failure the excretion falls with the creatinine: (1.035 - 0.0337 x Scr) of it.
// Above a creatinine of about 30.7 it is below zero.
template <class Real>
Real ChronicFailureExcretion(Real excretion, Real recentCreatinine) {
  return (Real(1.035) - recentCreatinine * Real(0.0337)) * excretion;
}

// A rising creatinine means less is excreted than is made: the daily rise, 4 x (recent - earlier)
// on the lean body weight, is taken off, ((rise x 4) x lean body weight) / days.
template <class Real>
Real RisingCreatinineExcretion(Real excretion, Real recentCreatinine, Real earlierCreatinine,
                               Real leanBodyWeight, Real daysBetween) {
  const Real rise = recentCreatinine - earlierCreatinine;
  return excretion - (rise * Real(4) * leanBodyWeight) / daysBetween;
}

// Jelliffe clearance in mL/min: excretion / (14.4 x Scr).
template <class Real>
Real JelliffeClearance(Real excretion, Real recentCreatinine) {
  return excretion / (Real(14.4) * recentCreatinine);
}

// Cockroft and Gault for a man, in mL/min: ((140 - age) / (Scr x 72)) x weight. At 140 years or
// more it is zero or below.
template <class Real>
Real CockroftGaultClearance(Real weight, Real ageYears, Real recentCreatinine) {
  return ((Real(140) - ageYears) / (recentCreatinine * Real(72))) * weight;
}
// A woman's Cockroft and Gault clearance: 0.88 of a man's, as renaldose, aminodose and vancodose
// have always dosed.
template <class Real>
Real WomansCockroftGault(Real mansClearance) {
  return mansClearance * Real(0.88);
}
// The women's factor of Cockroft and Gault's own paper, 0.85 of a man's, which the AUC dosing
// guideline's population values were built on (aucdose).
template <class Real>
Real WomansCockroftGaultStandard(Real mansClearance) {
  return mansClearance * Real(0.85);
}

// A clearance normalised to 1.73 m2 of body surface: clearance x 1.73 / surface area.
template <class Real>
Real NormalisedClearance(Real clearance, Real bodySurfaceArea) {
  return (clearance * Real(1.73)) / bodySurfaceArea;
}

// The serum creatinine as a patient screen confirms it.
struct SerumCreatinine {
  float recent = 0;  // mg/dL
  bool chronicRenalFailure = false;
  bool rising = false;
  float earlier = 0;      // mg/dL; read only when rising
  float daysBetween = 0;  // read only when rising
};

// Jelliffe's daily creatinine excretion at each of its stages, each stored as float.
struct JelliffeExcretion {
  float uncorrected = 0;  // from sex, age and the clearance weight alone
  float steady = 0;       // after the chronic failure correction, when there is one
  float corrected = 0;    // after the rising creatinine correction too: the one a clearance uses
};
// Each stage evaluated in Real and stored as float before the next uses it. The rise is taken off
// on the lean body weight, not the clearance weight.
template <class Real>
JelliffeExcretion CorrectedExcretion(bool male, float ageYears, float clearanceWeight,
                                     float leanBodyWeight, const SerumCreatinine& scr) {
  JelliffeExcretion e;
  e.uncorrected = static_cast<float>(CreatinineExcretion<Real>(male, ageYears, clearanceWeight));
  e.steady = e.uncorrected;
  if (scr.chronicRenalFailure) {
    e.steady = static_cast<float>(ChronicFailureExcretion<Real>(e.steady, scr.recent));
  }
  e.corrected = e.steady;
  if (scr.rising) {
    e.corrected = static_cast<float>(RisingCreatinineExcretion<Real>(
        e.steady, scr.recent, scr.earlier, leanBodyWeight, scr.daysBetween));
  }
  return e;
}

// What a program says when age, height and weight leave the estimate below zero.
inline constexpr const char* kClearanceBelowZero =
    "AGE, HEIGHT AND WEIGHT GIVE A CREATININE CLEARANCE BELOW ZERO";

// A clearance above the limit is taken as the limit; exactly the limit stays.
inline float CappedClearance(float clearance, float limit) {
  return clearance > limit ? limit : clearance;
}

}  // namespace clinical
