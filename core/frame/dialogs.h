#pragma once
// Screen pieces the programs share: title line, key pause, answer checks, menus and refusals.

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "core/frame/session.h"

namespace dosing {

inline constexpr std::string_view kPressAnyKey = "          Press any key to continue.....";
inline constexpr std::string_view kPressAnyKeyShort = "          Press any key to continue....";
// The one tone the programs sound, 1180 Hz: short (6 clock ticks of 18.2 a second, about a third of
// a second) after a key pause and before a report, long (18 ticks, about a second) with a caution.
inline constexpr int kToneHertz = 1180;
inline constexpr int kShortToneTicks = 6;
inline constexpr int kLongToneTicks = 18;
// A confirmation or printer-ready line is blanked from column 5 with this many spaces, to column 64.
inline constexpr int kConfirmationBlank = 60;
// The maker's notice on the main menus, row 23 from column 25: "(C) 2026 " and the hospital's name
// of the settings.
std::string MakerNotice(const Session& s);

// ClearScreen, PrintTab(column), the title, PrintNewLine: the title on row 1, cursor at row 2.
void ShowTitle(Session& s, int column, std::string_view title);
// Locate, the text, PrintNewLine.
void PrintLineAt(Session& s, int row, int col, std::string_view text);
// Locate, the label, the free-form number, the unit, PrintNewLine.
void PrintValueAt(Session& s, int row, int col, std::string_view label, float value,
                  std::string_view unit);
// From the cursor: PrintSpaces(16), the text, PrintNewLine, WaitKey.
void PauseForKey(Session& s, std::string_view text);

bool IsYes(std::string_view answer);  // "Y" or "y"
bool IsNo(std::string_view answer);   // "N" or "n"
bool IsMale(std::string_view answer);    // "M" or "m"

// A question at a fixed place that is asked again is asked again at that same place, its old
// answer blanked first (with every row a long answer wrapped onto), so that the screen at a
// confirmation shows exactly the answers that will be used. "?Redo from start", "?Overflow" and a
// refusal's reason stand on row 24 until an answer is accepted.

// A typed answer and where it stands: from (row, col), the question's place, to lastRow.
struct PlacedAnswer {
  std::string text;
  int row = 1;
  int col = 1;
  int lastRow = 0;
};
// Locate(row, col), InputText, and where the prompt and answer now stand (a long answer on the last
// rows scrolls the screen under the question).
PlacedAnswer AskTextAt(Session& s, int row, int col, std::string_view prompt, bool questionMark);
// Blanks the question's place to the end of its row and the whole rows the answer wrapped onto;
// the cursor is left at the question's place.
void BlankAnswer(Session& s, const PlacedAnswer& answer);

// Ask at (row, col) until the answer is exactly one of the accepted texts; another answer is
// blanked and asked again without a word.
std::string AskTextUntil(Session& s, int row, int col, std::string_view prompt, bool questionMark,
                         std::initializer_list<std::string_view> accepted);
// The sex question shared by the patient screens: "SEX (M OR F) " until M, m, F or f.
std::string AskSex(Session& s, int row, int col);

// A number at (row, col) until `accepted` holds for it (a menu's range): one it does not hold for
// is blanked and asked again without a word, an unreadable one with "?Redo from start" or
// "?Overflow" on row 24. Returned as typed.
float AskNumberUntil(Session& s, int row, int col, std::string_view prompt, bool questionMark,
                     const std::function<bool(float)>& accepted);

// A menu's range, low to high inclusive, for AskNumberUntil.
inline std::function<bool(float)> InRange(float low, float high) {
  return [low, high](float value) { return value >= low && value <= high; };
}

// A menu number at (row, col), asked again until it is a whole number from low to high (a fraction
// inside the bounds matches no entry and is asked again too).
int AskChoice(Session& s, int row, int col, std::string_view prompt, bool questionMark, int low,
              int high);

// A refusal stands on row 24 in one line until the next answer is accepted.
void ShowRefusal(Session& s, std::string_view message);
void ClearRefusal(Session& s);

// Returns the reason a typed number cannot be used, or an empty text when it can.
using NumberCheck = std::function<std::string(float)>;
// A number typed at (row, col). An unreadable answer ("?Redo from start"), a number beyond the
// float range ("?Overflow") and one the check refuses are blanked and asked again at the same
// place, with the reason on row 24; the reason goes once an answer is accepted.
float AskNumber(Session& s, int row, int col, std::string_view prompt, bool questionMark,
                const NumberCheck& check = {});
// As AskNumber, for a program that computes in double: the number read with every digit typed,
// and the answer as it was typed, blanks around taken off ("" for an empty answer, which is 0).
struct TypedNumber {
  double value = 0;
  std::string text;
};
using TypedCheck = std::function<std::string(double)>;
TypedNumber AskTypedNumber(Session& s, int row, int col, std::string_view prompt,
                           bool questionMark, const TypedCheck& check = {});
// On a screen that scrolls instead of asking at fixed places: a number at the cursor with the
// console's own next-row behaviour; a value the check refuses has its reason written on the next
// row and the question asked again below it.
float AskNumberBelow(Session& s, std::string_view prompt, bool questionMark,
                     const NumberCheck& check = {});
// Common checks.
NumberCheck MustNotBeZero(std::string_view what);      // "<WHAT> MUST NOT BE ZERO"
NumberCheck MustBeAboveZero(std::string_view what);    // "<WHAT> MUST BE GREATER THAN ZERO"
NumberCheck MustNotBeNegative(std::string_view what);  // "<WHAT> MUST NOT BE NEGATIVE"
// The first reason any of the checks gives, in order.
NumberCheck AllOf(std::initializer_list<NumberCheck> checks);

}  // namespace dosing
