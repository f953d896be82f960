#pragma once

#include "core/session.h"

namespace theophylline {
// The whole program: main menu, the four calculations, the report; ends from its last menu entry.
void Run(dosing::Session& s);
}  // namespace theophylline
