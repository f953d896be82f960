#pragma once
// Lean body weight and body surface area, the same for every program that doses on them.

namespace dosing {

// Pounds as typed to kilograms: aminodose and vancodose multiply by 0.45454545, renaldose and
// theodose divide by 2.2 (the two differ in the last bits of a float).
float WeightKg(float weightPounds);
float WeightKgOver2_2(float weightPounds);

struct BodyMeasures {
  float heightTerm = 0;      // kg, the height part of lean body weight
  float leanBodyWeight = 0;  // kg, unrounded
  float heightCm = 0;
  float heightPower = 0;
  float weightPower = 0;
  float bodySurfaceArea = 0;  // m2, hundredths
};

// Lean body weight (capped at the actual weight, the actual weight under 16 years) and the surface
// area from the actual weight.
BodyMeasures MeasureBody(float maleFactor, float heightInches, float weightKg, float ageYears);

inline constexpr const char* kNoSurfaceArea =
    "HEIGHT AND WEIGHT MUST GIVE A BODY SURFACE AREA ABOVE ZERO";
// A height so short that the lean body weight comes out at or below zero.
inline constexpr const char* kNoLeanBodyWeight = "HEIGHT GIVES A LEAN BODY WEIGHT AT OR BELOW ZERO";

// Copies the measures into a consultation record that names its fields as BodyMeasures does.
template <class Record>
void StoreBodyMeasures(Record& c, const BodyMeasures& b) {
  c.heightTerm = b.heightTerm;
  c.leanBodyWeight = b.leanBodyWeight;
  c.heightCm = b.heightCm;
  c.heightPower = b.heightPower;
  c.weightPower = b.weightPower;
  c.bodySurfaceArea = b.bodySurfaceArea;
}

}  // namespace dosing
