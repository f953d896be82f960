#include "theophylline/kinetics.h"

#include <cmath>
#include <initializer_list>

#include "core/body_measures.h"
#include "core/dialogs.h"

namespace theophylline {

using dosing::IsYes;

bool UsesTwoLevels(float calculationChoice, float methodChoice) {
  return calculationChoice != kOralAdjustment && methodChoice != kLinearMethod;
}

float LoadingFactor(bool priorTherapy, float ageYears) {
  float factor = 6;
  if (priorTherapy) factor = 3;
  if (ageYears > 80) factor = 3;
  return factor;
}

float MaintenanceFactor(bool smoker, bool heartOrLiver, float ageYears) {
  float factor = smoker ? 0.8f : 0.5f;
  if (ageYears > 80) factor = 0.3f;
  if (heartOrLiver) factor = 0.2f;
  if (ageYears <= 16) factor = 0.8f;
  if (ageYears <= 8) factor = 1.0f;
  return factor;
}

float PopulationClearance(float idealRate) { return static_cast<float>(0.79 * idealRate / 10); }
float EliminationRate(float clearance, float volume) { return clearance / volume; }
float HalfLife(float eliminationRate) { return static_cast<float>(0.693 / eliminationRate); }

float ChiouClearance(float rate, float firstLevel, float secondLevel, float hoursBetween,
                     float volume, float saltFactor) {
  const double sum = static_cast<double>(firstLevel) + secondLevel;
  float clearance = static_cast<float>(2.0 * rate / sum);
  clearance = static_cast<float>(static_cast<double>(saltFactor) * clearance);
  // Levels still rising while the drug goes in mean some of it is filling the volume, not cleared.
  clearance = static_cast<float>(clearance + 2.0 * volume * (static_cast<double>(firstLevel) -
                                                             secondLevel) / (sum * hoursBetween));
  return clearance;
}

float LinearClearance(float rate, float level, float saltFactor) {
  return static_cast<float>(static_cast<double>(saltFactor) * rate / level);
}

float OralClearance(float dailyDose, float level) {
  return static_cast<float>(dailyDose / 24.0 / level);
}

float SaltFactor(float calculationChoice, float methodChoice) {
  if (calculationChoice != kOralConversion) return 1;
  return methodChoice == kLinearMethod ? 0.79f : 0.78f;
}

float InfusionRateFor(float clearance, float targetLevel) {
  return static_cast<float>(static_cast<double>(clearance) * targetLevel);
}

float TheoDurDoseFor(float targetLevel, float clearance, float intervalHours) {
  return static_cast<float>(static_cast<double>(targetLevel) * clearance * intervalHours);
}

bool ExceedsRecommendedIncrease(float rateIncrease) { return rateIncrease > 0.3f; }

void ComputeLeanBodyWeight(TheophyllineConsultation& c) {
  c.weightKg = dosing::WeightKgOver2_2(c.weightPounds);
  const dosing::BodyMeasures body =
      dosing::MeasureBody(c.maleFactor, c.heightInches, c.weightKg, c.ageYears);
  c.heightExcess = body.heightTerm;
  c.leanBodyWeight = body.leanBodyWeight;
}

void ComputeInitialDose(TheophyllineConsultation& c) {
  c.loadingDosePerKg = LoadingFactor(IsYes(c.priorTherapyAnswer), c.ageYears);
  c.loadingDose = c.loadingDosePerKg * c.leanBodyWeight;
  c.maintenanceRatePerKg =
      MaintenanceFactor(IsYes(c.smokerAnswer), IsYes(c.heartLiverAnswer), c.ageYears);
  c.maintenanceRate = c.leanBodyWeight * c.maintenanceRatePerKg;
  c.clearance = PopulationClearance(c.maintenanceRate);
  c.volumeOfDistribution = 0.45f * c.leanBodyWeight;
  c.halfLife = HalfLife(EliminationRate(c.clearance, c.volumeOfDistribution));
  c.timeToSteadyState = 4 * c.halfLife;
}

void ComputeLevelKinetics(TheophyllineConsultation& c) {
  if (c.calculationChoice == kOralAdjustment) {
    c.clearance = OralClearance(c.currentDose, c.serumLevel);
  } else if (!UsesTwoLevels(c.calculationChoice, c.methodChoice)) {
    c.clearance =
        LinearClearance(c.currentDose, c.serumLevel, SaltFactor(c.calculationChoice, c.methodChoice));
  } else {
    c.clearance = ChiouClearance(c.currentDose, c.firstLevel, c.secondLevel, c.hoursBetweenLevels,
                                 c.volumeOfDistribution,
                                 SaltFactor(c.calculationChoice, c.methodChoice));
  }
  c.eliminationRate = EliminationRate(c.clearance, c.volumeOfDistribution);
  c.halfLife = HalfLife(c.eliminationRate);
}

namespace {

bool AllPositiveAndFinite(std::initializer_list<float> values) {
  for (const float value : values) {
    if (!std::isfinite(value) || !(value > 0)) return false;
  }
  return true;
}

bool AllFinite(std::initializer_list<float> values) {
  for (const float value : values) {
    if (!std::isfinite(value)) return false;
  }
  return true;
}

}  // namespace

std::string PatientProblem(const TheophyllineConsultation& entered) {
  TheophyllineConsultation c = entered;
  ComputeLeanBodyWeight(c);
  if (!std::isfinite(c.leanBodyWeight)) return kOutOfRange;
  if (!(c.leanBodyWeight > 0)) return "HEIGHT AND WEIGHT GIVE A LEAN BODY WEIGHT AT OR BELOW ZERO";
  // Too small a weight for a volume or a dose per kg to be a number: no entry of the later screens
  // could be used, so the patient is asked again here.
  if (!(0.45f * c.leanBodyWeight > 0) || !std::isfinite(1 / c.leanBodyWeight)) return kOutOfRange;
  if (c.calculationChoice == kInitialDose) {
    ComputeInitialDose(c);
    if (!AllPositiveAndFinite({c.loadingDose, c.maintenanceRate, c.clearance,
                               c.volumeOfDistribution, c.halfLife, c.timeToSteadyState})) {
      return kOutOfRange;
    }
  }
  return "";
}

std::string LevelsProblem(const TheophyllineConsultation& entered) {
  const bool twoLevels = UsesTwoLevels(entered.calculationChoice, entered.methodChoice);
  if (twoLevels && entered.firstLevel + entered.secondLevel == 0) {
    return "FIRST AND SECOND LEVELS MUST NOT BOTH BE ZERO";
  }
  TheophyllineConsultation c = entered;
  ComputeLevelKinetics(c);
  if (!std::isfinite(c.clearance)) return kOutOfRange;
  if (!(c.clearance > 0)) {
    return twoLevels ? "RATE AND LEVELS GIVE A CLEARANCE AT OR BELOW ZERO"
                     : "DOSE AND LEVEL GIVE A CLEARANCE AT OR BELOW ZERO";
  }
  // The largest cell of the table that follows must be a number too.
  const float largestCell = c.calculationChoice == kInfusionAdjustment
                                ? InfusionRateFor(c.clearance, 19)
                                : TheoDurDoseFor(19, c.clearance, 12);
  if (!AllPositiveAndFinite({c.volumeOfDistribution, c.eliminationRate, c.halfLife}) ||
      !AllFinite({c.currentRatePerKg, largestCell})) {
    return kOutOfRange;
  }
  return "";
}

}  // namespace theophylline
