#include "core/body_measures.h"

#include <cmath>

#include "core/numbers.h"

namespace dosing {

float WeightKg(float weightPounds) { return weightPounds * 0.45454545f; }
float WeightKgOver2_2(float weightPounds) { return static_cast<float>(weightPounds / 2.2); }

BodyMeasures MeasureBody(float maleFactor, float heightInches, float weightKg, float ageYears) {
  BodyMeasures b;
  // 2.3 kg per inch above 60 inches, on 50 kg for a man and 45.5 kg for a woman.
  b.heightTerm = heightInches * 2.3f + (-138.0f);
  b.leanBodyWeight = (maleFactor * 4.5f + b.heightTerm) + 45.5f;
  if (b.leanBodyWeight > weightKg) b.leanBodyWeight = weightKg;
  // Patients younger than 16 are dosed on their actual weight.
  if (ageYears < 16) b.leanBodyWeight = weightKg;
  b.heightCm = heightInches * 2.54f;
  b.heightPower = std::pow(b.heightCm, 0.4226f);
  b.weightPower = std::pow(weightKg, 0.51456f);
  b.bodySurfaceArea = RoundHundredths((b.heightPower * b.weightPower) * 0.0235f);
  return b;
}

}  // namespace dosing
