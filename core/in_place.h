#pragma once
// Questions at a fixed place of the screen that are asked again at that same place: the old answer
// is blanked to the end of its field first, so the screen shows only the answer that is used.
// "?Redo from start", "?Overflow" and a refusal's reason stand on row 24 until an answer is
// accepted.

#include <initializer_list>
#include <string>
#include <string_view>

#include "core/dialogs.h"

namespace dosing {

// A text answer at (row, col), asked again until it is exactly one of the accepted texts.
std::string AskTextInPlace(int row, int col, std::string_view prompt, bool questionMark,
                           std::initializer_list<std::string_view> accepted);

// A number at (row, col), asked again while it is unreadable, beyond the float range, or refused by
// the check (whose reason is shown).
float AskNumberInPlace(int row, int col, std::string_view prompt, bool questionMark,
                       const NumberCheck& check = {});

// A menu number at (row, col), asked again without a message until it lies from low to high. The
// number is returned as typed: what a fraction selects is the caller's.
float AskMenuNumber(int row, int col, std::string_view prompt, bool questionMark, float low,
                    float high);

// Blanks a fixed-place question asked at (row, col) and answered: from its column to the end of
// the row, and every row its answer wrapped onto, up to the row the cursor now stands on.
void BlankAnswer(int row, int col);

}  // namespace dosing
