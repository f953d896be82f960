// Any stream of keys through each program: no crash, no hang, no number that is not finite.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "aminoglycoside/flow.h"
#include "core/numbers.h"
#include "renal/flow.h"
#include "tests/session.h"
#include "vancomycin/flow.h"

// renaldose runs the shipped command files of the build's suite folder.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("DOSING_SUITE_DIR", DOSING_SUITE_BUILD_DIR, 1);
  return 0;
}

// The first byte picks the program: 0 aminodose, 1 vancodose, 2 renaldose (modulo 3).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view keys(reinterpret_cast<const char*>(data) + 1, size - 1);
  void (*const flows[])() = {aminoglycoside::Run, vancomycin::Run, renal::Run};
  const int program = data[0] % 3;
  const int before = dosing::NonFiniteNumbersWritten();
  const auto result = dosing::testing::RunSession(flows[program], keys);
  if (dosing::NonFiniteNumbersWritten() != before) std::abort();
  // renaldose's last menu entry ends it; the other two leave for TRIAGE.
  const bool ended = program == 2 ? result.status == 0 && result.chainTo.empty()
                                  : result.chainTo == "TRIAGE";
  if (result.status != 2 && !ended) std::abort();
  return 0;
}
