#include "auc/bayes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "auc/kinetics.h"
#include "auc/minimiser.h"
#include "auc/model_goti2018.h"

namespace auc {
namespace {

const PopulationModel& kModel = kGoti2018;

// A worked example as typed, and every figure the pharmacist checks, as shown: CL and V to 3
// significant figures, levels, peaks and troughs to 0.1 mg/L, AUCs whole.
struct WorkedExample {
  const char* name;
  bool male;
  double pounds, age, creatinine;
  bool dialysis;
  std::vector<Infusion> doses;
  std::vector<Sample> levels;
  double currentMg, currentInterval, currentHours;  // 0 mg: no current regimen
  const char* crcl;
  const char* typicalCl;
  const char* typicalV1;
  const char* cl;
  const char* v1;
  const char* v2;  // empty: not shown
  const char* clLow;
  const char* clHigh;
  std::vector<std::string> predicted;
  const char* lastDayAuc;
  const char* current;  // "AUC24 (low to high) peak trough"
  // Each table row: "dose infusion peak trough AUC24 mark"
  std::vector<std::string> table;
};

std::vector<Infusion> Every(double first, double interval, int count, double mg, double hours) {
  std::vector<Infusion> doses;
  for (int i = 0; i < count; ++i) doses.push_back({first + interval * i, mg, hours});
  return doses;
}

// Day d at hh:mm on the clock whose day 1 starts at 0.
double At(int day, int hh, int mm) { return (day - 1) * 24 + hh + mm / 60.0; }

std::string Mark(RowMark mark) {
  switch (mark) {
    case RowMark::kStar: return "*";
    case RowMark::kAboveDailyLimit: return "!";
    case RowMark::kNone: return "-";
  }
  return "?";
}

std::string Shown(const BayesRow& row) {
  const BayesRegimen& r = row.regimen;
  return Plain(r.mg, 0) + " " + Plain(r.hours, 1) + " " + Fixed(r.peak, 1) + " " + Fixed(r.trough, 1) + " " +
         Fixed(r.auc24, 0) + " " + Mark(row.mark);
}

const std::vector<WorkedExample>& WorkedExamples() {
  static const std::vector<WorkedExample> examples = {
      {"one trough at steady state", true, 176, 62, 1.1, false, Every(At(1, 8, 0), 12, 6, 1250, 1.5),
       {{At(4, 7, 30), 19.0}}, 1250, 12, 1.5,
       "78.79", "3.21", "66.7", "3.76", "63.7", "39.6", "2.38", "5.94", {"19.6"}, "593",
       "665 (421 to 1049) 37.6 21.2",
       {"750 1 30.7 20.6 598 *", "1000 1 30.7 16.8 532 *", "2000 2 39.7 13.5 532 *", "2750 3 44.0 10.0 487 *",
        "3750 4 52.2 8.1 498 *"}},
      {"two levels after the first dose", false, 143, 45, 0.7, false,
       {{At(1, 8, 0), 1500, 1.5}, {At(1, 20, 0), 1000, 1}}, {{At(1, 10, 30), 28.0}, {At(1, 19, 30), 7.0}},
       1000, 12, 1,
       "104.14", "4.02", "54.2", "4.30", "38.5", "41.8", "2.25", "8.23", {"25.1", "8.1"}, "173",
       "465 (243 to 889) 34.4 12.3",
       {"750 1 31.9 15.7 523 *", "1000 1 34.4 12.3 465 *", "2250 2.5 52.4 10.4 523 *",
        "3250 3.5 62.6 7.4 503 *", "4250 4.5 71.6 5.3 494 *"}},
      {"intermittent haemodialysis", true, 198, 58, 6.5, true,
       {{At(1, 8, 0), 2000, 2}, {At(3, 8, 0), 1000, 1}}, {{At(4, 6, 0), 24.0}}, 1000, 48, 1,
       "15.77", "0.621", "37.5", "0.643", "40.5", "40.5", "0.317", "1.30", {"23.7"}, "635",
       "778 (384 to 1576) 48.7 26.2",
       {"250 1 51.7 46.4 1167 -", "250 1 35.8 30.3 778 -", "250 1 20.0 14.4 389 -", "500 1 29.6 18.3 519 *",
        "750 1 36.6 19.6 584 *"}},
      {"no level yet", false, 132, 70, 1.2, false, {}, {}, 0, 0, 0,
       "41.32", "1.92", "50.1", "1.92", "50.1", "", "0.905", "4.07", {}, "", "",
       {"250 1 18.7 14.5 391 -", "500 1 27.2 18.3 521 *", "1000 1 34.1 16.0 521 *", "1500 1.5 40.3 14.0 521 *",
        "2000 2 46.2 12.3 521 *"}},
  };
  return examples;
}

Covariates CovariatesOf(const WorkedExample& w) {
  return ModelCovariates(kModel, w.male, w.pounds, w.age, w.creatinine, w.dialysis);
}

TEST(BayesWorkedExampleTest, EveryFigureAsShown) {
  for (const WorkedExample& w : WorkedExamples()) {
    SCOPED_TRACE(w.name);
    const Covariates c = CovariatesOf(w);
    const auto estimate = EstimatePatient(kModel, c, w.doses, w.levels);
    ASSERT_FALSE(estimate.Refused()) << estimate.refusal;
    const Estimate& e = estimate.values;
    EXPECT_EQ(e.typical, w.levels.empty());
    EXPECT_FALSE(c.crclCapped);
    EXPECT_EQ(Fixed(c.crcl, 2), w.crcl);
    EXPECT_EQ(Significant(e.typicalValues.cl, 3), w.typicalCl);
    EXPECT_EQ(Significant(e.typicalValues.v1, 3), w.typicalV1);
    EXPECT_EQ(Significant(e.individual.cl, 3), w.cl);
    EXPECT_EQ(Significant(e.individual.v1, 3), w.v1);
    if (*w.v2 != '\0') {
      EXPECT_EQ(Significant(e.individual.v2, 3), w.v2);
    }
    EXPECT_EQ(Significant(e.clLow, 3), w.clLow);
    EXPECT_EQ(Significant(e.clHigh, 3), w.clHigh);
    std::vector<std::string> predicted;
    for (double p : e.predicted) predicted.push_back(Fixed(p, 1));
    EXPECT_EQ(predicted, w.predicted);
    if (!w.levels.empty()) {
      const double last = w.levels.back().time;
      EXPECT_EQ(Fixed(Area(e.individual, w.doses, last - 24, last), 0), w.lastDayAuc);
    }
    if (w.currentMg > 0) {
      const BayesRegimen r = ProjectOnEstimate(e, w.currentMg, w.currentInterval, w.currentHours);
      EXPECT_EQ(Fixed(r.auc24, 0) + " (" + Fixed(r.auc24Low, 0) + " to " + Fixed(r.auc24High, 0) + ") " +
                    Fixed(r.peak, 1) + " " + Fixed(r.trough, 1),
                w.current);
    }
    std::vector<std::string> table;
    for (const BayesRow& row : BayesTable(e, 500)) table.push_back(Shown(row));
    EXPECT_EQ(table, w.table);
  }
}

TEST(BayesCovariatesTest, ClearanceCappedAtTheModelsCeilingWithoutAFloorOnCreatinine) {
  const Covariates young = ModelCovariates(kModel, true, 220, 20, 0.5, false);  // 333 mL/min uncapped
  EXPECT_TRUE(young.crclCapped);
  EXPECT_EQ(young.crcl, 150);
  const Covariates woman = ModelCovariates(kModel, false, 154, 40, 1.0, false);
  EXPECT_FALSE(woman.crclCapped);
  EXPECT_DOUBLE_EQ(woman.crcl, 100 * 70 / 72.0 * 0.85);
  // On dialysis the typical clearance is 0.7 and the central volume half of the same patient's off it.
  const Covariates on = ModelCovariates(kModel, true, 154, 40, 1.0, true);
  const Covariates off = ModelCovariates(kModel, true, 154, 40, 1.0, false);
  EXPECT_DOUBLE_EQ(Individual(kModel, on, {}).cl / Individual(kModel, off, {}).cl, 0.7);
  EXPECT_DOUBLE_EQ(Individual(kModel, on, {}).v1 / Individual(kModel, off, {}).v1, 0.5);
}

TEST(BayesFormattingTest, SignificantFigures) {
  const struct {
    double value;
    const char* shown;
  } cases[] = {{0.904544, "0.905"}, {1.30181, "1.30"}, {63.7292, "63.7"}, {9.996, "10.0"}, {0.09996, "0.100"},
               {104.5, "105"}, {1234.4, "1234"}};
  for (const auto& c : cases) EXPECT_EQ(Significant(c.value, 3), c.shown) << c.value;
}

TEST(BayesEntryTest, ClockTimes) {
  const struct {
    const char* typed;
    double hours;  // below zero: refused
  } cases[] = {{"08:00", 8}, {"0800", 8}, {"8:00", 8}, {"730", 7.5}, {"23:59", 23 + 59 / 60.0}, {"00:00", 0},
               {"24:00", -1}, {"12:60", -1}, {"8", -1}, {"8:0", -1}, {"08:00:00", -1}, {"ab:cd", -1},
               {"", -1}, {"-1:00", -1}, {"12345", -1}};
  for (const auto& c : cases) {
    double hours = -1;
    const bool taken = ParseClock(c.typed, &hours);
    EXPECT_EQ(taken, c.hours >= 0) << c.typed;
    if (taken) {
      EXPECT_DOUBLE_EQ(hours, c.hours) << c.typed;
    }
  }
  EXPECT_EQ(ClockText(7.5), "07:30");
  EXPECT_EQ(ClockText(23 + 59 / 60.0), "23:59");
}

TEST(BayesEntryTest, CurrentRegimenAndLevelsDuringAnInfusion) {
  Infusion last;
  double interval = 0;
  EXPECT_FALSE(CurrentRegimen({}, 12, &last, &interval));
  EXPECT_FALSE(CurrentRegimen({{8, 1000, 1}}, 0, &last, &interval));
  ASSERT_TRUE(CurrentRegimen({{8, 1000, 1}}, 12, &last, &interval));
  EXPECT_EQ(interval, 12);
  ASSERT_TRUE(CurrentRegimen({{8, 2000, 2}, {56, 1000, 1}}, 0, &last, &interval));
  EXPECT_EQ(interval, 48);
  EXPECT_EQ(last.mg, 1000);
  // Drawn at the start or the end of an infusion is not during it.
  const std::vector<Infusion> doses = {{8, 1000, 1.5}};
  EXPECT_FALSE(DrawnDuringInfusion(doses, 8));
  EXPECT_TRUE(DrawnDuringInfusion(doses, 9));
  EXPECT_FALSE(DrawnDuringInfusion(doses, 9.5));
}

// ---- A second, independent check: the model's equations stepped finely (classical Runge-Kutta),
// with the area as a third state, for the same patient and doses.

struct Stepped {
  std::vector<double> at;  // the concentration at each asked time
  double area = 0;         // from areaFrom to areaTo
};

Stepped StepModel(const TwoCompartment& p, const std::vector<Infusion>& doses, std::vector<double> times,
                  double areaFrom, double areaTo) {
  const double step = 0.002;
  auto rate = [&](double t) {
    double r = 0;
    for (const Infusion& d : doses) {
      if (t >= d.start && t < d.start + d.hours) r += d.mg / d.hours;
    }
    return r;
  };
  // Infusions start and stop on the grid, so each step sees one input rate (taken at its middle).
  auto derivative = [&](double input, double t, const double* a, double* out) {
    out[0] = input - (p.cl + p.q) / p.v1 * a[0] + p.q / p.v2 * a[1];
    out[1] = p.q / p.v1 * a[0] - p.q / p.v2 * a[1];
    out[2] = (t >= areaFrom && t < areaTo) ? a[0] / p.v1 : 0;
  };
  Stepped result;
  double end = areaTo;
  for (double t : times) end = std::max(end, t);
  double a[3] = {0, 0, 0};
  std::size_t next = 0;
  const long steps = std::lround(end / step);
  for (long n = 0; n <= steps; ++n) {
    const double t = n * step;
    while (next < times.size() && std::fabs(times[next] - t) < step / 2) result.at.push_back(a[0] / p.v1), ++next;
    const double input = rate(t + step / 2);
    double k1[3], k2[3], k3[3], k4[3], y[3];
    derivative(input, t + step / 4, a, k1);  // the area's window also opens and closes on the grid
    for (int i = 0; i < 3; ++i) y[i] = a[i] + step / 2 * k1[i];
    derivative(input, t + step / 4, y, k2);
    for (int i = 0; i < 3; ++i) y[i] = a[i] + step / 2 * k2[i];
    derivative(input, t + step / 4, y, k3);
    for (int i = 0; i < 3; ++i) y[i] = a[i] + step * k3[i];
    derivative(input, t + step / 4, y, k4);
    for (int i = 0; i < 3; ++i) a[i] += step / 6 * (k1[i] + 2 * k2[i] + 2 * k3[i] + k4[i]);
  }
  result.area = a[2];
  return result;
}

// Times on the 0.002 h grid, so the stepped model starts and stops each infusion exactly.
double OnGrid(double t) { return std::round(t * 500) / 500; }

struct RandomPatient {
  Covariates covariates;
  std::vector<Infusion> doses;
  std::vector<Sample> levels;
  Eta eta;
};

// A patient of the model's population with a dosing history such as wards give (late doses,
// changed doses) and levels drawn from the model with its residual error.
RandomPatient Draw(std::mt19937& random) {
  std::uniform_real_distribution<double> u(0, 1);
  RandomPatient r;
  r.covariates = ModelCovariates(kModel, u(random) < 0.5, 110 + 200 * u(random), 18 + 70 * u(random),
                                 0.5 + 3 * u(random), u(random) < 0.2);
  std::normal_distribution<double> normal(0, 1);
  for (int i = 0; i < 3; ++i) r.eta[i] = normal(random) * std::sqrt(kModel.variance[i]);
  const int count = 1 + static_cast<int>(u(random) * 8);
  const double interval = std::vector<double>{8, 12, 24}[static_cast<int>(u(random) * 3)];
  double t = OnGrid(6 + 4 * u(random));
  for (int i = 0; i < count; ++i) {
    const double mg = 250 * (2 + static_cast<int>(u(random) * 8));
    r.doses.push_back({t, mg, std::max(1.0, std::ceil(mg / 500) / 2)});
    t = OnGrid(t + interval + 2 * u(random));  // up to two hours late
  }
  const TwoCompartment p = Individual(kModel, r.covariates, r.eta);
  const int levelCount = 1 + static_cast<int>(u(random) * 4);
  for (int i = 0; i < levelCount; ++i) {
    const double time = OnGrid(r.doses.front().start + 0.5 + (t - r.doses.front().start) * u(random));
    const double f = Concentration(p, r.doses, time);
    r.levels.push_back({time, std::max(1.0, f + LevelSd(kModel, f) * normal(random))});
  }
  std::sort(r.levels.begin(), r.levels.end(), [](auto a, auto b) { return a.time < b.time; });
  for (std::size_t i = 1; i < r.levels.size(); ++i) {
    if (r.levels[i].time <= r.levels[i - 1].time) r.levels[i].time = r.levels[i - 1].time + 0.5;
  }
  return r;
}

TEST(BayesIndependentCheckTest, ExactSolutionAgreesWithTheSteppedModel) {
  std::mt19937 random(29);
  for (int n = 0; n < 20; ++n) {
    const RandomPatient r = Draw(random);
    const TwoCompartment p = Individual(kModel, r.covariates, r.eta);
    std::vector<double> times;
    for (const Sample& s : r.levels) times.push_back(s.time);
    const double to = r.levels.back().time, from = std::max(0.0, OnGrid(to - 24));
    const Stepped stepped = StepModel(p, r.doses, times, from, to);
    ASSERT_EQ(stepped.at.size(), times.size());
    for (std::size_t i = 0; i < times.size(); ++i) {
      EXPECT_NEAR(Concentration(p, r.doses, times[i]), stepped.at[i], 1e-6 * (1 + stepped.at[i])) << n;
    }
    EXPECT_NEAR(Area(p, r.doses, from, to), stepped.area, 1e-5 * (1 + stepped.area)) << n;
  }
}

TEST(BayesIndependentCheckTest, SteadyStateIsWhereManyDosesLead) {
  std::mt19937 random(2018);
  std::uniform_real_distribution<double> u(0, 1);
  for (int n = 0; n < 10; ++n) {
    const RandomPatient r = Draw(random);
    const TwoCompartment p = Individual(kModel, r.covariates, r.eta);
    const double interval = std::vector<double>{8, 12, 24, 36, 48}[n % 5];
    const double hours = 1 + 0.5 * static_cast<int>(u(random) * 4);
    // Enough doses that the slower exponential has died away to a billionth.
    const double k10 = p.cl / p.v1, k21 = p.q / p.v2, sum = k10 + p.q / p.v1 + k21;
    const double beta = (sum - std::sqrt(sum * sum - 4 * k10 * k21)) / 2;
    const int count = static_cast<int>(std::ceil(21 / (beta * interval))) + 2;
    const std::vector<Infusion> doses = Every(0, interval, count, 1000, hours);
    const double last = (count - 1) * interval;
    const Stepped stepped = StepModel(p, doses, {last + hours, last + interval - 0.002}, last, last + interval);
    // The trough: the stepped model's last point before the next dose, and the sum's at the same time.
    EXPECT_NEAR(SteadyStateConcentration(p, 1000, interval, hours, hours), stepped.at[0], 1e-5 * stepped.at[0]);
    EXPECT_NEAR(SteadyStateConcentration(p, 1000, interval, hours, interval - 0.002), stepped.at[1],
                1e-5 * stepped.at[1]);
    // One interval's area at steady state is the dose over the clearance.
    EXPECT_NEAR(stepped.area, 1000 / p.cl, 1e-5 * stepped.area);
  }
}

// The objective, written again from the model's definition on the stepped model's concentrations.
double SteppedObjective(const RandomPatient& r, const Eta& eta) {
  const TwoCompartment p = Individual(kModel, r.covariates, eta);
  std::vector<double> times;
  for (const Sample& s : r.levels) times.push_back(s.time);
  const Stepped stepped = StepModel(p, r.doses, times, 0, 0);
  double total = 0;
  for (std::size_t i = 0; i < times.size(); ++i) {
    const double f = stepped.at[i];
    const double variance = 3.4 * 3.4 + 0.227 * f * 0.227 * f;
    total += (r.levels[i].mgPerL - f) * (r.levels[i].mgPerL - f) / variance + std::log(variance);
  }
  return total + eta[0] * eta[0] / 0.147 + eta[1] * eta[1] / 0.510 + eta[2] * eta[2] / 0.282;
}

TEST(BayesIndependentCheckTest, NoPointAroundTheEstimateIsLowerOnTheSteppedModel) {
  std::mt19937 random(212);
  for (int n = 0; n < 6; ++n) {
    const RandomPatient r = Draw(random);
    const auto estimate = EstimatePatient(kModel, r.covariates, r.doses, r.levels);
    ASSERT_FALSE(estimate.Refused()) << estimate.refusal;
    const Eta& best = estimate.values.eta;
    const double atBest = SteppedObjective(r, best);
    EXPECT_NEAR(atBest, estimate.values.objective, 1e-6) << n;
    for (double step : {0.05, 0.005}) {
      for (int i = -2; i <= 2; ++i) {
        for (int j = -2; j <= 2; ++j) {
          for (int k = -2; k <= 2; ++k) {
            if (i == 0 && j == 0 && k == 0) continue;
            const Eta at{best[0] + i * step, best[1] + j * step, best[2] + k * step};
            EXPECT_GT(SteppedObjective(r, at), atBest - 1e-9) << n << " at " << i << j << k << " x " << step;
          }
        }
      }
    }
  }
}

// The lowest objective on a grid over the whole range searched (six standard deviations each way).
double GridMinimum(const Covariates& c, const std::vector<Infusion>& doses, const std::vector<Sample>& levels) {
  double lowest = INFINITY;
  const int points = 40;
  for (int i = 0; i <= points; ++i) {
    for (int j = 0; j <= points; ++j) {
      for (int k = 0; k <= points; ++k) {
        Eta eta;
        const int at[3] = {i, j, k};
        for (int d = 0; d < 3; ++d) eta[d] = (2.0 * at[d] / points - 1) * 6 * std::sqrt(kModel.variance[d]);
        lowest = std::min(lowest, Objective(kModel, c, doses, levels, eta));
      }
    }
  }
  return lowest;
}

TEST(BayesGlobalMinimumTest, NoPointOfTheWholeRangeIsLower) {
  std::vector<RandomPatient> patients;
  for (const WorkedExample& w : WorkedExamples()) {
    if (!w.levels.empty()) patients.push_back({CovariatesOf(w), w.doses, w.levels, {}});
  }
  std::mt19937 random(40);
  for (int n = 0; n < 8; ++n) patients.push_back(Draw(random));
  // Levels that fit two patients (a small volume, or a large one with a large peripheral volume):
  // from eta = 0 alone the search ends in the higher valley.
  const std::vector<RandomPatient> twoValleys = {
      {{64.6078, 19.766, false, false}, {{0, 750, 1}, {12, 750, 1}}, {{12.0674, 39.8963}, {22.8658, 4.87907}}, {}},
      {{81.4987, 26.1109, false, true}, {{0, 2750, 2}, {12, 2750, 2}}, {{28.9717, 12.1531}, {30.117, 6.17061}}, {}},
  };
  for (const RandomPatient& r : twoValleys) {
    std::vector<double> lower(3), upper(3);
    for (int i = 0; i < 3; ++i) upper[i] = -(lower[i] = -6 * std::sqrt(kModel.variance[i]));
    const auto alone = Minimise(
        [&](const std::vector<double>& x) { return Objective(kModel, r.covariates, r.doses, r.levels, {x[0], x[1], x[2]}); },
        {0, 0, 0}, lower, upper);
    const auto estimate = EstimatePatient(kModel, r.covariates, r.doses, r.levels);
    EXPECT_GT(alone.values.value, estimate.values.objective + 0.3) << r.covariates.weight;
    patients.push_back(r);
  }
  for (std::size_t n = 0; n < patients.size(); ++n) {
    const RandomPatient& r = patients[n];
    const auto estimate = EstimatePatient(kModel, r.covariates, r.doses, r.levels);
    ASSERT_FALSE(estimate.Refused()) << estimate.refusal;
    EXPECT_LE(estimate.values.objective, GridMinimum(r.covariates, r.doses, r.levels) + 1e-9) << n;
  }
}

TEST(BayesCovarianceTest, NoLevelLeavesThePopulationsVariances) {
  const auto estimate = EstimatePatient(kModel, ModelCovariates(kModel, true, 176, 60, 1.0, false), {}, {});
  ASSERT_FALSE(estimate.Refused());
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      EXPECT_NEAR(estimate.values.covariance[i][j], i == j ? kModel.variance[i] : 0, 1e-6) << i << j;
    }
  }
  // A level narrows the clearance's range.
  const WorkedExample& w = WorkedExamples()[0];
  const auto fitted = EstimatePatient(kModel, CovariatesOf(w), w.doses, w.levels);
  EXPECT_LT(fitted.values.covariance[0][0], kModel.variance[0]);
  EXPECT_GT(fitted.values.covariance[0][0], 0);
}

