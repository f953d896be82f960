#include "renal/kinetics.h"

#include <cmath>

#include "clinical/body_measures.h"
#include "clinical/creatinine_clearance.h"

namespace renal {

namespace {

// A clearance at each of its steps, each stored as float: as the formula gives it, normalised to
// 1.73 m2, and limited to 100.
struct ClearanceSteps {
  float raw = 0;
  float normalised = 0;
  float capped = 0;
};
ClearanceSteps NormalisedAndCapped(float clearance, float bodySurfaceArea) {
  ClearanceSteps c;
  c.raw = clearance;
  c.normalised =
      static_cast<float>(clinical::NormalisedClearance<double>(clearance, bodySurfaceArea));
  c.capped = clinical::CappedClearance(c.normalised, 100);
  return c;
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

  const ClearanceSteps jelliffe = NormalisedAndCapped(
      static_cast<float>(clinical::JelliffeClearance<double>(c.creatinineProduction,
                                                             p.creatinine.recent)),
      c.bodySurfaceArea);
  c.jelliffeClearance = jelliffe.capped;
  const float mansCockroft = static_cast<float>(clinical::CockroftGaultClearance<double>(
      c.clearanceWeight, p.ageYears, p.creatinine.recent));
  const float cockroft =
      p.male ? mansCockroft
             : static_cast<float>(clinical::WomansCockroftGault<double>(mansCockroft));
  const ClearanceSteps cockroftSteps = NormalisedAndCapped(cockroft, c.bodySurfaceArea);
  c.cockroftClearance = cockroftSteps.capped;

  std::string& refusal = outcome.refusal;
  if (!(c.bodySurfaceArea > 0)) {
    refusal = clinical::kNoSurfaceArea;
    return outcome;
  }
  // Every step must be a number, not only the limited result: a clearance that came out infinite
  // (a creatinine next to zero) would otherwise be limited to 100 and shown as a real one.
  for (const float value :
       {c.weightKg, c.heightTerm, c.leanBodyWeight, c.clearanceWeight, excretion.uncorrected,
        excretion.steady, c.creatinineProduction, c.heightCm, c.heightPower, c.weightPower,
        c.bodySurfaceArea, jelliffe.raw, jelliffe.normalised, c.jelliffeClearance, mansCockroft,
        cockroft, cockroftSteps.normalised, c.cockroftClearance}) {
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
    // The rise is to blame when the steady creatinine would have left a clearance above zero: a
    // kidney failing that fast clears next to nothing, so the clearance is 0. Otherwise the
    // creatinine itself gives none, and the parameters are asked again.
    const float steady = NormalisedAndCapped(
        static_cast<float>(clinical::JelliffeClearance<double>(excretion.steady, p.creatinine.recent)),
        c.bodySurfaceArea).capped;
    if (steady > 0) {
      c.jelliffeClearance = 0;
      c.noJelliffeClearance = true;
    } else {
      refusal = "SERUM CREATININE GIVES A JELLIFFE CLEARANCE AT OR BELOW ZERO";
    }
  }
  return outcome;
}

}  // namespace renal
