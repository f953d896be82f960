#pragma once
// How each value of an AUC consultation is written, the same on the screen and on the report, and
// the typed answers as the formulas take them.

#include <string>

#include "auc/consultation.h"
#include "auc/kinetics.h"

namespace auc {

// A typed value written back as it was typed ("176", "0.8").
std::string AsTyped(double value);

// Figures in the suite's fixed text (core/terminal/numbers.h). A value that is not finite never
// reaches them (the formulas refuse what would make one); should one arrive, it is written as the
// console writes one, "?", and counted where the suite counts such values.
inline std::string Kg(double kg) { return FixedNumber(kg, 1); }
inline std::string CreatinineClearance(double mlPerMin) { return FixedNumber(mlPerMin, 2); }
inline std::string EliminationRate(double perHour) { return FixedNumber(perHour, 4); }
inline std::string HalfLife(double hours) { return FixedNumber(hours, 2); }
// A population volume is an estimate at 0.7 L/kg and is given in tenths; one fitted to two levels
// in hundredths.
inline std::string Volume(const AucConsultation& c) {
  return FixedNumber(c.values.kinetics.volume, c.typed.method == Method::kLevels ? 2 : 1);
}
inline std::string Clearance(double litresPerHour) { return FixedNumber(litresPerHour, 2); }
// Levels fitted to measured ones in hundredths; projections in tenths.
inline std::string MeasuredLevel(double mgPerL) { return FixedNumber(mgPerL, 2); }
inline std::string ProjectedLevel(double mgPerL) { return FixedNumber(mgPerL, 1); }
inline std::string Auc(double mgHourPerL) { return FixedNumber(mgHourPerL, 0); }
// The Bayesian estimate's volumes and clearances to three significant figures, its levels,
// measured and predicted alike, in tenths.
inline std::string Litres(double value) { return Significant(value, 3); }
inline std::string Level(double mgPerL) { return FixedNumber(mgPerL, 1); }
// Doses in whole mg and times in hours, without a trailing zero that could be misread.
inline std::string Dose(double mg) { return PlainNumber(mg, 0); }
inline std::string Hours(double hours) { return PlainNumber(hours, 2); }
// A time with its unit, one hour singular: "1 HOUR", "1.5 HOURS".
inline std::string HoursUnit(double hours) {
  const std::string shown = Hours(hours);
  return shown + (shown == "1" ? " HOUR" : " HOURS");
}

}  // namespace auc
