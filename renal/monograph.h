#pragma once
// The drug's dosing monograph, shown and printed by the suite's command files MONOVIEW.BAT and
// MONOLIST.BAT with the drug number.

#include <string>
#include <string_view>

#include "core/frame/program.h"

namespace renal {

inline constexpr std::string_view kViewFile = "MONOVIEW.BAT";
inline constexpr std::string_view kListFile = "MONOLIST.BAT";

// The answer to the drug prompt, read once: the screen's monograph, the printed one and the record
// all name the same drug by it. "012" and "12" are drug 12 alike; any other text is no drug of the
// catalogue and goes to the command files as it stands, for them to say so.
struct DrugChoice {
  int number = 0;     // the catalogue's number, 1 to 86, or 0 for none of its drugs
  std::string typed;  // the answer without the blanks around it; empty when none was given
  bool Empty() const { return typed.empty(); }
  // The command files' one argument: the catalogue number's digits, or the text as typed.
  std::string Argument() const;
  // The drug as the report's record names it: "12. AMOXICILLIN", or "DRUG " and the text.
  std::string Name() const;
};
DrugChoice ReadDrugChoice(std::string_view typed);

// Runs the command file with the drug's argument as its one argument, its output to the screen or
// the printer. Returns an empty text when it ran to its end, otherwise one line saying why no
// monograph came: it could not be started, or it did not end in time and was stopped.
std::string RunMonograph(dosing::Session& s, std::string_view file, const DrugChoice& drug,
                         dosing::OutputSink sink);

}  // namespace renal
