#pragma once
// The part of a consultation record that both level-based programs hold under the same names, and
// the helpers over it. Each program's record extends it with its own fields, so a record stays one
// flat set of fields and `record = {}` still empties all of them.

#include <string>

#include "core/report.h"
#include "core/session.h"
#include "levels/regimen_screen.h"
#include "levels/steady_state.h"

namespace dosing {

struct LevelConsultation {
  // Main menu and patient entry
  std::string programTitle;
  float menuChoice = 0;
  std::string sexAnswer;
  float maleFactor = 0;
  float weightPounds = 0;
  float weightKg = 0;
  float heightInches = 0;
  float ageYears = 0;
  float recentCreatinine = 0;
  std::string yesNoAnswer;

  // Body measures
  float heightTerm = 0;
  float leanBodyWeight = 0;  // kept unrounded; shown and printed as whole kg
  float heightCm = 0;
  float heightPower = 0;
  float weightPower = 0;
  float bodySurfaceArea = 0;
  float creatinineClearance = 0;  // the one the report carries

  // Kinetics, targets and regimen
  float infusionHours = 0;
  float targetPeak = 0;
  float targetTrough = 0;
  std::string targetAnswer;
  float loadingDose = 0;
  float eliminationRate = 0;
  float halfLife = 0;
  float distributionVolume = 0;
  float intervalHours = 0;
  float regimenDose = 0;
  float projectedPeak = 0;
  float projectedTrough = 0;
  float optionChoice = 0;

  // Measured levels
  float troughBefore = 0;
  float troughLeadHours = 0;
  float sampleDose = 0;
  float measuredPeak = 0;
  float peakDelayHours = 0;
  float troughAfter = 0;
  float peakTroughHours = 0;
  float truePeak = 0;
  float trueTrough = 0;

  // Report
  ReportIdentity identity;
  std::string reprintAnswer;
};

// The first questions of a patient screen: sex at row 5, weight, height and age at rows 6 to 8,
// all from column 10.
void AskSexWeightHeightAge(Session& s, LevelConsultation& c);

MeasuredLevels LevelsOf(const LevelConsultation& c);
// The patient's own kinetics from the measured levels, into the record.
void StoreLevelKinetics(LevelConsultation& c);
RegimenBasis BasisOf(const LevelConsultation& c);

// Why the measured levels give no kinetics or no regimen table, or an empty text.
std::string LevelsSetProblem(const LevelConsultation& entered);

// True when these levels fail only because of the infusion time: with the standard infusion they
// would pass, so no levels can ever pass with this one and the infusion time must be typed again.
bool InfusionTimeIsTheProblem(const LevelConsultation& entered, float standardInfusionHours);

// Age, height and weight that put the estimated creatinine clearance below zero.
inline constexpr const char* kClearanceBelowZero =
    "AGE, HEIGHT AND WEIGHT GIVE A CREATININE CLEARANCE BELOW ZERO";
inline constexpr const char* kInfusionTimeUnusable = "INFUSION TIME IS OUT OF RANGE FOR THESE LEVELS";

}  // namespace dosing
