#pragma once

#include "core/frame/session.h"

namespace added {
// The whole program: a main menu whose first entry shows one screen and whose second ends it.
void Run(dosing::Session& s);
}  // namespace added
