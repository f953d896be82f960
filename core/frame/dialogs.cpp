#include "core/frame/dialogs.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/terminal/console.h"
#include "core/terminal/numbers.h"
#include "core/terminal/screen.h"

namespace dosing {

std::string MakerNotice(const Session& s) { return "(C) 2026 " + s.settings.hospital; }
namespace {
constexpr int kRefusalRow = 24;
// A refusal and its blanking stop one column short of the row's end, so the cursor never wraps
// onto the next row.
constexpr int kRefusalWidth = Screen::kCols - 1;
}  // namespace

void ShowTitle(Session& s, int column, std::string_view title) {
  ClearScreen(s);
  PrintTab(s, column);
  PrintText(s, title);
  PrintNewLine(s);
}

void PrintLineAt(Session& s, int row, int col, std::string_view text) {
  Locate(s, row, col);
  PrintText(s, text);
  PrintNewLine(s);
}

void PrintValueAt(Session& s, int row, int col, std::string_view label, float value,
                  std::string_view unit) {
  Locate(s, row, col);
  PrintText(s, label);
  PrintNumber(s, value);
  PrintText(s, unit);
  PrintNewLine(s);
}

void PauseForKey(Session& s, std::string_view text) {
  PrintSpaces(s, 16);
  PrintText(s, text);
  PrintNewLine(s);
  WaitKey(s);
}

bool IsYes(std::string_view answer) { return answer == "Y" || answer == "y"; }
bool IsNo(std::string_view answer) { return answer == "N" || answer == "n"; }
bool IsMale(std::string_view answer) { return answer == "M" || answer == "m"; }

namespace {

// Where the question stands and what was typed; a number's empty answer shows its 0.
PlacedAnswer AskAt(Session& s, int row, int col, std::string_view prompt, bool questionMark,
                   bool number) {
  Screen& screen = s.screen;
  const std::uint64_t scrolls = screen.ScrollCount();
  Locate(s, row, col);
  PlacedAnswer a{number ? InputNumberText(s, prompt, questionMark)
                        : InputText(s, prompt, questionMark),
                 row, col, 0};
  // A long answer on the last rows scrolls the screen, and the question with it.
  a.row -= static_cast<int>(screen.ScrollCount() - scrolls);
  if (a.row < 1) a.row = 1, a.col = 1;
  a.lastRow = LastLineEndRow(s);
  return a;
}

}  // namespace

PlacedAnswer AskTextAt(Session& s, int row, int col, std::string_view prompt, bool questionMark) {
  return AskAt(s, row, col, prompt, questionMark, false);
}

void BlankAnswer(Session& s, const PlacedAnswer& a) {
  for (int row = a.row; row <= a.lastRow; ++row) {
    const int from = row == a.row ? a.col : 1;
    // Column 80 of the last row is left alone: writing there would scroll the screen.
    const int to = row == Screen::kRows ? Screen::kCols - 1 : Screen::kCols;
    if (to < from) continue;
    Locate(s, row, from);
    PrintText(s, std::string(to - from + 1, ' '));
  }
  Locate(s, a.row, a.col);
}

std::string AskTextUntil(Session& s, int row, int col, std::string_view prompt, bool questionMark,
                         std::initializer_list<std::string_view> accepted) {
  for (;;) {
    const PlacedAnswer a = AskTextAt(s, row, col, prompt, questionMark);
    for (const auto& text : accepted) {
      if (a.text == text) return a.text;
    }
    BlankAnswer(s, a);
    // Asked again where the question now stands, should a long answer have scrolled it.
    row = a.row, col = a.col;
  }
}

std::string AskSex(Session& s, int row, int col) {
  return AskTextUntil(s, row, col, "SEX (M OR F) ", false, {"M", "m", "f", "F"});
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
// Read by ParseNumber in float or ParseExactNumber in double; the text is the answer as typed.
template <class Parsed, class Judge>
Parsed AskNumberInPlace(Session& s, int row, int col, std::string_view prompt, bool questionMark,
                        Parsed (*parse)(std::string_view), const Judge& judge,
                        std::string* text = nullptr) {
  bool reasonShown = false;
  for (;;) {
    const PlacedAnswer a = AskAt(s, row, col, prompt, questionMark, true);
    const Parsed parsed = parse(a.text);
    Verdict verdict;
    if (parsed.status == ParseStatus::kRedo) verdict.reason = "?Redo from start";
    if (parsed.status == ParseStatus::kOverflow) verdict.reason = "?Overflow";
    if (parsed.status == ParseStatus::kOk) verdict = judge(parsed.value);
    if (verdict.accepted) {
      // A reason this question gave goes; one the screen stands under (a refused confirmation)
      // stays.
      if (reasonShown) ClearRefusal(s);
      if (text) *text = a.text;
      return parsed;
    }
    BlankAnswer(s, a);
    row = a.row, col = a.col;
    if (!verdict.reason.empty()) {
      ShowRefusal(s, verdict.reason);
      reasonShown = true;
    }
  }
}

}  // namespace

float AskNumberUntil(Session& s, int row, int col, std::string_view prompt, bool questionMark,
                     const std::function<bool(float)>& accepted) {
  return AskNumberInPlace(s, row, col, prompt, questionMark, ParseNumber, [&accepted](float value) {
           return Verdict{accepted(value), ""};
         }).value;
}

int AskChoice(Session& s, int row, int col, std::string_view prompt, bool questionMark, int low,
              int high) {
  // A fraction inside the bounds names no entry, as a number outside them does not; the entry is
  // the whole number, and every choice is compared as one.
  const float typed = AskNumberUntil(s, row, col, prompt, questionMark, [low, high](float value) {
    return value >= low && value <= high && std::trunc(value) == value;
  });
  return static_cast<int>(typed);
}

void ShowRefusal(Session& s, std::string_view message) {
  const int row = s.screen.Row(), col = s.screen.Col();
  Locate(s, kRefusalRow, 1);
  PrintText(s, std::string(kRefusalWidth, ' '));
  Locate(s, kRefusalRow, 1);
  PrintText(s, message.substr(0, kRefusalWidth));
  Locate(s, row, col);
  s.refusalShown = true;
}

void ClearRefusal(Session& s) {
  if (!s.refusalShown) return;
  const int row = s.screen.Row(), col = s.screen.Col();
  Locate(s, kRefusalRow, 1);
  PrintText(s, std::string(kRefusalWidth, ' '));
  Locate(s, row, col);
  s.refusalShown = false;
}

float AskNumber(Session& s, int row, int col, std::string_view prompt, bool questionMark,
                const NumberCheck& check) {
  return AskNumberInPlace(s, row, col, prompt, questionMark, ParseNumber, [&check](float value) {
           std::string why = check ? check(value) : std::string();
           return Verdict{why.empty(), why};
         }).value;
}

TypedNumber AskTypedNumber(Session& s, int row, int col, std::string_view prompt,
                           bool questionMark, const TypedCheck& check) {
  TypedNumber typed;
  typed.value = AskNumberInPlace(s, row, col, prompt, questionMark, ParseExactNumber,
                                 [&check](double value) {
                                   std::string why = check ? check(value) : std::string();
                                   return Verdict{why.empty(), why};
                                 },
                                 &typed.text)
                    .value;
  return typed;
}

float AskNumberBelow(Session& s, std::string_view prompt, bool questionMark,
                     const NumberCheck& check) {
  for (;;) {
    const float value = InputNumber(s, prompt, questionMark);
    const std::string why = check ? check(value) : std::string();
    if (why.empty()) return value;
    PrintText(s, why);
    PrintNewLine(s);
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
