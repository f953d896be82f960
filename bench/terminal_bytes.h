#pragma once
// What the real terminal sends for a whole consultation, screen by screen, against what ncurses
// sends for the same screens. The program runs in-process on the real-terminal backend, on the
// slave side of a pseudo-terminal, its keys typed on the master side; ncurses draws the screens it
// showed, in turn, in a pseudo-terminal of its own (bench/ncurses_screens).

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/frame/session.h"

namespace dosing::bench {

// One call that brought the terminal up to date.
struct Update {
  std::string bytes;              // what the backend sent for it
  std::vector<std::string> rows;  // the grid it showed, 25 rows of 80 cells
  int cursorRow = 0;              // 1-based
  int cursorCol = 0;
  bool awaitingInput = false;  // the last update of a screen: the program then waits for an answer
  bool redrawn = false;        // after a command file, which may have written anything: all redrawn
};

struct Consultation {
  std::string start;  // taking the terminal
  std::vector<Update> updates;
  std::size_t toneBytes = 0;  // the bells, outside the screens
  std::string ended;          // how the program ended: "" for its own way out, else why
  std::size_t Sent() const;  // the start and every update
};

// What ncurses sends for the same screens, in a terminal of the type in TERM: the bytes of its
// start, then of each update in turn.
struct NcursesBytes {
  std::size_t start = 0;
  std::vector<std::size_t> updates;
  std::size_t Sent() const;
};
NcursesBytes DrawnByNcurses(const Consultation& consultation);

// Runs the flow with these keys (one byte a key, "\n" is Enter) on the real terminal for the
// terminal type in TERM. The keys should end with the program's way out; a program that asks for
// more ends as if its input had ended.
Consultation MeasureConsultation(void (*flow)(Session&), std::string_view keys);

}  // namespace dosing::bench
