#pragma once
// The regimen screens both level-based programs show: the table of doses for the standard
// intervals, the projected steady-state levels of a chosen regimen, and the checks that keep a
// typed interval or dose inside what the formulas can compute.

#include <string>

#include "core/dialogs.h"

namespace dosing {

// What a regimen is computed from.
struct RegimenBasis {
  float eliminationRate = 0;  // k, 1/h
  float distributionVolume = 0;  // L
  float infusionHours = 0;
  float targetPeak = 0;
  float targetTrough = 0;
};

// How the table's dose is rounded: to hundredths of a mg or to whole mg.
using DoseRounding = float (*)(float);

// The standard intervals of the table: 6, 8, 12, 16 and 24 hours.
float TableInterval(int rowIndex);

// Header on row 2 and the five rows on rows 3 to 7: interval, dose for the target peak, and the
// steady-state peak and trough that dose gives. The cursor is left at row 8, column 1.
void ShowDosingTable(const RegimenBasis& basis, DoseRounding roundDose);

// "PROJECTED PEAK AT STEADY STATE= " on row 15 and "PROJECTED TROUGH AT STEADY STATE= " on row 16.
void ShowProjectedLevels(float projectedPeak, float projectedTrough);

// Why the table and the ideal interval cannot be computed from this basis, or an empty text.
std::string RegimenProblem(const RegimenBasis& basis);
// A typed dosing interval: not zero, and one the levels can be projected for.
NumberCheck IntervalCheck(const RegimenBasis& basis);
// A typed dose at the given interval: one whose projected levels can be computed.
NumberCheck DoseCheck(const RegimenBasis& basis, float intervalHours);

}  // namespace dosing
