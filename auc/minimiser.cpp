#include "auc/minimiser.h"

#include <nlopt.h>

#include "core/terminal/shared_library.h"


namespace auc {
namespace {

// Only these of NLopt's functions are used.
struct Nlopt {
  decltype(&nlopt_create) create = nullptr;
  decltype(&nlopt_destroy) destroy = nullptr;
  decltype(&nlopt_set_min_objective) setMinObjective = nullptr;
  decltype(&nlopt_set_lower_bounds) setLowerBounds = nullptr;
  decltype(&nlopt_set_upper_bounds) setUpperBounds = nullptr;
  decltype(&nlopt_set_xtol_abs1) setXtolAbs = nullptr;
  decltype(&nlopt_set_ftol_abs) setFtolAbs = nullptr;
  decltype(&nlopt_set_maxeval) setMaxeval = nullptr;
  decltype(&nlopt_set_initial_step1) setInitialStep = nullptr;
  decltype(&nlopt_optimize) optimize = nullptr;
};

// The library once loaded, or null with the reason in *why.
const Nlopt* LoadNlopt(std::string* why) {
  static Nlopt library;
  static std::string fault;
  static const bool loaded = [] {
    dosing::SharedLibrary nlopt(DOSING_NLOPT_LIBRARY);
    nlopt.Find(library.create, "nlopt_create");
    nlopt.Find(library.destroy, "nlopt_destroy");
    nlopt.Find(library.setMinObjective, "nlopt_set_min_objective");
    nlopt.Find(library.setLowerBounds, "nlopt_set_lower_bounds");
    nlopt.Find(library.setUpperBounds, "nlopt_set_upper_bounds");
    nlopt.Find(library.setXtolAbs, "nlopt_set_xtol_abs1");
    nlopt.Find(library.setFtolAbs, "nlopt_set_ftol_abs");
    nlopt.Find(library.setMaxeval, "nlopt_set_maxeval");
    nlopt.Find(library.setInitialStep, "nlopt_set_initial_step1");
    nlopt.Find(library.optimize, "nlopt_optimize");
    if (nlopt.ok()) return true;
    fault = std::string("THE OPTIMISATION LIBRARY " DOSING_NLOPT_LIBRARY " CANNOT BE LOADED: REINSTALL NLOPT");
    return false;
  }();
  if (!loaded) *why = fault;
  return loaded ? &library : nullptr;
}

using Function = std::function<double(const std::vector<double>&)>;

double Call(unsigned n, const double* x, double* /*gradient: none asked by BOBYQA*/, void* data) {
  return (*static_cast<const Function*>(data))(std::vector<double>(x, x + n));
}

}  // namespace

dosing::Outcome<Minimum> Minimise(const Function& f, std::vector<double> start,
                                  const std::vector<double>& lower, const std::vector<double>& upper) {
  dosing::Outcome<Minimum> out;
  const Nlopt* nlopt = LoadNlopt(&out.refusal);
  if (nlopt == nullptr) return out;
  const auto n = static_cast<unsigned>(start.size());
  nlopt_opt opt = nlopt->create(NLOPT_LN_BOBYQA, n);
  if (opt == nullptr) {
    out.refusal = "THE OPTIMISATION COULD NOT BE STARTED";
    return out;
  }
  nlopt->setMinObjective(opt, Call, const_cast<Function*>(&f));
  nlopt->setLowerBounds(opt, lower.data());
  nlopt->setUpperBounds(opt, upper.data());
  // The variables are of the order of one; a billionth of that is far below what any shown figure
  // resolves.
  nlopt->setXtolAbs(opt, 1e-9);
  nlopt->setFtolAbs(opt, 1e-12);
  nlopt->setMaxeval(opt, 5000);
  nlopt->setInitialStep(opt, 0.1);
  double value = 0;
  const nlopt_result result = nlopt->optimize(opt, start.data(), &value);
  nlopt->destroy(opt);
  // Round-off stopping it means it is as close as doubles allow: the point is kept.
  if (result < 0 && result != NLOPT_ROUNDOFF_LIMITED) {
    out.refusal = "THE OPTIMISATION FAILED (NLOPT " + std::to_string(static_cast<int>(result)) + ")";
    return out;
  }
  out.values = {std::move(start), value};
  return out;
}

}  // namespace auc
