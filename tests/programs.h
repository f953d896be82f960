#pragma once
// The programs of the suite, for the tests that run every one of them.

#include "aminoglycoside/flow.h"
#include "vancomycin/flow.h"

namespace dosing::testing {

struct Program {
  const char* name;
  void (*run)();
};

inline constexpr Program kPrograms[] = {
    {"aminodose", aminoglycoside::Run},
    {"vancodose", vancomycin::Run},
};

}  // namespace dosing::testing
