#pragma once
// What the real terminal sends and takes, from the terminfo entry of the terminal named by TERM.
// The entry is read once; a sequence that takes a count or a place is worked out only when it is
// first needed and kept, so a program's first screen costs only the few it uses.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/terminal/screen.h"

struct term;  // the terminfo entry as ncurses holds it

namespace dosing {

class TerminalStrings {
 public:
  bool alternateScreen = false;  // the terminal keeps the screen it had and gives it back after
  std::string enter;             // to the alternate screen (empty without one)
  std::string leave;             // back from it
  std::string clear;             // blank the screen, cursor home
  std::string plain;             // plain characters and a visible cursor
  std::string ring;              // the bell
  std::string eraseLine;         // blank from the cursor to the end of its row (empty without)
  std::string eraseBelow;        // blank from the cursor to the end of the screen (empty without)
  // The shorter cursor moves, each empty where the terminal has none.
  std::string carriageReturn;             // column 0 of the cursor's row
  std::string left1, right1, up1, down1;  // one cell
  // The next tab stop, where the stops stand every 8 columns from the first (empty otherwise).
  std::string nextTab;
  // A line feed on the last row of the scrolling region scrolls it up one row (empty without).
  std::string scrollUp;

  // Sequences that take a count or a place. Counts and places are 0-based; each gives empty where
  // the terminal has none, and a count of 0 is no sequence (many terminals take it as 1).
  std::string MoveTo(int row, int col) const;  // the cursor to a cell
  std::string Left(int n) const;
  std::string Right(int n) const;
  std::string Up(int n) const;
  std::string Down(int n) const;
  std::string ToColumn(int col) const;  // a column of the cursor's row
  std::string ToRow(int row) const;     // a row, the column kept
  std::string EraseCells(int n) const;  // blank n cells from the cursor, which stays
  std::string ScrollRegion(int top, int bottom) const;  // rows top..bottom scroll alone
  // The ASCII character c written n times over (n >= 2), or empty when the terminal cannot repeat.
  std::string Repeat(char c, int n) const;
  // What each key without a character sends (Backspace left out).
  const std::vector<std::string>& Keys() const;

  // The fewest bytes that take the cursor from one cell to another. A fromCol beyond the last
  // column (where the cursor waits to wrap) or a fromRow below 0 is not known: only the absolute
  // move is used from there.
  std::string CheapestMove(int fromRow, int fromCol, int row, int col) const;

 private:
  friend bool LookUpTerminal(const char*, int, TerminalStrings*, std::string*);
  enum Counted : std::uint8_t { kMove, kLeft, kRight, kUp, kDown, kColumn, kRow, kErase, kRegion, kRepeat,
                             kCountedKinds };
  std::string Worked(Counted kind, int a, int b) const;

  std::shared_ptr<::term> entry_;
  const char* counted_[kCountedKinds] = {};  // the entry's text of each, null when it has none
  bool quick_[kCountedKinds] = {};           // worked out without terminfo's machinery
  bool flowControl_ = false;                 // the terminal takes no padding
  mutable std::unordered_map<std::uint32_t, std::string> worked_;
  static constexpr int kKept = Screen::kCols;
  mutable std::vector<std::string> kept_[kCountedKinds];  // each made when its kind is first asked
  mutable std::vector<std::string> keys_;
  mutable bool keysFound_ = false;
};

// The terminal named `term` (TERM; null when not set), with `fd` the terminal it writes to. False,
// with one line in *why, when it is not set, not known here, or cannot place the cursor.
bool LookUpTerminal(const char* term, int fd, TerminalStrings* strings, std::string* why);

}  // namespace dosing
