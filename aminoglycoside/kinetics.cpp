/*
 * Turns a confirmed patient into population pharmacokinetic values in one forward pass: weight and
 * body measures, volume, clearance, then elimination rate and half-life. EstimatePopulation
 * computes the whole chain first and judges it afterwards, so a refusal can come with values that
 * are negative or not finite, and callers must look at the refusal before using them. For an
 * initial dose it also tries the drug's standard targets through InitialDoseProblem. Several steps
 * round their result before the next one reads it, so moving a rounding changes later values.
 */
#include "aminoglycoside/kinetics.h"

#include <cmath>

#include "clinical/creatinine_clearance.h"
#include "core/terminal/numbers.h"

namespace aminoglycoside {

using dosing::RoundHundredths;
using dosing::RoundTenths;
using dosing::RoundWhole;

namespace {

// mg/day per mg/dL to mL/min with this program's own factor for 1/14.4, then normalised to
// 1.73 m2 on the rounded surface area; hundredths, at most 100.
float Clearance(float excretion, float recentCreatinine, float bodySurfaceArea) {
  // Excretion 1482.6 with creatinine 1.0 gives about 102.96; on 1.87 m2 that normalises to 95.25.
  const float clearance = (excretion * 0.06944445f) / recentCreatinine;
  return clinical::CappedClearance(
      RoundHundredths(clinical::NormalisedClearance<float>(clearance, bodySurfaceArea)), 100);
}

}  // namespace

const char* DrugName(Drug drug) {
  if (drug == Drug::kGentamicin) return "GENTAMICIN";
  if (drug == Drug::kTobramycin) return "TOBRAMYCIN";
  return "AMIKACIN";
}

Targets DefaultTargets(Drug drug) {
  if (drug == Drug::kAmikacin) return {25.0f, 4.0f};
  return {8.0f, 1.5f};
}

float DosingWeight(float leanBodyWeight, float weightKg) {
  // Lean 73 and actual 120 kg: 73 x 1.3 = 94.9 is below 120, so the result is 47 x 0.4 + 73 = 91.8
  // kg. At exactly 1.3 times lean the actual weight stays.
  if (leanBodyWeight * 1.3f < weightKg) return (weightKg - leanBodyWeight) * 0.4f + leanBodyWeight;
  return weightKg;
}

float LoadingDose(float targetPeak, float distributionVolume) {
  // Since mcg/mL equals mg/L, the product is in mg: 8 x 15 L = 120 mg.
  return targetPeak * distributionVolume;
}

dosing::Outcome<PopulationValues> EstimatePopulation(const Patient& p) {
  dosing::Outcome<PopulationValues> outcome;
  PopulationValues& v = outcome.values;
  v.weightKg = clinical::KgFromPounds(p.weightPounds);
  v.body = clinical::MeasureBody(p.male, p.heightInches, v.weightKg, p.ageYears);
  v.body.bodySurfaceArea = RoundHundredths(v.body.bodySurfaceArea);
  const float lean = v.body.leanBodyWeight;

  v.dosingWeight = DosingWeight(lean, v.weightKg);
  v.distributionFactor = p.hydration == Hydration::kDehydrated ? 0.2f
                         : p.hydration == Hydration::kEdematous ? 0.3f
                                                                : 0.25f;
  v.distributionVolume = RoundTenths(v.dosingWeight * v.distributionFactor);

  v.clearanceWeight = clinical::ClearanceWeight<float>(lean, v.weightKg);
  const clinical::JelliffeExcretion excretion = clinical::CorrectedExcretion<float>(
      p.male, p.ageYears, v.clearanceWeight, lean, p.creatinine);
  v.creatinineExcretion = excretion.corrected;
  v.creatinineClearance = Clearance(excretion.corrected, p.creatinine.recent, v.body.bodySurfaceArea);
  // The clearance before the corrections tells whether the patient's age, height and weight leave
  // any clearance at all.
  const float uncorrectedClearance =
      Clearance(excretion.uncorrected, p.creatinine.recent, v.body.bodySurfaceArea);

  // The addend works at the scale of 100 k, before the rounding to hundredths of k.
  if (p.drug == Drug::kGentamicin) {
    // Clearance 95.25 gives 27.16, rounded to 27, so k is 0.27.
    v.eliminationRate = RoundWhole(v.creatinineClearance * 0.285f + 0.015f) / 100.0f;
  } else if (p.drug == Drug::kTobramycin) {
    v.eliminationRate = RoundWhole(v.creatinineClearance * 0.31f + 0.01f) / 100.0f;
  } else {
    v.eliminationRate = RoundWhole(v.creatinineClearance * 0.326f) / 100.0f;
  }
  // 6.93 is ten times ln 2, so rounding before the division leaves tenths: 6.93 / 0.27 = 25.67
  // becomes 26, or 2.6 h. A zero k makes this infinite, which the checks below refuse.
  v.halfLife = RoundWhole(6.93f / v.eliminationRate) / 10.0f;

  // The first match wins, so causes stand before their consequences: a missing surface area or
  // lean weight would also spoil the clearance.
  std::string& refusal = outcome.refusal;
  // Written as a negated comparison so that NaN is refused too.
  if (!(v.body.bodySurfaceArea > 0)) {
    refusal = clinical::kNoSurfaceArea;
  } else if (!(lean > 0)) {
    refusal = clinical::kNoLeanBodyWeight;
  } else if (v.distributionVolume == 0) {
    refusal = "WEIGHT GIVES A VOLUME OF DISTRIBUTION OF ZERO";
  } else if (uncorrectedClearance < 0) {
    // A correction that is below zero too must not turn it positive again.
    refusal = clinical::kClearanceBelowZero;
  } else if (v.creatinineClearance < 0) {
    refusal = "SERUM CREATININE VALUES GIVE A CREATININE CLEARANCE BELOW ZERO";
  } else if (v.eliminationRate == 0) {
    // Reached when k rounds to zero: clearance 1.59 on gentamicin gives 0.47, which rounds to 0.
    // Tested before the finite check, which would otherwise blame the infinite half-life on the
    // range.
    refusal = "CREATININE CLEARANCE TOO LOW: ELIMINATION RATE CONSTANT IS ZERO";
  } else {
    for (const float value : {lean, v.dosingWeight, v.distributionVolume, v.creatinineExcretion,
                              v.body.bodySurfaceArea, v.creatinineClearance, v.eliminationRate,
                              v.halfLife}) {
      if (!std::isfinite(value)) {
        refusal = "THESE VALUES ARE OUT OF RANGE FOR THE CALCULATION";
        break;
      }
    }
  }
  if (refusal.empty() && p.initialDose) {
    const Targets targets = DefaultTargets(p.drug);
    refusal = InitialDoseProblem(
        {v.eliminationRate, v.distributionVolume, p.infusionHours, targets.peak, targets.trough},
        "THESE VALUES ARE OUT OF RANGE FOR THE CALCULATION");
  }
  return outcome;
}

std::string InitialDoseProblem(const levels::RegimenBasis& basis, const char* outOfRange) {
  std::string problem = levels::RegimenProblem(basis);
  // Two finite factors can still overflow float, so the product itself is tested.
  if (problem.empty() && !std::isfinite(LoadingDose(basis.targetPeak, basis.distributionVolume))) {
    problem = outOfRange;
  }
  return problem;
}

}  // namespace aminoglycoside
