/*
 * Writes a number as the shortest plain decimal that reads back exactly.
 */
#include "auc/figures.h"

#include <charconv>
#include <cmath>

#include "core/terminal/numbers.h"

namespace auc {

std::string AsTyped(double value) {
  // Fixed notation of a double can exceed 300 characters.
  char text[400];
  const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed).ptr;
  return std::string(text, end);
}

}  // namespace auc
