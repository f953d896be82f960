#pragma once
// Theophylline dosing formulas: pure functions of numbers, and the few that take a confirmed screen's
// typed input to every value it gives or to the reason it cannot be used. Float results, in the
// order the formulas are written.

#include <array>

#include "core/frame/outcome.h"

namespace theophylline {

// The four calculations of the main menu.
enum class Calculation {
  kInitialDose,          // initial intravenous aminophylline
  kInfusionAdjustment,   // intravenous maintenance from levels
  kOralConversion,       // intravenous to oral Theo-Dur
  kOralAdjustment,       // oral Theo-Dur maintenance from one level
};
// How the maintenance dose is adjusted from levels: Chiou from two levels during the infusion, or
// linear from one level at steady state.
enum class Method { kChiou, kLinear };

// Calculation 4 always has a single level; the others use Chiou's two unless the linear method is
// chosen.
bool UsesTwoLevels(Calculation calculation, Method method);

// Loading dose in mg/kg of lean body weight: 6, halved by prior therapy or an age above 80.
float LoadingFactor(bool priorTherapy, float ageYears);
// Maintenance rate in mg/kg/h. The rules stand in order and a later one wins: smoking, old age,
// heart failure or liver disease, then childhood, so a child's factor ignores the others.
float MaintenanceFactor(bool smoker, bool heartOrLiver, float ageYears);
// From the ideal aminophylline rate: 0.79 of it is theophylline, and it is taken to give 10 mcg/mL.
float PopulationClearance(float idealRate);
float EliminationRate(float clearance, float volume);
float HalfLife(float eliminationRate);
// The volume of distribution: 0.5 L/kg of lean body weight for the Chiou method, 0.45 otherwise.
float VolumeOfDistribution(float leanBodyWeight, bool twoLevels);
// A dose or rate per kg of lean body weight.
float PerKgOfLeanWeight(float dose, float leanBodyWeight);

// The patient's clearance in L/h. The salt factor (0.78 Chiou, 0.79 linear) converts an aminophylline
// rate to theophylline when the patient goes on to Theo-Dur, and is 1 otherwise; with Chiou it
// applies to the rate term alone.
float ChiouClearance(float rate, float firstLevel, float secondLevel, float hoursBetween,
                     float volume, float saltFactor);
float LinearClearance(float rate, float level, float saltFactor);
// A Theo-Dur daily dose: the average hourly dose over the level.
float OralClearance(float dailyDose, float level);
float SaltFactor(Calculation calculation, Method method);

// One row of the tables: the infusion rate (mg/h) and the Theo-Dur dose (mg) for a target level.
float InfusionRateFor(float clearance, float targetLevel);
float TheoDurDoseFor(float targetLevel, float clearance, float intervalHours);
// The printed infusion table rebuilds the clearance from the two values the report shows, the
// volume and the rate constant: V x target x k, which can differ from the screen's in the last
// mg/h.
float PrintedInfusionRateFor(float volume, float targetLevel, float eliminationRate);
// How much a recommended rate raises the current one, both in mg/kg/h of lean body weight.
float RateIncrease(float recommendedRatePerKg, float currentRatePerKg);
// Raising the rate by more than 0.3 mg/kg/h of lean body weight is warned of (0.3 itself is not).
bool ExceedsRecommendedIncrease(float rateIncrease);

// The patient screen as confirmed. The three conditions are asked for the initial dose only.
struct Patient {
  Calculation calculation = Calculation::kInitialDose;
  bool male = false;
  float weightPounds = 0;
  float heightInches = 0;
  float ageYears = 0;
  bool smoker = false;
  bool heartOrLiver = false;
  bool priorTherapy = false;
};

// The ideal intravenous doses with their factors, and the population clearance, volume, half-life
// and time to steady state that come from the ideal rate.
struct InitialDoseValues {
  float loadingDosePerKg = 0;
  float loadingDose = 0;
  float maintenanceRatePerKg = 0;
  float maintenanceRate = 0;
  float clearance = 0;  // L/h
  float volumeOfDistribution = 0;
  float halfLife = 0;
  float timeToSteadyState = 0;
};

struct PatientValues {
  float weightKg = 0;
  float heightExcess = 0;
  float leanBodyWeight = 0;  // every calculation doses on it
  InitialDoseValues initialDose;  // for the initial dose only
};

// The lean body weight, and for the initial dose the ideal doses; or why the patient cannot be
// dosed: no lean body weight, or a weight so small or large that no volume, dose per kg or
// initial-dose value is a number.
dosing::Outcome<PatientValues> AssessPatient(const Patient& p);

// The current rate or daily dose and the levels, as confirmed.
struct Levels {
  Method method = Method::kChiou;
  float currentDose = 0;  // mg/h of aminophylline, or mg a day of Theo-Dur
  float firstLevel = 0;   // the two levels of the Chiou method
  float secondLevel = 0;
  float hoursBetweenLevels = 0;
  float serumLevel = 0;  // the one level otherwise
};

struct LevelValues {
  float volumeOfDistribution = 0;
  float currentRatePerKg = 0;  // of an aminophylline infusion; 0 for Theo-Dur
  float clearance = 0;
  float eliminationRate = 0;
  float halfLife = 0;
};

// The patient's own clearance, rate constant and half-life from the confirmed rate or dose and
// levels; or why they give no usable clearance or tables.
dosing::Outcome<LevelValues> AssessLevels(Calculation calculation, float leanBodyWeight,
                                          const Levels& levels);

// The tables the screens and the report show, one row a target level from 10 to 19 mcg/mL.
struct InfusionRow {
  float targetLevel = 0;
  float rate = 0;  // mg/h
};
using InfusionRateTable = std::array<InfusionRow, 10>;
// As the screen shows it, from the clearance.
InfusionRateTable InfusionRates(float clearance);
// As the report prints it, from the volume and rate constant it shows (PrintedInfusionRateFor).
InfusionRateTable PrintedInfusionRates(float volume, float eliminationRate);

// Each target level every 8 and every 12 hours.
struct TheoDurRow {
  float targetLevel = 0;
  float intervalHours = 0;
  float dose = 0;  // mg
};
using TheoDurDoseTable = std::array<TheoDurRow, 20>;
TheoDurDoseTable TheoDurDoses(float clearance);

// A dose or rate the pharmacist typed, and its share of each kg of lean body weight.
struct ChosenDose {
  float dose = 0;
  float perKg = 0;
};
ChosenDose ChooseDose(float dose, float leanBodyWeight);

// A recommended infusion rate against the current one: how much it raises it per kg of lean body
// weight, and whether that is more than is recommended, which the screen and the report say.
struct RecommendedRate {
  float rate = 0;
  float ratePerKg = 0;
  float increase = 0;
  bool exceedsIncrease = false;
};
RecommendedRate RecommendRate(float rate, float leanBodyWeight, float currentRatePerKg);

inline constexpr const char* kOutOfRange = "THESE VALUES ARE OUT OF RANGE FOR THE CALCULATION";

}  // namespace theophylline
