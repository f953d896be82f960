#include "core/menu.h"

#include <cmath>
#include <string>

#include "core/console.h"
#include "core/dialogs.h"

namespace dosing {

void DrawMenu(Session& s, std::span<const MenuEntry> entries) {
  for (const MenuEntry& entry : entries) {
    Locate(s, entry.row, entry.col);
    PrintText(s, entry.text);
    PrintNewLine(s);
  }
}

float RoundHalfEven(float value) {
  // The default rounding mode of the floating-point unit is to nearest, ties to even.
  return std::nearbyint(value);
}

MenuAnswer AskMenu(Session& s, int row, int col, std::string_view prompt, bool questionMark,
                   int low, int high, MenuFraction fraction) {
  const float typed = AskNumberUntil(s, row, col, prompt, questionMark, [&](float value) {
    if (!(value >= low && value <= high)) return false;
    // A fraction inside the bounds names no entry of the menu.
    return fraction != MenuFraction::kAskAgain || value == std::floor(value);
  });
  if (fraction == MenuFraction::kAskAgain) return {typed, static_cast<int>(typed)};
  return {typed, static_cast<int>(RoundHalfEven(typed))};
}

}  // namespace dosing
