/*
 * Fits a two-compartment drug model to one patient's levels and projects dosing regimens from the
 * fit. EstimatePatient drives the fit: a trial eta becomes volumes and clearances, these give a
 * concentration at the time of each level, and the misfit is what the minimiser lowers. The
 * curvature at the lowest point gives the range on clearance, which the projections carry over to
 * AUC24. The formulas divide by infusion length and interval without testing them, so typed
 * figures have to pass the Refuse functions first, where an empty text means yes.
 */
#include "auc/bayes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "auc/kinetics.h"
#include "auc/minimiser.h"

namespace auc {
namespace {

// The two exponentials of the central compartment: after a unit bolus the concentration is
// c[0] e^(-rate[0] t) + c[1] e^(-rate[1] t).
struct Exponentials {
  double rate[2];
  double c[2];
};

Exponentials Disposition(const TwoCompartment& p) {
  const double k10 = p.cl / p.v1, k12 = p.q / p.v1, k21 = p.q / p.v2;
  const double sum = k10 + k12 + k21;
  const double alpha = (sum + std::sqrt(sum * sum - 4 * k10 * k21)) / 2;
  const double beta = k10 * k21 / alpha;  // the smaller root, without the cancellation of (sum - root) / 2
  return {{alpha, beta},
          {(alpha - k21) / (p.v1 * (alpha - beta)), (k21 - beta) / (p.v1 * (alpha - beta))}};
}

// An infusion of unit rate from time 0 onwards contributes (c / rate) x Rise(rate, t); one that
// stops at T contributes the difference of two such rises, at t and at t - T.
double Rise(double rate, double u) { return u > 0 ? -std::expm1(-rate * u) : 0; }
// The integral of Rise from 0 to u.
double RiseArea(double rate, double u) { return u > 0 ? u + std::expm1(-rate * u) / rate : 0; }

// A second difference divides by the square of this step, 1e-8: a much smaller step would magnify
// the rounding of the objective, a much larger one would blur the curvature.
constexpr double kHessianStep = 1e-4;
constexpr double kStartsSd = 1;   // the starts either side of eta = 0, in standard deviations
constexpr double kBoundSd = 6;    // the search stays within this many standard deviations

using Matrix = std::array<std::array<double, 3>, 3>;

}  // namespace

// The Cockcroft and Gault formula: 154 pounds is 70 kg, and a man of 60 with a creatinine of 1
// gets 80 x 70 / 72 = 77.8 mL/min. The factor for women is applied before the ceiling is tested.
// Age must be below 140, as Individual raises the result to a power.
Covariates ModelCovariates(const PopulationModel& model, bool male, double pounds, double age,
                           double creatinine, bool dialysis) {
  Covariates c;
  c.weight = pounds / 2.2;
  double crcl = (140 - age) * c.weight / (72 * creatinine);
  if (!male) crcl *= model.crclWomanFactor;
  c.crclCapped = crcl > model.crclCeiling;
  c.crcl = c.crclCapped ? model.crclCeiling : crcl;
  c.dialysis = dialysis;
  return c;
}

// Each eta is a deviation on the log scale, so it can be negative and still leave a volume or
// clearance positive: eta 0.1 multiplies by 1.105, eta 0 keeps the typical value. Q has no eta and
// does not vary between patients.
TwoCompartment Individual(const PopulationModel& m, const Covariates& c, const Eta& eta) {
  const double dial = c.dialysis ? 1 : 0;
  TwoCompartment p;
  p.cl = m.clearance * std::pow(c.crcl / m.clearanceCrcl, m.clearanceCrclExponent) *
         std::pow(m.clearanceDialysis, dial) * std::exp(eta[0]);
  p.v1 = m.central * std::pow(c.weight / m.centralWeight, m.centralWeightExponent) *
         std::pow(m.centralDialysis, dial) * std::exp(eta[1]);
  p.v2 = m.peripheral * std::exp(eta[2]);
  p.q = m.intercompartmental;
  return p;
}

double Concentration(const TwoCompartment& p, const std::vector<Infusion>& doses, double t) {
  const Exponentials e = Disposition(p);
  double total = 0;
  for (const Infusion& d : doses) {
    const double rate = d.mg / d.hours;
    for (int i = 0; i < 2; ++i) {
      total += rate * e.c[i] / e.rate[i] *
               (Rise(e.rate[i], t - d.start) - Rise(e.rate[i], t - d.start - d.hours));
    }
  }
  return total;
}

double Area(const TwoCompartment& p, const std::vector<Infusion>& doses, double from, double to) {
  const Exponentials e = Disposition(p);
  double total = 0;
  for (const Infusion& d : doses) {
    const double rate = d.mg / d.hours;
    for (int i = 0; i < 2; ++i) {
      const double r = e.rate[i];
      const double a = from - d.start, b = to - d.start;
      total += rate * e.c[i] / r *
               (RiseArea(r, b) - RiseArea(r, a) - RiseArea(r, b - d.hours) + RiseArea(r, a - d.hours));
    }
  }
  return total;
}

double SteadyStateConcentration(const TwoCompartment& p, double mg, double interval, double hours,
                                double t) {
  // The dose now running, plus every earlier one: those started k intervals ago add
  // e^(-rate k interval) (e^(-rate (t - hours)) - e^(-rate t)), a geometric series.
  const Exponentials e = Disposition(p);
  const double rate = mg / hours;
  double total = 0;
  for (int i = 0; i < 2; ++i) {
    const double r = e.rate[i];
    // The sum of e^(-r k interval) for k from 1, which is x / (1 - x) with x = e^(-r interval): 1
    // when the interval is one half-life. It holds only if hours is at most the interval, so that
    // the earlier infusions have ended.
    const double earlier = std::exp(-r * interval) / -std::expm1(-r * interval);
    total += rate * e.c[i] / r *
             (Rise(r, t) - Rise(r, t - hours) + earlier * (std::exp(-r * (t - hours)) - std::exp(-r * t)));
  }
  return total;
}

double LevelSd(const PopulationModel& model, double f) {
  return std::hypot(model.additiveSd, model.proportionalSd * f);
}

// The log term keeps the fit from excusing a miss by raising f, and the standard deviation with
// it. With an additive 3 and a proportional 0.2, f = 20 has a deviation of 5, so a level of 25
// adds 1 + log 25 = 4.22. With no levels only the eta terms remain.
double Objective(const PopulationModel& model, const Covariates& c, const std::vector<Infusion>& doses,
                 const std::vector<Sample>& levels, const Eta& eta) {
  const TwoCompartment p = Individual(model, c, eta);
  double total = 0;
  for (const Sample& s : levels) {
    const double f = Concentration(p, doses, s.time);
    const double sd = LevelSd(model, f);
    const double z = (s.mgPerL - f) / sd;
    total += z * z + std::log(sd * sd);
  }
  for (int i = 0; i < 3; ++i) total += eta[i] * eta[i] / model.variance[i];
  return total;
}

Matrix ObjectiveHessian(const PopulationModel& model, const Covariates& c,
                        const std::vector<Infusion>& doses, const std::vector<Sample>& levels,
                        const Eta& eta) {
  const double h = kHessianStep;
  auto at = [&](int i, double di, int j, double dj) {
    Eta x = eta;
    x[i] += di;
    x[j] += dj;
    return Objective(model, c, doses, levels, x);
  };
  const double centre = Objective(model, c, doses, levels, eta);
  Matrix m{};
  for (int i = 0; i < 3; ++i) {
    m[i][i] = (at(i, h, i, 0) - 2 * centre + at(i, -h, i, 0)) / (h * h);
    for (int j = 0; j < i; ++j) {
      m[i][j] = m[j][i] = (at(i, h, j, h) - at(i, h, j, -h) - at(i, -h, j, h) + at(i, -h, j, -h)) / (4 * h * h);
    }
  }
  return m;
}

Matrix Inverse(const Matrix& m) {
  Matrix cof{};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      // Taking the next two rows and columns cyclically gives the cofactor with its sign in place,
      // so no alternating factor is needed: for i = 0, j = 1 it is m12 m20 - m10 m22.
      const int i1 = (i + 1) % 3, i2 = (i + 2) % 3, j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      cof[j][i] = m[i1][j1] * m[i2][j2] - m[i1][j2] * m[i2][j1];  // transposed: the adjugate
    }
  }
  const double det = m[0][0] * cof[0][0] + m[0][1] * cof[1][0] + m[0][2] * cof[2][0];
  Matrix inverse{};
  if (det == 0 || !std::isfinite(det)) return inverse;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) inverse[i][j] = cof[i][j] / det;
  }
  return inverse;
}

