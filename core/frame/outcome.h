#pragma once
// What a program's formulas give for a confirmed input: the computed values, or the one-line
// reason in the program's own voice why they cannot be used. The reason is found in the same pass
// that computes the values.

#include <string>

namespace dosing {

template <class Values>
struct Outcome {
  Values values;
  std::string refusal;  // empty when the values can be used

  bool Refused() const { return !refusal.empty(); }
};

}  // namespace dosing
