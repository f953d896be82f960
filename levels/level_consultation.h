#pragma once
// Helpers over a consultation record whose level and regimen fields carry the shared names
// (troughBefore, measuredPeak, eliminationRate, distributionVolume, targetPeak, ...).

#include "core/body_measures.h"
#include "core/console.h"
#include "core/dialogs.h"
#include "levels/regimen_screen.h"
#include "levels/steady_state.h"

namespace dosing {

// The first questions of a patient screen: sex at row 5, weight, height and age at rows 6 to 8,
// all from column 10.
template <class Record>
void AskSexWeightHeightAge(Record& c) {
  c.sexAnswer = AskSex(5, 10);
  c.maleFactor = IsMale(c.sexAnswer) ? 1.0f : 0.0f;
  c.weightPounds = AskNumber(6, 10, "WEIGHT IN POUNDS ", false);
  c.weightKg = WeightKg(c.weightPounds);
  c.heightInches = AskNumber(7, 10, "HEIGHT IN INCHES ", false);
  c.ageYears = AskNumber(8, 10, "AGE IN YEARS ", false);
}

template <class Record>
MeasuredLevels LevelsOf(const Record& c) {
  MeasuredLevels m;
  m.infusionHours = c.infusionHours;
  m.troughBefore = c.troughBefore;
  m.troughLeadHours = c.troughLeadHours;
  m.sampleDose = c.sampleDose;
  m.measuredPeak = c.measuredPeak;
  m.peakDelayHours = c.peakDelayHours;
  m.troughAfter = c.troughAfter;
  m.peakTroughHours = c.peakTroughHours;
  return m;
}

// The patient's own kinetics from the measured levels, into the record.
template <class Record>
void StoreLevelKinetics(Record& c) {
  const LevelKinetics k = KineticsFromLevels(LevelsOf(c));
  c.eliminationRate = k.eliminationRate;
  c.halfLife = k.halfLife;
  c.truePeak = k.truePeak;
  c.trueTrough = k.trueTrough;
  c.distributionVolume = k.distributionVolume;
}

template <class Record>
RegimenBasis BasisOf(const Record& c) {
  return {c.eliminationRate, c.distributionVolume, c.infusionHours, c.targetPeak, c.targetTrough};
}

// Why the measured levels give no kinetics or no regimen table, or an empty text.
template <class Record>
std::string LevelsSetProblem(const Record& entered) {
  std::string problem = LevelsProblem(LevelsOf(entered));
  if (!problem.empty()) return problem;
  Record c = entered;
  StoreLevelKinetics(c);
  return RegimenProblem(BasisOf(c));
}

// True when these levels fail only because of the infusion time: with the standard infusion they
// would pass, so no levels can ever pass with this one and the infusion time must be typed again.
template <class Record>
bool InfusionTimeIsTheProblem(const Record& entered, float standardInfusionHours) {
  Record c = entered;
  c.infusionHours = standardInfusionHours;
  return !LevelsSetProblem(entered).empty() && LevelsSetProblem(c).empty();
}

inline constexpr const char* kInfusionTimeUnusable = "INFUSION TIME IS OUT OF RANGE FOR THESE LEVELS";

}  // namespace dosing
