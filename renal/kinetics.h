#pragma once
// Lean body weight, body surface area and the two creatinine clearance estimates (Jelliffe, Cockroft
// and Gault) from the patient's parameters: pure functions of numbers, no screen.

#include "clinical/creatinine_clearance.h"
#include "core/frame/outcome.h"

namespace renal {

// The patient parameters as confirmed on the patient screen.
struct Patient {
  bool male = false;
  float weightPounds = 0;
  float heightInches = 0;
  float ageYears = 0;
  clinical::SerumCreatinine creatinine;
};

// Everything derived from them, each stored as float before the next step uses it.
struct Clearances {
  float weightKg = 0;
  float heightTerm = 0;
  float leanBodyWeight = 0;
  float clearanceWeight = 0;
  float creatinineProduction = 0;  // mg/day, after the corrections
  float heightCm = 0;
  float heightPower = 0;
  float weightPower = 0;
  float bodySurfaceArea = 0;  // m2, unrounded
  // Both normalised to 1.73 m2 and then limited to 100.
  float jelliffeClearance = 0;
  float cockroftClearance = 0;
  // A creatinine rising so fast that Jelliffe's estimate is at or below zero: the kidney clears next
  // to nothing, and the clearance is shown and printed as 0, with kNoJelliffeClearance said beside.
  bool noJelliffeClearance = false;
};

inline constexpr const char* kNoJelliffeClearance =
    "THE RISE IN SERUM CREATININE GIVES NO JELLIFFE CLEARANCE: SHOWN AS 0";

// The clearances, or why these parameters give none that can be used: a surface area of zero, a
// value out of range, or a lean body weight or clearance at or below zero. A Jelliffe clearance that
// only the rise in creatinine takes to zero or below is no refusal: it is 0.
dosing::Outcome<Clearances> EstimateClearances(const Patient& p);

}  // namespace renal