dosing::Outcome<Estimate> EstimatePatient(const PopulationModel& model, const Covariates& c,
                                          const std::vector<Infusion>& doses,
                                          const std::vector<Sample>& levels) {
  dosing::Outcome<Estimate> out;
  Estimate& e = out.values;
  e.typicalValues = Individual(model, c, {0, 0, 0});
  e.typical = levels.empty();
  if (!e.typical) {
    std::vector<double> lower(3), upper(3);
    for (int i = 0; i < 3; ++i) {
      upper[i] = kBoundSd * std::sqrt(model.variance[i]);
      lower[i] = -upper[i];
    }
    auto objective = [&](const std::vector<double>& x) {
      return Objective(model, c, doses, levels, {x[0], x[1], x[2]});
    };
    // The objective can have more than one valley (a level explained by a small volume or by a
    // large clearance): each start finds the bottom of its own, and the lowest is kept.
    std::vector<std::vector<double>> starts{{0, 0, 0}};
    for (int i = 0; i < 3; ++i) {
      for (double side : {-kStartsSd, kStartsSd}) {
        std::vector<double> start{0, 0, 0};
        start[i] = side * std::sqrt(model.variance[i]);
        starts.push_back(start);
      }
    }
    bool found = false;
    for (const auto& start : starts) {
      auto minimum = Minimise(objective, start, lower, upper);
      if (minimum.Refused()) {
        out.refusal = minimum.refusal;
        return out;
      }
      // The first minimum is taken whatever its value, since e.objective still holds its initial 0
      // and a positive minimum would never fall below it. On a tie the earlier start stays.
      if (!found || minimum.values.value < e.objective) {
        found = true;
        e.objective = minimum.values.value;
        e.eta = {minimum.values.at[0], minimum.values.at[1], minimum.values.at[2]};
      }
    }
  }
  if (e.typical) e.objective = Objective(model, c, doses, levels, e.eta);
  const Matrix hessian = ObjectiveHessian(model, c, doses, levels, e.eta);
  const Matrix inverse = Inverse(hessian);
  // The objective is on the scale of minus twice a log-likelihood, hence the 2. Without levels the
  // second derivative is 2 / variance, its inverse variance / 2, and the doubled result the
  // model's own variance again.
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) e.covariance[i][j] = 2 * inverse[i][j];
  }
  e.individual = Individual(model, c, e.eta);
  // The range is symmetric in eta and so a ratio on clearance: a variance of 0.04 gives a spread
  // of 0.392, from 0.68 to 1.48 times the estimate.
  const double spread = 1.96 * std::sqrt(e.covariance[0][0]);
  e.clLow = e.individual.cl * std::exp(-spread);
  e.clHigh = e.individual.cl * std::exp(spread);
  for (const Sample& s : levels) e.predicted.push_back(Concentration(e.individual, doses, s.time));
  // A singular Hessian leaves a variance of 0 and a negative variance makes the spread NaN; tests
  // written as !(x > 0) catch both. The figures stay in values beside the refusal.
  if (!std::isfinite(e.objective) || !(e.covariance[0][0] > 0) || !std::isfinite(e.clHigh) ||
      !(e.clLow > 0)) {
    out.refusal = "THE MODEL CANNOT BE FITTED TO THESE LEVELS";
  }
  return out;
}

