#pragma once

#include "aminoglycoside/consultation.h"

namespace aminoglycoside {
// The printed consultation for the calculation the record holds.
void PrintReport(const AminoglycosideConsultation& c);
}  // namespace aminoglycoside
