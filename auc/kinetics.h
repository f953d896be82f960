#pragma once
// AUC-guided vancomycin dosing: pure functions of the typed answers, in double. A value is kept
// unrounded and rounded (halves away from zero) only where it is shown or printed.

#include <optional>
#include <string>
#include <vector>

#include "core/frame/outcome.h"

namespace auc {

enum class Sex { kMale, kFemale };

// The calculations of the main menu.
enum class Method { kNone, kPopulation, kLevels, kBayesian };

// The patient as typed.
struct Patient {
  Sex sex = Sex::kMale;
  double pounds = 0;
  double inches = 0;
  double age = 0;
  double creatinine = 0;  // mg/dL
};

// The weight the creatinine clearance is estimated on.
enum class WeightBasis { kActual, kIdeal, kAdjusted };

struct BodyValues {
  double actualWeight = 0;     // kg, pounds / 2.2
  double idealWeight = 0;      // kg
  double clearanceWeight = 0;  // kg
  WeightBasis basis = WeightBasis::kActual;
  double creatinineClearance = 0;  // mL/min, Cockroft and Gault, not normalised
  // The population elimination rate is estimated on at most 150 mL/min, the highest clearance the
  // population models of vancomycin were built on.
  bool clearanceCapped = false;
  // The ideal weight formula is not validated below 60 inches: the screen and report say so.
  bool belowValidatedHeight = false;
};

// Elimination rate (1/h), half-life (h), volume (L), clearance (L/h) of one patient.
struct Kinetics {
  double eliminationRate = 0;
  double halfLife = 0;
  double volume = 0;
  double clearance = 0;
};

// A dose given every interval over infusionHours; a peak drawn peakDelay hours after the end of the
// infusion and a trough troughLead hours before the next dose, both at steady state.
struct Levels {
  double dose = 0;      // mg
  double interval = 0;  // h
  double infusionHours = 0;
  double peak = 0;       // mg/L
  double peakDelay = 0;  // h
  double trough = 0;     // mg/L
  double troughLead = 0;  // h
};

struct MeasuredKinetics {
  double sampleGap = 0;  // h between the two samples
  Kinetics kinetics;
  double truePeak = 0;    // at the end of the infusion
  double trueTrough = 0;  // at the start of the next dose
  double aucInterval = 0;  // mg·h/L over one interval, linear up, log down
  double auc24 = 0;
};

// A regimen at steady state: its infusion time and projected levels.
struct Regimen {
  double dose = 0;
  double interval = 0;
  double infusionHours = 0;
  double peak = 0;
  double trough = 0;
  double auc24 = 0;
};

using dosing::Outcome;

// The answers typed one at a time, each refused where it is typed.
enum class Answer {
  kWeight,
  kHeight,
  kAge,
  kCreatinine,
  kLoadingDose,
  kDose,
  kInterval,
  kInfusionHours,
  kPeak,
  kPeakDelay,
  kTrough,
  kTroughLead,
  kTarget,
};
// Why this typed value cannot be used, or an empty text.
std::string RefuseTyped(Answer answer, double value);

// The weights and the creatinine clearance; refused when the height gives no ideal weight.
Outcome<BodyValues> MeasurePatient(const Patient& patient);
// Population values: ke from the creatinine clearance (at most 150 mL/min), 0.7 L/kg of actual
// weight.
Kinetics PopulationKinetics(const BodyValues& body);
// 25 mg/kg of actual weight to the nearest 250 mg, at least 250 and at most 3000 mg.
double SuggestedLoadingDose(double actualWeight);
inline constexpr double kLoadingDoseCap = 3000;  // mg
// A loading dose above 3000 mg or above 35 mg/kg of actual weight is given only with this
// caution; an empty text for any other.
std::string LoadingDoseCaution(double loadingDose, double actualWeight);

// The patient's own kinetics and measured AUC24 from a peak and a trough; refused when the samples
// are not apart in time or the peak is not above a trough above zero.
Outcome<MeasuredKinetics> KineticsFromLevels(const Levels& levels);

inline constexpr double kDefaultTarget = 500;
inline constexpr double kTargetLow = 400;
inline constexpr double kTargetHigh = 600;
inline constexpr double kDailyDoseLimit = 4500;

// The intervals of the regimen table, in hours.
inline constexpr double kTableIntervals[] = {8, 12, 24, 36, 48};

// Where an AUC24 lies, judged on the whole number shown.
enum class AucBand { kBelow, kWithin, kAbove };
AucBand BandOf(double auc24);

// A target outside 400 to 600 is accepted with this caution; inside, an empty text.
std::string TargetCaution(double target);

// Infused at 1 g an hour at most: dose / 1000 h, up to the next half hour, at least 1 h.
double InfusionHoursFor(double dose);
// The dose that reaches the target AUC24 at this interval, to the nearest 250 mg, at least 250 mg.
double TableDose(double target, const Kinetics& kinetics, double interval);
// The steady-state levels of this dose and interval, infused over InfusionHoursFor(dose) or the
// hours given. The peak and trough come from ke and V; the AUC24 from the clearance, so that on
// the two-level path, whose clearance is the dose over the measured AUC of one interval, every
// projected AUC24 scales the measured one.
Regimen ProjectRegimen(const Kinetics& kinetics, double dose, double interval);
Regimen ProjectRegimen(const Kinetics& kinetics, double dose, double interval, double infusionHours);
// An infusion that would outlast its interval has no intermittent steady state.
bool InfusionFits(const Regimen& regimen);
// Why a typed regimen cannot be projected, or an empty text.
std::string RegimenRefusal(const Regimen& regimen);
// The cautions a chosen regimen raises, in the order they are shown.
std::vector<std::string> RegimenCautions(const Regimen& regimen);

// Halves away from zero, at this many decimals, scaled as the rest of the suite rounds.
double Rounded(double value, int decimals);
// The rounded value with exactly that many decimals, a leading zero before the point ("0.0717").
std::string Fixed(double value, int decimals);
// The rounded value without trailing zeros ("1", "2.5"), as doses and times are written.
std::string Plain(double value, int decimals);

// How a table row is marked: "*" for an AUC24 within 400 to 600 at no more than 4500 mg a day,
// "!" for any regimen above 4500 mg a day, or neither.
enum class RowMark { kNone, kStar, kAboveDailyLimit };
RowMark MarkOf(double dose, double interval, double auc24);

// One row of the regimen table: the dose for the target at one of its intervals, projected.
struct TableRow {
  Regimen regimen;
  bool fits = true;  // false when the infusion would outlast the interval: no levels
  RowMark mark = RowMark::kNone;
};

// The chosen regimen's steady-state curve over two intervals (a day at least), with its peaks and
// troughs marked and the area of a day (or of one interval longer than a day) shaded.
struct Curve {
  struct Point {
    double hours = 0;
    double level = 0;  // mg/L
  };
  struct Mark {
    Point at;
    std::string label;  // "CMAX 29.9"
    bool below = false;
  };
  std::string title;
  std::vector<Point> points;  // in increasing hours
  std::vector<Mark> marks;
  double areaFrom = 0;
  double areaTo = 0;
  std::string areaLabel;
};

// The steady-state level at this hour of a regimen whose peak is at the end of each infusion.
double SteadyStateLevelAt(double hours, const Regimen& regimen, double eliminationRate);

// A dose and an interval the pharmacist chose from the table.
struct Choice {
  double dose = 0;      // mg
  double interval = 0;  // h
  double infusionHours = 0;  // h; 0 for DefaultInfusionHours
};

// What has been typed of one consultation so far; a part not yet typed is empty. Assess works out
// everything shown from it, as far as it goes.
struct Typed {
  Method method = Method::kPopulation;
  Patient patient;
  std::optional<Levels> levels;       // the two-level path, once its levels are typed
  double loadingDose = 0;             // typed; 0 for none
  double target = kDefaultTarget;
  std::optional<Choice> choice;       // the regimen chosen, once it is typed
  std::string monitoringPlan;         // typed after the regimen, as typed; empty for none
};

// The infusion time a chosen dose and interval take when none is typed: the measured one when they
// are the regimen the levels were drawn on, otherwise 1 g an hour at the most.
double DefaultInfusionHours(const Typed& typed, double dose, double interval);

// Every value, table row, caution and curve point a consultation shows, screen and paper alike;
// they only show them.
struct Assessment {
  BodyValues body;
  // The patient's kinetics: population values, or the ones measured from two levels. Known once
  // the levels are typed on that path.
  bool hasKinetics = false;
  Kinetics kinetics;
  MeasuredKinetics measured;  // the two-level path
  std::string levelsCaution;  // a peak drawn within an hour of the infusion's end
  double suggestedLoadingDose = 0;
  double suggestedMgPerKg = 0;         // of actual weight, as suggested after rounding and the cap
  bool suggestionCapped = false;       // 25 mg/kg would have been more than 3000 mg
  std::string loadingDoseCaution;      // for a typed loading dose above 3000 mg or 35 mg/kg
  std::string targetCaution;  // empty when the target is within 400 to 600
  std::vector<TableRow> table;  // the intervals of kTableIntervals, once the kinetics are known
  std::optional<Regimen> chosen;
  std::vector<std::string> regimenCautions;  // those the chosen regimen raises, in order shown
  std::optional<Curve> curve;  // the chosen regimen's, when it has one
};

// The first refusal of what was typed (the patient, then the levels, then the chosen regimen),
// or everything worked out.
Outcome<Assessment> Assess(const Typed& typed);

// The texts the screens and report share.
const char* BasisName(WeightBasis basis);  // "ACTUAL", "IDEAL", "ADJUSTED"
const char* BandName(AucBand band);        // "BELOW 400", "WITHIN 400 TO 600", "ABOVE 600"
// "WITHIN THE TARGET OF 400 TO 600", "BELOW ...", "ABOVE ...", as the paper gives a verdict.
std::string BandVerdict(AucBand band);
inline constexpr const char* kMicAssumption = "THE TARGET OF 400 TO 600 MG*H/L ASSUMES AN MIC OF 1 MG/L";
inline constexpr double kClearanceCeiling = 150;  // mL/min
inline constexpr const char* kClearanceCeilingLine = "CREATININE CLEARANCE ABOVE 150 ML/MIN: 150 USED";
inline constexpr const char* kSteadyStateQuestion =
    "IS THE PATIENT AT STEADY STATE (4TH DOSE OR LATER, SAME REGIMEN) (Y OR N)";
inline constexpr const char* kBeforeSteadyState =
    "LEVELS BEFORE STEADY STATE NEED THE BAYESIAN ESTIMATE (OPTION 3)";
// The guideline draws the peak 1 to 2 hours after the infusion's end, once distribution is over.
inline constexpr const char* kEarlyPeakCaution =
    "A PEAK WITHIN 1 HOUR OF THE INFUSION'S END OVERSTATES THE AUC";
inline constexpr const char* kHeightCaution = "IDEAL BODY WEIGHT IS NOT VALIDATED BELOW 60 INCHES";
inline constexpr const char* kKidneyCaution = "RISK OF KIDNEY INJURY RISES ABOVE AN AUC24 OF 600";

}  // namespace auc
