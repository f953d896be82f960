#include "auc/figures.h"

#include <charconv>

namespace auc {

double Typed(float answer) {
  char text[64];
  const auto end = std::to_chars(text, text + sizeof text, answer).ptr;
  double value = answer;
  std::from_chars(text, end, value);
  return value;
}

std::string AsTyped(double value) {
  char text[400];
  const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed).ptr;
  return std::string(text, end);
}

}  // namespace auc
