#pragma once
// One-compartment kinetics of intermittent infusions, shared by the aminoglycoside and vancomycin
// programs. k: elimination rate (1/h); volume (L); infusion t and interval tau in hours. Float
// arithmetic in the order the formulas are written.

#include <string>

namespace dosing {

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

// Why these levels cannot give kinetics (log of a non-positive ratio, zero divisors, results out of
// float range), or an empty text when they can.
std::string LevelsProblem(const MeasuredLevels& levels);
LevelKinetics KineticsFromLevels(const MeasuredLevels& levels);

}  // namespace dosing
