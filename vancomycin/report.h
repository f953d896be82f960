#pragma once

#include "core/frame/session.h"
#include "vancomycin/consultation.h"

namespace vancomycin {
// The printed consultation for the calculation the record holds: the initial dose (menu choice 1)
// or the adjustment from measured levels (menu choice 2).
void PrintReport(dosing::Session& s, const VancomycinConsultation& c);
}  // namespace vancomycin
