// Any stream of keys through each program: no crash, no hang, no number that is not finite.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string_view>

#include "core/numbers.h"
#include "dosing_programs.h"
#include "tests/session.h"

// The programs run the command files shipped in the build's suite folder.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("DOSING_SUITE_DIR", DOSING_SUITE_BUILD_DIR, 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view keys(reinterpret_cast<const char*>(data) + 1, size - 1);
  // The first byte picks the program (the seeds start with 0 for the first program, 1 for the next).
  const auto& programs = dosing::testing::kPrograms;
  void (*flow)() = programs[data[0] % std::size(programs)].run;
  const int before = dosing::NonFiniteValuesShown();
  const auto result = dosing::testing::RunSession(flow, keys);
  if (dosing::NonFiniteValuesShown() != before) std::abort();
  // Input ran out, or the last main-menu entry left for TRIAGE or ended the program.
  const bool left = result.chainTo == "TRIAGE" || (result.status == 0 && result.chainTo.empty());
  if (result.status != 2 && !left) std::abort();
  return 0;
}
