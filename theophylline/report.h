#pragma once

#include "core/frame/session.h"
#include "theophylline/consultation.h"

namespace theophylline {
// The printed consultation for the calculation the record holds: the head with the patient, the
// calculated data and the kinetic parameters, the body of the calculation, the signature.
void PrintReport(dosing::Session& s, const TheophyllineConsultation& c);
}  // namespace theophylline
