#include "core/in_place.h"

#include <string>

#include "core/console.h"
#include "core/numbers.h"
#include "core/screen.h"

namespace dosing {
namespace {

// What one answer came to: used, asked again with a reason for row 24, or asked again silently.
struct Verdict {
  bool accepted = false;
  std::string reason;
};

template <class Judge>
std::string AskUntil(int row, int col, std::string_view prompt, bool questionMark,
                     const Judge& judge) {
  bool reasonShown = false;
  for (;;) {
    Locate(row, col);
    std::string answer = InputText(prompt, questionMark);
    const Verdict verdict = judge(answer);
    if (verdict.accepted) {
      if (reasonShown) ClearRefusal();
      return answer;
    }
    BlankAnswer(row, col);
    if (!verdict.reason.empty()) {
      ShowRefusal(verdict.reason);
      reasonShown = true;
    }
  }
}

// A readable number in the float range, or the console's words for why not.
Verdict ReadNumber(const std::string& answer, float* value) {
  const ParsedNumber parsed = ParseNumber(answer);
  *value = parsed.value;
  if (parsed.status == ParseStatus::kRedo) return {false, "?Redo from start"};
  if (parsed.status == ParseStatus::kOverflow) return {false, "?Overflow"};
  return {true, ""};
}

}  // namespace

void BlankAnswer(int row, int col) {
  Screen& screen = ConsoleScreen();
  // The answer ended with a line end, so it stands on the rows above the cursor.
  const int lastRow = screen.Row() > row ? screen.Row() - 1 : row;
  for (int r = row; r <= lastRow; ++r) {
    for (int c = r == row ? col : 1; c <= Screen::kCols; ++c) {
      screen.Locate(r, c);
      // Written cell by cell so that column 80 is blanked without the cursor wrapping on.
      // The last cell of the screen cannot be written without a scroll; no question stands there.
      if (r == Screen::kRows && c == Screen::kCols) break;
      if (screen.CellAt(r, c) != ' ') screen.PutChar(' ');
    }
  }
  screen.Locate(row, col);
}

std::string AskTextInPlace(int row, int col, std::string_view prompt, bool questionMark,
                           std::initializer_list<std::string_view> accepted) {
  return AskUntil(row, col, prompt, questionMark, [&](const std::string& answer) {
    for (const auto& text : accepted) {
      if (answer == text) return Verdict{true, ""};
    }
    return Verdict{};
  });
}

float AskNumberInPlace(int row, int col, std::string_view prompt, bool questionMark,
                       const NumberCheck& check) {
  float value = 0;
  AskUntil(row, col, prompt, questionMark, [&](const std::string& answer) {
    Verdict verdict = ReadNumber(answer, &value);
    if (verdict.accepted && check) {
      verdict.reason = check(value);
      verdict.accepted = verdict.reason.empty();
    }
    return verdict;
  });
  return value;
}

float AskMenuNumber(int row, int col, std::string_view prompt, bool questionMark, float low,
                    float high) {
  float value = 0;
  AskUntil(row, col, prompt, questionMark, [&](const std::string& answer) {
    Verdict verdict = ReadNumber(answer, &value);
    if (verdict.accepted && (value < low || value > high)) verdict.accepted = false;
    return verdict;
  });
  return value;
}

}  // namespace dosing
