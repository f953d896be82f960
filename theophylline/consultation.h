#pragma once
// The one record of a theophylline consultation for the whole run: the typed inputs and the
// formulas' results kept whole, which the screens and the report read. Numbers are float; texts are
// as typed. Empty at start and at every restart.

#include <optional>
#include <string>

#include "core/frame/report.h"
#include "theophylline/kinetics.h"

namespace theophylline {

struct TheophyllineConsultation {
  // Main menu
  std::string programTitle;
  std::string doseUnitText;  // printed after aminophylline doses, with its leading blank
  int calculationChoice = 0;
  std::string confirmAnswer;

  // The patient as last confirmed, and what the formulas gave: none until it is confirmed.
  Patient patient;
  std::optional<PatientValues> patientValues;

  // Initial intravenous dose: the doses the pharmacist chose in place of the ideal ones.
  ChosenDose loadingDose;
  ChosenDose maintenanceRate;

  // Adjustment from serum levels: the method menu's answer (1 Chiou, 2 linear), the rate or dose
  // and levels as last confirmed, and the patient's own kinetics from them.
  float methodChoice = 0;
  Levels levels;
  std::optional<LevelValues> levelValues;
  RecommendedRate recommendedRate;

  // Oral Theo-Dur
  float recommendedDose = 0;
  float recommendedInterval = 0;

  int resultsChoice = 0;

  // Report
  dosing::ReportIdentity identity;
  std::string reprintAnswer;
};

// The clearance, volume and half-life the consultation rests on: the ideal rate's for the initial
// dose, the levels' otherwise.
struct KineticParameters {
  float clearance = 0;  // L/h
  float volumeOfDistribution = 0;
  float halfLife = 0;
};
inline KineticParameters KineticsOf(const TheophyllineConsultation& c) {
  if (c.patient.calculation == Calculation::kInitialDose) {
    const InitialDoseValues& d = c.patientValues->initialDose;
    return {d.clearance, d.volumeOfDistribution, d.halfLife};
  }
  const LevelValues& v = *c.levelValues;
  return {v.clearance, v.volumeOfDistribution, v.halfLife};
}

}  // namespace theophylline
