#pragma once
// Theophylline dosing formulas: pure functions of numbers, then the few that fill the record's
// derived fields from its typed ones. Float results, in the order the formulas are written.

#include <string>

#include "theophylline/consultation.h"

namespace theophylline {

// The main menu's calculations.
inline constexpr float kInitialDose = 1;       // initial intravenous aminophylline
inline constexpr float kInfusionAdjustment = 2;  // intravenous maintenance from levels
inline constexpr float kOralConversion = 3;     // intravenous to oral Theo-Dur
inline constexpr float kOralAdjustment = 4;     // oral Theo-Dur maintenance from one level
inline constexpr float kLeaveProgram = 5;
// The method menu's choices; anything but the linear method is Chiou.
inline constexpr float kLinearMethod = 2;
inline constexpr float kReturnToMenu = 3;

// The Chiou method (two levels) is used for every method choice but the linear one; calculation 4
// always has a single level.
bool UsesTwoLevels(float calculationChoice, float methodChoice);

// Loading dose in mg/kg of lean body weight: 6, halved by prior therapy or an age above 80.
float LoadingFactor(bool priorTherapy, float ageYears);
// Maintenance rate in mg/kg/h. The rules stand in order and a later one wins: smoking, old age,
// heart failure or liver disease, then childhood, so a child's factor ignores the others.
float MaintenanceFactor(bool smoker, bool heartOrLiver, float ageYears);
// From the ideal aminophylline rate: 0.79 of it is theophylline, and it is taken to give 10 mcg/mL.
float PopulationClearance(float idealRate);
float EliminationRate(float clearance, float volume);
float HalfLife(float eliminationRate);

// The patient's clearance in L/h. The salt factor (0.78 Chiou, 0.79 linear) converts an aminophylline
// rate to theophylline when the patient goes on to Theo-Dur, and is 1 otherwise; with Chiou it
// applies to the rate term alone.
float ChiouClearance(float rate, float firstLevel, float secondLevel, float hoursBetween,
                     float volume, float saltFactor);
float LinearClearance(float rate, float level, float saltFactor);
// A Theo-Dur daily dose: the average hourly dose over the level.
float OralClearance(float dailyDose, float level);
float SaltFactor(float calculationChoice, float methodChoice);

// One row of the tables: the infusion rate (mg/h) and the Theo-Dur dose (mg) for a target level.
float InfusionRateFor(float clearance, float targetLevel);
float TheoDurDoseFor(float targetLevel, float clearance, float intervalHours);
// Raising the rate by more than 0.3 mg/kg/h of lean body weight is warned of (0.3 itself is not).
bool ExceedsRecommendedIncrease(float rateIncrease);

// Weight in kg and the lean body weight every calculation doses on.
void ComputeLeanBodyWeight(TheophyllineConsultation& c);
// The ideal loading dose and rate with their factors, and the population clearance, volume,
// half-life and time to steady state that come from the ideal rate.
void ComputeInitialDose(TheophyllineConsultation& c);
// The patient's clearance, rate constant and half-life from the confirmed rate or dose and levels.
void ComputeLevelKinetics(TheophyllineConsultation& c);

// Why a confirmed patient cannot be dosed, or an empty text.
std::string PatientProblem(const TheophyllineConsultation& c);
// Why confirmed doses and levels give no usable clearance or tables, or an empty text.
std::string LevelsProblem(const TheophyllineConsultation& c);

inline constexpr const char* kOutOfRange = "THESE VALUES ARE OUT OF RANGE FOR THE CALCULATION";

}  // namespace theophylline
