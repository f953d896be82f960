/*
 * Tabulates doses and steady-state levels for five dosing intervals and screens the values that go
 * into those formulas. RegimenProblem goes through the same intervals as ShowDosingTable, but with
 * the unrounded dose, and returns a message instead of printing, so it belongs before the table is
 * drawn. IntervalCheck and DoseCheck return functions that judge one typed number later: an empty
 * text accepts it, any other text is the reason for refusal. All three checks rest on
 * LevelsComputable.
 */
#include "core/regimen_screen.h"

#include <cmath>

#include "core/console.h"
#include "core/steady_state.h"

namespace dosing {
namespace {

// The formulas report trouble through their float results, as infinity or NaN, so both results are
// tested instead of limits on the inputs.
bool LevelsComputable(const RegimenBasis& b, float dose, float interval) {
  const float peak =
      SteadyStatePeak(dose, b.eliminationRate, b.distributionVolume, b.infusionHours, interval);
  const float trough = SteadyStateTrough(peak, b.eliminationRate, b.infusionHours, interval);
  return std::isfinite(peak) && std::isfinite(trough);
}

}  // namespace

// Rows 2, 3 and 4 follow the rule of four hours a row (8, 12, 16); rows 1 and 5 would give 4 and
// 20 and so are set apart.
float TableInterval(int rowIndex) {
  if (rowIndex == 1) return 6;
  if (rowIndex == 5) return 24;
  return static_cast<float>(rowIndex * 4);
}

void ShowDosingTable(const RegimenBasis& b, DoseRounding roundDose) {
  PrintTab(15);
  PrintText("INTERVAL");
  PrintTab(30);
  PrintText("DOSE (MG)");
  PrintTab(45);
  PrintText("PK SS");
  PrintTab(55);
  PrintText("TR SS");
  PrintNewLine();
  for (int rowIndex = 1; rowIndex <= 5; ++rowIndex) {
    const float interval = TableInterval(rowIndex);
    // Rounding comes before the levels are computed, so the peak printed is that of the rounded
    // dose and can differ from the target.
    const float dose = roundDose(DoseForTargetPeak(b.targetPeak, b.eliminationRate,
                                                   b.distributionVolume, b.infusionHours, interval));
    const float peak =
        SteadyStatePeak(dose, b.eliminationRate, b.distributionVolume, b.infusionHours, interval);
    const float trough = SteadyStateTrough(peak, b.eliminationRate, b.infusionHours, interval);
    Locate(rowIndex + 2, 19);
    PrintNumber(interval);
    PrintTab(33);
    PrintNumber(dose);
    PrintTab(45);
    PrintNumber(peak);
    PrintTab(55);
    PrintNumber(trough);
    PrintNewLine();
  }
}

void ShowProjectedLevels(float projectedPeak, float projectedTrough) {
  Locate(15, 5);
  PrintText("PROJECTED PEAK AT STEADY STATE= ");
  PrintNumber(projectedPeak);
  PrintText(" MCG/ML");
  PrintNewLine();
  Locate(16, 5);
  PrintText("PROJECTED TROUGH AT STEADY STATE= ");
  PrintNumber(projectedTrough);
  PrintText(" MCG/ML");
  PrintNewLine();
}

std::string RegimenProblem(const RegimenBasis& b) {
  // A zero trough makes this infinity or NaN, so the trough is tested before the ratio is looked
  // at.
  const float ratio = b.targetPeak / b.targetTrough;
  if (b.targetTrough == 0) return "TARGET TROUGH LEVEL MUST NOT BE ZERO";
  // Written as a negation so that a NaN ratio is refused too; ratio <= 0 would be false for it.
  if (!(ratio > 0)) return "TARGET PEAK / TARGET TROUGH MUST BE GREATER THAN ZERO";
  if (b.eliminationRate == 0) return "ELIMINATION RATE CONSTANT IS ZERO: NO REGIMEN CAN BE CALCULATED";
  if (b.infusionHours == 0) return "INFUSION TIME MUST NOT BE ZERO";
  if (b.distributionVolume == 0) return "VOLUME OF DISTRIBUTION IS ZERO: NO REGIMEN CAN BE CALCULATED";
  bool finite = std::isfinite(
      IdealInterval(b.targetPeak, b.targetTrough, b.eliminationRate, b.infusionHours));
  // The loop ends at the first interval that gives a result that is not finite.
  for (int rowIndex = 1; rowIndex <= 5 && finite; ++rowIndex) {
    const float interval = TableInterval(rowIndex);
    const float dose = DoseForTargetPeak(b.targetPeak, b.eliminationRate, b.distributionVolume,
                                         b.infusionHours, interval);
    finite = std::isfinite(dose) && LevelsComputable(b, dose, interval);
  }
  return finite ? "" : "THESE VALUES ARE OUT OF RANGE FOR THE CALCULATION";
}

// No dose is known yet at this point, so the levels are tried with a dose of 1. The basis is
// captured by value, so the check does not depend on the caller's copy staying alive.
NumberCheck IntervalCheck(const RegimenBasis& basis) {
  return [basis](float interval) -> std::string {
    if (interval == 0) return "DOSING INTERVAL MUST NOT BE ZERO";
    const float dose = DoseForTargetPeak(basis.targetPeak, basis.eliminationRate,
                                         basis.distributionVolume, basis.infusionHours, interval);
    // The dose for the target peak is only shown after a level-based calculation; a population
    // calculation without targets has none, so only the levels need to be computable.
    if (!LevelsComputable(basis, 1, interval) ||
        (basis.targetPeak != 0 && !std::isfinite(dose))) {
      return "DOSING INTERVAL IS OUT OF RANGE FOR THE CALCULATION";
    }
    return "";
  };
}

// The interval is fixed when the check is made; a changed interval needs a new check.
NumberCheck DoseCheck(const RegimenBasis& basis, float intervalHours) {
  return [basis, intervalHours](float dose) -> std::string {
    if (!LevelsComputable(basis, dose, intervalHours)) return "DOSE IS OUT OF RANGE FOR THE CALCULATION";
    return "";
  };
}

}  // namespace dosing
