// The screens of the aminoglycoside program and the flow between them. Each screen does its steps
// and returns the next one; Run loops over them, so menus can be cycled all day in constant stack.

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "aminoglycoside/consultation.h"
#include "aminoglycoside/flow.h"
#include "aminoglycoside/kinetics.h"
#include "aminoglycoside/report.h"
#include "core/terminal/console.h"
#include "core/frame/dialogs.h"
#include "core/frame/field_table.h"
#include "core/terminal/numbers.h"
#include "core/frame/program.h"
#include "core/frame/report.h"
#include "levels/level_report.h"
#include "levels/level_screens.h"
#include "levels/regimen_screen.h"

namespace aminoglycoside {
namespace {

using namespace dosing;
using namespace levels;
using Record = AminoglycosideConsultation;

// Choices 1 and 2 of the main menu go through kPatientEntry and kDerivedValues, while choice 3
// goes through kLevelsAdjustment instead. Choice 2 then reaches kGivenDose and the other two
// kDosingTable, and the paths meet again at kOptions.
enum class Next {
  kMainMenu,
  kPatientEntry,
  kDerivedValues,
  kGivenDose,
  kDosingTable,
  kOptions,
  kLevelsAdjustment,
  kReport,
};

// Also handed to the shared level and report screens, so that their titles line up with the ones
// drawn here.
constexpr int kTitleColumn = 22;

void Title(dosing::Session& s, const std::string& title) { ShowTitle(s, kTitleColumn, title); }

// Every key pause of this program ends with the short tone.
void Pause(dosing::Session& s) {
  PauseForKey(s, kPressAnyKey);
  SoundTone(s, kToneHertz, kShortToneTicks);
}

// Wipes old text by writing spaces over it, so count must cover the longest text that stood there.
// It must not be negative, because it becomes an unsigned string length.
void Blank(dosing::Session& s, int row, int col, int count) {
  PrintLineAt(s, row, col, std::string(count, ' '));
}

// The sentence shown by AskInfusion spells out the same 0.5 hours, so the two must change
// together.
constexpr float kStandardInfusionHours = 0.5f;

// The drug menu at (row, 10), its answer at answerCol: the name then stands in its place and the
// list is blanked.
template <class Input, class Target>
dosing::Field<Input> DrugField(int row, int answerCol, Target drug) {
  return MenuField<Input>(row, answerCol, "", drug,
                          {Drug::kGentamicin, Drug::kTobramycin, Drug::kAmikacin})
      .WithQuestionMark()
      .Before([row](dosing::Session& s) {
        PrintLineAt(s, row, 10, "SELECT AMINOGLYCOSIDE:");
        PrintLineAt(s, row + 1, 15, "1.  GENTAMICIN");
        PrintLineAt(s, row + 2, 15, "2.  TOBRAMYCIN");
        PrintLineAt(s, row + 3, 15, "3.  AMIKACIN");
      });
}

// The infusion time: 0.5 hours unless the answer is Y or y; a new one is asked where the standard
// time stood.
float AskInfusion(dosing::Session& s, int row) {
  return AskInfusionTime(s, {.standardRow = row,
                             .standardText = "STANDARD INFUSION TIME IS 0.5 HOURS",
                             .standardHours = kStandardInfusionHours,
                             .standardBlank = 36,
                             .questionBlank = 49,
                             .askRow = row});
}

// The target levels with the drug's defaults: 8 and 1.5, amikacin 25 and 4.
void AskTargets(dosing::Session& s, Record& c, int col, int peakRow, int questionRow,
                std::string_view peakLabel, const std::function<std::string()>& check = {}) {
  const Targets standard = DefaultTargets(c.patient.drug);
  c.targetPeak = standard.peak;
  c.targetTrough = standard.trough;
  AskTargetLevels(s, {col, peakRow, questionRow, peakLabel, c.targetPeak, c.targetTrough},
                  {c.targetPeak, c.targetTrough, c.targetAnswer, c.yesNoAnswer}, check);
}

Next MainMenu(dosing::Session& s, Record& c) {
  c.programTitle = "AMINOGLYCOSIDE DOSING PROGRAM";
  Title(s, c.programTitle);
  PrintLineAt(s, 8, 14, " 1.  CALCULATE INITIAL DOSE");
  PrintLineAt(s, 10, 14, " 2.  ESTIMATE SERUM LEVELS FROM A GIVEN DOSE");
  PrintLineAt(s, 12, 14, " 3.  ADJUST MAINTENANCE DOSE");
  PrintLineAt(s, 14, 14, " 4.  RETURN TO MAIN MENU");
  PrintLineAt(s, 23, 25, MakerNotice(s));
  // The choice stays in the record and steers the later steps: the extra patient check, the
  // loading dose questions, the way back from the options and the layout of the report.
  c.menuChoice = AskChoice(s, 20, 25, " ENTER NUMBER OF OPTION", true, 1, 4);
  ClearScreen(s);
  // Leaving for TRIAGE prints no title.
  if (c.menuChoice == 4) ChainProgram("TRIAGE");
  if (c.menuChoice == 3) return Next::kLevelsAdjustment;
  return Next::kPatientEntry;
}

// The patient screen's questions: the creatinine's, the hydration and drug menus (each choice
// written in its place and its list blanked), and the infusion time.
std::vector<dosing::Field<Patient>> PatientFields() {
  using F = Patient;
  const NumberCheck days = AllOf({MustNotBeZero("NUMBER OF DAYS BETWEEN CREATININE LEVELS"),
                                  MustNotBeNegative("NUMBER OF DAYS BETWEEN CREATININE LEVELS")});
  const auto rising = [](const F& p) { return p.creatinine.rising; };
  std::vector<dosing::Field<F>> fields = SexWeightHeightAgeFields<F>();
  const std::vector<dosing::Field<F>> rest = {
      YesNoField<F>(10, 10, "DOES PATIENT HAVE CHRONIC RENAL FAILURE (Y OR N)",
                    [](F& p) -> bool& { return p.creatinine.chronicRenalFailure; }),
      YesNoField<F>(11, 10, "IS THE SERUM CREATININE RISING (Y OR N)",
                    [](F& p) -> bool& { return p.creatinine.rising; }),
      NumberField<F>(12, 10, "MOST RECENT SERUM CREATININE ",
                     [](F& p) -> float& { return p.creatinine.recent; },
                     MustBeAboveZero("SERUM CREATININE")),
      NumberField<F>(13, 10, "EARLIER SERUM CREATININE ",
                     [](F& p) -> float& { return p.creatinine.earlier; },
                     MustNotBeNegative("EARLIER SERUM CREATININE"))
          .AskedWhen(rising),
      NumberField<F>(14, 10, "NUMBER OF DAYS BETWEEN CREATININE LEVELS ",
                     [](F& p) -> float& { return p.creatinine.daysBetween; }, days)
          .AskedWhen(rising),
      MenuField<F>(16, 46, "", &F::hydration,
                   {Hydration::kDehydrated, Hydration::kNormal, Hydration::kEdematous})
          .WithQuestionMark()
          .Before([](dosing::Session& s) {
            PrintLineAt(s, 16, 10, "CHOOSE HYDRATION STATUS OF PATIENT:");
            PrintLineAt(s, 17, 15, "1.  DEHYDRATED");
            PrintLineAt(s, 18, 15, "2.  NORMAL");
            PrintLineAt(s, 19, 15, "3.  EDEMATOUS");
          })
          .Then([](dosing::Session& s, const F& p) {
            PrintLineAt(s, 16, 46,
                        p.hydration == Hydration::kDehydrated ? "DEHYDRATED"
                        : p.hydration == Hydration::kNormal   ? "NORMAL"
                                                              : "EDEMATOUS");
            for (int row = 17; row <= 19; ++row) Blank(s, row, 15, 14);
          }),
      DrugField<F>(18, 33, &F::drug).Then([](dosing::Session& s, const F& p) {
        PrintLineAt(s, 18, 33, DrugName(p.drug));
        for (int row = 19; row <= 21; ++row) Blank(s, row, 15, 28);
      }),
      OwnField<F>([](dosing::Session& s, F& p) { p.infusionHours = AskInfusion(s, 20); }),
  };
  fields.insert(fields.end(), rest.begin(), rest.end());
  return fields;
}

// A patient these values cannot dose is asked again, with the reason under the questions.
Next PatientEntry(dosing::Session& s, Record& c) {
  // The same questions for every consultation, so made once.
  static const std::vector<dosing::Field<Patient>> fields = PatientFields();
  FieldScreen<Patient> screen;
  screen.draw = [&] {
    Title(s, c.programTitle);
    PrintLineAt(s, 3, 5, "ENTER THE FOLLOWING PATIENT PARAMETERS");
  };
  screen.fields = fields;
  screen.confirmRow = 23;
  screen.confirmText = "IS ABOVE CORRECT (Y OR N)";
  c.patient.initialDose = c.menuChoice == 1;
  c.yesNoAnswer =
      AskInputScreen(s, screen, c.patient, c.population, EstimatePopulation).confirmation.text;
  Title(s, DrugTitle(c.patient.drug));
  return Next::kDerivedValues;
}

Next DerivedValues(dosing::Session& s, Record& c) {
  const PopulationValues& v = *c.population;
  PrintValueAt(s, 2, 5, "LEAN BODY WEIGHT= ", RoundWhole(v.body.leanBodyWeight), " KG");
  PrintValueAt(s, 4, 5, "VOLUME OF DISTRIBUTION= ", v.distributionVolume, " L");
  PrintValueAt(s, 6, 5, "BODY SURFACE AREA= ", v.body.bodySurfaceArea, " M2");
  PrintValueAt(s, 8, 5, "CREATININE CLEARANCE= ", v.creatinineClearance, " ML/MIN/1.73 M2");
  if (c.menuChoice == 1) {
    // The population k and V are known here, so the targets must also give a whole table.
    AskTargets(s, c, 5, 10, 13, "TARGET PEAK LEVEL IS SET AT ", [&c] {
      return InitialDoseProblem(BasisOf(c), "TARGET LEVELS ARE OUT OF RANGE FOR THE CALCULATION");
    });
    PrintValueAt(s, 15, 5, "IDEAL LOADING DOSE= ",
                 RoundWhole(LoadingDose(c.targetPeak, v.distributionVolume)), " MG");
    c.loadingDose = AskNumber(s, 16, 5, "ENTER ACTUAL LOADING DOSE (MG) = ", false,
                              MustNotBeNegative("LOADING DOSE"));
  }
  PrintValueAt(s, 18, 5, "ELIMINATION RATE CONSTANT= ", v.eliminationRate, " 1/HR");
  PrintValueAt(s, 19, 5, "ELIMINATION HALF-LIFE= ", v.halfLife, " HR");
  PrintNewLine(s);
  PrintNewLine(s);
  Pause(s);
  return c.menuChoice == 2 ? Next::kGivenDose : Next::kDosingTable;
}

Next GivenDose(dosing::Session& s, Record& c) {
  Title(s, DrugTitle(c.patient.drug));
  const RegimenBasis basis = BasisOf(c);
  ChosenRegimen& r = c.regimen;
  r.intervalHours =
      AskNumber(s, 4, 5, "ENTER DOSING INTERVAL (HRS)= ", false, IntervalCheck(basis));
  r.dose = AskNumber(s, 8, 5, "ENTER DOSE (MG)= ", false, DoseCheck(basis, r.intervalHours));
  const Projection p = ProjectAndShow(s, basis, r.dose, r.intervalHours);
  r.projectedPeak = p.peak;
  r.projectedTrough = p.trough;
  return Next::kOptions;
}

Next DosingTable(dosing::Session& s, Record& c) {
  Title(s, DrugTitle(c.patient.drug));
  c.regimen = AskRegimen(s, BasisOf(c), {9, 10, 12, 13, RoundHundredths});
  return Next::kOptions;
}

Next Options(dosing::Session& s, Record& c) {
  // Trying another regimen returns to the screen that made the last one, so the patient or the
  // levels need not be entered again.
  const Next again = c.menuChoice == 2 ? Next::kGivenDose : Next::kDosingTable;
  return ChooseOption(s, c, again, Next::kReport, Next::kMainMenu);
}

// The adjustment from measured levels: the settings screen (drug, infusion time, targets and the
// trough drawn before the sample dose), then the sample dose and the levels around it, and the
// patient's own kinetics from them.
Next LevelsAdjustment(dosing::Session& s, Record& c) {
  // The levels screen's title names the drug the settings screen chose.
  std::string title;
  const std::vector<dosing::Field<Record>> fields = {
      DrugField<Record>(4, 33, [](Record& r) -> Drug& { return r.patient.drug; })
          .Then([&title](dosing::Session& s, const Record& r) {
            for (int row = 5; row <= 7; ++row) Blank(s, row, 15, 28);
            title = DrugTitle(r.patient.drug);
          }),
      OwnField<Record>([](dosing::Session& s, Record& r) {
        r.measured.infusionHours = AskInfusion(s, 6);
      }),
      OwnField<Record>([](dosing::Session& s, Record& r) {
        AskTargets(s, r, 10, 11, 14, "TARGER PEAK LEVEL IS SET AT ");
      }),
      OwnField<Record>([](dosing::Session& s, Record& r) { AskTroughBefore(s, r.measured, 16); }),
  };
  const LevelSettingsScreen<Record> settings = {.titleColumn = kTitleColumn,
                                                .confirmRow = 23,
                                                .confirmText = "IS ABOVE CORRECT (Y OR N)",
                                                .fields = fields};
  const SampleLevelsScreen levels = {
      .titleColumn = kTitleColumn, .title = title,
      .doseLabel = "ENTER THE DOSE (MG) OF THE SAMPLE INFUSION= ",
      .peakLabel = "ENTER THE PEAK LEVEL= ",
      .troughAfterRow = 10, .troughAfterQuestionMark = true, .hoursRow = 12,
      .truePeakRow = 14, .trueTroughRow = 15, .eliminationRateRow = 16, .volumeRow = 17,
      .pauseRow = 20, .pauseText = kPressAnyKey, .toneAfterPause = true,
      .standardInfusionHours = kStandardInfusionHours};
  AskSettingsAndLevels(s, c, settings, levels);
  return Next::kDosingTable;
}

Next Report(dosing::Session& s, Record& c) {
  PrintConsultation(s, c, kTitleColumn, DrugTitle(c.patient.drug), [&s, &c] { PrintReport(s, c); });
  return c.menuChoice == 2 ? Next::kGivenDose : Next::kOptions;
}

}  // namespace

void Run(dosing::Session& s) {
  // One record serves the whole run, and each screen gets it by reference, so answers pass from
  // screen to screen only through it.
  Record c;
  Next next = Next::kMainMenu;
  // The loop has no exit of its own; the program is left through ChainProgram in the main menu.
  for (;;) {
    switch (next) {
      case Next::kMainMenu: next = MainMenu(s, c); break;
      case Next::kPatientEntry: next = PatientEntry(s, c); break;
      case Next::kDerivedValues: next = DerivedValues(s, c); break;
      case Next::kGivenDose: next = GivenDose(s, c); break;
      case Next::kDosingTable: next = DosingTable(s, c); break;
      case Next::kOptions: next = Options(s, c); break;
      case Next::kLevelsAdjustment: next = LevelsAdjustment(s, c); break;
      case Next::kReport: next = Report(s, c); break;
    }
  }
}

}  // namespace aminoglycoside
