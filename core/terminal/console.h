#pragma once
// The console operations the screens are written in, on the session's screen and the terminal it is
// shown on.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/terminal/screen.h"
#include "core/terminal/terminal.h"

namespace dosing {

// The console's part of a run (the session holds it): the screen and the terminal it is shown on.
struct Console {
  // The terminal (not owned) may be null: then nothing is shown and no key ever comes. The grid
  // starts blank, the cursor at row 1, column 1.
  explicit Console(Terminal* terminal) : terminal(terminal) {}

  Terminal* terminal;
  Screen screen;

  // Kept by the console operations; a program reads it only through them. Where the last character
  // of the last prompt or typed line stands, and the scroll count then.
  struct LineEnd {
    int row = 1;
    std::uint64_t scrolls = 0;
  };
  LineEnd lastLineEnd;
};

void ClearScreen(Console& s);
void Locate(Console& s, int row, int col);
void PrintText(Console& s, std::string_view text);
void PrintNewLine(Console& s);
void PrintTab(Console& s, int column);
void PrintSpaces(Console& s, int count);
void PrintNumber(Console& s, float value);
void PrintPicture(Console& s, std::string_view picture, float value);

// Prompted line input: the prompt, "? " when asked for, then one typed line (printable keys echoed,
// any other byte kept and echoed as "?", Backspace removes the last, Enter ends; a key that would
// take the answer past column 80 of its row is refused with the bell), then a line end. Returns the
// line without blanks around.
std::string InputText(Console& s, std::string_view prompt, bool questionMark);
// As InputText, for an answer read as a number: an empty answer, which is 0, shows the 0.
std::string InputNumberText(Console& s, std::string_view prompt, bool questionMark);
// As InputText, for one number. An unreadable answer writes "?Redo from start", a number beyond the
// float range "?Overflow", and the prompt is asked again on the next row.
float InputNumber(Console& s, std::string_view prompt, bool questionMark);
// The row the last character of the last prompted line (its answer, or its prompt when nothing was
// typed) stands on now; below 1 once it has scrolled off the screen.
int LastLineEndRow(Console& s);
// One key, not echoed, discarded.
void WaitKey(Console& s);
void SoundTone(Console& s, int hertz, int ticks);

}  // namespace dosing