BayesRegimen ProjectOnEstimate(const Estimate& e, double mg, double interval, double hours) {
  BayesRegimen r;
  r.mg = mg;
  r.interval = interval;
  r.hours = hours;
  r.peak = SteadyStateConcentration(e.individual, mg, interval, hours, hours);
  r.trough = SteadyStateConcentration(e.individual, mg, interval, hours, interval);
  const double daily = mg * 24 / interval;
  r.auc24 = daily / e.individual.cl;
  // The limits cross over, as a higher clearance means a smaller area. 1000 mg every 12 hours is
  // 2000 mg a day, an AUC24 of 500 at CL 4.
  r.auc24Low = daily / e.clHigh;
  r.auc24High = daily / e.clLow;
  return r;
}

std::vector<BayesRow> BayesTable(const Estimate& e, double target) {
  std::vector<BayesRow> rows;
  for (double interval : kTableIntervals) {
    // A target of 500 at CL 4.3 over 12 hours asks for 1075 mg, which is 4.3 steps of 250 and
    // becomes 1000 mg.
    double mg = Rounded(target * e.individual.cl * interval / 24 / 250, 0) * 250;
    if (mg < 250) mg = 250;
    BayesRow row;
    row.regimen.mg = mg;
    row.regimen.interval = interval;
    row.regimen.hours = InfusionHoursFor(mg);
    row.aboveMaxDose = mg > kMaxDoseMg;
    row.fits = !row.aboveMaxDose && row.regimen.hours <= interval;
    // The row is kept with its dose and times so that the table has one for each interval; its
    // projected figures stay 0.
    if (!row.fits) {
      rows.push_back(row);
      continue;
    }
    row.regimen = ProjectOnEstimate(e, mg, interval, row.regimen.hours);
    row.mark = MarkOf(mg, interval, row.regimen.auc24);
    rows.push_back(row);
  }
  return rows;
}

