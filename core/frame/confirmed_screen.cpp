/*
 * Runs the caller's callbacks in a loop, carrying only the refusal text from one pass to the next.
 */
#include "core/frame/confirmed_screen.h"

#include <string>

namespace dosing {

Confirmed AskConfirmedScreen(Session& s, const ConfirmedScreen& screen) {
  std::string refusal(screen.firstRefusal);
  for (;;) {
    screen.draw();
    // Drawn after draw(), because a draw that clears the screen, as ShowTitle does, would wipe row
    // 24.
    if (!refusal.empty()) ShowRefusal(s, refusal);
    screen.askQuestions();
    // The reason was for the answers of the last pass; the confirmation is of these.
    ClearRefusal(s);
    Confirmed confirmed;
    confirmed.confirmation =
        AskTextAt(s, screen.confirmRow, screen.confirmCol, screen.confirmText, true);
    if (screen.answer) *screen.answer = confirmed.confirmation.text;
    if (screen.placed) *screen.placed = confirmed.confirmation;
    // Emptied before the "N" test so an old refusal cannot return on the next pass; with no check
    // set, it stays empty and the answers are accepted.
    refusal.clear();
    if (IsNo(confirmed.confirmation.text)) continue;
    if (screen.check) refusal = screen.check();
    if (refusal.empty()) {
      confirmed.accepted = true;
      return confirmed;
    }
    if (screen.giveUp && screen.giveUp()) return confirmed;
  }
}

}  // namespace dosing
