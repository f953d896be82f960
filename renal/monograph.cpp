#include "renal/monograph.h"

namespace renal {

std::string MonographCommand(std::string_view file, std::string_view drugNumberText) {
  return std::string(file) + " " + std::string(drugNumberText);
}

std::string RunMonograph(std::string_view file, std::string_view drugNumberText,
                         dosing::OutputSink sink) {
  dosing::RunCommand(MonographCommand(file, drugNumberText), sink);
  return "";
}

}  // namespace renal
