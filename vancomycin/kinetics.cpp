/*
 * Turns a patient's sex, weight, height, age and creatinine into two initial regimens and decides
 * whether the figures can be used. AssessPatient drives the rest: body measures first, then both
 * clearances from the lean weight, then doses and intervals. It fills in the values before it
 * checks them, so a refused outcome still carries numbers and the refusal has to be read first.
 */
#include "vancomycin/kinetics.h"

#include <cmath>
#include <limits>

#include "clinical/creatinine_clearance.h"
#include "core/terminal/numbers.h"

namespace vancomycin {
namespace {

using dosing::RoundHundredths;
using dosing::RoundWhole;

// Cockroft and Gault on the lean weight, in hundredths.
float Clearance(float ageYears, float creatinine, float leanBodyWeight, bool male) {
  // For a man of 40 with 70 kg lean and a creatinine of 1, (140 - 40) * 70 / 72 gives 97.22.
  // Rounding comes before the callers' caps and bands, so 89.996 becomes 90 and falls in the
  // 6-hour band.
  float clearance = clinical::CockroftGaultClearance<float>(leanBodyWeight, ageYears, creatinine);
  if (!male) clearance = clinical::WomansCockroftGault(clearance);
  return RoundHundredths(clearance);
}

}  // namespace

float CreatinineFloor(float recentCreatinine) {
  return recentCreatinine < 1 ? 1.0f : recentCreatinine;
}

float PetersonLakeClearance(float ageYears, float creatinineFloor, float leanBodyWeight, bool male) {
  const float clearance = Clearance(ageYears, creatinineFloor, leanBodyWeight, male);
  return clearance > 100 ? 100.0f : clearance;
}

bool HasPetersonLakeRegimen(float petersonLakeClearance) { return petersonLakeClearance >= 16; }

float PetersonLakeDose(float leanBodyWeight) { return leanBodyWeight * 8.0f; }

// The tests run from the top band down, each relying on those above having failed. Anything under
// 30 gets 24 hours, even below 16, so HasPetersonLakeRegimen must be asked first.
float PetersonLakeInterval(float petersonLakeClearance) {
  if (petersonLakeClearance >= 90) return 6;
  if (petersonLakeClearance >= 70) return 8;
  if (petersonLakeClearance >= 46) return 12;
  if (petersonLakeClearance >= 30) return 18;
  return 24;
}

float MatzkeClearance(float ageYears, float recentCreatinine, float leanBodyWeight, bool male) {
  const float clearance = Clearance(ageYears, recentCreatinine, leanBodyWeight, male);
  return clearance > 120 ? 120.0f : clearance;
}

float MatzkeLoadingDose(float weightKg) { return RoundWhole(weightKg * 25.0f); }
float MatzkeMaintenanceDose(float weightKg) { return RoundWhole(weightKg * 19.0f); }

// At 97.22 the line from 80 to 100 gives 18 - (194.44 - 160) / 20 = 16.278 hours. The descending
// order matters, since each line fits only its own stretch. A clearance that is not a number fails
// every comparison and reaches the last return.
float MatzkeInterval(float c) {
  // Straight lines between the nomogram points (0, 288), (5, 144), (10, 96), (20, 60), (40, 36),
  // (60, 24), (80, 18), (100, 16) and (120, 12).
  if (c > 100) return 16.0f - (c * 4.0f - 400.0f) / 20.0f;
  if (c > 80) return 18.0f - (c * 2.0f - 160.0f) / 20.0f;
  if (c > 60) return 24.0f - (c * 6.0f - 360.0f) / 20.0f;
  if (c > 40) return 36.0f - (c * 12.0f - 480.0f) / 20.0f;
  if (c > 20) return 60.0f - (c * 24.0f - 480.0f) / 20.0f;
  if (c > 10) return 96.0f - (c * 36.0f - 360.0f) / 10.0f;
  if (c > 5) return 144.0f - (c * 48.0f - 240.0f) / 5.0f;
  if (c > 0) return 288.0f - (c * 144.0f) / 5.0f;
  if (c == 0) return 288;
  return std::numeric_limits<float>::quiet_NaN();
}

float DosesPerDay(float intervalHours) { return 24.0f / intervalHours; }
float DailyDose(float dosesPerDay, float maintenanceDose) { return dosesPerDay * maintenanceDose; }
bool ExceedsDailyMaximum(float dailyDose) { return dailyDose > 2000; }

DailyDoseValues DailyDoseOf(float intervalHours, float maintenanceDose) {
  DailyDoseValues v;
  v.dosesPerDay = DosesPerDay(intervalHours);
  v.dailyDose = DailyDose(v.dosesPerDay, maintenanceDose);
  v.exceedsMaximum = ExceedsDailyMaximum(v.dailyDose);
  return v;
}

dosing::Outcome<InitialDoseValues> AssessPatient(const Patient& p) {
  dosing::Outcome<InitialDoseValues> outcome;
  InitialDoseValues& v = outcome.values;
  v.weightKg = clinical::KgFromPounds(p.weightPounds);
  v.body = clinical::MeasureBody(p.male, p.heightInches, v.weightKg, p.ageYears);
  v.body.bodySurfaceArea = RoundHundredths(v.body.bodySurfaceArea);
  const float lean = v.body.leanBodyWeight;

  v.creatinineFloor = CreatinineFloor(p.recentCreatinine);
  v.petersonLakeClearance = PetersonLakeClearance(p.ageYears, v.creatinineFloor, lean, p.male);
  v.hasPetersonLakeRegimen = HasPetersonLakeRegimen(v.petersonLakeClearance);
  if (v.hasPetersonLakeRegimen) {
    v.petersonLakeDose = PetersonLakeDose(lean);
    v.petersonLakeInterval = PetersonLakeInterval(v.petersonLakeClearance);
  }
  v.matzkeClearance = MatzkeClearance(p.ageYears, p.recentCreatinine, lean, p.male);
  v.matzkeLoadingDose = MatzkeLoadingDose(v.weightKg);
  v.matzkeMaintenanceDose = MatzkeMaintenanceDose(v.weightKg);
  v.matzkeInterval = MatzkeInterval(v.matzkeClearance);

  // A negative lean weight times a negative age term gives a clearance above zero, so the lean
  // weight is tested before the clearance. Written as !(x > 0), the first two tests also catch a
  // value that is not a number.
  if (!(v.body.bodySurfaceArea > 0)) {
    outcome.refusal = clinical::kNoSurfaceArea;
  } else if (!(lean > 0)) {
    outcome.refusal = clinical::kNoLeanBodyWeight;
  } else if (v.matzkeClearance < 0) {
    outcome.refusal = clinical::kClearanceBelowZero;
  } else {
    // The Peterson and Lake dose is worked out again here because the stored one stays 0 when that
    // method has no regimen.
    for (const float value : {lean, v.body.bodySurfaceArea, v.petersonLakeClearance,
                              PetersonLakeDose(lean), v.matzkeClearance, v.matzkeLoadingDose,
                              v.matzkeMaintenanceDose, v.matzkeInterval}) {
      if (!std::isfinite(value)) {
        outcome.refusal = "THESE VALUES ARE OUT OF RANGE FOR THE CALCULATION";
        break;
      }
    }
  }
  return outcome;
}

}  // namespace vancomycin
