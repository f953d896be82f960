/*
 * Computes weight in kilograms, lean body weight and surface area in two parallel versions that
 * differ in where they round to float. Each takes the height term first, then limits the lean
 * weight, then multiplies the two powers into the surface area.
 */
#include "clinical/body_measures.h"

#include <cmath>

namespace clinical {

float KgFromPounds(float pounds) { return pounds * 0.45454545f; }
float KgFromPoundsOver2_2(float pounds) { return static_cast<float>(pounds / 2.2); }

BodyMeasures MeasureBody(bool male, float heightInches, float weightKg, float ageYears) {
  BodyMeasures b;
  b.heightTerm = heightInches * 2.3f + (-138.0f);
  // A man of 70 inches has a height term of 161 - 138 = 23, giving 4.5 + 23 + 45.5 = 73 kg.
  b.leanBodyWeight = ((male ? 4.5f : 0.0f) + b.heightTerm) + 45.5f;
  if (b.leanBodyWeight > weightKg) b.leanBodyWeight = weightKg;
  if (ageYears < 16) b.leanBodyWeight = weightKg;
  b.heightCm = heightInches * 2.54f;
  // The float overloads: single precision throughout.
  b.heightPower = std::pow(b.heightCm, 0.4226f);
  b.weightPower = std::pow(weightKg, 0.51456f);
  b.bodySurfaceArea = (b.heightPower * b.weightPower) * 0.0235f;
  return b;
}

BodyMeasures MeasureBodyInDouble(bool male, float heightInches, float weightKg, float ageYears) {
  BodyMeasures b;
  b.heightTerm = static_cast<float>((heightInches - 60.0) * 2.3);
  b.leanBodyWeight = static_cast<float>((male ? 50.0 : 45.5) + b.heightTerm);
  if (weightKg < b.leanBodyWeight) b.leanBodyWeight = weightKg;
  // Comes last so that it overrides both the formula and the cap.
  if (ageYears < 16) b.leanBodyWeight = weightKg;
  b.heightCm = static_cast<float>(2.54 * heightInches);
  b.heightPower = static_cast<float>(std::pow(static_cast<double>(b.heightCm), 0.4226));
  b.weightPower = static_cast<float>(std::pow(static_cast<double>(weightKg), 0.51456));
  b.bodySurfaceArea = static_cast<float>(b.heightPower * 0.0235 * b.weightPower);
  return b;
}

}  // namespace clinical
