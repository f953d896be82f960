#include "core/menu.h"

#include <cmath>
#include <string>

#include "core/console.h"
#include "core/questions.h"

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
  const auto names = [low, high, fraction](float typed) {
    if (!(typed >= low && typed <= high)) return false;
    // A fraction inside the bounds names no entry of the menu, unless it is rounded.
    return fraction != MenuFraction::kAskAgain || typed == std::floor(typed);
  };
  float typed = 0;
  if (refused == RefusedAnswer::kBlanked) {
    // The refused answer is blanked so no digit of it is left beside the next one.
    typed = AskNumberInPlaceUntil(row, col, prompt, questionMark, names);
  } else {
    do {
      Locate(row, col);
      typed = InputNumber(prompt, questionMark);
    } while (!names(typed));
  }
  if (fraction == MenuFraction::kAskAgain) return {typed, static_cast<int>(typed)};
  return {typed, static_cast<int>(RoundHalfEven(typed))};
}

}  // namespace dosing