// Both forms come down to three or four digits read as one number: "8:05" becomes 805, hour 8 and
// minute 5. hours is written only on success.
bool ParseClock(std::string_view text, double* hours) {
  std::string digits;
  const auto colon = text.find(':');
  if (colon != std::string_view::npos) {
    if (colon < 1 || colon > 2 || text.size() != colon + 3) return false;
    digits = std::string(text.substr(0, colon)) + std::string(text.substr(colon + 1));
  } else {
    if (text.size() < 3 || text.size() > 4) return false;
    digits = std::string(text);
  }
  // Must come before stoi, which would accept a sign and throws where no number begins. A second
  // colon is stopped here too.
  for (char ch : digits) {
    if (ch < '0' || ch > '9') return false;
  }
  const int value = std::stoi(digits);
  const int hh = value / 100, mm = value % 100;
  if (hh > 23 || mm > 59) return false;
  *hours = hh + mm / 60.0;
  return true;
}

std::string ClockText(double hours) {
  // Rounding to whole minutes before splitting makes 8.999 hours 09:00 and not 08:60. Whole days
  // are dropped, so 31.5 shows as 07:30.
  const long minutes = std::lround(hours * 60);
  const long hh = minutes / 60 % 24, mm = minutes % 60;
  char text[8];
  std::snprintf(text, sizeof text, "%02ld:%02ld", hh, mm);
  return text;
}

std::string RefuseDay(double day) {
  if (!(day >= 1 && day <= kMaxDay) || day != std::floor(day)) return "DAY MUST BE A WHOLE NUMBER FROM 1 TO 60";
  return "";
}

std::string RefuseDoseMg(double mg) {
  if (!(mg > 0)) return "THE DOSE MUST BE GREATER THAN ZERO";
  if (mg > kMaxDoseMg) return "A DOSE ABOVE 10000 MG IS NOT TAKEN";
  return "";
}

std::string RefuseInfusionHours(double hours) {
  if (!(hours > 0)) return "THE INFUSION TIME MUST BE GREATER THAN ZERO";
  // A few minutes is a push, not an infusion; far less would make its rate overflow the figures.
  if (hours < kMinInfusionHours) return "AN INFUSION SHORTER THAN 0.1 HOUR IS NOT TAKEN";
  if (hours > kMaxInfusionHours) return "AN INFUSION LONGER THAN 48 HOURS IS NOT TAKEN";
  return "";
}

std::string RefuseIntervalHours(double hours) {
  if (!(hours > 0)) return "THE DOSING INTERVAL MUST BE GREATER THAN ZERO";
  if (hours > kMaxIntervalHours) return "A DOSING INTERVAL ABOVE 168 HOURS IS NOT TAKEN";
  return "";
}

