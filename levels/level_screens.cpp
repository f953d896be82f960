#include "levels/level_screens.h"

#include <string>

#include "core/console.h"
#include "core/dialogs.h"

namespace dosing {

int AskOption() {
  PrintLineAt(18, 5, "CHOOSE OPTION ");
  PrintLineAt(19, 10, "1.  SELECT DIFFERENT DOSE FOR SAME PATIENT");
  PrintLineAt(20, 10, "2.  PRINT-OUT CALCULATIONS");
  PrintLineAt(21, 10, "3.  RETURN TO MENU");
  return AskChoice(18, 20, "", true, 1, 3);
}

void AskInfusionTime(LevelConsultation& c, const InfusionQuestion& q) {
  const int questionRow = q.standardRow + 1;
  PrintLineAt(q.standardRow, 10, q.standardText);
  c.infusionHours = q.standardHours;
  const PlacedAnswer question =
      AskTextAt(questionRow, 10, "DO YOU WANT TO ADJUST INFUSION TIME (Y OR N)", true);
  c.yesNoAnswer = question.text;
  if (!IsYes(c.yesNoAnswer)) return;
  Locate(questionRow, 10);
  PrintSpaces(q.questionBlank);
  // Blanks typed before the Y can carry it past the blanked width.
  BlankAnswer(question);
  Locate(q.standardRow, 10);
  PrintSpaces(q.standardBlank);
  c.infusionHours = AskNumber(q.askRow, 10, "ENTER NEW INFUSION TIME IN HOURS:", false,
                              AllOf({MustNotBeZero("INFUSION TIME"), MustNotBeNegative("INFUSION TIME")}));
}

void AskTroughBefore(LevelConsultation& c, int row) {
  c.troughBefore = AskNumber(row, 10, "ENTER TROUGH LEVEL BEFORE DOSE= ", false,
                            MustNotBeNegative("TROUGH LEVEL BEFORE DOSE"));
  // Without a trough before the dose there is no time to carry it over; none is kept from an
  // earlier pass.
  c.troughLeadHours = 0;
  if (c.troughBefore > 0) {
    PrintLineAt(row + 2, 10, "ENTER NUMBER OF MINUTES BETWEEN TIME TROUGH SAMPLE DRAWN");
    c.troughLeadHours = AskNumber(row + 3, 10, "AND THE START OF THE INFUSION= ", false,
                                  MustNotBeNegative("NUMBER OF MINUTES")) /
                        60.0f;
  }
}

bool AskSampleLevels(LevelConsultation& c, const SampleLevelsScreen& s) {
  std::string problem;
  PlacedAnswer confirmation;
  for (;;) {
    ShowTitle(s.titleColumn, s.title);
    if (!problem.empty()) ShowRefusal(problem);
    c.sampleDose = AskNumber(4, 5, s.doseLabel, false, MustNotBeNegative("DOSE"));
    c.measuredPeak = AskNumber(6, 5, s.peakLabel, false, MustNotBeNegative("PEAK LEVEL"));
    PrintLineAt(8, 5, "ENTER NUMBER OF MINUTES BETWEEN TIME PEAK DRAWN AND THE END");
    c.peakDelayHours = AskNumber(9, 5, "OF THE SAMPLE INFUSION= ", false,
                                 MustNotBeNegative("NUMBER OF MINUTES")) /
                       60.0f;
    c.troughAfter = AskNumber(s.troughAfterRow, 5, "ENTER THE TROUGH AFTER THE DOSE= ",
                              s.troughAfterQuestionMark, MustBeAboveZero("TROUGH AFTER THE DOSE"));
    c.peakTroughHours = AskNumber(s.hoursRow, 5,
                                  "ENTER THE TIME (HOURS) BETWEEN PEAK AND TROUGH SAMPLES= ", false,
                                  AllOf({MustNotBeZero("TIME BETWEEN PEAK AND TROUGH SAMPLES"),
                                         MustNotBeNegative("TIME BETWEEN PEAK AND TROUGH SAMPLES")}));
    confirmation = AskTextAt(15, 5, "IS ABOVE CORRECT (Y OR N) ", true);
    c.yesNoAnswer = confirmation.text;
    problem = IsNo(c.yesNoAnswer) ? "" : LevelsSetProblem(c);
    if (!IsNo(c.yesNoAnswer) && problem.empty()) break;
    // Levels that a standard infusion could use fail on the infusion time: no levels would do, so
    // the settings are asked again rather than the levels.
    if (!problem.empty() && InfusionTimeIsTheProblem(c, s.standardInfusionHours)) return false;
  }
  ClearRefusal();
  Locate(15, 5);
  PrintSpaces(kConfirmationBlank);
  // A long answer reaches past the blanked width; the kinetics are written where it stood.
  BlankAnswer(confirmation);
  StoreLevelKinetics(c);
  PrintValueAt(s.truePeakRow, 5, "TRUE PEAK= ", c.truePeak, "");
  PrintValueAt(s.trueTroughRow, 5, "TRUE TROUGH= ", c.trueTrough, "");
  PrintValueAt(s.eliminationRateRow, 5, "ELIMINATION RATE CONSTANT= ", c.eliminationRate, "");
  PrintValueAt(s.volumeRow, 5, "VOLUME OF DISTRIBUTION= ", c.distributionVolume, "");
  Locate(s.pauseRow, 5);
  PauseForKey(s.pauseText);
  if (s.toneAfterPause) SoundTone(kToneHertz, kShortToneTicks);
  return true;
}

void AskSettingsAndLevels(LevelConsultation& c, const LevelSettingsScreen& settings,
                          const SampleLevelsScreen& levels) {
  std::string refusal;
  for (;;) {
    for (bool first = true;; first = false) {
      ShowTitle(settings.titleColumn, c.programTitle);
      if (first && !refusal.empty()) ShowRefusal(refusal);
      settings.askQuestions();
      Locate(settings.confirmRow, 5);
      c.yesNoAnswer = InputText(settings.confirmText, true);
      if (!IsNo(c.yesNoAnswer)) break;
    }
    if (AskSampleLevels(c, levels)) return;
    refusal = kInfusionTimeUnusable;
  }
}

}  // namespace dosing
