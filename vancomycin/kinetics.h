#pragma once
// Vancomycin dosing formulas: pure functions of numbers, and the one that takes the confirmed
// patient screen to every value of the initial dose or to the reason it cannot be used. Float
// arithmetic in the order the formulas are written.

#include "clinical/body_measures.h"
#include "core/frame/outcome.h"

namespace vancomycin {

// Peterson and Lake: the clearance from a creatinine of at least 1.0, hundredths, at most 100.
float CreatinineFloor(float recentCreatinine);
float PetersonLakeClearance(float ageYears, float creatinineFloor, float leanBodyWeight, bool male);
// Below a clearance of 16 the method recommends nothing.
bool HasPetersonLakeRegimen(float petersonLakeClearance);
float PetersonLakeDose(float leanBodyWeight);  // 8 mg/kg, unrounded
// 6, 8, 12, 18 or 24 hours by band; each band includes its lower edge (90 is 6 hours).
float PetersonLakeInterval(float petersonLakeClearance);

// Matzke: the clearance from the creatinine as typed, hundredths, at most 120; the doses on the
// actual weight, whole mg; the interval from the nomogram, not rounded. A negative clearance has
// no interval (not a number).
float MatzkeClearance(float ageYears, float recentCreatinine, float leanBodyWeight, bool male);
float MatzkeLoadingDose(float weightKg);
float MatzkeMaintenanceDose(float weightKg);
float MatzkeInterval(float creatinineClearance);

float DosesPerDay(float intervalHours);
float DailyDose(float dosesPerDay, float maintenanceDose);
// Above 2000 mg a day the regimen is shown with a caution (2000 itself passes).
bool ExceedsDailyMaximum(float dailyDose);

// A regimen's daily dose, and whether it is above the maximum, which the screen cautions of.
struct DailyDoseValues {
  float dosesPerDay = 0;
  float dailyDose = 0;
  bool exceedsMaximum = false;
};
DailyDoseValues DailyDoseOf(float intervalHours, float maintenanceDose);

// The patient screen as confirmed.
struct Patient {
  bool male = false;
  float weightPounds = 0;
  float heightInches = 0;
  float ageYears = 0;
  float recentCreatinine = 0;
};

struct InitialDoseValues {
  float weightKg = 0;
  clinical::BodyMeasures body;  // the surface area in hundredths
  float creatinineFloor = 0;
  float petersonLakeClearance = 0;
  // The Peterson and Lake dose and interval, when that method recommends one.
  bool hasPetersonLakeRegimen = false;
  float petersonLakeDose = 0;
  float petersonLakeInterval = 0;
  float matzkeClearance = 0;  // the clearance the report carries
  float matzkeLoadingDose = 0;
  float matzkeMaintenanceDose = 0;
  float matzkeInterval = 0;
};

// Both methods' recommendations, or why the patient cannot be dosed: no surface area, no lean body
// weight, a clearance below zero or a value out of range.
dosing::Outcome<InitialDoseValues> AssessPatient(const Patient& p);

}  // namespace vancomycin