std::string RefuseLevelMgPerL(double mgPerL) {
  if (!(mgPerL > 0)) return "THE LEVEL MUST BE GREATER THAN ZERO";
  if (mgPerL > kMaxLevel) return "A LEVEL ABOVE 500 MG/L IS NOT TAKEN";
  return "";
}

// Only the last dose is compared, which is enough while the list is built through this check and
// so stays in order of start. An infusion from 8 to 9 may be followed by one at 9, but not at 8.5.
std::string RefuseDose(const std::vector<Infusion>& before, const Infusion& dose) {
  const std::string n = std::to_string(before.size() + 1), previous = std::to_string(before.size());
  for (const std::string& typed : {RefuseDoseMg(dose.mg), RefuseInfusionHours(dose.hours)}) {
    if (!typed.empty()) return typed;
  }
  if (before.empty()) return "";
  const Infusion& last = before.back();
  if (dose.start < last.start) return "DOSE " + n + " IS BEFORE DOSE " + previous;
  if (last.start + last.hours > dose.start) return "THE INFUSION OF DOSE " + previous + " OVERLAPS DOSE " + n;
  return "";
}

// count is a double so that 2.5 can be refused instead of being cut to 2.
std::string RefuseRegular(double mg, double interval, double hours, double count) {
  for (const std::string& typed : {RefuseDoseMg(mg), RefuseIntervalHours(interval), RefuseInfusionHours(hours)}) {
    if (!typed.empty()) return typed;
  }
  if (!(count >= 0 && count <= kMaxRegularDoses) || count != std::floor(count)) {
    return "THE NUMBER OF DOSES MUST BE A WHOLE NUMBER FROM 0 TO 100";
  }
  if (hours > interval) return "THE INFUSION OVERLAPS THE NEXT DOSE";
  return "";
}

std::vector<Infusion> RegularDoses(double mg, double interval, double hours, int count, double firstStart) {
  std::vector<Infusion> doses;
  for (int i = 0; i < count; ++i) doses.push_back({firstStart + i * interval, mg, hours});
  return doses;
}

std::string RefuseLevel(const std::vector<Infusion>& doses, const std::vector<Sample>& before,
                        const Sample& level) {
  const std::string n = std::to_string(before.size() + 1);
  const std::string typed = RefuseLevelMgPerL(level.mgPerL);
  if (!typed.empty()) return typed;
  if (doses.empty() || level.time < doses.front().start) return "LEVEL " + n + " IS BEFORE THE FIRST DOSE";
  for (std::size_t i = 0; i < before.size(); ++i) {
    if (before[i].time == level.time) return "LEVEL " + n + " IS AT THE SAME TIME AS LEVEL " + std::to_string(i + 1);
  }
  return "";
}

bool DrawnDuringInfusion(const std::vector<Infusion>& doses, double time) {
  for (const Infusion& d : doses) {
    // Strict at both ends: for an infusion from 8 to 9, a draw at 8 or at 9 does not count.
    if (time > d.start && time < d.start + d.hours) return true;
  }
  return false;
}

bool CurrentRegimen(const std::vector<Infusion>& doses, double typedInterval, Infusion* last, double* interval) {
  if (doses.empty()) return false;
  *last = doses.back();
  if (typedInterval > 0) {
    *interval = typedInterval;
    return true;
  }
  if (doses.size() < 2) return false;
  *interval = doses.back().start - doses[doses.size() - 2].start;
  return *interval > 0;
}

std::string Significant(double value, int digits) {
  if (!(value != 0) || !std::isfinite(value)) return Fixed(value, digits - 1);
  // For three figures, 0.905 has exponent -1 and gets 3 decimals, 63.7 has exponent 1 and gets 1,
  // and 1234 would get -1, which the max makes 0.
  auto decimalsFor = [&](double v) {
    const int exponent = static_cast<int>(std::floor(std::log10(std::fabs(v))));
    return std::max(0, digits - 1 - exponent);
  };
  int decimals = decimalsFor(value);
  // 9.996 to three figures is 10.0, not 10.00: the rounding may carry into a new digit.
  decimals = decimalsFor(Rounded(value, decimals));
  return Fixed(value, decimals);
}

}  // namespace auc
