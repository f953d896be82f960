#pragma once
// Questions asked so that a confirmation can be trusted: a question asked again is asked at its own
// place with the earlier answer blanked first, and what was wrong with it ("?Redo from start",
// "?Overflow", a refusal) stands on the message row (row 24) until an answer is accepted. The screen
// at every confirmation then shows exactly the answers that will be used.

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "core/dialogs.h"

namespace dosing {

// A text typed at (row, col), with where it stands now and the last row it reached, so that it can be
// blanked before the question is asked again.
struct PlacedAnswer {
  std::string text;
  int row = 1, col = 1;
  int lastRow = 0;  // before row: nothing to blank
};
PlacedAnswer AskTextAt(int row, int col, std::string_view prompt, bool questionMark);
// From the question's place to the end of its row, and the whole rows the answer wrapped onto; the
// cursor is left at the question's place.
void BlankAnswer(const PlacedAnswer& answer);

// A text at (row, col), asked again in place until it is exactly one of the accepted texts.
std::string AskListedAnswer(int row, int col, std::string_view prompt, bool questionMark,
                            std::initializer_list<std::string_view> accepted);

// A number at (row, col). An unreadable answer, a number beyond the float range and a value the
// check refuses are blanked and asked again in place, with the reason on row 24.
float AskNumberInPlace(int row, int col, std::string_view prompt, bool questionMark,
                       const NumberCheck& check = {});

// A number at (row, col) until `accepted` holds for it (a menu's range); one it does not accept is
// blanked and asked again in place without a word, an unreadable one with "?Redo from start" on
// row 24. The menus of AskMenu read their answers this way when the refused answer is blanked.
float AskNumberInPlaceUntil(int row, int col, std::string_view prompt, bool questionMark,
                            const std::function<bool(float)>& accepted);

// A menu's range, low to high inclusive, for AskNumberInPlaceUntil.
inline std::function<bool(float)> InRange(float low, float high) {
  return [low, high](float value) { return value >= low && value <= high; };
}

// On a screen that scrolls instead of asking at fixed places: the console's own next-row behaviour.
// A refused value has its reason written on the next row and the question asked again below it.
float AskNumberBelow(std::string_view prompt, bool questionMark, const NumberCheck& check = {});

}  // namespace dosing
