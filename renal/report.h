#pragma once

#include "core/frame/session.h"
#include "renal/consultation.h"

namespace renal {

// The printed consultation: the identity once per patient, the printer-ready screen and tone, the
// report with the monograph in its middle, and the reprint question. Returns when no reprint is
// wanted.
void PrintRenalReport(dosing::Session& s, RenalConsultation& c);

}  // namespace renal
