#pragma once
// The one record of an aminoglycoside consultation for the whole run: the typed inputs and the
// formulas' results kept whole, which the screens and the report read. Numbers are float; texts are
// as typed. Empty at start and at every restart. What both level-based programs hold alike comes
// from LevelConsultation.

#include <optional>
#include <string>

#include "aminoglycoside/kinetics.h"
#include "levels/level_consultation.h"

namespace aminoglycoside {

struct AminoglycosideConsultation : levels::LevelConsultation {
  // The patient as last confirmed (the drug too, which the adjustment from levels chooses on its
  // own screen), and the population values for it: none until it is confirmed.
  Patient patient;
  std::optional<PopulationValues> population;
};

// "GENTAMICIN DOSING PROGRAM": the title of every screen once the drug is chosen.
inline std::string DrugTitle(Drug drug) { return std::string(DrugName(drug)) + " DOSING PROGRAM"; }

// What the regimen screens compute from: the patient's own k and V once levels are confirmed, the
// population's otherwise, with the infusion time and targets they were confirmed with.
inline levels::RegimenBasis BasisOf(const AminoglycosideConsultation& c) {
  if (c.levelKinetics) {
    const levels::LevelKinetics& k = *c.levelKinetics;
    return {k.eliminationRate, k.distributionVolume, c.measured.infusionHours, c.targetPeak,
            c.targetTrough};
  }
  const PopulationValues& v = *c.population;
  return {v.eliminationRate, v.distributionVolume, c.patient.infusionHours, c.targetPeak,
          c.targetTrough};
}

}  // namespace aminoglycoside
