#pragma once
// The console operations the screens are written in, on the session's screen and the terminal it is
// shown on.

#include <string>
#include <string_view>

#include "core/session.h"

namespace dosing {

void ClearScreen(Session& s);
void Locate(Session& s, int row, int col);
void PrintText(Session& s, std::string_view text);
void PrintNewLine(Session& s);
void PrintTab(Session& s, int column);
void PrintSpaces(Session& s, int count);
void PrintNumber(Session& s, float value);
void PrintPicture(Session& s, std::string_view picture, float value);

// Prompted line input: the prompt, "? " when asked for, then one typed line (printable keys echoed,
// any other byte kept and echoed as "?", Backspace removes the last, Enter ends; a key that would
// take the answer past column 80 of its row is refused with the bell), then a line end. Returns the
// line without blanks around.
std::string InputText(Session& s, std::string_view prompt, bool questionMark);
// As InputText, for an answer read as a number: an empty answer, which is 0, shows the 0.
std::string InputNumberText(Session& s, std::string_view prompt, bool questionMark);
// As InputText, for one number. An unreadable answer writes "?Redo from start", a number beyond the
// float range "?Overflow", and the prompt is asked again on the next row.
float InputNumber(Session& s, std::string_view prompt, bool questionMark);
// The row the last character of the last prompted line (its answer, or its prompt when nothing was
// typed) stands on now; below 1 once it has scrolled off the screen.
int LastLineEndRow(Session& s);
// One key, not echoed, discarded.
void WaitKey(Session& s);
void SoundTone(Session& s, int hertz, int ticks);

}  // namespace dosing
