#pragma once
// The part of a consultation record that both level-based programs hold alike: the settings and
// measured levels as typed, the patient's own kinetics from them kept whole, and the regimen chosen.
// Each program's record extends it with its own typed patient and population values, so
// `record = {}` still empties all of it.

#include <optional>
#include <string>

#include "core/frame/report.h"
#include "levels/regimen_screen.h"
#include "levels/steady_state.h"

namespace levels {

using dosing::ReportIdentity;

struct LevelConsultation {
  // Main menu
  std::string programTitle;
  int menuChoice = 0;
  std::string yesNoAnswer;  // the last confirmation's answer

  // The infusion time (of every calculation), the targets, and the sample dose and levels around it
  // as last confirmed; the patient's own kinetics from them, none until they are confirmed.
  MeasuredLevels measured;
  float targetPeak = 0;
  float targetTrough = 0;
  std::string targetAnswer;
  std::optional<LevelKinetics> levelKinetics;

  // The regimen chosen and its projected levels.
  float loadingDose = 0;
  ChosenRegimen regimen;
  int optionChoice = 0;

  // Report
  ReportIdentity identity;
  std::string reprintAnswer;
};

inline constexpr const char* kInfusionTimeUnusable = "INFUSION TIME IS OUT OF RANGE FOR THESE LEVELS";

}  // namespace levels
