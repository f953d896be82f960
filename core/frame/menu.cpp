#include "core/frame/menu.h"

#include <cmath>
#include <string>

#include "core/terminal/console.h"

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

}  // namespace dosing
