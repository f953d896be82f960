#include "core/console.h"

#include <cstdint>
#include <string>
#include <vector>

#include "core/numbers.h"
#include "core/program.h"

namespace dosing {
namespace {

// The most characters one answer takes; a longer answer wraps onto the next rows like any text.
constexpr std::size_t kLongestAnswer = 255;

std::string Trim(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  const auto last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

void Show(Session& s) {
  if (s.terminal) s.terminal->Show(s.screen);
}

int NextKey(Session& s) {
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

using LineEnd = Session::LineEnd;

// The row of the cell just before the cursor: the last one written.
LineEnd CellBeforeCursor(const Screen& screen) {
  const int row = screen.Col() == 1 && screen.Row() > 1 ? screen.Row() - 1 : screen.Row();
  return {row, screen.ScrollCount()};
}

// One typed line, echoed at the cursor. Backspace takes back the last character and its echo. A
// letter beyond ASCII arrives as the bytes of its UTF-8 form and is kept whole, in one cell; a
// control key, a broken sequence and a character that cannot stand in one cell are not taken.
std::string ReadLine(Session& s) {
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
  for (;;) {
    const int key = NextKey(s);
    if (key == kKeyEnter) break;
    if (key == kKeyBackspace) {
      partial.clear();
      if (echoes.empty()) continue;
      const Echo echo = echoes.back();
      echoes.pop_back();
      line.resize(line.size() - echo.bytes);
      const int row = echo.row - static_cast<int>(s.screen.ScrollCount() - echo.scrolls);
      if (row >= 1) {
        s.screen.Locate(row, echo.col);
        s.screen.PutChar(' ');
        s.screen.Locate(row, echo.col);
      }
      Show(s);
      continue;
    }
    if (key < 0 || key > 255) continue;
    // A byte that does not continue a character begins a new one.
    if (!partial.empty() && (key & 0xc0) == 0x80) {
      partial.push_back(static_cast<char>(key));
    } else {
      partial.assign(1, static_cast<char>(key));
    }
    const int length = Utf8Length(static_cast<unsigned char>(partial[0]));
    if (length == 0) {
      partial.clear();
      continue;
    }
    if (static_cast<int>(partial.size()) < length) continue;
    std::size_t at = 0;
    const char32_t c = NextCharacter(partial, &at);
    const std::string bytes = partial;
    partial.clear();
    if (!IsCellCharacter(c) || echoes.size() >= kLongestAnswer) continue;
    echoes.push_back({s.screen.Row(), s.screen.Col(), s.screen.ScrollCount(), bytes.size()});
    line += bytes;
    s.screen.PutChar(c);
    Show(s);
  }
  s.lastLineEnd = echoes.empty() ? promptEnd : LineEnd{echoes.back().row, echoes.back().scrolls};
  s.screen.NewLine();
  return line;
}

void WritePrompt(Session& s, std::string_view prompt, bool questionMark) {
  s.screen.Write(prompt);
  if (questionMark) s.screen.Write("? ");
}

}  // namespace

void ClearScreen(Session& s) { s.screen.Clear(); }
void Locate(Session& s, int row, int col) { s.screen.Locate(row, col); }
void PrintText(Session& s, std::string_view text) { s.screen.Write(text); }
void PrintNewLine(Session& s) { s.screen.NewLine(); }
void PrintTab(Session& s, int column) { s.screen.Tab(column); }
void PrintSpaces(Session& s, int count) { s.screen.Spaces(count); }
void PrintNumber(Session& s, float value) { s.screen.Write(FreeFormNumber(value)); }
void PrintPicture(Session& s, std::string_view picture, float value) {
  s.screen.Write(PictureNumber(picture, value));
}

std::string InputText(Session& s, std::string_view prompt, bool questionMark) {
  WritePrompt(s, prompt, questionMark);
  return Trim(ReadLine(s));
}

float InputNumber(Session& s, std::string_view prompt, bool questionMark) {
  for (;;) {
    WritePrompt(s, prompt, questionMark);
    const ParsedNumber parsed = ParseNumber(ReadLine(s));
    if (parsed.status == ParseStatus::kOk) return parsed.value;
    s.screen.Write(parsed.status == ParseStatus::kOverflow ? "?Overflow" : "?Redo from start");
    s.screen.NewLine();
  }
}

int LastLineEndRow(Session& s) {
  return s.lastLineEnd.row - static_cast<int>(s.screen.ScrollCount() - s.lastLineEnd.scrolls);
}

void WaitKey(Session& s) {
  if (s.terminal) s.terminal->AwaitingInput(s.screen);
  NextKey(s);
}

void SoundTone(Session& s, int hertz, int ticks) {
  if (s.terminal) s.terminal->Tone(hertz, ticks);
}

}  // namespace dosing
