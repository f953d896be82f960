#include "renal/clearance.h"

#include <cmath>

#include "core/body_measures.h"
#include "core/creatinine_clearance.h"
#include "core/dialogs.h"

namespace renal {

void ComputeClearances(RenalConsultation& c) {
  const bool male = dosing::IsMale(c.sexAnswer);
  c.heightTerm = static_cast<float>((c.heightInches - 60.0) * 2.3);
  c.leanBodyWeight = static_cast<float>(45.5 + 4.5 * c.maleFlag + c.heightTerm);
  if (c.weightKg < c.leanBodyWeight) c.leanBodyWeight = c.weightKg;
  // Patients younger than 16 are taken at their actual weight.
  if (c.ageYears < 16) c.leanBodyWeight = c.weightKg;

  // Well above the lean weight, only a fifth of the excess counts towards the clearance.
  c.clearanceWeight = dosing::ClearanceWeight(c.leanBodyWeight, c.weightKg);

  // Jelliffe's daily creatinine excretion, reduced in chronic failure, and less by what the rising
  // level shows is being retained each day (on the lean, not the clearance weight).
  c.creatinineProduction = dosing::CreatinineExcretion(male, c.ageYears, c.clearanceWeight);
  if (dosing::IsYes(c.chronicFailureAnswer)) {
    c.creatinineProduction =
        dosing::ChronicFailureExcretion(c.creatinineProduction, c.creatinineRecent);
  }
  if (dosing::IsYes(c.risingAnswer)) {
    c.creatinineProduction =
        dosing::RisingCreatinineExcretion(c.creatinineProduction, c.creatinineRecent,
                                          c.creatinineEarlier, c.leanBodyWeight, c.daysBetween);
  }

  // Gehan and George, from the actual weight.
  c.heightCm = static_cast<float>(2.54 * c.heightInches);
  c.heightPower = static_cast<float>(std::pow(static_cast<double>(c.heightCm), 0.4226));
  c.weightPower = static_cast<float>(std::pow(static_cast<double>(c.weightKg), 0.51456));
  c.bodySurfaceArea = static_cast<float>(c.heightPower * 0.0235 * c.weightPower);

  // Both normalised to 1.73 m2, then limited to 100.
  c.jelliffeClearance = dosing::JelliffeClearance(c.creatinineProduction, c.creatinineRecent);
  c.jelliffeClearance = dosing::NormalisedClearance(c.jelliffeClearance, c.bodySurfaceArea);
  c.jelliffeClearance = dosing::CappedClearance(c.jelliffeClearance, 100);
  c.cockroftClearance =
      dosing::CockroftGaultClearance(c.clearanceWeight, c.ageYears, c.creatinineRecent, male);
  c.cockroftClearance = dosing::NormalisedClearance(c.cockroftClearance, c.bodySurfaceArea);
  c.cockroftClearance = dosing::CappedClearance(c.cockroftClearance, 100);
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
