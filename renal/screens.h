#pragma once
// The screen routines every screen of the program uses.

#include "core/frame/session.h"
#include "renal/consultation.h"

namespace renal {

inline constexpr int kTitleColumn = 25;

// The cleared screen with the title on row 1 from column 25.
void ShowTitle(dosing::Session& s, const RenalConsultation& c);
// "Press any key to continue....." from column 27 of a fresh line, then one key.
void PauseForKey(dosing::Session& s);

}  // namespace renal
