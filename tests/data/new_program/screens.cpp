/*
 * Loops without end: each pass draws the menu again, and a key pressed after the dose screen leads
 * back to it.
 */
#include "core/frame/dialogs.h"
#include "core/frame/program.h"
#include "added/flow.h"

namespace added {

void Run(dosing::Session& s) {
  for (;;) {
    dosing::ShowTitle(s, 30, "ADDED DOSING PROGRAM");
    dosing::PrintLineAt(s, 8, 14, " 1.  SHOW THE DOSE");
    dosing::PrintLineAt(s, 10, 14, " 2.  RETURN TO MAIN MENU");
    // EndProgram must not return: the loop has no break, so choice 2 would go on to the dose
    // screen.
    if (dosing::AskChoice(s, 20, 25, " ENTER NUMBER OF OPTION", true, 1, 2) == 2) dosing::EndProgram();
    dosing::ShowTitle(s, 30, "ADDED DOSING PROGRAM");
    dosing::PrintLineAt(s, 10, 5, "THE DOSE IS 100 MG");
    dosing::PauseForKey(s, dosing::kPressAnyKey);
  }
}

}  // namespace added
