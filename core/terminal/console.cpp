#include "core/terminal/console.h"

#include <cstdint>
#include <string>
#include <vector>

#include "core/terminal/numbers.h"
#include "core/terminal/program_exit.h"

namespace dosing {
namespace {

std::string Trim(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  const auto last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

void Show(Console& s) {
  if (s.terminal) s.terminal->Show(s.screen);
}

int NextKey(Console& s) {
  const int key = s.terminal ? s.terminal->ReadKey() : kKeyInputEnded;
  if (key == kKeyInputEnded) {
    // No more keys will come: the consultation cannot go on.
    throw ProgramExit{2, "", "input ended while the program was waiting for a key"};
  }
  return key;
}

// How many bytes the UTF-8 character that starts with this byte takes; 0 for a byte that starts
// none.
int Utf8Length(int lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xc2 && lead <= 0xdf) return 2;
  if (lead >= 0xe0 && lead <= 0xef) return 3;
  if (lead >= 0xf0 && lead <= 0xf4) return 4;
  return 0;
}

using LineEnd = Console::LineEnd;

// The row of the cell just before the cursor: the last one written.
LineEnd CellBeforeCursor(const Screen& screen) {
  const int row = screen.Col() == 1 && screen.Row() > 1 ? screen.Row() - 1 : screen.Row();
  return {row, screen.ScrollCount()};
}

// The bell, for a key that is not taken: a tone of no pitch of its own.
void Bell(Console& s) {
  if (s.terminal) s.terminal->Tone(0, 0);
}

// One typed line, echoed at the cursor. Backspace takes back the last character and its echo. A
// letter beyond ASCII arrives as the bytes of its UTF-8 form and is kept whole, in one cell. A byte
// that is no letter (a control code, a byte outside UTF-8, a sequence broken off) and a character
// that cannot stand in one cell become "?", on the screen and in the answer alike, so the answer
// used is the one shown and no control code reaches a report. An answer stays on the
// row it began on: a key that would go past column 80 is refused with the bell. An empty answer to
// a number is shown as the 0 it stands for.
std::string ReadLine(Console& s, bool number) {
  std::string line;
  struct Echo {
    int row, col;
    std::uint64_t scrolls;
    std::size_t bytes;
  };
  std::vector<Echo> echoes;
  std::string partial;  // the first bytes of a character still coming
  if (s.terminal) s.terminal->AwaitingInput(s.screen);
  const LineEnd promptEnd = CellBeforeCursor(s.screen);
  const int startRow = s.screen.Row();
  const std::uint64_t startScrolls = s.screen.ScrollCount();
  // Puts one cell of the answer on the screen, unless it would leave the answer's row.
  const auto echo = [&](char32_t c, const std::string& bytes) {
    if (s.screen.Row() != startRow || s.screen.ScrollCount() != startScrolls) return Bell(s);
    echoes.push_back({s.screen.Row(), s.screen.Col(), s.screen.ScrollCount(), bytes.size()});
    line += bytes;
    s.screen.PutChar(c);
    Show(s);
  };
  // The bytes of a character broken off, each one cell.
  const auto flushPartial = [&] {
    for (std::size_t i = 0; i < partial.size(); ++i) echo(U'?', "?");
    partial.clear();
  };
  for (;;) {
    const int key = NextKey(s);
    if (key == kKeyEnter) break;
    if (key == kKeyBackspace) {
      partial.clear();
      if (echoes.empty()) continue;
      const Echo last = echoes.back();
      echoes.pop_back();
      line.resize(line.size() - last.bytes);
      const int row = last.row - static_cast<int>(s.screen.ScrollCount() - last.scrolls);
      if (row >= 1) {
        s.screen.Locate(row, last.col);
        s.screen.PutChar(' ');
        s.screen.Locate(row, last.col);
      }
      Show(s);
      continue;
    }
    if (key < 0 || key > 255) continue;
    // A byte that does not continue a character ends the one begun and begins a new one.
    if (!partial.empty() && (key & 0xc0) == 0x80) {
      partial.push_back(static_cast<char>(key));
    } else {
      flushPartial();
      partial.assign(1, static_cast<char>(key));
    }
    const int length = Utf8Length(static_cast<unsigned char>(partial[0]));
    if (length == 0) {
      flushPartial();
      continue;
    }
    if (static_cast<int>(partial.size()) < length) continue;
    std::size_t at = 0;
    const char32_t c = NextCharacter(partial, &at);
    if (c == kNotUtf8) {
      flushPartial();
      continue;
    }
    const std::string bytes = partial;
    partial.clear();
    if (IsCellCharacter(c)) {
      echo(c, bytes);
    } else {
      echo(U'?', "?");
    }
  }
  flushPartial();
  if (number && line.find_first_not_of(' ') == std::string::npos) {
    // Taken as 0, so 0 is what the screen shows, where the answer begins.
    if (!echoes.empty()) s.screen.Locate(echoes.front().row, echoes.front().col);
    const Echo zero{s.screen.Row(), s.screen.Col(), s.screen.ScrollCount(), 0};
    s.screen.PutChar('0');
    s.lastLineEnd = {zero.row, zero.scrolls};
    if (!echoes.empty()) s.lastLineEnd = {echoes.back().row, echoes.back().scrolls};
    Show(s);
  } else {
    s.lastLineEnd = echoes.empty() ? promptEnd : LineEnd{echoes.back().row, echoes.back().scrolls};
  }
  s.screen.NewLine();
  return line;
}

void WritePrompt(Console& s, std::string_view prompt, bool questionMark) {
  s.screen.Write(prompt);
  if (questionMark) s.screen.Write("? ");
}

}  // namespace

void ClearScreen(Console& s) { s.screen.Clear(); }
void Locate(Console& s, int row, int col) { s.screen.Locate(row, col); }
void PrintText(Console& s, std::string_view text) { s.screen.Write(text); }
void PrintNewLine(Console& s) { s.screen.NewLine(); }
void PrintTab(Console& s, int column) { s.screen.Tab(column); }
void PrintSpaces(Console& s, int count) { s.screen.Spaces(count); }
void PrintNumber(Console& s, float value) { s.screen.Write(FreeFormNumber(value)); }
void PrintPicture(Console& s, std::string_view picture, float value) {
  s.screen.Write(PictureNumber(picture, value));
}

std::string InputText(Console& s, std::string_view prompt, bool questionMark) {
  WritePrompt(s, prompt, questionMark);
  return Trim(ReadLine(s, false));
}

std::string InputNumberText(Console& s, std::string_view prompt, bool questionMark) {
  WritePrompt(s, prompt, questionMark);
  return Trim(ReadLine(s, true));
}

float InputNumber(Console& s, std::string_view prompt, bool questionMark) {
  for (;;) {
    WritePrompt(s, prompt, questionMark);
    const ParsedNumber parsed = ParseNumber(ReadLine(s, true));
    if (parsed.status == ParseStatus::kOk) return parsed.value;
    s.screen.Write(parsed.status == ParseStatus::kOverflow ? "?Overflow" : "?Redo from start");
    s.screen.NewLine();
  }
}

int LastLineEndRow(Console& s) {
  return s.lastLineEnd.row - static_cast<int>(s.screen.ScrollCount() - s.lastLineEnd.scrolls);
}

void WaitKey(Console& s) {
  if (s.terminal) s.terminal->AwaitingInput(s.screen);
  NextKey(s);
}

void SoundTone(Console& s, int hertz, int ticks) {
  if (s.terminal) s.terminal->Tone(hertz, ticks);
}

}  // namespace dosing
