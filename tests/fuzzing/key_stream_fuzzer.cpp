// Any stream of keys through each program: no crash, no hang, no number that is not finite.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "aminoglycoside/flow.h"
#include "core/numbers.h"
#include "tests/session.h"
#if __has_include("vancomycin/flow.h")
#include "vancomycin/flow.h"
#endif

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view keys(reinterpret_cast<const char*>(data) + 1, size - 1);
  void (*flow)() = aminoglycoside::Run;
#if __has_include("vancomycin/flow.h")
  if (data[0] & 1) flow = vancomycin::Run;
#endif
  const int before = dosing::NonFiniteNumbersWritten();
  const auto result = dosing::testing::RunSession(flow, keys);
  if (dosing::NonFiniteNumbersWritten() != before) std::abort();
  if (result.status != 2 && result.chainTo != "TRIAGE") std::abort();
  return 0;
}
