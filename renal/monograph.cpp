#include "renal/monograph.h"

#include "renal/catalogue.h"
#include "drugs/monograph_file.h"

namespace renal {

DrugChoice ReadDrugChoice(std::string_view typed) {
  const size_t first = typed.find_first_not_of(' ');
  DrugChoice drug;
  if (first == std::string_view::npos) return drug;
  drug.typed = std::string(typed.substr(first, typed.find_last_not_of(' ') - first + 1));
  drug.number = drugs::DrugNumber(drug.typed);
  return drug;
}

std::string DrugChoice::Argument() const { return number ? std::to_string(number) : typed; }

std::string DrugChoice::Name() const {
  if (number) return std::string(Catalogue()[static_cast<size_t>(number) - 1].text);
  return "DRUG " + typed;
}

std::string RunMonograph(dosing::Session& s, std::string_view file, const DrugChoice& drug,
                         dosing::OutputSink sink) {
  using Kind = dosing::ChildOutcome::Kind;
  const dosing::ChildOutcome outcome = dosing::RunCommand(s, file, drug.Argument(), sink);
  // What the command file says of a drug number, its exit status included, is its own affair; only
  // a monograph that never came, or came cut, is told.
  if (outcome.cut) {
    // Short, so that row 24 holds it beside where the report went.
    return std::string(file) + ": MONOGRAPH CUT AT " + std::to_string(dosing::kCommandOutputLimit / 1024) +
           " KB" + (outcome.kind == Kind::kExited ? "" : ", STOPPED");
  }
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
