#include "renal/kinetics.h"

#include <cmath>

#include "clinical/body_measures.h"
#include "clinical/creatinine_clearance.h"

namespace renal {

namespace {

// Normalised to 1.73 m2, then limited to 100; each step stored as float.
float NormalisedAndCapped(float clearance, float bodySurfaceArea) {
  const float normalised =
      static_cast<float>(clinical::NormalisedClearance<double>(clearance, bodySurfaceArea));
  return clinical::CappedClearance(normalised, 100);
}

}  // namespace

dosing::Outcome<Clearances> EstimateClearances(const Patient& p) {
  dosing::Outcome<Clearances> outcome;
  Clearances& c = outcome.values;
  c.weightKg = clinical::KgFromPoundsOver2_2(p.weightPounds);
  const clinical::BodyMeasures body =
      clinical::MeasureBodyInDouble(p.male, p.heightInches, c.weightKg, p.ageYears);
  c.heightTerm = body.heightTerm;
  c.leanBodyWeight = body.leanBodyWeight;

  // Well above the lean weight, only a fifth of the excess counts towards the clearance.
  c.clearanceWeight =
      static_cast<float>(clinical::ClearanceWeight<double>(c.leanBodyWeight, c.weightKg));

  // Jelliffe's daily creatinine excretion, reduced in chronic failure, and less by what the rising
  // level shows is being retained each day.
  const clinical::JelliffeExcretion excretion = clinical::CorrectedExcretion<double>(
      p.male, p.ageYears, c.clearanceWeight, c.leanBodyWeight, p.creatinine);
  c.creatinineProduction = excretion.corrected;

  // Gehan and George, from the actual weight.
  c.heightCm = body.heightCm;
  c.heightPower = body.heightPower;
  c.weightPower = body.weightPower;
  c.bodySurfaceArea = body.bodySurfaceArea;

  c.jelliffeClearance = NormalisedAndCapped(
      static_cast<float>(clinical::JelliffeClearance<double>(c.creatinineProduction,
                                                             p.creatinine.recent)),
      c.bodySurfaceArea);
  float cockroft = static_cast<float>(clinical::CockroftGaultClearance<double>(
      c.clearanceWeight, p.ageYears, p.creatinine.recent));
  if (!p.male) cockroft = static_cast<float>(clinical::WomansCockroftGault<double>(cockroft));
  c.cockroftClearance = NormalisedAndCapped(cockroft, c.bodySurfaceArea);

  std::string& refusal = outcome.refusal;
  if (!(c.bodySurfaceArea > 0)) {
    refusal = clinical::kNoSurfaceArea;
    return outcome;
  }
  for (const float value : {c.leanBodyWeight, c.clearanceWeight, c.creatinineProduction,
                            c.bodySurfaceArea, c.jelliffeClearance, c.cockroftClearance}) {
    if (!std::isfinite(value)) {
      refusal = "THESE VALUES ARE OUT OF RANGE FOR THE CALCULATION";
      return outcome;
    }
  }
  // Below about 40 inches the height formula gives no lean body weight at all.
  if (!(c.leanBodyWeight > 0)) {
    refusal = clinical::kNoLeanBodyWeight;
  } else if (!(c.cockroftClearance > 0)) {
    // With a lean weight above zero only an age of 140 or more takes Cockroft and Gault to zero.
    refusal = "AGE GIVES A CREATININE CLEARANCE AT OR BELOW ZERO";
  } else if (!(c.jelliffeClearance > 0)) {
    // The rise is to blame when the steady creatinine would have left a clearance above zero.
    const float steady = NormalisedAndCapped(
        static_cast<float>(clinical::JelliffeClearance<double>(excretion.steady, p.creatinine.recent)),
        c.bodySurfaceArea);
    refusal = steady > 0 ? "THE RISE IN SERUM CREATININE GIVES A JELLIFFE CLEARANCE AT OR BELOW ZERO"
                         : "SERUM CREATININE GIVES A JELLIFFE CLEARANCE AT OR BELOW ZERO";
  }
  return outcome;
}

}  // namespace renal
