#pragma once
// The regimen screens both level-based programs show: the table of doses for the standard
// intervals, the projected steady-state levels of a chosen regimen, and the checks that keep a
// typed interval or dose inside what the formulas can compute.

#include <functional>
#include <string>
#include <string_view>

#include "core/frame/dialogs.h"
#include "core/frame/session.h"
#include "levels/steady_state.h"

namespace levels {

using dosing::NumberCheck;
using dosing::Session;

// Header on row 2 and the five rows on rows 3 to 7: interval, dose for the target peak, and the
// steady-state peak and trough that dose gives. The cursor is left at row 8, column 1.
void ShowDosingTable(Session& s, const RegimenBasis& basis, DoseRounding roundDose);

// "PROJECTED PEAK AT STEADY STATE= " on row 15 and "PROJECTED TROUGH AT STEADY STATE= " on row 16.
void ShowProjectedLevels(Session& s, float projectedPeak, float projectedTrough);

// Projects the dose at the interval and shows its levels on rows 15 and 16.
Projection ProjectAndShow(Session& s, const RegimenBasis& basis, float dose, float intervalHours);

// The regimen screen under the title: the dosing table, the ideal interval, the typed interval, the
// ideal dose for it, the typed dose and its projected levels. The rows are each program's own.
struct RegimenLayout {
  int idealIntervalRow;
  int intervalRow;
  int idealDoseRow;
  int doseRow;
  DoseRounding roundDose;
};
struct ChosenRegimen {
  float intervalHours = 0;  // as typed
  float regimenDose = 0;    // the ideal dose for that interval
  float dose = 0;           // as typed
  float projectedPeak = 0;
  float projectedTrough = 0;
};
ChosenRegimen AskRegimen(Session& s, const RegimenBasis& basis, const RegimenLayout& layout);

// The target levels: shown with their defaults at peakRow and peakRow + 1, the question at
// questionRow. Any answer but N or n opens the two inputs (the three rows blanked with 47 spaces),
// asked until they are confirmed and pass the check.
struct TargetLayout {
  int col;
  int peakRow;
  int questionRow;
  std::string_view peakLabel;  // "TARGET PEAK LEVEL IS SET AT " or the program's own wording
  float defaultPeak;
  float defaultTrough;
};
struct TargetAnswers {
  float& targetPeak;
  float& targetTrough;
  std::string& targetAnswer;
  std::string& yesNoAnswer;
};
// The check sees the typed targets through the answers; by default TargetsProblem.
void AskTargetLevels(Session& s, const TargetLayout& layout, const TargetAnswers& answers,
                     const std::function<std::string()>& check = {});

// A typed dosing interval: not zero, and one the levels can be projected for.
NumberCheck IntervalCheck(const RegimenBasis& basis);
// A typed dose at the given interval: one whose projected levels can be computed.
NumberCheck DoseCheck(const RegimenBasis& basis, float intervalHours);

}  // namespace levels
