#pragma once

#include "aminoglycoside/consultation.h"
#include "core/frame/session.h"

namespace aminoglycoside {
// The printed consultation for the calculation the record holds.
void PrintReport(dosing::Session& s, const AminoglycosideConsultation& c);
}  // namespace aminoglycoside
