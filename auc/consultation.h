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

  // Report
  dosing::ReportIdentity identity;
};

}  // namespace auc
