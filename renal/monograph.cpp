#include "renal/monograph.h"

namespace renal {

std::string MonographCommand(std::string_view file, std::string_view drugNumberText) {
  return std::string(file) + " " + std::string(drugNumberText);
}

std::string RunMonograph(dosing::Session& s, std::string_view file, std::string_view drugNumberText,
                         dosing::OutputSink sink) {
  using Kind = dosing::ChildOutcome::Kind;
  const dosing::ChildOutcome outcome = dosing::RunCommand(s, file, drugNumberText, sink);
  // What the command file says of a drug number, its exit status included, is its own affair; only
  // a monograph that never came is told.
  switch (outcome.kind) {
    case Kind::kExited: return "";
    case Kind::kCouldNotStart: return std::string(file) + " COULD NOT BE STARTED";
    case Kind::kSignalled: return std::string(file) + " WAS STOPPED BEFORE IT ENDED";
    case Kind::kTimedOut: {
      const auto limit = s.settings.commandTimeLimit.count();
      return std::string(file) + " DID NOT END IN " + std::to_string((limit + 999) / 1000) +
             " SECONDS AND WAS STOPPED";
    }
  }
  return "";
}

}  // namespace renal
