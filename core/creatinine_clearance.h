#pragma once
// Creatinine clearance estimates shared by the programs that dose on renal function: pure functions
// of numbers.
//
// Arithmetic: each function evaluates in Real and stores its result as float. renaldose evaluates in
// double (the default); aminodose and vancodose evaluate in float, as they always have: the two give
// different hundredths in about one patient in ten thousand, so each program keeps its own.

namespace dosing {

// The weight creatinine production is estimated on: the lean body weight, plus a fifth of the
// excess when the actual weight is more than 1.9 times the lean weight.
template <class Real = double>
float ClearanceWeight(float leanBodyWeight, float weightKg);

// Jelliffe: the daily creatinine excretion (mg/day) from sex, age and the clearance weight.
template <class Real = double>
float CreatinineExcretion(bool male, float ageYears, float clearanceWeight);
// In chronic renal failure the excretion falls with the creatinine: (1.035 - 0.0337 x Scr) of it.
template <class Real = double>
float ChronicFailureExcretion(float excretion, float recentCreatinine);
// A rising creatinine means less is excreted than is made: the daily rise over the lean body weight
// is taken off, ((rise x 4) x lean body weight) / days.
template <class Real = double>
float RisingCreatinineExcretion(float excretion, float recentCreatinine, float earlierCreatinine,
                                float leanBodyWeight, float daysBetween);
// Jelliffe clearance in mL/min: excretion / (14.4 x Scr).
template <class Real = double>
float JelliffeClearance(float excretion, float recentCreatinine);

// Cockroft and Gault, mL/min: ((140 - age) / (Scr x 72)) x weight, then 0.88 of it for a woman.
template <class Real = double>
float CockroftGaultClearance(float weight, float ageYears, float recentCreatinine, bool male);

// A clearance normalised to 1.73 m2 of body surface: clearance x 1.73 / surface area.
template <class Real = double>
float NormalisedClearance(float clearance, float bodySurfaceArea);

// A clearance above the limit is taken as the limit; exactly the limit stays.
inline float CappedClearance(float clearance, float limit) {
  return clearance > limit ? limit : clearance;
}

}  // namespace dosing
