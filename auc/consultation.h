#pragma once
// The one record of an AUC consultation: every typed answer and every value derived from them, for
// the whole run. The confirmed answers become the typed inputs of the formulas once; the numbers
// are double, as the formulas compute them. Empty at start and at every restart.

#include <string>
#include <vector>

#include "auc/kinetics.h"
#include "core/frame/report.h"

namespace auc {

// The calculations of the main menu.
enum class Method { kNone, kPopulation, kLevels };

struct AucConsultation {
  Method method = Method::kNone;
  std::string yesNoAnswer;

  // Patient entry and the derived values
  std::string sexAnswer;
  Patient patient;
  BodyValues body;

  // The patient's kinetics: population values, or the ones measured from two levels
  Kinetics kinetics;
  double suggestedLoadingDose = 0;
  double loadingDose = 0;  // typed; 0 for none
  Levels levels;
  MeasuredKinetics measured;

  // Target and the chosen regimen
  double target = 0;
  std::string targetAnswer;
  Regimen chosen;
  std::vector<std::string> cautions;  // those the chosen regimen raised
  int optionChoice = 0;

  // Report
  dosing::ReportIdentity identity;
  std::string reprintAnswer;
};

}  // namespace auc
