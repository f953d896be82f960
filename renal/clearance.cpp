#include "renal/clearance.h"

#include <cmath>

#include "core/body_measures.h"
#include "core/dialogs.h"

namespace renal {

float WeightKg(float weightPounds) { return static_cast<float>(weightPounds / 2.2); }

void ComputeClearances(RenalConsultation& c) {
  const bool male = dosing::IsMale(c.sexAnswer);
  c.heightTerm = static_cast<float>((c.heightInches - 60.0) * 2.3);
  c.leanBodyWeight = static_cast<float>(45.5 + 4.5 * c.maleFlag + c.heightTerm);
  if (c.weightKg < c.leanBodyWeight) c.leanBodyWeight = c.weightKg;
  // Patients younger than 16 are taken at their actual weight.
  if (c.ageYears < 16) c.leanBodyWeight = c.weightKg;

  // Well above the lean weight, only a fifth of the excess counts towards the clearance.
  c.clearanceWeight = c.leanBodyWeight;
  if (1.9 * c.clearanceWeight < c.weightKg) {
    c.clearanceWeight =
        static_cast<float>((c.weightKg - c.clearanceWeight) * 0.2 + c.clearanceWeight);
  }

  // Jelliffe's daily creatinine excretion, reduced in chronic failure, and less by what the rising
  // level shows is being retained each day.
  if (male) {
    c.creatinineProduction = static_cast<float>((29.3 - 0.203 * c.ageYears) * c.clearanceWeight);
  } else {
    c.creatinineProduction = static_cast<float>((25.3 - 0.175 * c.ageYears) * c.clearanceWeight);
  }
  if (dosing::IsYes(c.chronicFailureAnswer)) {
    c.creatinineProduction =
        static_cast<float>((1.035 - 0.0337 * c.creatinineRecent) * c.creatinineProduction);
  }
  if (dosing::IsYes(c.risingAnswer)) {
    c.creatinineProduction = static_cast<float>(
        c.creatinineProduction -
        (static_cast<double>(c.creatinineRecent) - c.creatinineEarlier) *
            (4.0 * c.leanBodyWeight) / c.daysBetween);
  }

  // Gehan and George, from the actual weight.
  c.heightCm = static_cast<float>(2.54 * c.heightInches);
  c.heightPower = static_cast<float>(std::pow(static_cast<double>(c.heightCm), 0.4226));
  c.weightPower = static_cast<float>(std::pow(static_cast<double>(c.weightKg), 0.51456));
  c.bodySurfaceArea = static_cast<float>(c.heightPower * 0.0235 * c.weightPower);

  c.jelliffeClearance = static_cast<float>(c.creatinineProduction / (14.4 * c.creatinineRecent));
  c.jelliffeClearance = static_cast<float>(1.73 * c.jelliffeClearance / c.bodySurfaceArea);
  if (100 < c.jelliffeClearance) c.jelliffeClearance = 100;

  c.cockroftClearance = static_cast<float>(c.clearanceWeight * (140.0 - c.ageYears) /
                                           (c.creatinineRecent * 72.0));
  if (!male) c.cockroftClearance = static_cast<float>(c.cockroftClearance * 0.88);
  c.cockroftClearance = static_cast<float>(1.73 * c.cockroftClearance / c.bodySurfaceArea);
  if (100 < c.cockroftClearance) c.cockroftClearance = 100;
}

std::string ClearanceProblem(const RenalConsultation& entered) {
  RenalConsultation c = entered;
  ComputeClearances(c);
  if (!(c.bodySurfaceArea > 0)) return dosing::kNoSurfaceArea;
  for (const float value : {c.leanBodyWeight, c.clearanceWeight, c.creatinineProduction,
                            c.bodySurfaceArea, c.jelliffeClearance, c.cockroftClearance}) {
    if (!std::isfinite(value)) return "THESE VALUES ARE OUT OF RANGE FOR THE CALCULATION";
  }
  // Below about 40 inches the height formula gives no lean body weight at all.
  if (!(c.leanBodyWeight > 0)) return "HEIGHT GIVES A LEAN BODY WEIGHT AT OR BELOW ZERO";
  // With a lean weight above zero only an age of 140 or more takes Cockroft and Gault to zero.
  if (!(c.cockroftClearance > 0)) return "AGE GIVES A CREATININE CLEARANCE AT OR BELOW ZERO";
  if (!(c.jelliffeClearance > 0)) {
    RenalConsultation steady = entered;
    steady.risingAnswer.clear();
    ComputeClearances(steady);
    if (steady.jelliffeClearance > 0) {
      return "THE RISE IN SERUM CREATININE GIVES A JELLIFFE CLEARANCE AT OR BELOW ZERO";
    }
    return "SERUM CREATININE GIVES A JELLIFFE CLEARANCE AT OR BELOW ZERO";
  }
  return "";
}

}  // namespace renal
