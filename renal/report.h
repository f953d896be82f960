#pragma once

#include <functional>
#include <string>

#include "core/frame/session.h"
#include "renal/consultation.h"

namespace renal {

// The printed consultation, read from the record as it stands. The monograph is printed in its
// middle by printMonograph, which returns why it could not be, or an empty text; so does this.
std::string PrintRenalReport(dosing::Session& s, const RenalConsultation& c,
                             const std::function<std::string()>& printMonograph);

}  // namespace renal
