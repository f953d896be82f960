#pragma once
// The one record of an AUC consultation for the whole run: what was typed, as the formulas take it,
// and what Assess worked out from it at the last step, which the screens and report only show.
// Empty at start and at every restart.

#include <string>

#include "auc/bayes_consultation.h"
#include "auc/kinetics.h"
#include "core/frame/report.h"

namespace auc {

struct AucConsultation {
  Typed typed;
  Assessment values;
  // The Bayesian estimate: the dosing history, the levels, the estimate and its regimens
  BayesConsultation bayes;

  // The answers the screens keep while they ask
  std::string yesNoAnswer;
  std::string sexAnswer;
  std::string steadyStateAnswer;  // Y or N, before the levels
  std::string targetAnswer;
  int optionChoice = 0;

  // Report
  dosing::ReportIdentity identity;
  std::string reprintAnswer;
};

}  // namespace auc
