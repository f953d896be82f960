#pragma once
// The console operations the screens are written in, on one process-wide console bound to a
// Terminal backend.

#include <string>
#include <string_view>

#include "core/screen.h"
#include "core/terminal.h"

namespace dosing {

// Bind the console to a backend (not owned). The grid starts blank, the cursor at row 1, column 1.
void BindConsole(Terminal* terminal);
Terminal* BoundTerminal();
Screen& ConsoleScreen();

void ClearScreen();
void Locate(int row, int col);
void PrintText(std::string_view text);
void PrintNewLine();
void PrintTab(int column);
void PrintSpaces(int count);
void PrintNumber(float value);
void PrintPicture(std::string_view picture, float value);

// Prompted line input: the prompt, "? " when asked for, then one typed line (printable keys echoed,
// Backspace removes the last, Enter ends), then a line end. Returns the line without blanks around.
std::string InputText(std::string_view prompt, bool questionMark);
// As InputText, for one number. An unreadable answer writes "?Redo from start", a number beyond the
// float range "?Overflow", and the prompt is asked again on the next row.
float InputNumber(std::string_view prompt, bool questionMark);
// The row the last character of the last prompted line (its answer, or its prompt when nothing was
// typed) stands on now; below 1 once it has scrolled off the screen.
int LastLineEndRow();
// One key, not echoed, discarded.
void WaitKey();
void SoundTone(int hertz, int ticks);

}  // namespace dosing
