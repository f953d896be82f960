#pragma once
// The one record of a vancomycin consultation for the whole run: the typed inputs and the formulas'
// results kept whole, which the screens and the report read. Numbers are float; texts are as typed.
// Empty at start and at every restart. What both level-based programs hold alike comes from
// LevelConsultation; the regimen there is the one typed at the initial dose or chosen from levels.

#include <optional>

#include "levels/level_consultation.h"
#include "vancomycin/kinetics.h"

namespace vancomycin {

struct VancomycinConsultation : levels::LevelConsultation {
  // The patient as last confirmed, and both methods' initial doses for it: none until confirmed.
  Patient patient;
  std::optional<InitialDoseValues> initialDose;
};

// What the regimen screen computes from: the patient's own k and V from the confirmed levels, with
// the infusion time and targets they were confirmed with.
inline levels::RegimenBasis BasisOf(const VancomycinConsultation& c) {
  const levels::LevelKinetics& k = *c.levelKinetics;
  return {k.eliminationRate, k.distributionVolume, c.measured.infusionHours, c.targetPeak,
          c.targetTrough};
}

}  // namespace vancomycin
