#include "levels/level_screens.h"

#include <string>

#include "core/confirmed_screen.h"
#include "core/console.h"
#include "core/dialogs.h"

namespace levels {

using namespace dosing;

int AskOption(Session& s) {
  PrintLineAt(s, 18, 5, "CHOOSE OPTION ");
  PrintLineAt(s, 19, 10, "1.  SELECT DIFFERENT DOSE FOR SAME PATIENT");
  PrintLineAt(s, 20, 10, "2.  PRINT-OUT CALCULATIONS");
  PrintLineAt(s, 21, 10, "3.  RETURN TO MENU");
  return AskChoice(s, 18, 20, "", true, 1, 3);
}

void AskInfusionTime(Session& s, LevelConsultation& c, const InfusionQuestion& q) {
  const int questionRow = q.standardRow + 1;
  PrintLineAt(s, q.standardRow, 10, q.standardText);
  c.infusionHours = q.standardHours;
  const PlacedAnswer question =
      AskTextAt(s, questionRow, 10, "DO YOU WANT TO ADJUST INFUSION TIME (Y OR N)", true);
  c.yesNoAnswer = question.text;
  if (!IsYes(c.yesNoAnswer)) return;
  Locate(s, questionRow, 10);
  PrintSpaces(s, q.questionBlank);
  // Blanks typed before the Y can carry it past the blanked width.
  BlankAnswer(s, question);
  Locate(s, q.standardRow, 10);
  PrintSpaces(s, q.standardBlank);
  c.infusionHours =
      AskNumber(s, q.askRow, 10, "ENTER NEW INFUSION TIME IN HOURS:", false,
                AllOf({MustNotBeZero("INFUSION TIME"), MustNotBeNegative("INFUSION TIME")}));
}

void AskTroughBefore(Session& s, LevelConsultation& c, int row) {
  c.troughBefore = AskNumber(s, row, 10, "ENTER TROUGH LEVEL BEFORE DOSE= ", false,
                             MustNotBeNegative("TROUGH LEVEL BEFORE DOSE"));
  // Without a trough before the dose there is no time to carry it over; none is kept from an
  // earlier pass.
  c.troughLeadHours = 0;
  if (c.troughBefore > 0) {
    PrintLineAt(s, row + 2, 10, "ENTER NUMBER OF MINUTES BETWEEN TIME TROUGH SAMPLE DRAWN");
    c.troughLeadHours = AskNumber(s, row + 3, 10, "AND THE START OF THE INFUSION= ", false,
                                  MustNotBeNegative("NUMBER OF MINUTES")) /
                        60.0f;
  }
}

bool AskSampleLevels(Session& s, LevelConsultation& c, const SampleLevelsScreen& screen) {
  MeasuredLevels levels;
  ConfirmedScreen sample;
  sample.draw = [&] { ShowTitle(s, screen.titleColumn, screen.title); };
  sample.askQuestions = [&] {
    c.sampleDose = AskNumber(s, 4, 5, screen.doseLabel, false, MustNotBeNegative("DOSE"));
    c.measuredPeak = AskNumber(s, 6, 5, screen.peakLabel, false, MustNotBeNegative("PEAK LEVEL"));
    PrintLineAt(s, 8, 5, "ENTER NUMBER OF MINUTES BETWEEN TIME PEAK DRAWN AND THE END");
    c.peakDelayHours = AskNumber(s, 9, 5, "OF THE SAMPLE INFUSION= ", false,
                                 MustNotBeNegative("NUMBER OF MINUTES")) /
                       60.0f;
    c.troughAfter = AskNumber(s, screen.troughAfterRow, 5,
                              "ENTER THE TROUGH AFTER THE DOSE= ", screen.troughAfterQuestionMark,
                              MustBeAboveZero("TROUGH AFTER THE DOSE"));
    c.peakTroughHours = AskNumber(
        s, screen.hoursRow, 5, "ENTER THE TIME (HOURS) BETWEEN PEAK AND TROUGH SAMPLES= ", false,
        AllOf({MustNotBeZero("TIME BETWEEN PEAK AND TROUGH SAMPLES"),
               MustNotBeNegative("TIME BETWEEN PEAK AND TROUGH SAMPLES")}));
  };
  sample.confirmRow = 15;
  sample.confirmText = "IS ABOVE CORRECT (Y OR N) ";
  sample.answer = &c.yesNoAnswer;
  sample.check = [&] {
    levels = LevelsOf(c);
    const Outcome<LevelKinetics> assessed =
        AssessMeasuredLevels(levels, c.targetPeak, c.targetTrough);
    if (!assessed.Refused()) StoreLevelKinetics(c, assessed.values);
    return assessed.refusal;
  };
  // Levels that a standard infusion could use fail on the infusion time: no levels would do, so
  // the settings are asked again rather than the levels.
  sample.giveUp = [&] {
    return StandardInfusionWouldPass(levels, c.targetPeak, c.targetTrough,
                                     screen.standardInfusionHours);
  };
  const Confirmed confirmed = AskConfirmedScreen(s, sample);
  if (!confirmed.accepted) return false;
  const PlacedAnswer& confirmation = confirmed.confirmation;
  ClearRefusal(s);
  Locate(s, 15, 5);
  PrintSpaces(s, kConfirmationBlank);
  // A long answer reaches past the blanked width; the kinetics are written where it stood.
  BlankAnswer(s, confirmation);
  PrintValueAt(s, screen.truePeakRow, 5, "TRUE PEAK= ", c.truePeak, "");
  PrintValueAt(s, screen.trueTroughRow, 5, "TRUE TROUGH= ", c.trueTrough, "");
  PrintValueAt(s, screen.eliminationRateRow, 5, "ELIMINATION RATE CONSTANT= ", c.eliminationRate,
               "");
  PrintValueAt(s, screen.volumeRow, 5, "VOLUME OF DISTRIBUTION= ", c.distributionVolume, "");
  Locate(s, screen.pauseRow, 5);
  PauseForKey(s, screen.pauseText);
  if (screen.toneAfterPause) SoundTone(s, kToneHertz, kShortToneTicks);
  return true;
}

void AskSettingsAndLevels(Session& s, LevelConsultation& c, const LevelSettingsScreen& settings,
                          const SampleLevelsScreen& levels) {
  ConfirmedScreen screen;
  screen.draw = [&] { ShowTitle(s, settings.titleColumn, c.programTitle); };
  screen.askQuestions = settings.askQuestions;
  screen.confirmRow = settings.confirmRow;
  screen.confirmText = settings.confirmText;
  screen.answer = &c.yesNoAnswer;
  for (;;) {
    AskConfirmedScreen(s, screen);
    if (AskSampleLevels(s, c, levels)) return;
    // Asked again with the reason under the settings.
    screen.firstRefusal = kInfusionTimeUnusable;
  }
}

}  // namespace levels
