#pragma once
// Menus drawn from a list of entries, and the rounding of a typed menu number for a program that
// takes fractions.

#include <span>
#include <string_view>

#include "core/frame/session.h"

namespace dosing {

// One line of a menu: Locate(row, col), the text, PrintNewLine.
struct MenuEntry {
  int row;
  int col;
  std::string_view text;
};
void DrawMenu(Session& s, std::span<const MenuEntry> entries);

// The nearest whole number, halves to the even neighbour.
float RoundHalfEven(float value);

}  // namespace dosing
