#pragma once
// Lean body weight, body surface area and the two creatinine clearance estimates (Jelliffe, Cockroft
// and Gault) from the patient's parameters: pure functions of the record's numbers, no screen.

#include <string>

#include "renal/consultation.h"

namespace renal {

// Every derived field from the typed ones, each stored as float before the next step uses it.
// Both clearances are normalised to 1.73 m2 and then limited to 100.
void ComputeClearances(RenalConsultation& c);

// Why these confirmed parameters give no usable clearances, or an empty text: a surface area of
// zero, a value out of range, or a lean body weight or clearance at or below zero.
std::string ClearanceProblem(const RenalConsultation& entered);

}  // namespace renal
