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

  const std::string& MoveTo(int row, int col) const;  // 0-based
};

// The terminal named `term` (TERM; null when not set), with `fd` the terminal it writes to. False,
// with one line in *why, when it is not set, not known here, or cannot place the cursor.
bool LookUpTerminal(const char* term, int fd, TerminalStrings* strings, std::string* why);

}  // namespace dosing
