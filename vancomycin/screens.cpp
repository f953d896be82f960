// The screens of the vancomycin program and the flow between them. Each screen does its steps and
// returns the next one; Run loops over them, so menus can be cycled all day in constant stack.

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "core/terminal/console.h"
#include "core/frame/dialogs.h"
#include "core/frame/field_table.h"
#include "core/terminal/numbers.h"
#include "core/frame/program.h"
#include "core/frame/report.h"
#include "levels/level_report.h"
#include "levels/level_screens.h"
#include "levels/regimen_screen.h"
#include "vancomycin/consultation.h"
#include "vancomycin/flow.h"
#include "vancomycin/kinetics.h"
#include "vancomycin/report.h"

namespace vancomycin {
namespace {

using namespace dosing;
using namespace levels;
using Record = VancomycinConsultation;

enum class Next {
  kMainMenu,
  kPatientEntry,
  kBodyMeasures,
  kInitialDose,
  kDailyDoseCheck,
  kOptionMenu,
  kLevelsAdjustment,
  kRegimenTable,
  kReport,
};

constexpr int kTitleColumn = 26;
constexpr float kStandardInfusionHours = 1;
// The identity screen's title stands further left.
constexpr int kReportTitleColumn = 22;

void Title(dosing::Session& s, const Record& c) { ShowTitle(s, kTitleColumn, c.programTitle); }

Next MainMenu(dosing::Session& s, Record& c) {
  c.programTitle = "VANCOMYCIN DOSING PROGRAM";
  Title(s, c);
  PrintLineAt(s, 8, 24, " 1.  CALCULATE INITIAL DOSE");
  PrintLineAt(s, 10, 24, " 2.  ADJUST MAINTENANCE DOSE");
  PrintLineAt(s, 12, 24, " 3.  RETURN TO MAIN MENU");
  PrintLineAt(s, 23, 25, MakerNotice(s));
  c.menuChoice = AskChoice(s, 20, 25, " ENTER NUMBER OF OPTION", true, 1, 3);
  // The menu stays on the screen while TRIAGE starts.
  if (c.menuChoice == 3) ChainProgram("TRIAGE");
  return c.menuChoice == 2 ? Next::kLevelsAdjustment : Next::kPatientEntry;
}

Next EnterPatientParameters(dosing::Session& s, Record& c) {
  std::vector<dosing::Field<Patient>> fields = SexWeightHeightAgeFields<Patient>();
  fields.push_back(NumberField<Patient>(9, 10, "MOST RECENT SERUM CREATININE ",
                                        &Patient::recentCreatinine,
                                        MustBeAboveZero("SERUM CREATININE")));
  // A patient these values cannot dose is asked again, with the reason under the questions.
  FieldScreen<Patient> screen;
  screen.draw = [&] {
    Title(s, c);
    PrintLineAt(s, 3, 5, "ENTER THE FOLLOWING PATIENT PARAMETERS");
  };
  screen.fields = fields;
  screen.confirmRow = 11;
  screen.confirmText = "IS ABOVE CORRECT (Y OR N)";
  const PlacedAnswer confirmation =
      AskInputScreen(s, screen, c.patient, c.initialDose, AssessPatient).confirmation;
  c.yesNoAnswer = confirmation.text;
  // The body measures are written over the confirmation: nothing of a long answer may stay.
  BlankAnswer(s, confirmation);
  return Next::kBodyMeasures;
}

// Drawn under the patient entries, over the confirmation line.
Next ShowBodyMeasures(dosing::Session& s, const Record& c) {
  const clinical::BodyMeasures& body = c.initialDose->body;
  Locate(s, 11, 5);
  PrintSpaces(s, kConfirmationBlank);
  // Only the display is rounded; the calculations use the weight as computed.
  PrintValueAt(s, 11, 5, "LEAN BODY WEIGHT= ", RoundWhole(body.leanBodyWeight), " KG");
  PrintValueAt(s, 13, 5, "BODY SURFACE AREA= ", body.bodySurfaceArea, " M2");
  PrintNewLine(s);
  PrintNewLine(s);
  PauseForKey(s, kPressAnyKey);
  return Next::kInitialDose;
}

NumberCheck ActualIntervalCheck() {
  const NumberCheck notZero = AllOf({MustNotBeZero("INTERVAL"), MustNotBeNegative("INTERVAL")});
  return [notZero](float interval) -> std::string {
    std::string why = notZero(interval);
    if (why.empty() && !std::isfinite(DosesPerDay(interval))) {
      why = "INTERVAL IS OUT OF RANGE FOR THE CALCULATION";
    }
    return why;
  };
}

Next InitialDoseScreen(dosing::Session& s, Record& c) {
  const InitialDoseValues& v = *c.initialDose;
  Title(s, c);
  // Below a clearance of 16 the method has no recommendation, and its rows stay empty.
  if (v.hasPetersonLakeRegimen) {
    PrintLineAt(s, 4, 5, "FROM THE METHOD OF PETERSON AND LAKE:");
    PrintValueAt(s, 5, 10, "IDEAL DOSE= ", RoundWhole(v.petersonLakeDose), " MG");
    PrintValueAt(s, 6, 10, "IDEAL INTERVAL= ", v.petersonLakeInterval, " HOURS");
  }
  PrintLineAt(s, 8, 5, "FROM THE METHOD OF MATZKE:");
  PrintValueAt(s, 9, 10, "IDEAL LOADING DOSE= ", v.matzkeLoadingDose, " MG");
  PrintValueAt(s, 10, 10, "IDEAL MAINTENANCE DOSE= ", v.matzkeMaintenanceDose, " MG");
  PrintValueAt(s, 11, 10, "IDEAL INTERVAL= ", v.matzkeInterval, " HOURS");
  c.loadingDose = AskNumber(s, 13, 5, "ENTER ACTUAL LOADING DOSE (MG)= ", false,
                            MustNotBeNegative("LOADING DOSE"));
  c.regimen.dose = AskNumber(s, 14, 5, "ENTER ACTUAL MAINTENANCE DOSE (MG)= ", false,
                             MustNotBeNegative("MAINTENANCE DOSE"));
  c.regimen.intervalHours =
      AskNumber(s, 15, 5, "ENTER ACTUAL INTERVAL (HOURS)= ", true, ActualIntervalCheck());
  return Next::kDailyDoseCheck;
}

// The caution does not reject the regimen: it stays, and can be printed.
Next DailyDoseCheck(dosing::Session& s, const Record& c) {
  if (DailyDoseOf(c.regimen.intervalHours, c.regimen.dose).exceedsMaximum) {
    SoundTone(s, kToneHertz, kLongToneTicks);
    Title(s, c);
    PrintLineAt(s, 10, 5, "C A U T I O N: ");
    PrintTab(s, 10);
    PrintText(s, "THE DOSE AND INTERVAL YOU HAVE SELECTED ");
    PrintNewLine(s);
    PrintTab(s, 10);
    PrintText(s, "EXCEEDS THE MAXIMUM RECOMMENDED DAILY DOSE OF 2000MG/DAY");
    PrintNewLine(s);
  }
  return Next::kOptionMenu;
}

// Drawn over whatever the screen shows: the dose screen, the caution, the regimen, the report.
Next OptionMenu(dosing::Session& s, Record& c) {
  const Next again = c.menuChoice == 1 ? Next::kInitialDose : Next::kRegimenTable;
  return ChooseOption(s, c, again, Next::kReport, Next::kMainMenu);
}

// The questions of the settings screen: infusion time, targets and the trough drawn before the
// sample dose, each from its standard value again when the screen is asked again.
std::vector<dosing::Field<Record>> SettingsFields() {
  return {
      OwnField<Record>([](dosing::Session& s, Record& c) {
        c.measured.infusionHours = AskInfusionTime(s, {.standardRow = 4,
                                                       .standardText = "STANDARD INFUSION TIME IS ONE HOUR",
                                                       .standardHours = kStandardInfusionHours,
                                                       .standardBlank = kConfirmationBlank,
                                                       .questionBlank = kConfirmationBlank,
                                                       .askRow = 5});
      }),
      OwnField<Record>([](dosing::Session& s, Record& c) {
        AskTargetLevels(s, {10, 7, 9, "TARGET PEAK LEVEL IS SET AT ", 30, 5},
                        {c.targetPeak, c.targetTrough, c.targetAnswer, c.yesNoAnswer});
      }),
      OwnField<Record>([](dosing::Session& s, Record& c) { AskTroughBefore(s, c.measured, 11); }),
  };
}

// The adjustment from measured levels: the settings screen, then the sample dose and the levels
// around it, and the patient's own kinetics from them.
Next LevelsAdjustment(dosing::Session& s, Record& c) {
  // The same questions for every consultation, so made once.
  static const std::vector<dosing::Field<Record>> fields = SettingsFields();
  const LevelSettingsScreen<Record> settings = {.titleColumn = kTitleColumn,
                                                .confirmRow = 19,
                                                .confirmText = "IS ABOVE CORRECT (Y OR N) ",
                                                .fields = fields};
  const SampleLevelsScreen levels = {
      .titleColumn = kTitleColumn, .title = c.programTitle,
      .doseLabel = "ENTER THE DOSE (MG) OF THE SAMPLE INFUSION ",
      .peakLabel = "ENTER THE PEAK LEVEL ",
      .troughAfterRow = 11, .troughAfterQuestionMark = false, .hoursRow = 13,
      .truePeakRow = 15, .trueTroughRow = 16, .eliminationRateRow = 18, .volumeRow = 20,
      .pauseRow = 23, .pauseText = kPressAnyKeyShort, .toneAfterPause = false,
      .standardInfusionHours = kStandardInfusionHours};
  AskSettingsAndLevels(s, c, settings, levels);
  return Next::kRegimenTable;
}

// Doses for the target peak at the standard intervals, the ideal interval, then the regimen the
// pharmacist chooses and the levels it gives.
Next RegimenTable(dosing::Session& s, Record& c) {
  Title(s, c);
  c.regimen = AskRegimen(s, BasisOf(c), {8, 9, 11, 12, RoundWhole});
  return Next::kDailyDoseCheck;
}

Next Report(dosing::Session& s, Record& c) {
  PrintConsultation(s, c, kReportTitleColumn, c.programTitle, [&s, &c] { PrintReport(s, c); });
  return Next::kOptionMenu;
}

}  // namespace

void Run(dosing::Session& s) {
  Record c;
  Next next = Next::kMainMenu;
  for (;;) {
    switch (next) {
      case Next::kMainMenu: next = MainMenu(s, c); break;
      case Next::kPatientEntry: next = EnterPatientParameters(s, c); break;
      case Next::kBodyMeasures: next = ShowBodyMeasures(s, c); break;
      case Next::kInitialDose: next = InitialDoseScreen(s, c); break;
      case Next::kDailyDoseCheck: next = DailyDoseCheck(s, c); break;
      case Next::kOptionMenu: next = OptionMenu(s, c); break;
      case Next::kLevelsAdjustment: next = LevelsAdjustment(s, c); break;
      case Next::kRegimenTable: next = RegimenTable(s, c); break;
      case Next::kReport: next = Report(s, c); break;
    }
  }
}

}  // namespace vancomycin
