#pragma once

#include "core/frame/session.h"

namespace auc {
// The whole program: main menu, the initial regimen from population kinetics and the adjustment
// from two levels, the report; leaves for TRIAGE.
void Run(dosing::Session& s);
}  // namespace auc
