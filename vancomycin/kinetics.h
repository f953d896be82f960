#pragma once
// Vancomycin dosing formulas: pure functions of numbers, then the few that fill the record's
// derived fields from its typed ones. Float arithmetic in the order the formulas are written.

#include <string>

#include "vancomycin/consultation.h"

namespace vancomycin {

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

}  // namespace vancomycin
