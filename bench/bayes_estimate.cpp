// aucdose's Bayesian estimate timed: 14 doses every 12 hours and 6 levels, the worked trough
// patient's. Prints the first estimate's time (NLopt loaded with it, as in a program) and the median
// of `runs` more, in milliseconds.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "auc/bayes.h"
#include "auc/model_goti2018.h"

namespace {

double EstimateMs(const auc::Covariates& c, const std::vector<auc::Infusion>& doses,
                  const std::vector<auc::Sample>& levels) {
  const auto start = std::chrono::steady_clock::now();
  const auto estimate = auc::EstimatePatient(auc::kGoti2018, c, doses, levels);
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  if (estimate.Refused()) {
    std::fprintf(stderr, "the estimate was refused: %s\n", estimate.refusal.c_str());
    std::exit(1);
  }
  return ms;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::atoi(argv[1]) : 100;
  const auc::Covariates c = auc::ModelCovariates(auc::kGoti2018, true, 176, 62, 1.1, false);
  std::vector<auc::Infusion> doses;
  for (int i = 0; i < 14; ++i) doses.push_back({8.0 + 12 * i, 1250, 1.5});
  std::vector<auc::Sample> levels;
  for (int i = 0; i < 6; ++i) levels.push_back({8.0 + 12 * (8 + i) + 11.5, 18.0 + i});  // troughs of doses 9 to 14
  const double first = EstimateMs(c, doses, levels);
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) times.push_back(EstimateMs(c, doses, levels));
  std::sort(times.begin(), times.end());
  std::printf("%.2f %.2f\n", first, times.empty() ? first : times[times.size() / 2]);
  return 0;
}
