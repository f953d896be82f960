#include "aminoglycoside/kinetics.h"

#include <cmath>

#include "core/body_measures.h"
#include "core/creatinine_clearance.h"
#include "core/dialogs.h"
#include "core/numbers.h"
#include "levels/level_consultation.h"

namespace aminoglycoside {

using dosing::RoundHundredths;
using dosing::RoundTenths;
using dosing::RoundWhole;

const char* DrugName(float drugChoice) {
  if (drugChoice == 1) return "GENTAMICIN";
  if (drugChoice == 2) return "TOBRAMYCIN";
  return "AMIKACIN";
}

void SetDefaultTargets(AminoglycosideConsultation& c) {
  c.targetPeak = c.drugChoice == 3 ? 25.0f : 8.0f;
  c.targetTrough = c.drugChoice == 3 ? 4.0f : 1.5f;
}

void ComputeDerivedValues(AminoglycosideConsultation& c) {
  const dosing::BodyMeasures body =
      dosing::MeasureBody(c.maleFactor, c.heightInches, c.weightKg, c.ageYears);
  dosing::StoreBodyMeasures(c, body);

  // More than 30 % above lean weight: only 40 % of the excess distributes the drug.
  c.dosingWeight = c.weightKg;
  if (c.leanBodyWeight * 1.3f < c.weightKg) {
    c.dosingWeight = (c.weightKg - c.leanBodyWeight) * 0.4f + c.leanBodyWeight;
  }
  c.distributionFactor = c.hydrationChoice == 1 ? 0.2f : c.hydrationChoice == 3 ? 0.3f : 0.25f;
  c.distributionVolume = RoundTenths(c.dosingWeight * c.distributionFactor);

  c.clearanceWeight = dosing::ClearanceWeight<float>(c.leanBodyWeight, c.weightKg);
  c.creatinineExcretion = dosing::CreatinineExcretion<float>(dosing::IsMale(c.sexAnswer),
                                                              c.ageYears, c.clearanceWeight);
  if (dosing::IsYes(c.renalFailureAnswer)) {
    c.creatinineExcretion =
        dosing::ChronicFailureExcretion<float>(c.creatinineExcretion, c.recentCreatinine);
  }
  if (dosing::IsYes(c.risingAnswer)) {
    c.creatinineExcretion = dosing::RisingCreatinineExcretion<float>(
        c.creatinineExcretion, c.recentCreatinine, c.earlierCreatinine, c.leanBodyWeight,
        c.daysBetween);
  }

  // mg/day per mg/dL to mL/min with this program's own factor for 1/14.4, then normalised to
  // 1.73 m2 on the rounded surface area.
  c.creatinineClearance = (c.creatinineExcretion * 0.06944445f) / c.recentCreatinine;
  c.creatinineClearance =
      dosing::NormalisedClearance<float>(c.creatinineClearance, c.bodySurfaceArea);
  c.creatinineClearance = dosing::CappedClearance(RoundHundredths(c.creatinineClearance), 100);

  // The addend works at the scale of 100 k, before the rounding to hundredths of k.
  if (c.drugChoice == 1) {
    c.eliminationRate = RoundWhole(c.creatinineClearance * 0.285f + 0.015f) / 100.0f;
  } else if (c.drugChoice == 2) {
    c.eliminationRate = RoundWhole(c.creatinineClearance * 0.31f + 0.01f) / 100.0f;
  } else {
    c.eliminationRate = RoundWhole(c.creatinineClearance * 0.326f) / 100.0f;
  }
  c.halfLife = RoundWhole(6.93f / c.eliminationRate) / 10.0f;
}

std::string DerivedValuesProblem(const AminoglycosideConsultation& c) {
  if (!(c.bodySurfaceArea > 0)) return dosing::kNoSurfaceArea;
  if (!(c.leanBodyWeight > 0)) return dosing::kNoLeanBodyWeight;
  if (c.distributionVolume == 0) return "WEIGHT GIVES A VOLUME OF DISTRIBUTION OF ZERO";
  // The clearance before the corrections for chronic failure and a rising creatinine: below zero,
  // the patient's age, height and weight are the cause (and a correction that is below zero too
  // must not turn it positive again); above it, the creatinine values are.
  AminoglycosideConsultation uncorrected = c;
  uncorrected.renalFailureAnswer = "N";
  uncorrected.risingAnswer = "N";
  ComputeDerivedValues(uncorrected);
  if (uncorrected.creatinineClearance < 0) return dosing::kClearanceBelowZero;
  if (c.creatinineClearance < 0) {
    return "SERUM CREATININE VALUES GIVE A CREATININE CLEARANCE BELOW ZERO";
  }
  if (c.eliminationRate == 0) {
    return "CREATININE CLEARANCE TOO LOW: ELIMINATION RATE CONSTANT IS ZERO";
  }
  for (const float value : {c.leanBodyWeight, c.dosingWeight, c.distributionVolume,
                            c.creatinineExcretion, c.bodySurfaceArea, c.creatinineClearance,
                            c.eliminationRate, c.halfLife}) {
    if (!std::isfinite(value)) return "THESE VALUES ARE OUT OF RANGE FOR THE CALCULATION";
  }
  return "";
}


}  // namespace aminoglycoside
