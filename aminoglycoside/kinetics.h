#pragma once
// Population pharmacokinetics of the aminoglycosides: pure functions of the record's numbers.

#include <string>

#include "aminoglycoside/consultation.h"

namespace aminoglycoside {

// Drug name by drug choice 1 to 3.
const char* DrugName(float drugChoice);
// Default target peak and trough: 8 and 1.5, amikacin 25 and 4.
void SetDefaultTargets(AminoglycosideConsultation& c);

// Lean and dosing weight, volume of distribution, creatinine excretion, surface area, creatinine
// clearance, then the elimination rate constant and half-life, from the patient entries.
void ComputeDerivedValues(AminoglycosideConsultation& c);
// Why the derived values cannot carry a calculation, or an empty text.
std::string DerivedValuesProblem(const AminoglycosideConsultation& c);

}  // namespace aminoglycoside
