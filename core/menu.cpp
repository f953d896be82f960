#include "core/menu.h"

#include <cmath>
#include <string>

#include "core/console.h"

namespace dosing {

void DrawMenu(std::span<const MenuEntry> entries) {
  for (const MenuEntry& entry : entries) {
    Locate(entry.row, entry.col);
    PrintText(entry.text);
    PrintNewLine();
  }
}

float RoundHalfEven(float value) {
  // The default rounding mode of the floating-point unit is to nearest, ties to even.
  return std::nearbyint(value);
}

MenuAnswer AskMenu(int row, int col, std::string_view prompt, bool questionMark, int low, int high,
                   MenuFraction fraction, RefusedAnswer refused) {
  for (bool first = true;; first = false) {
    if (!first && refused == RefusedAnswer::kBlanked) {
      // Blank the refused answer so no digit of it is left beside the next one.
      Locate(row, col);
      PrintText(std::string(Screen::kCols - col, ' '));
    }
    Locate(row, col);
    const float typed = InputNumber(prompt, questionMark);
    if (!(typed >= low && typed <= high)) continue;
    if (fraction == MenuFraction::kAskAgain) {
      // A fraction inside the bounds names no entry of the menu.
      if (typed != std::floor(typed)) continue;
      return {typed, static_cast<int>(typed)};
    }
    return {typed, static_cast<int>(RoundHalfEven(typed))};
  }
}

}  // namespace dosing
