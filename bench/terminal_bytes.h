#pragma once
// What the real terminal sends for a whole consultation, screen by screen, against the least that
// a renderer with the same terminal capabilities could send. The program runs in-process on the
// real-terminal backend, on the slave side of a pseudo-terminal, its keys typed on the master side.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/session.h"
#include "core/terminfo.h"

namespace dosing::bench {

// One call that brought the terminal up to date.
struct Update {
  std::string bytes;              // what the backend sent for it
  std::size_t least = 0;          // the least that would have done the same
  std::vector<std::string> rows;  // the grid it showed, 25 rows of 80 cells
  int cursorRow = 0;              // 1-based
  int cursorCol = 0;
  bool awaitingInput = false;  // the last update of a screen: the program then waits for an answer
};

struct Consultation {
  std::vector<Update> updates;
  std::size_t toneBytes = 0;  // the bells, outside the screens
  std::string ended;          // how the program ended: "" for its own way out, else why
  std::size_t Sent() const;
  std::size_t Least() const;
};

// The least bytes over every choice, row by row, of runs of cells written, cursor moves (the
// cheapest the terminal has for each), an erase to the end of a row that ends in blanks, and a
// clear of the whole screen first. `from` is what the terminal shows (empty when not known, then a
// full redraw is needed), with its cursor at fromRow/fromCol (0-based); `to` the grid to show with
// the cursor at toRow/toCol.
std::size_t LeastBytes(const TerminalStrings& strings, const std::vector<std::u32string>& from, int fromRow,
                       int fromCol, const std::vector<std::u32string>& to, int toRow, int toCol);

// Runs the flow with these keys (one byte a key, "\n" is Enter) on the real terminal for the
// terminal type in TERM. The keys should end with the program's way out; a program that asks for
// more ends as if its input had ended.
Consultation MeasureConsultation(void (*flow)(Session&), std::string_view keys);

// A whole consultation of each program with its report, and the keys that lead from the end of
// one to the start of the next and out of the program.
struct ProgramKeys {
  const char* name;
  const char* consultation;  // from the main menu to the end of the report
  const char* again;         // from there back to the main menu
  const char* leave;         // from the main menu out of the program
};
const std::vector<ProgramKeys>& BenchmarkKeys();
const ProgramKeys* KeysOf(std::string_view program);

}  // namespace dosing::bench
