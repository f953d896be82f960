#pragma once
// Body measures the dosing programs dose on: kilograms from pounds, the lean body weight from the
// height, and the body surface area of Gehan and George. Pure functions of numbers; nothing here
// rounds (a program that shows the surface area in hundredths rounds it itself).
//
// Two arithmetics, each as its programs have always evaluated it, every step stored as float:
// MeasureBody in single precision (aminodose, vancodose), from height x 2.3 - 138, and
// MeasureBodyInDouble in double precision (renaldose, theodose), from (height - 60) x 2.3. They differ in the last bits of a float now and then, so each
// program keeps the one it has.

namespace clinical {

// Pounds as typed to kilograms: times 0.45454545 in float (aminodose, vancodose), or divided by
// 2.2 in double (renaldose, theodose). The two differ in the last bits of a float.
float KgFromPounds(float pounds);
float KgFromPoundsOver2_2(float pounds);
// In double throughout, for a program that keeps its values in double (aucdose).
inline double KgFromPoundsInDouble(double pounds) { return pounds / 2.2; }

// The ideal body weight in double, unbounded: 50 kg for a man and 45.5 kg for a woman at five
// feet, 2.3 kg an inch above it (less below it). The caller refuses one at or below zero.
inline double IdealBodyWeight(bool male, double heightInches) {
  return (male ? 50.0 : 45.5) + 2.3 * (heightInches - 60);
}

struct BodyMeasures {
  float heightTerm = 0;      // kg: 2.3 kg an inch above 60 inches, below zero under it
  float leanBodyWeight = 0;  // kg
  float heightCm = 0;
  float heightPower = 0;      // height in cm to the power 0.4226
  float weightPower = 0;      // actual weight in kg to the power 0.51456
  float bodySurfaceArea = 0;  // m2: 0.0235 x both powers, unrounded
};

// The lean body weight is 50 kg for a man and 45.5 kg for a woman at five feet, 2.3 kg more an inch
// above it (less below it); it is never more than the actual weight, and a patient younger than 16
// years is dosed on the actual weight. The surface area comes from the height and the actual
// weight. A height of 40 inches or less gives a lean body weight at or below zero, a height or
// weight of zero a surface area of zero: the caller refuses those.
BodyMeasures MeasureBody(bool male, float heightInches, float weightKg, float ageYears);
BodyMeasures MeasureBodyInDouble(bool male, float heightInches, float weightKg, float ageYears);

// What the programs say when the measures cannot carry a calculation.
inline constexpr const char* kNoSurfaceArea =
    "HEIGHT AND WEIGHT MUST GIVE A BODY SURFACE AREA ABOVE ZERO";
inline constexpr const char* kNoLeanBodyWeight = "HEIGHT GIVES A LEAN BODY WEIGHT AT OR BELOW ZERO";

}  // namespace clinical
