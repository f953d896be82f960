/*
 * Runs the question screens shared by the level-based programs, with rows and texts taken from the
 * layouts passed in. AskInfusionTime and AskTroughBefore collect settings that come before the
 * sample levels. AskSampleLevels then asks the dose and levels, has them assessed against the
 * targets and infusion time already in the record, and shows the resulting kinetics. Its false
 * return sends the caller back to the settings. AskOption offers the choices that follow a
 * calculation.
 */
#include "levels/level_screens.h"

#include <string>

#include "core/frame/confirmed_screen.h"
#include "core/frame/field_table.h"
#include "core/terminal/console.h"
#include "core/frame/dialogs.h"

namespace levels {

using namespace dosing;

int AskOption(Session& s) {
  PrintLineAt(s, 18, 5, "CHOOSE OPTION ");
  PrintLineAt(s, 19, 10, "1.  SELECT DIFFERENT DOSE FOR SAME PATIENT");
  PrintLineAt(s, 20, 10, "2.  PRINT-OUT CALCULATIONS");
  PrintLineAt(s, 21, 10, "3.  RETURN TO MENU");
  // The label is already drawn at column 5 and its 14 characters end at column 18, so no prompt is
  // passed and the answer stands at column 20.
  return AskChoice(s, 18, 20, "", true, 1, 3);
}

float AskInfusionTime(Session& s, const InfusionQuestion& q) {
  const int questionRow = q.standardRow + 1;
  PrintLineAt(s, q.standardRow, 10, q.standardText);
  const PlacedAnswer question =
      AskTextAt(s, questionRow, 10, "DO YOU WANT TO ADJUST INFUSION TIME (Y OR N)", true);
  // Any answer but yes keeps the standard time and leaves both rows on the screen.
  if (!IsYes(question.text)) return q.standardHours;
  Locate(s, questionRow, 10);
  PrintSpaces(s, q.questionBlank);
  // Blanks typed before the Y can carry it past the blanked width.
  BlankAnswer(s, question);
  // Both rows are cleared before the new question is drawn, since askRow may be one of them.
  Locate(s, q.standardRow, 10);
  PrintSpaces(s, q.standardBlank);
  return AskNumber(s, q.askRow, 10, "ENTER NEW INFUSION TIME IN HOURS:", false,
                   AllOf({MustNotBeZero("INFUSION TIME"), MustNotBeNegative("INFUSION TIME")}));
}

// The trough field must stay ahead of the minutes, because the condition on the minutes reads the
// trough just typed. Minutes are stored as hours: 30 typed becomes 0.5 in troughLeadHours.
void AskTroughBefore(Session& s, MeasuredLevels& measured, int row) {
  using F = MeasuredLevels;
  // Without a trough before the dose there is no time to carry it over; none is kept from an
  // earlier pass.
  const std::vector<Field<F>> fields = {
      NumberField<F>(row, 10, "ENTER TROUGH LEVEL BEFORE DOSE= ", &F::troughBefore,
                     MustNotBeNegative("TROUGH LEVEL BEFORE DOSE")),
      NumberField<F>(row + 3, 10, "AND THE START OF THE INFUSION= ", &F::troughLeadHours,
                     MustNotBeNegative("NUMBER OF MINUTES"))
          .After({row + 2, 10, "ENTER NUMBER OF MINUTES BETWEEN TIME TROUGH SAMPLE DRAWN"})
          .DividedBy(60.0f)
          .AskedWhen([](const F& m) { return m.troughBefore > 0; }, 0),
  };
  AskFields(s, fields, measured);
}

namespace {

// The list order is the order of the questions. The delay to the peak is typed in minutes and
// stored in hours, so 15 becomes 0.25, while the time between the samples is typed in hours and
// stored as it is.
std::vector<Field<MeasuredLevels>> SampleLevelFields(const SampleLevelsScreen& screen) {
  using F = MeasuredLevels;
  const NumberCheck hours = AllOf({MustNotBeZero("TIME BETWEEN PEAK AND TROUGH SAMPLES"),
                                   MustNotBeNegative("TIME BETWEEN PEAK AND TROUGH SAMPLES")});
  // Stricter than the dose and peak checks, which refuse negatives but leave a zero to the later
  // assessment.
  Field<F> troughAfter =
      NumberField<F>(screen.troughAfterRow, 5, "ENTER THE TROUGH AFTER THE DOSE= ", &F::troughAfter,
                     MustBeAboveZero("TROUGH AFTER THE DOSE"));
  if (screen.troughAfterQuestionMark) troughAfter = troughAfter.WithQuestionMark();
  return {
      NumberField<F>(4, 5, screen.doseLabel, &F::sampleDose, MustNotBeNegative("DOSE")),
      NumberField<F>(6, 5, screen.peakLabel, &F::measuredPeak, MustNotBeNegative("PEAK LEVEL")),
      NumberField<F>(9, 5, "OF THE SAMPLE INFUSION= ", &F::peakDelayHours,
                     MustNotBeNegative("NUMBER OF MINUTES"))
          .After({8, 5, "ENTER NUMBER OF MINUTES BETWEEN TIME PEAK DRAWN AND THE END"})
          .DividedBy(60.0f),
      troughAfter,
      NumberField<F>(screen.hoursRow, 5, "ENTER THE TIME (HOURS) BETWEEN PEAK AND TROUGH SAMPLES= ",
                     &F::peakTroughHours, hours),
  };
}

}  // namespace

bool AskSampleLevels(Session& s, LevelConsultation& c, const SampleLevelsScreen& screen) {
  // Kept in a named vector so that the fields outlive the screen that refers to them.
  const std::vector<Field<MeasuredLevels>> fields = SampleLevelFields(screen);
  FieldScreen<MeasuredLevels> sample;
  sample.draw = [&] { ShowTitle(s, screen.titleColumn, screen.title); };
  sample.fields = fields;
  sample.confirmRow = 15;
  sample.confirmText = "IS ABOVE CORRECT (Y OR N) ";
  // Levels that a standard infusion could use fail on the infusion time: no levels would do, so
  // the settings are asked again rather than the levels.
  sample.giveUp = [&](const MeasuredLevels& m) {
    return StandardInfusionWouldPass(m, c.targetPeak, c.targetTrough, screen.standardInfusionHours);
  };
  // The assessment uses the targets and infusion time as they stand in the record, so the settings
  // must be complete before this screen runs.
  const Confirmed confirmed =
      AskInputScreen(s, sample, c.measured, c.levelKinetics, [&c](const MeasuredLevels& m) {
        return AssessMeasuredLevels(m, c.targetPeak, c.targetTrough);
      });
  // Stored ahead of the early return, so the record holds the last answer whether or not the
  // levels were accepted.
  c.yesNoAnswer = confirmed.confirmation.text;
  if (!confirmed.accepted) return false;
  // The optional may be read only after the accepted check; on the refused path it can be empty.
  const LevelKinetics& k = *c.levelKinetics;
  // A reason shown for an earlier, refused set of levels must not stay beside kinetics that were
  // accepted.
  ClearRefusal(s);
  Locate(s, 15, 5);
  PrintSpaces(s, kConfirmationBlank);
  // A long answer reaches past the blanked width; the kinetics are written where it stood.
  BlankAnswer(s, confirmed.confirmation);
  PrintValueAt(s, screen.truePeakRow, 5, "TRUE PEAK= ", k.truePeak, "");
  PrintValueAt(s, screen.trueTroughRow, 5, "TRUE TROUGH= ", k.trueTrough, "");
  PrintValueAt(s, screen.eliminationRateRow, 5, "ELIMINATION RATE CONSTANT= ", k.eliminationRate,
               "");
  PrintValueAt(s, screen.volumeRow, 5, "VOLUME OF DISTRIBUTION= ", k.distributionVolume, "");
  Locate(s, screen.pauseRow, 5);
  PauseForKey(s, screen.pauseText);
  if (screen.toneAfterPause) SoundTone(s, kToneHertz, kShortToneTicks);
  return true;
}

}  // namespace levels
