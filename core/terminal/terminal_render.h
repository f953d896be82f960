#pragma once
// The bytes that bring the real terminal from what it shows to the grid the program shows: a pure
// function of the two grids, where the terminal's cursor stands and the terminal's sequences. The
// real terminal only writes what it gives.

#include <array>
#include <string>

#include "core/terminal/screen.h"
#include "core/terminal/terminfo.h"

namespace dosing {

using TerminalGrid = std::array<std::array<char32_t, Screen::kCols>, Screen::kRows>;

// Where the terminal's cursor stands; a row below 0 when not known, a column of kCols when it waits
// to wrap after the last column.
struct Pen {
  int row = -1;
  int col = -1;
};

// Appends to `out` the bytes that take the terminal from `have` (what it shows, a cell of 0 where
// that is not known) with its cursor at `pen` to `want` with the cursor at row/col (0-based);
// have and pen follow. `terminalRows` is the terminal's height (0 when not known): the screen is
// scrolled only where it is known how far the scroll reaches. Of the ways there (the cells that
// changed, a clear and the whole grid, a scroll first, the end of the screen cleared) the
// shortest is taken.
void Render(const TerminalStrings& strings, int terminalRows, TerminalGrid& have, Pen& pen,
            const TerminalGrid& want, int row, int col, std::string& out);

}  // namespace dosing
