// The screens of the aminoglycoside program and the flow between them. Each screen does its steps
// and returns the next one; Run loops over them, so menus can be cycled all day in constant stack.

#include <cmath>
#include <string>

#include "aminoglycoside/consultation.h"
#include "aminoglycoside/flow.h"
#include "aminoglycoside/kinetics.h"
#include "aminoglycoside/report.h"
#include "core/console.h"
#include "core/dialogs.h"
#include "core/numbers.h"
#include "core/program.h"
#include "core/regimen_screen.h"
#include "core/report.h"
#include "core/steady_state.h"

namespace aminoglycoside {
namespace {

using namespace dosing;
using Record = AminoglycosideConsultation;

enum class Next {
  kMainMenu,
  kPatientEntry,
  kDerivedValues,
  kGivenDose,
  kDosingTable,
  kOptions,
  kLevelSettings,
  kSampleDose,
  kReport,
};

constexpr int kTitleColumn = 22;

void Title(const std::string& title) { ShowTitle(kTitleColumn, title); }

// Every key pause of this program ends with the short tone.
void Pause() {
  PauseForKey(kPressAnyKey);
  SoundTone(1180, 6);
}

void Line(int row, int col, std::string_view text) {
  Locate(row, col);
  PrintText(text);
  PrintNewLine();
}

void ValueLine(int row, int col, std::string_view label, float value, std::string_view unit) {
  Locate(row, col);
  PrintText(label);
  PrintNumber(value);
  PrintText(unit);
  PrintNewLine();
}

void Blank(int row, int col, int count) { Line(row, col, std::string(count, ' ')); }

void ChooseDrug(Record& c, int row, int answerCol) {
  c.drugChoice = static_cast<float>(AskChoice(row, answerCol, "", true, 1, 3));
  c.drugName = DrugName(c.drugChoice);
  c.drugTitle = c.drugName + " DOSING PROGRAM";
}

// The infusion time: 0.5 hours unless the answer is Y or y.
void AskInfusionTime(Record& c, int row) {
  Line(row, 10, "STANDARD INFUSION TIME IS 0.5 HOURS");
  c.infusionHours = 0.5f;
  Locate(row + 1, 10);
  c.yesNoAnswer = InputText("DO YOU WANT TO ADJUST INFUSION TIME (Y OR N)", true);
  if (!IsYes(c.yesNoAnswer)) return;
  Blank(row + 1, 10, 49);
  Blank(row, 10, 36);
  c.infusionHours = AskNumber(row, 10, "ENTER NEW INFUSION TIME IN HOURS:", false,
                              MustNotBeZero("INFUSION TIME"));
}

// Target levels shown at rows peakRow and peakRow + 1, the question at questionRow. Any answer but N
// or n opens the two inputs; they are asked until confirmed and usable.
void AskTargets(Record& c, int col, int peakRow, int questionRow, std::string_view peakLabel) {
  SetDefaultTargets(c);
  ValueLine(peakRow, col, peakLabel, c.targetPeak, " MCG/ML");
  ValueLine(peakRow + 1, col, "TARGET TROUGH LEVEL IS SET AT ", c.targetTrough, " MCG/ML");
  Locate(questionRow, col);
  c.targetAnswer = InputText("DO YOU WANT TO ADJUST TARGET LEVELS (Y OR N)", true);
  if (IsNo(c.targetAnswer)) return;
  for (;;) {
    Blank(peakRow, col, 47);
    Blank(peakRow + 1, col, 47);
    Blank(questionRow, col, 47);
    c.targetPeak = AskNumber(peakRow, col, "ENTER TARGET PEAK LEVEL= ", false);
    c.targetTrough = AskNumber(peakRow + 1, col, "ENTER TARGET TROUGH LEVEL= ", false,
                               MustNotBeZero("TARGET TROUGH LEVEL"));
    Locate(questionRow, col);
    c.yesNoAnswer = InputText("ARE TARGET LEVELS CORRECT (Y OR N)", true);
    if (IsNo(c.yesNoAnswer)) continue;
    const std::string problem = RegimenProblem(Basis(c));
    if (problem.empty()) break;
    ShowRefusal(problem);
  }
  ClearRefusal();
}

Next MainMenu(Record& c) {
  ClearScreen();
  c.programTitle = "AMINOGLYCOSIDE DOSING PROGRAM";
  PrintTab(kTitleColumn);
  PrintText(c.programTitle);
  PrintNewLine();
  Line(8, 14, " 1.  CALCULATE INITIAL DOSE");
  Line(10, 14, " 2.  ESTIMATE SERUM LEVELS FROM A GIVEN DOSE");
  Line(12, 14, " 3.  ADJUST MAINTENANCE DOSE");
  Line(14, 14, " 4.  RETURN TO MAIN MENU");
  Line(23, 25, kMakerNotice);
  c.menuChoice = static_cast<float>(AskChoice(20, 25, " ENTER NUMBER OF OPTION", true, 1, 4));
  ClearScreen();
  if (c.menuChoice == 4) ChainProgram("TRIAGE");
  PrintTab(kTitleColumn);
  PrintText(c.programTitle);
  PrintNewLine();
  return c.menuChoice == 3 ? Next::kLevelSettings : Next::kPatientEntry;
}

// Why the confirmed patient cannot be dosed, or an empty text. The population values and, for an
// initial dose, the table with the default targets must all be computable.
std::string PatientProblem(const Record& entered) {
  Record c = entered;
  ComputeDerivedValues(c);
  std::string problem = DerivedValuesProblem(c);
  if (problem.empty() && c.menuChoice == 1) {
    SetDefaultTargets(c);
    problem = RegimenProblem(Basis(c));
    if (problem.empty() && !std::isfinite(c.targetPeak * c.distributionVolume)) {
      problem = "THESE VALUES ARE OUT OF RANGE FOR THE CALCULATION";
    }
  }
  return problem;
}

Next PatientEntry(Record& c) {
  for (;;) {
    Line(3, 5, "ENTER THE FOLLOWING PATIENT PARAMETERS");
    c.sexAnswer = AskSex(5, 10);
    c.maleFactor = IsMale(c.sexAnswer) ? 1.0f : 0.0f;
    c.weightPounds = AskNumber(6, 10, "WEIGHT IN POUNDS ", false);
    c.weightKg = c.weightPounds * 0.45454545f;
    c.heightInches = AskNumber(7, 10, "HEIGHT IN INCHES ", false);
    c.ageYears = AskNumber(8, 10, "AGE IN YEARS ", false);
    c.renalFailureAnswer = AskTextUntil(10, 10, "DOES PATIENT HAVE CHRONIC RENAL FAILURE (Y OR N)",
                                        true, {"Y", "y", "n", "N"});
    c.risingAnswer = AskTextUntil(11, 10, "IS THE SERUM CREATININE RISING (Y OR N)", true,
                                  {"Y", "y", "n", "N"});
    c.recentCreatinine = AskNumber(12, 10, "MOST RECENT SERUM CREATININE ", false,
                                   MustBeAboveZero("SERUM CREATININE"));
    if (!IsNo(c.risingAnswer)) {
      c.earlierCreatinine = AskNumber(13, 10, "EARLIER SERUM CREATININE ", false);
      c.daysBetween = AskNumber(14, 10, "NUMBER OF DAYS BETWEEN CREATININE LEVELS ", false,
                                MustNotBeZero("NUMBER OF DAYS BETWEEN CREATININE LEVELS"));
    }

    Line(16, 10, "CHOOSE HYDRATION STATUS OF PATIENT:");
    Line(17, 15, "1.  DEHYDRATED");
    Line(18, 15, "2.  NORMAL");
    Line(19, 15, "3.  EDEMATOUS");
    c.hydrationChoice = static_cast<float>(AskChoice(16, 46, "", true, 1, 3));
    Line(16, 46,
         c.hydrationChoice == 1 ? "DEHYDRATED" : c.hydrationChoice == 2 ? "NORMAL" : "EDEMATOUS");
    for (int row = 17; row <= 19; ++row) Blank(row, 15, 14);

    Line(18, 10, "SELECT AMINOGLYCOSIDE:");
    Line(19, 15, "1.  GENTAMICIN");
    Line(20, 15, "2.  TOBRAMYCIN");
    Line(21, 15, "3.  AMIKACIN");
    ChooseDrug(c, 18, 33);
    Line(18, 33, c.drugName);
    for (int row = 19; row <= 21; ++row) Blank(row, 15, 28);

    AskInfusionTime(c, 20);

    Locate(23, 5);
    c.yesNoAnswer = InputText("IS ABOVE CORRECT (Y OR N)", true);
    const std::string problem = IsNo(c.yesNoAnswer) ? "" : PatientProblem(c);
    if (!IsNo(c.yesNoAnswer) && problem.empty()) break;
    Title(c.programTitle);
    // A patient these values cannot dose is asked again, with the reason under the questions.
    if (!problem.empty()) ShowRefusal(problem);
  }
  Title(c.drugTitle);
  return Next::kDerivedValues;
}

Next DerivedValues(Record& c) {
  ComputeDerivedValues(c);
  ValueLine(2, 5, "LEAN BODY WEIGHT= ", RoundWhole(c.leanBodyWeight), " KG");
  ValueLine(4, 5, "VOLUME OF DISTRIBUTION= ", c.distributionVolume, " L");
  ValueLine(6, 5, "BODY SURFACE AREA= ", c.bodySurfaceArea, " M2");
  ValueLine(8, 5, "CREATININE CLEARANCE= ", c.creatinineClearance, " ML/MIN/1.73 M2");
  if (c.menuChoice == 1) {
    AskTargets(c, 5, 10, 13, "TARGET PEAK LEVEL IS SET AT ");
    c.loadingDose = c.targetPeak * c.distributionVolume;
    ValueLine(15, 5, "IDEAL LOADING DOSE= ", RoundWhole(c.loadingDose), " MG");
    c.loadingDose = AskNumber(16, 5, "ENTER ACTUAL LOADING DOSE (MG) = ", false);
  }
  ValueLine(18, 5, "ELIMINATION RATE CONSTANT= ", c.eliminationRate, " 1/HR");
  ValueLine(19, 5, "ELIMINATION HALF-LIFE= ", c.halfLife, " HR");
  PrintNewLine();
  PrintNewLine();
  Pause();
  Title(c.drugTitle);
  return c.menuChoice == 2 ? Next::kGivenDose : Next::kDosingTable;
}

void ProjectChosenRegimen(Record& c) {
  c.projectedPeak = SteadyStatePeak(c.chosenDose, c.eliminationRate, c.distributionVolume,
                                    c.infusionHours, c.intervalHours);
  c.projectedTrough =
      SteadyStateTrough(c.projectedPeak, c.eliminationRate, c.infusionHours, c.intervalHours);
  ShowProjectedLevels(c.projectedPeak, c.projectedTrough);
}

Next GivenDose(Record& c) {
  c.intervalHours = AskNumber(4, 5, "ENTER DOSING INTERVAL (HRS)= ", false, IntervalCheck(Basis(c)));
  c.chosenDose =
      AskNumber(8, 5, "ENTER DOSE (MG)= ", false, DoseCheck(Basis(c), c.intervalHours));
  ProjectChosenRegimen(c);
  return Next::kOptions;
}

Next DosingTable(Record& c) {
  ShowDosingTable(Basis(c), RoundHundredths);
  c.intervalHours =
      IdealInterval(c.targetPeak, c.targetTrough, c.eliminationRate, c.infusionHours);
  ValueLine(9, 5, "IDEAL DOSING INTERVAL= ", c.intervalHours, " HOURS");
  c.intervalHours =
      AskNumber(10, 5, "ENTER DOSING INTERVAL (HRS)= ", false, IntervalCheck(Basis(c)));
  c.regimenDose = RoundHundredths(DoseForTargetPeak(c.targetPeak, c.eliminationRate,
                                                    c.distributionVolume, c.infusionHours,
                                                    c.intervalHours));
  ValueLine(12, 5, "IDEAL DOSE= ", c.regimenDose, " MG");
  c.chosenDose =
      AskNumber(13, 5, "ENTER DOSE (MG)= ", false, DoseCheck(Basis(c), c.intervalHours));
  ProjectChosenRegimen(c);
  return Next::kOptions;
}

Next Options(Record& c) {
  c.optionChoice = static_cast<float>(AskOption());
  if (c.optionChoice == 2) return Next::kReport;
  if (c.optionChoice == 3) {
    c = {};
    return Next::kMainMenu;
  }
  Title(c.drugTitle);
  return c.menuChoice == 2 ? Next::kGivenDose : Next::kDosingTable;
}

// First screen of the adjustment from measured levels: drug, infusion time, targets and the trough
// drawn before the sample dose.
Next LevelSettings(Record& c) {
  for (;;) {
    Line(4, 10, "SELECT AMINOGLYCOSIDE:");
    Line(5, 15, "1.  GENTAMICIN");
    Line(6, 15, "2.  TOBRAMYCIN");
    Line(7, 15, "3.  AMIKACIN");
    ChooseDrug(c, 4, 33);
    for (int row = 5; row <= 7; ++row) Blank(row, 15, 28);
    AskInfusionTime(c, 6);
    AskTargets(c, 10, 11, 14, "TARGER PEAK LEVEL IS SET AT ");
    c.troughBefore = AskNumber(16, 10, "ENTER TROUGH LEVEL BEFORE DOSE= ", false);
    // Without a trough before the dose there is no time to carry it over; none is kept from an
    // earlier pass.
    c.troughLeadHours = 0;
    if (c.troughBefore > 0) {
      Line(18, 10, "ENTER NUMBER OF MINUTES BETWEEN TIME TROUGH SAMPLE DRAWN");
      c.troughLeadHours = AskNumber(19, 10, "AND THE START OF THE INFUSION= ", false,
                                    MustNotBeNegative("NUMBER OF MINUTES")) /
                          60.0f;
    }
    Locate(23, 5);
    c.yesNoAnswer = InputText("IS ABOVE CORRECT (Y OR N)", true);
    if (!IsNo(c.yesNoAnswer)) break;
    Title(c.programTitle);
  }
  Title(c.drugTitle);
  return Next::kSampleDose;
}

MeasuredLevels Levels(const Record& c) {
  MeasuredLevels m;
  m.infusionHours = c.infusionHours;
  m.troughBefore = c.troughBefore;
  m.troughLeadHours = c.troughLeadHours;
  m.sampleDose = c.sampleDose;
  m.measuredPeak = c.measuredPeak;
  m.peakDelayHours = c.peakDelayHours;
  m.troughAfter = c.troughAfter;
  m.peakTroughHours = c.peakTroughHours;
  return m;
}

// Why these levels cannot give a regimen, or an empty text.
std::string SampleProblem(const Record& c) {
  std::string problem = LevelsProblem(Levels(c));
  if (!problem.empty()) return problem;
  const LevelKinetics r = KineticsFromLevels(Levels(c));
  RegimenBasis basis = Basis(c);
  basis.eliminationRate = r.eliminationRate;
  basis.distributionVolume = r.distributionVolume;
  return RegimenProblem(basis);
}

// Second screen: the sample dose and the levels around it, then the patient's own kinetics.
Next SampleDose(Record& c) {
  for (;;) {
    c.sampleDose = AskNumber(4, 5, "ENTER THE DOSE (MG) OF THE SAMPLE INFUSION= ", false);
    c.measuredPeak = AskNumber(6, 5, "ENTER THE PEAK LEVEL= ", false);
    Line(8, 5, "ENTER NUMBER OF MINUTES BETWEEN TIME PEAK DRAWN AND THE END");
    c.peakDelayHours = AskNumber(9, 5, "OF THE SAMPLE INFUSION= ", false,
                                 MustNotBeNegative("NUMBER OF MINUTES")) /
                       60.0f;
    c.troughAfter = AskNumber(10, 5, "ENTER THE TROUGH AFTER THE DOSE= ", true,
                              MustBeAboveZero("TROUGH AFTER THE DOSE"));
    c.peakTroughHours = AskNumber(12, 5, "ENTER THE TIME (HOURS) BETWEEN PEAK AND TROUGH SAMPLES= ",
                                  false, MustNotBeZero("TIME BETWEEN PEAK AND TROUGH SAMPLES"));
    Locate(15, 5);
    c.yesNoAnswer = InputText("IS ABOVE CORRECT (Y OR N) ", true);
    const std::string problem = IsNo(c.yesNoAnswer) ? "" : SampleProblem(c);
    if (!IsNo(c.yesNoAnswer) && problem.empty()) break;
    Title(c.drugTitle);
    if (!problem.empty()) ShowRefusal(problem);
  }
  ClearRefusal();
  Locate(15, 5);
  PrintSpaces(60);
  const LevelKinetics r = KineticsFromLevels(Levels(c));
  c.eliminationRate = r.eliminationRate;
  c.halfLife = r.halfLife;
  c.truePeak = r.truePeak;
  c.trueTrough = r.trueTrough;
  c.distributionVolume = r.distributionVolume;
  Locate(14, 5);
  PrintText("TRUE PEAK= ");
  PrintNumber(c.truePeak);
  PrintNewLine();
  Locate(15, 5);
  PrintText("TRUE TROUGH= ");
  PrintNumber(c.trueTrough);
  PrintNewLine();
  Locate(16, 5);
  PrintText("ELIMINATION RATE CONSTANT= ");
  PrintNumber(c.eliminationRate);
  PrintNewLine();
  Locate(17, 5);
  PrintText("VOLUME OF DISTRIBUTION= ");
  PrintNumber(c.distributionVolume);
  PrintNewLine();
  Locate(20, 5);
  Pause();
  Title(c.drugTitle);
  return Next::kDosingTable;
}

Next Report(Record& c) {
  AskReportIdentity(kTitleColumn, c.drugTitle, c.identity, c.yesNoAnswer);
  PrintWithReprint([&c] { PrintReport(c); }, c.reprintAnswer);
  if (c.menuChoice != 2) return Next::kOptions;
  Title(c.drugTitle);
  return Next::kGivenDose;
}

}  // namespace

void Run() {
  Record c;
  Next next = Next::kMainMenu;
  for (;;) {
    switch (next) {
      case Next::kMainMenu: next = MainMenu(c); break;
      case Next::kPatientEntry: next = PatientEntry(c); break;
      case Next::kDerivedValues: next = DerivedValues(c); break;
      case Next::kGivenDose: next = GivenDose(c); break;
      case Next::kDosingTable: next = DosingTable(c); break;
      case Next::kOptions: next = Options(c); break;
      case Next::kLevelSettings: next = LevelSettings(c); break;
      case Next::kSampleDose: next = SampleDose(c); break;
      case Next::kReport: next = Report(c); break;
    }
  }
}

}  // namespace aminoglycoside
