// The screens of the aminoglycoside program and the flow between them. Each screen does its steps
// and returns the next one; Run loops over them, so menus can be cycled all day in constant stack.

#include <cmath>
#include <functional>
#include <string>

#include "aminoglycoside/consultation.h"
#include "aminoglycoside/flow.h"
#include "aminoglycoside/kinetics.h"
#include "aminoglycoside/report.h"
#include "core/confirmed_screen.h"
#include "core/console.h"
#include "core/dialogs.h"
#include "core/numbers.h"
#include "core/program.h"
#include "core/report.h"
#include "levels/level_consultation.h"
#include "levels/level_report.h"
#include "levels/level_screens.h"
#include "levels/regimen_screen.h"

namespace aminoglycoside {
namespace {

using namespace dosing;
using namespace levels;
using Record = AminoglycosideConsultation;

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

constexpr int kTitleColumn = 22;

void Title(dosing::Session& s, const std::string& title) { ShowTitle(s, kTitleColumn, title); }

// Every key pause of this program ends with the short tone.
void Pause(dosing::Session& s) {
  PauseForKey(s, kPressAnyKey);
  SoundTone(s, kToneHertz, kShortToneTicks);
}

void Blank(dosing::Session& s, int row, int col, int count) {
  PrintLineAt(s, row, col, std::string(count, ' '));
}

// The drug menu's answer 1 to 3 as the drug it names.
Drug DrugOf(int drugChoice) {
  if (drugChoice == 1) return Drug::kGentamicin;
  if (drugChoice == 2) return Drug::kTobramycin;
  return Drug::kAmikacin;
}

void ChooseDrug(dosing::Session& s, Record& c, int row, int answerCol) {
  c.drugChoice = AskChoice(s, row, answerCol, "", true, 1, 3);
  c.drugName = DrugName(DrugOf(c.drugChoice));
  c.drugTitle = c.drugName + " DOSING PROGRAM";
}

constexpr float kStandardInfusionHours = 0.5f;

// The infusion time: 0.5 hours unless the answer is Y or y; a new one is asked where the standard
// time stood.
void AskInfusion(dosing::Session& s, Record& c, int row) {
  AskInfusionTime(s, c,
                  {.standardRow = row,
                   .standardText = "STANDARD INFUSION TIME IS 0.5 HOURS",
                   .standardHours = kStandardInfusionHours,
                   .standardBlank = 36,
                   .questionBlank = 49,
                   .askRow = row});
}

// The target levels with the drug's defaults: 8 and 1.5, amikacin 25 and 4.
void AskTargets(dosing::Session& s, Record& c, int col, int peakRow, int questionRow,
                std::string_view peakLabel, const std::function<std::string()>& check = {}) {
  const Targets standard = DefaultTargets(DrugOf(c.drugChoice));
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
  c.menuChoice = AskChoice(s, 20, 25, " ENTER NUMBER OF OPTION", true, 1, 4);
  ClearScreen(s);
  // Leaving for TRIAGE prints no title.
  if (c.menuChoice == 4) ChainProgram("TRIAGE");
  if (c.menuChoice == 3) return Next::kLevelsAdjustment;
  return Next::kPatientEntry;
}

// The patient screen's answers as the formulas read them.
Patient ConfirmedPatient(const Record& c) {
  Patient p;
  p.male = c.maleFactor != 0;
  p.weightPounds = c.weightPounds;
  p.heightInches = c.heightInches;
  p.ageYears = c.ageYears;
  p.creatinine = {c.recentCreatinine, IsYes(c.renalFailureAnswer), IsYes(c.risingAnswer),
                  c.earlierCreatinine, c.daysBetween};
  p.hydration = c.hydrationChoice == 1   ? Hydration::kDehydrated
                : c.hydrationChoice == 3 ? Hydration::kEdematous
                                         : Hydration::kNormal;
  p.drug = DrugOf(c.drugChoice);
  p.infusionHours = c.infusionHours;
  p.initialDose = c.menuChoice == 1;
  return p;
}

void StorePopulationValues(Record& c, const PopulationValues& v) {
  c.weightKg = v.weightKg;
  StoreBodyMeasures(c, v.body);
  c.dosingWeight = v.dosingWeight;
  c.distributionFactor = v.distributionFactor;
  c.distributionVolume = v.distributionVolume;
  c.clearanceWeight = v.clearanceWeight;
  c.creatinineExcretion = v.creatinineExcretion;
  c.creatinineClearance = v.creatinineClearance;
  c.eliminationRate = v.eliminationRate;
  c.halfLife = v.halfLife;
}

// A patient these values cannot dose is asked again, with the reason under the questions.
Next PatientEntry(dosing::Session& s, Record& c) {
  ConfirmedScreen screen;
  screen.draw = [&] {
    Title(s, c.programTitle);
    PrintLineAt(s, 3, 5, "ENTER THE FOLLOWING PATIENT PARAMETERS");
  };
  screen.askQuestions = [&] {
    AskSexWeightHeightAge(s, c);
    c.renalFailureAnswer = AskTextUntil(
        s, 10, 10, "DOES PATIENT HAVE CHRONIC RENAL FAILURE (Y OR N)", true, {"Y", "y", "n", "N"});
    c.risingAnswer = AskTextUntil(s, 11, 10, "IS THE SERUM CREATININE RISING (Y OR N)", true,
                                  {"Y", "y", "n", "N"});
    c.recentCreatinine = AskNumber(s, 12, 10, "MOST RECENT SERUM CREATININE ", false,
                                   MustBeAboveZero("SERUM CREATININE"));
    if (!IsNo(c.risingAnswer)) {
      c.earlierCreatinine = AskNumber(s, 13, 10, "EARLIER SERUM CREATININE ", false,
                                      MustNotBeNegative("EARLIER SERUM CREATININE"));
      c.daysBetween =
          AskNumber(s, 14, 10, "NUMBER OF DAYS BETWEEN CREATININE LEVELS ", false,
                    AllOf({MustNotBeZero("NUMBER OF DAYS BETWEEN CREATININE LEVELS"),
                           MustNotBeNegative("NUMBER OF DAYS BETWEEN CREATININE LEVELS")}));
    }

    PrintLineAt(s, 16, 10, "CHOOSE HYDRATION STATUS OF PATIENT:");
    PrintLineAt(s, 17, 15, "1.  DEHYDRATED");
    PrintLineAt(s, 18, 15, "2.  NORMAL");
    PrintLineAt(s, 19, 15, "3.  EDEMATOUS");
    c.hydrationChoice = AskChoice(s, 16, 46, "", true, 1, 3);
    PrintLineAt(s, 16, 46,
                c.hydrationChoice == 1   ? "DEHYDRATED"
                : c.hydrationChoice == 2 ? "NORMAL"
                                         : "EDEMATOUS");
    for (int row = 17; row <= 19; ++row) Blank(s, row, 15, 14);

    PrintLineAt(s, 18, 10, "SELECT AMINOGLYCOSIDE:");
    PrintLineAt(s, 19, 15, "1.  GENTAMICIN");
    PrintLineAt(s, 20, 15, "2.  TOBRAMYCIN");
    PrintLineAt(s, 21, 15, "3.  AMIKACIN");
    ChooseDrug(s, c, 18, 33);
    PrintLineAt(s, 18, 33, c.drugName);
    for (int row = 19; row <= 21; ++row) Blank(s, row, 15, 28);

    AskInfusion(s, c, 20);
  };
  screen.confirmRow = 23;
  screen.confirmText = "IS ABOVE CORRECT (Y OR N)";
  screen.answer = &c.yesNoAnswer;
  screen.check = [&] {
    const Patient patient = ConfirmedPatient(c);
    const Outcome<PopulationValues> estimated = EstimatePopulation(patient);
    if (!estimated.Refused()) {
      c.patient = patient;
      StorePopulationValues(c, estimated.values);
    }
    return estimated.refusal;
  };
  AskConfirmedScreen(s, screen);
  Title(s, c.drugTitle);
  return Next::kDerivedValues;
}

Next DerivedValues(dosing::Session& s, Record& c) {
  PrintValueAt(s, 2, 5, "LEAN BODY WEIGHT= ", RoundWhole(c.leanBodyWeight), " KG");
  PrintValueAt(s, 4, 5, "VOLUME OF DISTRIBUTION= ", c.distributionVolume, " L");
  PrintValueAt(s, 6, 5, "BODY SURFACE AREA= ", c.bodySurfaceArea, " M2");
  PrintValueAt(s, 8, 5, "CREATININE CLEARANCE= ", c.creatinineClearance, " ML/MIN/1.73 M2");
  if (c.menuChoice == 1) {
    // The population k and V are known here, so the targets must also give a whole table.
    AskTargets(s, c, 5, 10, 13, "TARGET PEAK LEVEL IS SET AT ", [&c] {
      return InitialDoseProblem(BasisOf(c), "TARGET LEVELS ARE OUT OF RANGE FOR THE CALCULATION");
    });
    c.loadingDose = LoadingDose(c.targetPeak, c.distributionVolume);
    PrintValueAt(s, 15, 5, "IDEAL LOADING DOSE= ", RoundWhole(c.loadingDose), " MG");
    c.loadingDose = AskNumber(s, 16, 5, "ENTER ACTUAL LOADING DOSE (MG) = ", false,
                              MustNotBeNegative("LOADING DOSE"));
  }
  PrintValueAt(s, 18, 5, "ELIMINATION RATE CONSTANT= ", c.eliminationRate, " 1/HR");
  PrintValueAt(s, 19, 5, "ELIMINATION HALF-LIFE= ", c.halfLife, " HR");
  PrintNewLine(s);
  PrintNewLine(s);
  Pause(s);
  return c.menuChoice == 2 ? Next::kGivenDose : Next::kDosingTable;
}

Next GivenDose(dosing::Session& s, Record& c) {
  Title(s, c.drugTitle);
  const RegimenBasis basis = BasisOf(c);
  c.intervalHours =
      AskNumber(s, 4, 5, "ENTER DOSING INTERVAL (HRS)= ", false, IntervalCheck(basis));
  c.chosenDose = AskNumber(s, 8, 5, "ENTER DOSE (MG)= ", false, DoseCheck(basis, c.intervalHours));
  ProjectAndShow(s, basis, c.chosenDose, c.intervalHours, c.projectedPeak, c.projectedTrough);
  return Next::kOptions;
}

Next DosingTable(dosing::Session& s, Record& c) {
  Title(s, c.drugTitle);
  const ChosenRegimen r = AskRegimen(s, BasisOf(c), {9, 10, 12, 13, RoundHundredths});
  c.intervalHours = r.intervalHours;
  c.regimenDose = r.regimenDose;
  c.chosenDose = r.dose;
  c.projectedPeak = r.projectedPeak;
  c.projectedTrough = r.projectedTrough;
  return Next::kOptions;
}

Next Options(dosing::Session& s, Record& c) {
  const Next again = c.menuChoice == 2 ? Next::kGivenDose : Next::kDosingTable;
  return ChooseOption(s, c, again, Next::kReport, Next::kMainMenu);
}

// The questions of the first screen of the adjustment from measured levels: drug, infusion time,
// targets and the trough drawn before the sample dose.
void AskLevelSettings(dosing::Session& s, Record& c) {
  PrintLineAt(s, 4, 10, "SELECT AMINOGLYCOSIDE:");
  PrintLineAt(s, 5, 15, "1.  GENTAMICIN");
  PrintLineAt(s, 6, 15, "2.  TOBRAMYCIN");
  PrintLineAt(s, 7, 15, "3.  AMIKACIN");
  ChooseDrug(s, c, 4, 33);
  for (int row = 5; row <= 7; ++row) Blank(s, row, 15, 28);
  AskInfusion(s, c, 6);
  AskTargets(s, c, 10, 11, 14, "TARGER PEAK LEVEL IS SET AT ");
  AskTroughBefore(s, c, 16);
}

// The adjustment from measured levels: the settings screen, then the sample dose and the levels
// around it, and the patient's own kinetics from them.
Next LevelsAdjustment(dosing::Session& s, Record& c) {
  const LevelSettingsScreen settings = {.titleColumn = kTitleColumn,
                                        .confirmRow = 23,
                                        .confirmText = "IS ABOVE CORRECT (Y OR N)",
                                        .askQuestions = [&s, &c] { AskLevelSettings(s, c); }};
  const SampleLevelsScreen levels = {
      .titleColumn = kTitleColumn, .title = c.drugTitle,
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
  PrintConsultation(s, c, kTitleColumn, c.drugTitle, [&s, &c] { PrintReport(s, c); });
  return c.menuChoice == 2 ? Next::kGivenDose : Next::kOptions;
}

}  // namespace

void Run(dosing::Session& s) {
  Record c;
  Next next = Next::kMainMenu;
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
