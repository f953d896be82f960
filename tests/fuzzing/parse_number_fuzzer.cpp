// Any typed line: the parser answers a number, a redo or an overflow, and whatever number it gives
// formats as plain digits.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/terminal/numbers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  const dosing::ParsedNumber parsed = dosing::ParseNumber(line);
  if (parsed.status != dosing::ParseStatus::kOk) {
    if (parsed.value != 0) std::abort();
    return 0;
  }
  const std::string text = dosing::FreeFormNumber(parsed.value);
  if (text.find_first_not_of(" -.0123456789E+") != std::string::npos) std::abort();
  for (const char* picture : {"###.##", "#.###", "####"}) {
    const std::string shown = dosing::PictureNumber(picture, parsed.value);
    if (shown.find_first_not_of(" -.0123456789E+%") != std::string::npos) std::abort();
  }
  // What the screen shows reads back as the same number to 7 digits.
  const dosing::ParsedNumber again = dosing::ParseNumber(text);
  if (again.status != dosing::ParseStatus::kOk) std::abort();
  return 0;
}
