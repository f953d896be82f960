#pragma once
// Menus drawn from a list of entries, and the number typed to choose one of them.

#include <span>
#include <string_view>

#include "core/session.h"

namespace dosing {

// One line of a menu: Locate(row, col), the text, PrintNewLine.
struct MenuEntry {
  int row;
  int col;
  std::string_view text;
};
void DrawMenu(Session& s, std::span<const MenuEntry> entries);

// What a typed fraction does.
enum class MenuFraction {
  // A fraction names no entry: it is asked again, like a number out of range.
  kAskAgain,
  // The typed number is range-checked as typed, then taken to the nearest whole number with a value
  // exactly halfway going to the even neighbour (5.7 is 6, 2.5 is 2, 3.5 is 4). The whole number
  // may then lie outside low..high (5.7 with the bounds 1..6 is accepted and gives 6); the program
  // says what such a choice does.
  kRoundHalfEven,
};

struct MenuAnswer {
  float typed;  // the number as typed and accepted
  int choice;   // the entry it names
};

// The answer of a menu at (row, col). A number below low or above high (and, with kAskAgain, a
// fraction) is blanked and asked again at the same place without a word; an unreadable one with
// "?Redo from start" or "?Overflow" on row 24 (AskNumberUntil).
MenuAnswer AskMenu(Session& s, int row, int col, std::string_view prompt, bool questionMark,
                   int low, int high, MenuFraction fraction);

// The nearest whole number, halves to the even neighbour.
float RoundHalfEven(float value);

}  // namespace dosing
