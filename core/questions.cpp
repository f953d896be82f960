#include "core/questions.h"

#include <cstdint>

#include "core/console.h"
#include "core/numbers.h"
#include "core/screen.h"

namespace dosing {

PlacedAnswer AskTextAt(int row, int col, std::string_view prompt, bool questionMark) {
  Screen& screen = ConsoleScreen();
  const std::uint64_t scrolls = screen.ScrollCount();
  Locate(row, col);
  PlacedAnswer a{InputText(prompt, questionMark), row, col, 0};
  // A long answer on the last rows scrolls the screen under the question.
  const int shift = static_cast<int>(screen.ScrollCount() - scrolls);
  a.row -= shift;
  if (a.row < 1) a.row = 1, a.col = 1;
  // The line end after the answer put the cursor on the row below its last character.
  a.lastRow = screen.Row() - 1;
  return a;
}

void BlankAnswer(const PlacedAnswer& a) {
  for (int row = a.row; row <= a.lastRow; ++row) {
    const int from = row == a.row ? a.col : 1;
    // Column 80 of the last row is left alone: writing there would scroll the screen.
    const int to = row == Screen::kRows ? Screen::kCols - 1 : Screen::kCols;
    Locate(row, from);
    PrintText(std::string(to - from + 1, ' '));
  }
  Locate(a.row, a.col);
}

std::string AskListedAnswer(int row, int col, std::string_view prompt, bool questionMark,
                            std::initializer_list<std::string_view> accepted) {
  for (;;) {
    const PlacedAnswer a = AskTextAt(row, col, prompt, questionMark);
    for (const auto& text : accepted) {
      if (a.text == text) return a.text;
    }
    BlankAnswer(a);
  }
}

float AskNumberInPlace(int row, int col, std::string_view prompt, bool questionMark,
                       const NumberCheck& check) {
  bool refused = false;
  for (;;) {
    const PlacedAnswer a = AskTextAt(row, col, prompt, questionMark);
    const ParsedNumber parsed = ParseNumber(a.text);
    std::string why;
    if (parsed.status == ParseStatus::kRedo) why = "?Redo from start";
    if (parsed.status == ParseStatus::kOverflow) why = "?Overflow";
    if (why.empty() && check) why = check(parsed.value);
    if (why.empty()) {
      // A reason this question gave goes; one the screen stands under (a refused confirmation) stays.
      if (refused) ClearRefusal();
      return parsed.value;
    }
    refused = true;
    BlankAnswer(a);
    ShowRefusal(why);
  }
}

float AskNumberInPlaceUntil(int row, int col, std::string_view prompt, bool questionMark,
                            const std::function<bool(float)>& accepted) {
  bool refused = false;
  for (;;) {
    const PlacedAnswer a = AskTextAt(row, col, prompt, questionMark);
    const ParsedNumber parsed = ParseNumber(a.text);
    if (parsed.status == ParseStatus::kOk && accepted(parsed.value)) {
      if (refused) ClearRefusal();
      return parsed.value;
    }
    BlankAnswer(a);
    if (parsed.status != ParseStatus::kOk) {
      ShowRefusal(parsed.status == ParseStatus::kOverflow ? "?Overflow" : "?Redo from start");
      refused = true;
    }
  }
}

float AskNumberBelow(std::string_view prompt, bool questionMark, const NumberCheck& check) {
  for (;;) {
    const float value = InputNumber(prompt, questionMark);
    const std::string why = check ? check(value) : std::string();
    if (why.empty()) return value;
    PrintText(why);
    PrintNewLine();
  }
}

}  // namespace dosing
