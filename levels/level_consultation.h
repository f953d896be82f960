#pragma once
// The part of a consultation record that both level-based programs hold under the same names, and
// the helpers over it. Each program's record extends it with its own fields, so a record stays one
// flat set of fields and `record = {}` still empties all of them.

#include <string>

#include "clinical/body_measures.h"
#include "core/report.h"
#include "core/session.h"
#include "levels/regimen_screen.h"
#include "levels/steady_state.h"

namespace levels {

using dosing::ReportIdentity;
using dosing::Session;

struct LevelConsultation {
  // Main menu and patient entry
  std::string programTitle;
  int menuChoice = 0;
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
  int optionChoice = 0;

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

// The measured levels as the formulas read them, and the patient's own kinetics from them into the
// record.
MeasuredLevels LevelsOf(const LevelConsultation& c);
void StoreLevelKinetics(LevelConsultation& c, const LevelKinetics& k);
// What the regimen screens compute from: k, V, the infusion time and the targets in the record.
RegimenBasis BasisOf(const LevelConsultation& c);
// The body measures into the record's fields of the same names.
void StoreBodyMeasures(LevelConsultation& c, const clinical::BodyMeasures& b);

inline constexpr const char* kInfusionTimeUnusable = "INFUSION TIME IS OUT OF RANGE FOR THESE LEVELS";

}  // namespace levels
