#include "core/dialogs.h"

#include <cmath>
#include <string>

#include "core/console.h"
#include "core/menu.h"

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

std::string AskTextUntil(int row, int col, std::string_view prompt, bool questionMark,
                         std::initializer_list<std::string_view> accepted) {
  for (;;) {
    Locate(row, col);
    std::string answer = InputText(prompt, questionMark);
    for (const auto& text : accepted) {
      if (answer == text) return answer;
    }
  }
}

std::string AskSex(int row, int col) {
  return AskTextUntil(row, col, "SEX (M OR F) ", false, {"M", "m", "f", "F"});
}

int AskChoice(int row, int col, std::string_view prompt, bool questionMark, int low, int high) {
  return AskMenu(row, col, prompt, questionMark, low, high, MenuFraction::kAskAgain,
                 RefusedAnswer::kTypedOver)
      .choice;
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

float AskNumber(int row, int col, std::string_view prompt, bool questionMark,
                const NumberCheck& check) {
  bool refused = false;
  for (;;) {
    Locate(row, col);
    const float value = InputNumber(prompt, questionMark);
    const std::string why = check ? check(value) : std::string();
    if (why.empty()) {
      // A refusal of this question goes; one the screen stands under (a refused confirmation) stays.
      if (refused) ClearRefusal();
      return value;
    }
    refused = true;
    // Blank the refused answer so no digit of it is left beside the next one.
    Locate(row, col);
    PrintText(std::string(Screen::kCols - col, ' '));
    ShowRefusal(why);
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

NumberCheck MustNotBeNegative(std::string_view what) {
  std::string message = std::string(what) + " MUST NOT BE NEGATIVE";
  return [message](float value) { return value < 0 ? message : std::string(); };
}

}  // namespace dosing
