#pragma once
// Population pharmacokinetics of the aminoglycosides: pure functions of numbers, from the confirmed
// patient screen to every value it gives or to the reason it cannot be used.

#include "clinical/body_measures.h"
#include "clinical/creatinine_clearance.h"
#include "core/frame/outcome.h"
#include "levels/steady_state.h"

namespace aminoglycoside {

enum class Drug { kGentamicin, kTobramycin, kAmikacin };
enum class Hydration { kDehydrated, kNormal, kEdematous };

// "GENTAMICIN", "TOBRAMYCIN" or "AMIKACIN".
const char* DrugName(Drug drug);

// The standard target peak and trough: 8 and 1.5 mcg/mL, amikacin 25 and 4.
struct Targets {
  float peak = 0;
  float trough = 0;
};
Targets DefaultTargets(Drug drug);

// The weight the drug distributes in: the actual weight, or with more than 30 % above the lean
// weight only 40 % of the excess on the lean weight.
float DosingWeight(float leanBodyWeight, float weightKg);
// The loading dose that reaches the target peak in the volume of distribution.
float LoadingDose(float targetPeak, float distributionVolume);

// The patient screen as confirmed.
struct Patient {
  bool male = false;
  float weightPounds = 0;
  float heightInches = 0;
  float ageYears = 0;
  clinical::SerumCreatinine creatinine;
  Hydration hydration = Hydration::kNormal;
  Drug drug = Drug::kGentamicin;
  float infusionHours = 0;
  // For an initial dose the dosing table with the standard targets must be computable too.
  bool initialDose = false;
};

// Every population value, each stored as float before the next step uses it.
struct PopulationValues {
  float weightKg = 0;
  clinical::BodyMeasures body;  // the surface area in hundredths
  float dosingWeight = 0;
  float distributionFactor = 0;  // L/kg: 0.2 dehydrated, 0.25 normal, 0.3 edematous
  float distributionVolume = 0;  // L, tenths
  float clearanceWeight = 0;
  float creatinineExcretion = 0;  // mg/day, after the corrections
  float creatinineClearance = 0;  // mL/min/1.73 m2, hundredths, at most 100
  float eliminationRate = 0;      // 1/h, hundredths
  float halfLife = 0;             // h, tenths
};

// Lean and dosing weight, volume of distribution, creatinine excretion, surface area, creatinine
// clearance, then the elimination rate constant and half-life; or why they cannot carry a
// calculation. A clearance below zero is blamed on age, height and weight when the excretion is
// below zero before the corrections for chronic failure and a rising creatinine, and on the
// creatinine values when only the corrections take it there.
dosing::Outcome<PopulationValues> EstimatePopulation(const Patient& p);

// Why the targets give no dosing table or no loading dose with the population k and V, or an empty
// text; outOfRange names what is to blame when a value would not be finite.
std::string InitialDoseProblem(const levels::RegimenBasis& basis, const char* outOfRange);

}  // namespace aminoglycoside