TEST(BayesTableTest, StarOnlyWithinTheBandAndAtMost4500MgADay) {
  const struct {
    double cl, target;
    const char* marks;  // 8, 12, 24, 36, 48 h
  } cases[] = {
      // 1500 mg every 8 h is 4500 a day, starred; 2500 every 12 h, 4750 every 24 h, 7250 every 36 h and
      // 9500 every 48 h are all within the band but above 4500 a day.
      {9.5, 500, "*!!!!"},
      {3, 300, "-----"},  // below the band
      {1, 800, "-----"},  // above it
  };
  for (const auto& c : cases) {
    Estimate e;
    e.individual = {c.cl, 60, 40, 6.5};
    e.clLow = c.cl / 2;
    e.clHigh = c.cl * 2;
    std::string marks;
    for (const BayesRow& row : BayesTable(e, c.target)) marks += Mark(row.mark);
    EXPECT_EQ(marks, c.marks) << c.cl << " " << c.target;
  }
  // A target far outside the band: rows whose infusion outlasts the interval or whose dose is above
  // any dose taken are not projected.
  Estimate e;
  e.individual = {4, 60, 40, 6.5};
  const std::vector<BayesRow> rows = BayesTable(e, 5000);
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0].regimen.mg, 6750);  // 8 h: 7 h of infusion, fits
  EXPECT_TRUE(rows[0].fits);
  EXPECT_GT(rows[0].regimen.peak, 0);
  EXPECT_EQ(rows[1].regimen.mg, 10000);  // 12 h: 10 h of infusion, fits, the largest dose taken
  EXPECT_TRUE(rows[1].fits);
  EXPECT_TRUE(rows[2].aboveMaxDose);  // 24 h: 20000 mg
  EXPECT_FALSE(rows[2].fits);
  EXPECT_EQ(rows[2].regimen.peak, 0);
  e.individual.cl = 20;
  const BayesRow tooLong = BayesTable(e, 1275)[0];  // 8500 mg over 8.5 h every 8 h
  EXPECT_EQ(tooLong.regimen.mg, 8500);
  EXPECT_FALSE(tooLong.aboveMaxDose);
  EXPECT_FALSE(tooLong.fits);
  EXPECT_EQ(tooLong.regimen.peak, 0);
}

// What bench/run measures, bounded here loosely so a slip into seconds is caught by the quick tests.
TEST(BayesTimeTest, FourteenDosesAndSixLevelsInWellUnderASecond) {
  const Covariates c = ModelCovariates(kModel, true, 176, 62, 1.1, false);
  const std::vector<Infusion> doses = Every(8, 12, 14, 1250, 1.5);
  std::vector<Sample> levels;
  for (int i = 0; i < 6; ++i) levels.push_back({8 + 12 * (8 + i) + 11.5, 18.0 + i});
  const auto start = std::chrono::steady_clock::now();
  const auto estimate = EstimatePatient(kModel, c, doses, levels);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ASSERT_FALSE(estimate.Refused()) << estimate.refusal;
  EXPECT_LT(seconds, 1.0);
}

}  // namespace
}  // namespace auc
