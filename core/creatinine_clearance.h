#pragma once
// Creatinine clearance estimates shared by the programs that dose on renal function: pure functions
// of numbers. Each step is evaluated in double and stored as float before the next one uses it.

namespace dosing {

// The weight creatinine production is estimated on: the lean body weight, plus a fifth of the
// excess when the actual weight is more than 1.9 times the lean weight.
float ClearanceWeight(float leanBodyWeight, float weightKg);

// Jelliffe: the daily creatinine excretion (mg/day) from sex, age and the clearance weight.
float CreatinineExcretion(bool male, float ageYears, float clearanceWeight);
// In chronic renal failure the excretion falls with the creatinine: (1.035 - 0.0337 x Scr) of it.
float ChronicFailureExcretion(float excretion, float recentCreatinine);
// A rising creatinine means less is excreted than is made: the daily rise over the lean body weight
// (4 x lean body weight per mg/dL) is taken off. ((rise x 4) x lean) / days.
float RisingCreatinineExcretion(float excretion, float recentCreatinine, float earlierCreatinine,
                                float leanBodyWeight, float daysBetween);
// Jelliffe clearance in mL/min: excretion / (14.4 x Scr).
float JelliffeClearance(float excretion, float recentCreatinine);

// Cockroft and Gault, mL/min: weight x (140 - age) / (Scr x 72), 0.88 of it for a woman.
float CockroftGaultClearance(float weight, float ageYears, float recentCreatinine, bool male);

// A clearance normalised to 1.73 m2 of body surface: 1.73 x clearance / surface area.
float NormalisedClearance(float clearance, float bodySurfaceArea);
// A clearance above the limit is taken as the limit.
float CappedClearance(float clearance, float limit);

}  // namespace dosing
