#pragma once
// The least value of a smooth function of a few variables within bounds, found by NLopt's
// BOBYQA (bound-constrained, derivative-free). NLopt is the system's library, loaded when the
// first minimum is asked for: a program that never makes an estimate does not pay for it at its
// start.

#include <functional>
#include <string>
#include <vector>

#include "core/frame/outcome.h"

namespace auc {

struct Minimum {
  std::vector<double> at;
  double value = 0;
};

// From `start`, within [lower, upper] on each variable; refused, with the reason, when NLopt
// cannot be loaded or fails.
dosing::Outcome<Minimum> Minimise(const std::function<double(const std::vector<double>&)>& f,
                                  std::vector<double> start, const std::vector<double>& lower,
                                  const std::vector<double>& upper);

}  // namespace auc
