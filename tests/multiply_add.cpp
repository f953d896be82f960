// Built with the fused multiply-add instruction available (see tests/CMakeLists.txt), so a compiler
// that is allowed to contract turns these into one fused operation.
#include "tests/multiply_add.h"

namespace dosing::testing {

double MultiplyAdd(double a, double b, double c) { return a * b + c; }
float MultiplyAdd(float a, float b, float c) { return a * b + c; }

}  // namespace dosing::testing
