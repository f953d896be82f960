#pragma once
// One-compartment kinetics of intermittent infusions, shared by the aminoglycoside and vancomycin
// programs. k: elimination rate (1/h); volume (L); infusion t and interval tau in hours. Float
// arithmetic in the order the formulas are written.

#include <array>
#include <string>

#include "core/frame/outcome.h"

namespace levels {

using dosing::Outcome;

// Steady-state peak at the end of the infusion of dose D every tau: A / (((B k) V) t) D,
// A = 1 - exp(-k t), B = 1 - exp(-k tau); rounded to hundredths.
float SteadyStatePeak(float dose, float k, float volume, float infusionHours, float intervalHours);
// Steady-state trough just before the next dose, from the (rounded) peak: exp(-k (tau - t)) P,
// rounded to hundredths.
float SteadyStateTrough(float peak, float k, float infusionHours, float intervalHours);
// Dose that reaches the target peak at steady state: (((B / A) target) V) k t, not rounded.
float DoseForTargetPeak(float targetPeak, float k, float volume, float infusionHours,
                        float intervalHours);
// Interval that lets the target peak fall to the target trough, plus the infusion: ln(P/T) / k + t,
// rounded to hundredths.
float IdealInterval(float targetPeak, float targetTrough, float k, float infusionHours);

// Levels measured around one sample infusion.
struct MeasuredLevels {
  float infusionHours = 0;
  float troughBefore = 0;     // drawn before the sample dose
  float troughLeadHours = 0;  // from that trough to the start of the infusion
  float sampleDose = 0;
  float measuredPeak = 0;
  float peakDelayHours = 0;  // from the end of the infusion to the peak
  float troughAfter = 0;     // drawn after the dose
  float peakTroughHours = 0;  // between the peak and the trough after
};

struct LevelKinetics {
  float eliminationRate = 0;  // ln(peak / trough after) / hours between, not rounded
  float halfLife = 0;         // 0.693 / k, whole hours
  float truePeak = 0;         // peak carried back to the end of the infusion
  float trueTrough = 0;       // trough carried forward to the start of the infusion
  float distributionVolume = 0;  // not rounded
};

LevelKinetics KineticsFromLevels(const MeasuredLevels& levels);
// Why these levels cannot give kinetics (log of a non-positive ratio, zero divisors, results out of
// float range), or an empty text when they can.
std::string LevelsProblem(const MeasuredLevels& levels);

// What a regimen is computed from.
struct RegimenBasis {
  float eliminationRate = 0;     // k, 1/h
  float distributionVolume = 0;  // L
  float infusionHours = 0;
  float targetPeak = 0;
  float targetTrough = 0;
};

// The standard intervals of the dosing table: 6, 8, 12, 16 and 24 hours for rows 1 to 5.
float TableInterval(int rowIndex);

// How a table's dose is rounded: to hundredths of a mg or to whole mg.
using DoseRounding = float (*)(float);

// The steady-state peak of a dose at an interval, and the trough from that peak.
struct Projection {
  float peak = 0;
  float trough = 0;
};
Projection Project(const RegimenBasis& basis, float dose, float intervalHours);

// One row of the dosing table: a standard interval, the dose for the target peak at it, and the
// levels that dose gives.
struct DosingTableRow {
  float intervalHours = 0;
  float dose = 0;
  Projection levels;
};
std::array<DosingTableRow, 5> DosingTable(const RegimenBasis& basis, DoseRounding roundDose);

// Why these target levels give no ideal interval (a zero trough, a ratio that is not above zero, a
// trough not below the peak), or an empty text.
std::string TargetsProblem(float targetPeak, float targetTrough);
// Why the table and the ideal interval cannot be computed from this basis, or an empty text.
std::string RegimenProblem(const RegimenBasis& basis);
// Whether the steady-state peak and trough of this dose at this interval are numbers.
bool LevelsComputable(const RegimenBasis& basis, float dose, float intervalHours);

// The patient's own kinetics from the measured levels, or why the levels give none or give no
// regimen table for these targets.
Outcome<LevelKinetics> AssessMeasuredLevels(const MeasuredLevels& levels, float targetPeak,
                                            float targetTrough);
// Levels refused with the infusion time typed that the standard infusion time would accept: no
// levels can pass with that infusion time, so it is the infusion time that must be typed again.
bool StandardInfusionWouldPass(const MeasuredLevels& levels, float targetPeak, float targetTrough,
                               float standardInfusionHours);

// The steady-state level `hours` after the start of a dose (any number of intervals on), in the
// one-compartment infusion model that gives the projected levels: a rise during the infusion to the
// projected peak at its end, then a first-order fall exp(-k (s - t)) P to the trough before the
// next dose. The fall is the very expression of SteadyStateTrough, so the curve's lowest value is
// the trough before it is rounded, and its highest is the peak.
float SteadyStateLevelAt(float hours, float peak, float k, float infusionHours, float intervalHours);

}  // namespace levels
