/*
 * Estimates kidney clearance from weight, age, sex and serum creatinine by two routes. One picks a
 * weight, turns it into an excretion figure, optionally corrects that, and divides by creatinine;
 * the other goes straight from weight and age. Real sets the precision of the arithmetic inside a
 * step, while values pass between steps as float. Nothing is stored, so the caller chooses the
 * steps and their order, and must supply non-zero divisors.
 */
#include "core/creatinine_clearance.h"

namespace dosing {

template <class Real>
float ClearanceWeight(float leanBodyWeight, float weightKg) {
  const Real lean = leanBodyWeight;
  // Lean 50 and actual 100 give 50 + 0.2 * 50 = 60, since 95 < 100; an actual weight of 90 still
  // gives 50.
  if (lean * Real(1.9) < weightKg) return static_cast<float>(lean + Real(0.2) * (weightKg - lean));
  return leanBodyWeight;
}

template <class Real>
float CreatinineExcretion(bool male, float ageYears, float clearanceWeight) {
  const Real age = ageYears;
  if (male) return static_cast<float>((Real(29.3) - age * Real(0.203)) * clearanceWeight);
  return static_cast<float>((Real(25.3) - age * Real(0.175)) * clearanceWeight);
}

template <class Real>
float ChronicFailureExcretion(float excretion, float recentCreatinine) {
  // The factor falls as creatinine rises: at 5 it is 1.035 - 0.1685 = 0.8665.
  return static_cast<float>((Real(1.035) - Real(recentCreatinine) * Real(0.0337)) * excretion);
}

template <class Real>
float RisingCreatinineExcretion(float excretion, float recentCreatinine, float earlierCreatinine,
                                float leanBodyWeight, float daysBetween) {
  const Real rise = Real(recentCreatinine) - earlierCreatinine;
  // A rise of 1 over 2 days at lean weight 50 subtracts 100; a fall makes the term negative and
  // raises the result.
  return static_cast<float>(excretion - (rise * Real(4) * leanBodyWeight) / daysBetween);
}

template <class Real>
float JelliffeClearance(float excretion, float recentCreatinine) {
  return static_cast<float>(excretion / (Real(14.4) * recentCreatinine));
}

template <class Real>
float CockroftGaultClearance(float weight, float ageYears, float recentCreatinine, bool male) {
  // Rounded to float before the 0.88 factor, so merging the two steps could change the last digits
  // in double.
  const float clearance = static_cast<float>(
      ((Real(140) - ageYears) / (Real(recentCreatinine) * Real(72))) * weight);
  if (male) return clearance;
  return static_cast<float>(Real(clearance) * Real(0.88));
}

template <class Real>
float NormalisedClearance(float clearance, float bodySurfaceArea) {
  return static_cast<float>((Real(clearance) * Real(1.73)) / bodySurfaceArea);
}

// The template bodies are visible only in this source file, so a new function or precision needs
// an entry here to link elsewhere.
#define DOSING_CLEARANCE_IN(Real)                                                            \
  template float ClearanceWeight<Real>(float, float);                                       \
  template float CreatinineExcretion<Real>(bool, float, float);                             \
  template float ChronicFailureExcretion<Real>(float, float);                               \
  template float RisingCreatinineExcretion<Real>(float, float, float, float, float);        \
  template float JelliffeClearance<Real>(float, float);                                     \
  template float CockroftGaultClearance<Real>(float, float, float, bool);                   \
  template float NormalisedClearance<Real>(float, float);
DOSING_CLEARANCE_IN(float)
DOSING_CLEARANCE_IN(double)
#undef DOSING_CLEARANCE_IN

}  // namespace dosing
