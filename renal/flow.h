#pragma once

#include "core/frame/session.h"

namespace renal {
// The whole program: main menu and drug catalogue, patient and clearances, monograph and option
// menu, the report; ends with the main menu's last entry.
void Run(dosing::Session& s);
}  // namespace renal
