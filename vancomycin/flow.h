#pragma once

#include "core/frame/session.h"

namespace vancomycin {
// The whole program: main menu, the initial dose and the adjustment from measured levels, the
// report; leaves for TRIAGE.
void Run(dosing::Session& s);
}  // namespace vancomycin
