#pragma once
// Screens both level-based programs show in the same way; where they differ in rows, texts or
// widths, the difference is in the layout each program passes.

#include <functional>
#include <string>
#include <string_view>

#include "core/session.h"
#include "levels/level_consultation.h"

namespace levels {

using dosing::Session;

// The options menu that ends a calculation, drawn on rows 18 to 21 over whatever the screen shows;
// the answer at row 18, column 20. Returns 1, 2 or 3.
int AskOption(Session& s);

// The options menu and where its answers lead: 1 to another regimen for the same patient, 2 to the
// report, 3 to the main menu with the whole record emptied.
template <class Record, class Next>
Next ChooseOption(Session& s, Record& c, Next anotherRegimen, Next report, Next mainMenu) {
  c.optionChoice = AskOption(s);
  if (c.optionChoice == 2) return report;
  if (c.optionChoice == 3) {
    c = {};
    return mainMenu;
  }
  return anotherRegimen;
}

// The infusion time at column 10: the standard time on standardRow and the question under it. Only
// Y or y opens it: both rows are blanked (each with its own width) and the new time, never zero, is
// asked on askRow.
struct InfusionQuestion {
  int standardRow;
  std::string_view standardText;  // "STANDARD INFUSION TIME IS ..."
  float standardHours;
  int standardBlank;
  int questionBlank;
  int askRow;
};
void AskInfusionTime(Session& s, LevelConsultation& c, const InfusionQuestion& q);

// The trough drawn before the sample dose at (row, 10); above zero, the minutes from it to the start
// of the infusion are asked two rows below.
void AskTroughBefore(Session& s, LevelConsultation& c, int row);

// The sample dose and the levels around it on a screen of its own, confirmed at row 15; then the
// patient's own kinetics from them and the key pause. Levels that give no kinetics are asked again
// with the reason on the message row.
struct SampleLevelsScreen {
  int titleColumn;
  const std::string& title;  // read as it stands when the screen is drawn
  std::string_view doseLabel;  // at row 4
  std::string_view peakLabel;  // at row 6
  int troughAfterRow;
  bool troughAfterQuestionMark;
  int hoursRow;
  int truePeakRow;
  int trueTroughRow;
  int eliminationRateRow;
  int volumeRow;
  int pauseRow;
  std::string_view pauseText;
  bool toneAfterPause;
  float standardInfusionHours;
};
// False when no levels can pass with this infusion time: the settings before them are to be asked
// again.
bool AskSampleLevels(Session& s, LevelConsultation& c, const SampleLevelsScreen& screen);

// The settings screen of the adjustment from measured levels: the program title, the program's own
// questions (infusion time, targets, the trough before the dose), then "IS ABOVE CORRECT" at
// (confirmRow, 5); N or n asks the whole screen again.
struct LevelSettingsScreen {
  int titleColumn;
  int confirmRow;
  std::string_view confirmText;
  std::function<void()> askQuestions;
};

// The adjustment from measured levels: the settings screen, then the sample levels. When no levels
// can pass with the infusion time typed, the settings are asked again, the reason standing under
// their first pass.
void AskSettingsAndLevels(Session& s, LevelConsultation& c, const LevelSettingsScreen& settings,
                          const SampleLevelsScreen& levels);

}  // namespace levels
