#pragma once

#include "core/frame/session.h"

namespace aminoglycoside {
// The whole program: main menu, the three calculations, the report; leaves for TRIAGE.
void Run(dosing::Session& s);
}  // namespace aminoglycoside
