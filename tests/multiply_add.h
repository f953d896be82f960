#pragma once
// a * b + c as the programs' formulas write it, compiled where the machine can fuse it.

namespace dosing::testing {

double MultiplyAdd(double a, double b, double c);
float MultiplyAdd(float a, float b, float c);

}  // namespace dosing::testing
