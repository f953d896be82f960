#pragma once
// The Bayesian estimate: a population model's two compartments fitted to the levels of one
// patient, from the doses as they were given. Pure functions, in double; nothing here is rounded.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "auc/kinetics.h"
#include "auc/population_model.h"
#include "core/frame/outcome.h"

namespace auc {

// A dose infused at a constant rate: its start (hours from midnight before the first dose), mg,
// and its length in hours.
struct Infusion {
  double start = 0;
  double mg = 0;
  double hours = 0;
};

// A level drawn at `time` (hours on the same clock as the doses), in mg/L.
struct Sample {
  double time = 0;
  double mgPerL = 0;
};

// What the model's covariates are for one patient.
struct Covariates {
  double weight = 0;      // kg, total body weight
  double crcl = 0;        // mL/min, at most the model's ceiling
  bool crclCapped = false;  // the ceiling applied
  bool dialysis = false;    // on intermittent haemodialysis
};

Covariates ModelCovariates(const PopulationModel& model, bool male, double pounds, double age,
                           double creatinine, bool dialysis);

// One patient's two compartments: clearance and intercompartmental clearance (L/h), volumes (L).
struct TwoCompartment {
  double cl = 0;
  double v1 = 0;
  double v2 = 0;
  double q = 0;
};

using Eta = std::array<double, 3>;

TwoCompartment Individual(const PopulationModel& model, const Covariates& c, const Eta& eta);

// The central concentration at time t (mg/L), every infusion superposed.
double Concentration(const TwoCompartment& p, const std::vector<Infusion>& doses, double t);
// The area under the central concentration from `from` to `to` (mg·h/L).
double Area(const TwoCompartment& p, const std::vector<Infusion>& doses, double from, double to);
// At steady state of `mg` every `interval` hours over `hours`: the concentration t hours after a
// dose starts (0 <= t <= interval).
double SteadyStateConcentration(const TwoCompartment& p, double mg, double interval, double hours,
                                double t);

// A level's standard deviation for the model's concentration f.
double LevelSd(const PopulationModel& model, double f);
// What the estimate minimises: each level's squared standardised residual plus the log of its
// variance, and each eta's squared size against its variance.
double Objective(const PopulationModel& model, const Covariates& c, const std::vector<Infusion>& doses,
                 const std::vector<Sample>& levels, const Eta& eta);

struct Estimate {
  bool typical = false;  // no level: the model's typical patient
  Eta eta{};
  double objective = 0;
  TwoCompartment typicalValues;
  TwoCompartment individual;
  std::array<std::array<double, 3>, 3> covariance{};  // of eta: 2 H^-1 at the minimum
  double clLow = 0;   // CL's 95% range
  double clHigh = 0;
  std::vector<double> predicted;  // at each level
};

// The eta of least objective from eta = 0 and from one standard deviation either side on each eta;
// refused when the minimiser cannot be had or the objective has no minimum.
dosing::Outcome<Estimate> EstimatePatient(const PopulationModel& model, const Covariates& c,
                                          const std::vector<Infusion>& doses,
                                          const std::vector<Sample>& levels);

// The inverse of a symmetric 3 x 3 matrix; all zeros when it is singular.
std::array<std::array<double, 3>, 3> Inverse(const std::array<std::array<double, 3>, 3>& m);
// The Hessian of the objective at eta, by central differences.
std::array<std::array<double, 3>, 3> ObjectiveHessian(const PopulationModel& model, const Covariates& c,
                                                      const std::vector<Infusion>& doses,
                                                      const std::vector<Sample>& levels, const Eta& eta);

// A regimen at steady state on the estimate: peak at the end of the infusion, trough before the
// next dose, AUC24 = mg x 24 / (interval x CL), and the AUC24's 95% range from CL's.
struct BayesRegimen {
  double mg = 0;
  double interval = 0;
  double hours = 0;
  double peak = 0;
  double trough = 0;
  double auc24 = 0;
  double auc24Low = 0;
  double auc24High = 0;
};

BayesRegimen ProjectOnEstimate(const Estimate& e, double mg, double interval, double hours);

// A table row is marked as the population table marks it (RowMark, auc/kinetics.h).
struct BayesRow {
  BayesRegimen regimen;
  RowMark mark = RowMark::kNone;
  // Above the largest dose taken (a target far outside the band) nothing is projected; an infusion
  // longer than its interval has no intermittent steady state.
  bool aboveMaxDose = false;
  bool fits = true;
};

// The table for 8, 12, 24, 36 and 48 h: the dose to the target to the nearest 250 mg (at least
// 250), infused at 1 g an hour at most in whole half hours (at least 1 h).
std::vector<BayesRow> BayesTable(const Estimate& e, double target);

// ---- The doses and levels as typed: days from 1 (the first dose's day) and clock times.

// A clock time "HH:MM" or "HHMM" (also "H:MM", "HMM"), 00:00 to 23:59, in hours; false for
// anything else.
bool ParseClock(std::string_view text, double* hours);
// "08:00" for 8 h.
std::string ClockText(double hours);
// Hours from midnight before day 1.
inline double OnClock(int day, double clockHours) { return (day - 1) * 24 + clockHours; }
inline constexpr int kMaxDay = 60;
inline constexpr int kMaxListedDoses = 14;
inline constexpr int kMaxLevels = 6;
inline constexpr int kMaxRegularDoses = 100;
// What no vancomycin dose, infusion, interval or level reaches: a larger figure is a slip of the
// keys, and would not fit its column.
inline constexpr double kMaxDoseMg = 10000;
inline constexpr double kMinInfusionHours = 0.1;
inline constexpr double kMaxInfusionHours = 48;
inline constexpr double kMaxIntervalHours = 168;
inline constexpr double kMaxLevel = 500;

// Why a typed dose (mg), infusion time, interval (h) or level (mg/L) cannot be used, or an empty
// text.
std::string RefuseDoseMg(double mg);
std::string RefuseInfusionHours(double hours);
std::string RefuseIntervalHours(double hours);
std::string RefuseLevelMgPerL(double mgPerL);

// Why a typed day cannot be used ("DAY MUST BE A WHOLE NUMBER FROM 1 TO 60"), or an empty text.
std::string RefuseDay(double day);
// Why dose n (from 1) cannot follow the doses before it, or an empty text.
std::string RefuseDose(const std::vector<Infusion>& before, const Infusion& dose);
// The same doses every interval from firstStart; refused when an infusion would overlap the next.
std::string RefuseRegular(double mg, double interval, double hours, double count);
std::vector<Infusion> RegularDoses(double mg, double interval, double hours, int count, double firstStart);
// Why level n (from 1) cannot be taken after the levels before it, or an empty text.
std::string RefuseLevel(const std::vector<Infusion>& doses, const std::vector<Sample>& before,
                        const Sample& level);
// Whether a level was drawn while a dose ran (after its start, before its end).
bool DrawnDuringInfusion(const std::vector<Infusion>& doses, double time);

// The regimen now given: the last dose over its infusion time, every `interval` hours (the one
// typed for same doses on time, else the time since the dose before it); false with fewer than two
// doses and no interval typed.
bool CurrentRegimen(const std::vector<Infusion>& doses, double typedInterval, Infusion* last,
                    double* interval);

// A value to this many significant figures, as clearances and volumes are shown ("0.905", "1.30",
// "63.7"); at 10^digits and above, whole.
std::string Significant(double value, int digits);

}  // namespace auc
