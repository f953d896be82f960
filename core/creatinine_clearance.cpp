#include "core/creatinine_clearance.h"

namespace dosing {

float ClearanceWeight(float leanBodyWeight, float weightKg) {
  if (1.9 * leanBodyWeight < weightKg) {
    return static_cast<float>(leanBodyWeight + 0.2 * (static_cast<double>(weightKg) - leanBodyWeight));
  }
  return leanBodyWeight;
}

float CreatinineExcretion(bool male, float ageYears, float clearanceWeight) {
  if (male) return static_cast<float>((29.3 - ageYears * 0.203) * clearanceWeight);
  return static_cast<float>((25.3 - ageYears * 0.175) * clearanceWeight);
}

float ChronicFailureExcretion(float excretion, float recentCreatinine) {
  return static_cast<float>((1.035 - recentCreatinine * 0.0337) * excretion);
}

float RisingCreatinineExcretion(float excretion, float recentCreatinine, float earlierCreatinine,
                                float leanBodyWeight, float daysBetween) {
  const double rise = static_cast<double>(recentCreatinine) - earlierCreatinine;
  return static_cast<float>(excretion - (rise * 4.0 * leanBodyWeight) / daysBetween);
}

float JelliffeClearance(float excretion, float recentCreatinine) {
  return static_cast<float>(excretion / (14.4 * recentCreatinine));
}

float CockroftGaultClearance(float weight, float ageYears, float recentCreatinine, bool male) {
  double clearance = weight * (140.0 - ageYears) / (recentCreatinine * 72.0);
  if (!male) clearance *= 0.88;
  return static_cast<float>(clearance);
}

float NormalisedClearance(float clearance, float bodySurfaceArea) {
  return static_cast<float>(1.73 * clearance / bodySurfaceArea);
}

float CappedClearance(float clearance, float limit) { return clearance > limit ? limit : clearance; }

}  // namespace dosing
