#pragma once
// The screen of questions that ends in "IS ABOVE CORRECT (Y OR N)": the one loop every patient,
// levels and settings screen runs.
//
// Each pass draws the screen and asks its questions; a refusal from the last pass stands on row 24
// while they are answered again, and goes before the confirmation is asked, so the confirmation
// shows only the answers that will be used. "N" or "n" asks the whole screen again, without a
// refusal. Any other answer goes to the check: an empty text takes the answers and ends the loop;
// a refusal asks the screen again with it on row 24, as if the answer had been "N".
//
// A program's screen, for example:
//
//   ConfirmedScreen screen;
//   screen.draw = [&] { ShowTitle(s, 25, title); PrintLineAt(s, 3, 5, "ENTER ..."); };
//   screen.askQuestions = [&] { c.weightPounds = AskNumber(s, 6, 10, "WEIGHT IN POUNDS ", ...); };
//   screen.confirmRow = 19;
//   screen.confirmText = "IS ABOVE CORRECT (Y OR N)";
//   screen.answer = &c.confirmAnswer;
//   screen.check = [&] {
//     const auto outcome = Estimate(ConfirmedInput(c));  // the answers as a typed input, once
//     if (!outcome.Refused()) Store(c, outcome.values);
//     return outcome.refusal;
//   };
//   AskConfirmedScreen(s, screen);

#include <functional>
#include <string>
#include <string_view>

#include "core/frame/dialogs.h"
#include "core/frame/session.h"

namespace dosing {

struct ConfirmedScreen {
  // The screen before its questions: the title and the lines above them, at the start of each pass.
  std::function<void()> draw;
  // The questions, each at its place.
  std::function<void()> askQuestions;
  // The confirmation's place and prompt; the question mark is added.
  int confirmRow = 0;
  int confirmCol = 5;
  std::string_view confirmText;
  // Where the record keeps the confirmation's answer, written at every pass; none when null.
  std::string* answer = nullptr;
  // Where the confirmation and its answer stood on the last pass, written at every pass; none when
  // null. A screen that draws over its confirmation's place blanks the earlier answer from it.
  PlacedAnswer* placed = nullptr;
  // Reads the confirmed answers: the reason they cannot be used, or an empty text to take them.
  // Not called after "N". None takes every confirmed answer.
  std::function<std::string()> check;
  // After a refusal: true gives the screen up unconfirmed, the refusal not shown (the caller asks
  // what must change first). None never gives up.
  std::function<bool()> giveUp;
  // A refusal that stands under the first pass, from an earlier screen.
  std::string_view firstRefusal;
};

struct Confirmed {
  bool accepted = false;    // false only when giveUp gave the screen up
  PlacedAnswer confirmation;  // where the last confirmation's answer stands
};

Confirmed AskConfirmedScreen(Session& s, const ConfirmedScreen& screen);

}  // namespace dosing
