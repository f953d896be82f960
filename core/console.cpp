#include "core/console.h"

#include <cstdint>
#include <string>
#include <vector>

#include "core/numbers.h"
#include "core/program.h"

namespace dosing {
namespace {

Screen g_screen;
Terminal* g_terminal = nullptr;

// The most characters one answer takes; a longer answer wraps onto the next rows like any text.
constexpr std::size_t kLongestAnswer = 255;

std::string Trim(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  const auto last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

void Show() {
  if (g_terminal) g_terminal->Show(g_screen);
}

int NextKey() {
  const int key = g_terminal ? g_terminal->ReadKey() : kKeyInputEnded;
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

// Where the last character of the last prompt or typed line stands, and the scroll count then.
struct LineEnd {
  int row = 1;
  std::uint64_t scrolls = 0;
};
LineEnd g_lastLineEnd;

// The row of the cell just before the cursor: the last one written.
LineEnd CellBeforeCursor() {
  const int row = g_screen.Col() == 1 && g_screen.Row() > 1 ? g_screen.Row() - 1 : g_screen.Row();
  return {row, g_screen.ScrollCount()};
}

// One typed line, echoed at the cursor. Backspace takes back the last character and its echo. A
// letter beyond ASCII arrives as the bytes of its UTF-8 form and is kept whole, in one cell; a
// control key, a broken sequence and a character that cannot stand in one cell are not taken.
std::string ReadLine() {
  std::string line;
  struct Echo {
    int row, col;
    std::uint64_t scrolls;
    std::size_t bytes;
  };
  std::vector<Echo> echoes;
  std::string partial;  // the first bytes of a character still coming
  if (g_terminal) g_terminal->AwaitingInput(g_screen);
  const LineEnd promptEnd = CellBeforeCursor();
  for (;;) {
    const int key = NextKey();
    if (key == kKeyEnter) break;
    if (key == kKeyBackspace) {
      partial.clear();
      if (echoes.empty()) continue;
      const Echo echo = echoes.back();
      echoes.pop_back();
      line.resize(line.size() - echo.bytes);
      const int row = echo.row - static_cast<int>(g_screen.ScrollCount() - echo.scrolls);
      if (row >= 1) {
        g_screen.Locate(row, echo.col);
        g_screen.PutChar(' ');
        g_screen.Locate(row, echo.col);
      }
      Show();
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
    echoes.push_back({g_screen.Row(), g_screen.Col(), g_screen.ScrollCount(), bytes.size()});
    line += bytes;
    g_screen.PutChar(c);
    Show();
  }
  g_lastLineEnd = echoes.empty() ? promptEnd : LineEnd{echoes.back().row, echoes.back().scrolls};
  g_screen.NewLine();
  return line;
}

void WritePrompt(std::string_view prompt, bool questionMark) {
  g_screen.Write(prompt);
  if (questionMark) g_screen.Write("? ");
}

}  // namespace

void BindConsole(Terminal* terminal) {
  g_terminal = terminal;
  g_screen = Screen();
  g_lastLineEnd = LineEnd{};
}

Terminal* BoundTerminal() { return g_terminal; }
Screen& ConsoleScreen() { return g_screen; }

void ClearScreen() { g_screen.Clear(); }
void Locate(int row, int col) { g_screen.Locate(row, col); }
void PrintText(std::string_view text) { g_screen.Write(text); }
void PrintNewLine() { g_screen.NewLine(); }
void PrintTab(int column) { g_screen.Tab(column); }
void PrintSpaces(int count) { g_screen.Spaces(count); }
void PrintNumber(float value) { g_screen.Write(FreeFormNumber(value)); }
void PrintPicture(std::string_view picture, float value) {
  g_screen.Write(PictureNumber(picture, value));
}

std::string InputText(std::string_view prompt, bool questionMark) {
  WritePrompt(prompt, questionMark);
  return Trim(ReadLine());
}

float InputNumber(std::string_view prompt, bool questionMark) {
  for (;;) {
    WritePrompt(prompt, questionMark);
    const ParsedNumber parsed = ParseNumber(ReadLine());
    if (parsed.status == ParseStatus::kOk) return parsed.value;
    g_screen.Write(parsed.status == ParseStatus::kOverflow ? "?Overflow" : "?Redo from start");
    g_screen.NewLine();
  }
}

int LastLineEndRow() {
  return g_lastLineEnd.row - static_cast<int>(g_screen.ScrollCount() - g_lastLineEnd.scrolls);
}

void WaitKey() {
  if (g_terminal) g_terminal->AwaitingInput(g_screen);
  NextKey();
}

void SoundTone(int hertz, int ticks) {
  if (g_terminal) g_terminal->Tone(hertz, ticks);
}

}  // namespace dosing
