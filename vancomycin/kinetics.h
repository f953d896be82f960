#pragma once
// Vancomycin dosing formulas: pure functions of numbers, then the few that fill the record's
// derived fields from its typed ones. Float arithmetic in the order the formulas are written.

#include <string>

#include "core/regimen_screen.h"
#include "core/steady_state.h"
#include "vancomycin/consultation.h"

namespace vancomycin {

float WeightKg(float weightPounds);

struct BodyMeasures {
  float heightTerm = 0;
  float leanBodyWeight = 0;  // unrounded
  float heightCm = 0;
  float heightPower = 0;
  float weightPower = 0;
  float bodySurfaceArea = 0;  // hundredths
};
// Lean body weight (capped at the actual weight, the actual weight under 16 years) and the surface
// area from the actual weight.
BodyMeasures MeasureBody(float maleFactor, float heightInches, float weightKg, float ageYears);

// Peterson and Lake: the clearance from a creatinine of at least 1.0, hundredths, at most 100.
float CreatinineFloor(float recentCreatinine);
float PetersonLakeClearance(float ageYears, float creatinineFloor, float leanBodyWeight,
                            float maleFactor);
// Below a clearance of 16 the method recommends nothing.
bool HasPetersonLakeRegimen(float petersonLakeClearance);
float PetersonLakeDose(float leanBodyWeight);  // 8 mg/kg, unrounded
// 6, 8, 12, 18 or 24 hours by band; each band includes its lower edge (90 is 6 hours).
float PetersonLakeInterval(float petersonLakeClearance);

// Matzke: the clearance from the creatinine as typed, hundredths, at most 120; the doses on the
// actual weight, whole mg; the interval from the nomogram, not rounded. A negative clearance has
// no interval (not a number).
float MatzkeClearance(float ageYears, float recentCreatinine, float leanBodyWeight,
                      float maleFactor);
float MatzkeLoadingDose(float weightKg);
float MatzkeMaintenanceDose(float weightKg);
float MatzkeInterval(float creatinineClearance);

float DosesPerDay(float intervalHours);
float DailyDose(float dosesPerDay, float maintenanceDose);
// Above 2000 mg a day the regimen is shown with a caution (2000 itself passes).
bool ExceedsDailyMaximum(float dailyDose);

// The record's body measures from sex, weight, height and age.
void ComputeBodyMeasures(VancomycinConsultation& c);
// Both methods' recommendations. The Peterson and Lake dose and interval are written only when
// that method recommends one; otherwise the fields keep what they held.
void ComputeInitialDose(VancomycinConsultation& c);
// Why a confirmed patient cannot be dosed (no surface area, a negative clearance, a value out of
// range), or an empty text.
std::string PatientProblem(const VancomycinConsultation& c);

// Why the target levels give no ideal interval, or an empty text.
std::string TargetsProblem(float targetPeak, float targetTrough);

dosing::MeasuredLevels Levels(const VancomycinConsultation& c);
dosing::RegimenBasis Basis(const VancomycinConsultation& c);
// Why the measured levels give no kinetics or no regimen table, or an empty text.
std::string LevelsSetProblem(const VancomycinConsultation& c);
// Elimination rate, half-life, true peak and trough, volume, from the measured levels.
void ComputeLevelKinetics(VancomycinConsultation& c);

}  // namespace vancomycin
