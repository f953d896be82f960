#pragma once
// How each value of an AUC consultation is written, the same on the screen and on the report, and
// the typed answers as the formulas take them.

#include <string>

#include "auc/consultation.h"
#include "auc/kinetics.h"

namespace auc {

// A typed answer as the decimal number the pharmacist typed: the console reads it into a float,
// whose shortest decimal form is that number.
double Typed(float answer);
// A typed value written back as it was typed ("176", "0.8").
std::string AsTyped(double value);

inline std::string Kg(double kg) { return Fixed(kg, 1); }
inline std::string CreatinineClearance(double mlPerMin) { return Fixed(mlPerMin, 2); }
inline std::string EliminationRate(double perHour) { return Fixed(perHour, 4); }
inline std::string HalfLife(double hours) { return Fixed(hours, 2); }
// A population volume is an estimate at 0.7 L/kg and is given in tenths; one fitted to two levels
// in hundredths.
inline std::string Volume(const AucConsultation& c) {
  return Fixed(c.kinetics.volume, c.method == Method::kLevels ? 2 : 1);
}
inline std::string Clearance(double litresPerHour) { return Fixed(litresPerHour, 2); }
// Levels fitted to measured ones in hundredths; projections in tenths.
inline std::string MeasuredLevel(double mgPerL) { return Fixed(mgPerL, 2); }
inline std::string ProjectedLevel(double mgPerL) { return Fixed(mgPerL, 1); }
inline std::string Auc(double mgHourPerL) { return Fixed(mgHourPerL, 0); }
// Doses in whole mg and times in hours, without a trailing zero that could be misread.
inline std::string Dose(double mg) { return Plain(mg, 0); }
inline std::string Hours(double hours) { return Plain(hours, 2); }

}  // namespace auc
