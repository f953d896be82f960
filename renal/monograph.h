#pragma once
// The drug's dosing monograph, shown and printed by the suite's command files MONOVIEW.BAT and
// MONOLIST.BAT with the drug number as typed.

#include <string>
#include <string_view>

#include "core/frame/program.h"

namespace renal {

inline constexpr std::string_view kViewFile = "MONOVIEW.BAT";
inline constexpr std::string_view kListFile = "MONOLIST.BAT";

// "MONOVIEW.BAT 12": the command as it is recorded, the file name, one blank and the text as typed.
std::string MonographCommand(std::string_view file, std::string_view drugNumberText);

// Runs the command file with the typed text as its one argument, its output to the screen or the
// printer. Returns an empty text when it ran to its end, otherwise one line saying why no monograph
// came: it could not be started, or it did not end in time and was stopped.
std::string RunMonograph(dosing::Session& s, std::string_view file, std::string_view drugNumberText,
                         dosing::OutputSink sink);

}  // namespace renal
