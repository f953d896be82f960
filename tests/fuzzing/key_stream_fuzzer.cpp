// Any stream of keys through each program: no crash, no hang, no number that is not finite.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string_view>

#include "aminoglycoside/flow.h"
#include "core/numbers.h"
#include "tests/session.h"
#include "theophylline/flow.h"
#include "vancomycin/flow.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view keys(reinterpret_cast<const char*>(data) + 1, size - 1);
  // The first byte picks the program (the seeds start with 0 for aminodose, 1 for vancodose, 2 for
  // theodose).
  void (*const programs[])() = {aminoglycoside::Run, vancomycin::Run, theophylline::Run};
  void (*flow)() = programs[data[0] % std::size(programs)];
  const int before = dosing::NonFiniteNumbersWritten();
  const auto result = dosing::testing::RunSession(flow, keys);
  if (dosing::NonFiniteNumbersWritten() != before) std::abort();
  const bool ended = result.status == 0 && result.chainTo.empty();
  if (result.status != 2 && result.chainTo != "TRIAGE" && !ended) std::abort();
  return 0;
}
