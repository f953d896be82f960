#include "core/dialogs.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/console.h"
#include "core/menu.h"
#include "core/numbers.h"
#include "core/screen.h"

namespace dosing {
namespace {
constexpr int kRefusalRow = 24;
// A refusal and its blanking stop one column short of the row's end, so the cursor never wraps
// onto the next row.
constexpr int kRefusalWidth = Screen::kCols - 1;
bool g_refusalShown = false;
}  // namespace

void ShowTitle(int column, std::string_view title) {
  ClearScreen();
  PrintTab(column);
  PrintText(title);
  PrintNewLine();
}

void PrintLineAt(int row, int col, std::string_view text) {
  Locate(row, col);
  PrintText(text);
  PrintNewLine();
}

void PrintValueAt(int row, int col, std::string_view label, float value, std::string_view unit) {
  Locate(row, col);
  PrintText(label);
  PrintNumber(value);
  PrintText(unit);
  PrintNewLine();
}

void PauseForKey(std::string_view text) {
  PrintSpaces(16);
  PrintText(text);
  PrintNewLine();
  WaitKey();
}

bool IsYes(std::string_view answer) { return answer == "Y" || answer == "y"; }
bool IsNo(std::string_view answer) { return answer == "N" || answer == "n"; }
bool IsMale(std::string_view answer) { return answer == "M" || answer == "m"; }

PlacedAnswer AskTextAt(int row, int col, std::string_view prompt, bool questionMark) {
  Screen& screen = ConsoleScreen();
  const std::uint64_t scrolls = screen.ScrollCount();
  Locate(row, col);
  PlacedAnswer a{InputText(prompt, questionMark), row, col, 0};
  // A long answer on the last rows scrolls the screen, and the question with it.
  a.row -= static_cast<int>(screen.ScrollCount() - scrolls);
  if (a.row < 1) a.row = 1, a.col = 1;
  a.lastRow = LastLineEndRow();
  return a;
}

void BlankAnswer(const PlacedAnswer& a) {
  for (int row = a.row; row <= a.lastRow; ++row) {
    const int from = row == a.row ? a.col : 1;
    // Column 80 of the last row is left alone: writing there would scroll the screen.
    const int to = row == Screen::kRows ? Screen::kCols - 1 : Screen::kCols;
    if (to < from) continue;
    Locate(row, from);
    PrintText(std::string(to - from + 1, ' '));
  }
  Locate(a.row, a.col);
}

std::string AskTextUntil(int row, int col, std::string_view prompt, bool questionMark,
                         std::initializer_list<std::string_view> accepted) {
  for (;;) {
    const PlacedAnswer a = AskTextAt(row, col, prompt, questionMark);
    for (const auto& text : accepted) {
      if (a.text == text) return a.text;
    }
    BlankAnswer(a);
    // Asked again where the question now stands, should a long answer have scrolled it.
    row = a.row, col = a.col;
  }
}

std::string AskSex(int row, int col) {
  return AskTextUntil(row, col, "SEX (M OR F) ", false, {"M", "m", "f", "F"});
}

namespace {

// What became of one readable typed number: taken, or asked again with a reason for row 24 or
// without a word.
struct Verdict {
  bool accepted = false;
  std::string reason;
};

// Asks at (row, col) until the judge takes the typed number; a refused answer is blanked and its
// reason, when it has one, stands on row 24. An unreadable number's reason is the console's own.
float AskNumberInPlace(int row, int col, std::string_view prompt, bool questionMark,
                       const std::function<Verdict(float)>& judge) {
  bool reasonShown = false;
  for (;;) {
    const PlacedAnswer a = AskTextAt(row, col, prompt, questionMark);
    const ParsedNumber parsed = ParseNumber(a.text);
    Verdict verdict;
    if (parsed.status == ParseStatus::kRedo) verdict.reason = "?Redo from start";
    if (parsed.status == ParseStatus::kOverflow) verdict.reason = "?Overflow";
    if (parsed.status == ParseStatus::kOk) verdict = judge(parsed.value);
    if (verdict.accepted) {
      // A reason this question gave goes; one the screen stands under (a refused confirmation)
      // stays.
      if (reasonShown) ClearRefusal();
      return parsed.value;
    }
    BlankAnswer(a);
    row = a.row, col = a.col;
    if (!verdict.reason.empty()) {
      ShowRefusal(verdict.reason);
      reasonShown = true;
    }
  }
}

}  // namespace

float AskNumberUntil(int row, int col, std::string_view prompt, bool questionMark,
                     const std::function<bool(float)>& accepted) {
  return AskNumberInPlace(row, col, prompt, questionMark,
                          [&accepted](float value) { return Verdict{accepted(value), ""}; });
}

int AskChoice(int row, int col, std::string_view prompt, bool questionMark, int low, int high) {
  return AskMenu(row, col, prompt, questionMark, low, high, MenuFraction::kAskAgain).choice;
}

void ShowRefusal(std::string_view message) {
  const int row = ConsoleScreen().Row(), col = ConsoleScreen().Col();
  Locate(kRefusalRow, 1);
  PrintText(std::string(kRefusalWidth, ' '));
  Locate(kRefusalRow, 1);
  PrintText(message.substr(0, kRefusalWidth));
  Locate(row, col);
  g_refusalShown = true;
}

void ClearRefusal() {
  if (!g_refusalShown) return;
  const int row = ConsoleScreen().Row(), col = ConsoleScreen().Col();
  Locate(kRefusalRow, 1);
  PrintText(std::string(kRefusalWidth, ' '));
  Locate(row, col);
  g_refusalShown = false;
}

void ForgetRefusal() { g_refusalShown = false; }

float AskNumber(int row, int col, std::string_view prompt, bool questionMark,
                const NumberCheck& check) {
  return AskNumberInPlace(row, col, prompt, questionMark, [&check](float value) {
    std::string why = check ? check(value) : std::string();
    return Verdict{why.empty(), why};
  });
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

NumberCheck MustNotBeZero(std::string_view what) {
  std::string message = std::string(what) + " MUST NOT BE ZERO";
  return [message](float value) { return value == 0 ? message : std::string(); };
}

NumberCheck MustBeAboveZero(std::string_view what) {
  std::string message = std::string(what) + " MUST BE GREATER THAN ZERO";
  return [message](float value) { return value > 0 ? std::string() : message; };
}

NumberCheck AllOf(std::initializer_list<NumberCheck> checks) {
  return [list = std::vector<NumberCheck>(checks)](float value) {
    for (const NumberCheck& check : list) {
      std::string why = check(value);
      if (!why.empty()) return why;
    }
    return std::string();
  };
}

NumberCheck MustNotBeNegative(std::string_view what) {
  std::string message = std::string(what) + " MUST NOT BE NEGATIVE";
  return [message](float value) { return value < 0 ? message : std::string(); };
}

}  // namespace dosing
