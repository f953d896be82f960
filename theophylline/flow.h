#pragma once

#include "core/frame/session.h"

namespace theophylline {
// The whole program: main menu, the four calculations, the report; ends from its last menu entry.
void Run(dosing::Session& s);
}  // namespace theophylline
