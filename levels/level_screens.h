#pragma once
// Screens both level-based programs show in the same way; where they differ in rows, texts or
// widths, the difference is in the layout each program passes.

#include <functional>
#include <string>
#include <string_view>

#include <span>
#include <vector>

#include "core/frame/dialogs.h"
#include "core/frame/field_table.h"
#include "core/frame/session.h"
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

// The first questions of a patient screen: sex at row 5, weight, height and age at rows 6 to 8,
// all from column 10, into the program's own patient.
template <class Patient>
std::vector<dosing::Field<Patient>> SexWeightHeightAgeFields() {
  using dosing::MustNotBeNegative;
  using dosing::NumberField;
  using F = Patient;
  return {
      dosing::SexField<F>(5, 10, &F::male),
      NumberField<F>(6, 10, "WEIGHT IN POUNDS ", &F::weightPounds, MustNotBeNegative("WEIGHT")),
      NumberField<F>(7, 10, "HEIGHT IN INCHES ", &F::heightInches, MustNotBeNegative("HEIGHT")),
      NumberField<F>(8, 10, "AGE IN YEARS ", &F::ageYears, MustNotBeNegative("AGE")),
  };
}

// The infusion time at column 10: the standard time on standardRow and the question under it. Only
// Y or y opens it: both rows are blanked (each with its own width) and the new time, never zero, is
// asked on askRow. Returns the time.
struct InfusionQuestion {
  int standardRow;
  std::string_view standardText;  // "STANDARD INFUSION TIME IS ..."
  float standardHours;
  int standardBlank;
  int questionBlank;
  int askRow;
};
float AskInfusionTime(Session& s, const InfusionQuestion& q);

// The trough drawn before the sample dose at (row, 10); above zero, the minutes from it to the start
// of the infusion are asked two rows below.
void AskTroughBefore(Session& s, MeasuredLevels& measured, int row);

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
// questions (drug, infusion time, targets, the trough before the dose) over its record, then
// "IS ABOVE CORRECT" at (confirmRow, 5); N or n asks the whole screen again.
template <class Record>
struct LevelSettingsScreen {
  int titleColumn;
  int confirmRow;
  std::string_view confirmText;
  std::span<const dosing::Field<Record>> fields;
};

// The adjustment from measured levels: the settings screen, then the sample levels. When no levels
// can pass with the infusion time typed, the settings are asked again, the reason standing under
// their first pass.
template <class Record>
void AskSettingsAndLevels(Session& s, Record& c, const LevelSettingsScreen<Record>& settings,
                          const SampleLevelsScreen& levels) {
  dosing::FieldScreen<Record> screen;
  screen.draw = [&] { dosing::ShowTitle(s, settings.titleColumn, c.programTitle); };
  screen.fields = settings.fields;
  screen.confirmRow = settings.confirmRow;
  screen.confirmText = settings.confirmText;
  for (;;) {
    c.yesNoAnswer = dosing::AskFieldScreen(s, screen, c).confirmation.text;
    if (AskSampleLevels(s, c, levels)) return;
    // Asked again with the reason under the settings.
    screen.firstRefusal = kInfusionTimeUnusable;
  }
}

}  // namespace levels
