#pragma once
// What the Bayesian estimate keeps of a consultation: the dosing history and levels as typed, the
// estimate and the regimens shown with it.

#include <string>
#include <vector>

#include "auc/bayes.h"

namespace auc {

// A dose or a level as typed: its day and clock time.
struct Timed {
  int day = 1;
  double clock = 0;  // hours after midnight
};

struct BayesConsultation {
  std::string dialysisAnswer;
  bool dialysis = false;
  Covariates covariates;
  TwoCompartment typical;

  // The doses: the same on time (one dose, interval, infusion, count and start), or one a row.
  std::string regularAnswer;
  bool regular = true;
  double regularMg = 0, regularInterval = 0, regularHours = 0, regularCount = 0, firstClock = 0;
  std::vector<Infusion> doses;
  std::vector<Timed> doseTimes;
  std::vector<Sample> levels;
  std::vector<Timed> levelTimes;
  std::vector<std::string> levelCautions;  // a level drawn during an infusion

  Estimate estimate;
  bool hasCurrent = false;
  BayesRegimen current;
  BayesRegimen chosen;
  std::vector<std::string> cautions;  // those the chosen regimen raised
  std::string infusionAnswer;
};

}  // namespace auc
