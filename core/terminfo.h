#pragma once
// What the real terminal sends and takes, from the terminfo entry of the terminal named by TERM.

#include <string>
#include <vector>

namespace dosing {

struct TerminalStrings {
  bool alternateScreen = false;  // the terminal keeps the screen it had and gives it back after
  std::string enter;             // to the alternate screen (empty without one)
  std::string leave;             // back from it
  std::string clear;             // blank the screen, cursor home
  std::string plain;             // plain characters and a visible cursor
  std::string ring;  // the bell
  std::vector<std::string> moves;  // the cursor to each cell of the 25x80 grid, row by row
  std::vector<std::string> keys;   // what each key without a character sends (Backspace left out)
  std::string eraseLine;           // blank from the cursor to the end of its row (empty without)
  // The shorter cursor moves, each empty where the terminal has none. Counts and places are
  // 0-based; a count of n is at index n.
  std::string carriageReturn;              // column 0 of the cursor's row
  std::string left1, right1, up1, down1;   // one cell
  std::vector<std::string> left, right, up, down;  // n cells
  std::vector<std::string> toColumn;       // a column of the cursor's row
  std::vector<std::string> toRow;          // a row, the column kept

  const std::string& MoveTo(int row, int col) const;  // 0-based
  // The fewest bytes that take the cursor from one cell to another. A fromCol beyond the last
  // column (where the cursor waits to wrap) or a fromRow below 0 is not known: only the absolute
  // move is used from there.
  std::string CheapestMove(int fromRow, int fromCol, int row, int col) const;
};

// The terminal named `term` (TERM; null when not set), with `fd` the terminal it writes to. False,
// with one line in *why, when it is not set, not known here, or cannot place the cursor.
bool LookUpTerminal(const char* term, int fd, TerminalStrings* strings, std::string* why);

}  // namespace dosing
