#pragma once
// A population pharmacokinetic model of vancomycin, as data: its typical values, covariate terms,
// between-patient variances and residual error. The solver and the screens know no model's
// numbers; a second model is a second table of this shape.

namespace auc {

// Two compartments, infusions into the central one. For a patient with random effects eta:
//   CL = clearance x (CrCl / clearanceCrcl)^clearanceCrclExponent x clearanceDialysis^DIAL x e^eta1
//   V1 = central x (weight / centralWeight)^centralWeightExponent x centralDialysis^DIAL x e^eta2
//   V2 = peripheral x e^eta3
//   Q  = intercompartmental
// with DIAL 1 on intermittent haemodialysis, else 0, and eta ~ N(0, diag(variance)). A level's
// standard deviation is sqrt(additiveSd^2 + (proportionalSd x f)^2), f the model's concentration.
struct PopulationModel {
  const char* name;       // as the screens name it
  const char* reference;  // as the report cites it
  double clearance;       // L/h
  double clearanceCrcl;   // mL/min, the clearance the typical value is for
  double clearanceCrclExponent;
  double clearanceDialysis;
  double central;        // L
  double centralWeight;  // kg
  double centralWeightExponent;
  double centralDialysis;
  double peripheral;          // L
  double intercompartmental;  // L/h
  double variance[3];         // of eta on CL, V1, V2
  double additiveSd;          // mg/L
  double proportionalSd;      // a fraction of the concentration
  // The covariate: Cockroft and Gault on total body weight, not normalised, a woman's times
  // crclWomanFactor, at most crclCeiling mL/min.
  double crclWomanFactor;
  double crclCeiling;
};

}  // namespace auc
