// The screens of the theophylline program and the flow between them. Each screen does its steps and
// returns the next one; Run loops over them, so menus can be cycled all day in constant stack.

#include <cmath>
#include <string>
#include <string_view>

#include "core/body_measures.h"
#include "core/console.h"
#include "core/dialogs.h"
#include "core/menu.h"
#include "core/program.h"
#include "core/dialogs.h"
#include "core/report.h"
#include "core/tab_line.h"
#include "theophylline/consultation.h"
#include "theophylline/flow.h"
#include "theophylline/kinetics.h"
#include "theophylline/report.h"

namespace theophylline {
namespace {

using namespace dosing;
using Record = TheophyllineConsultation;

enum class Next {
  kMainMenu,
  kPatientEntry,
  kInitialDose,
  kMethodMenu,
  kLevelsEntry,
  kInfusionTable,
  kTheoDurTable,
  kResultsMenu,
  kReport,
  kRestart,
};

constexpr int kTitleColumn = 22;

void Title(const Record& c) { ShowTitle(kTitleColumn, c.programTitle); }

void LineAt(int row, int col, const TabLine& line) {
  Locate(row, col);
  PrintTabLine(line);
}

// A typed dose that cannot be below zero, and whose share of each kg of lean body weight must be a
// number the report can print.
NumberCheck DoseCheck(std::string_view what, float leanBodyWeight) {
  const NumberCheck notNegative = MustNotBeNegative(what);
  std::string outOfRange = std::string(what) + " IS OUT OF RANGE FOR THE CALCULATION";
  return [notNegative, outOfRange, leanBodyWeight](float dose) {
    std::string why = notNegative(dose);
    if (why.empty() && !std::isfinite(dose / leanBodyWeight)) why = outOfRange;
    return why;
  };
}

Next MainMenu(Record& c) {
  c.programTitle = "AMINOPHYLLINE DOSING PROGRAM";
  c.doseUnitText = " MG OF AMINOPHYLLINE";
  Title(c);
  static constexpr MenuEntry kEntries[] = {
      {8, 14, " 1.  CALCULATE INITIAL IV AMINOPHYLLINE DOSE"},
      {10, 14, " 2.  ADJUST IV AMINOPHYLLINE MAINTENANCE DOSE"},
      {12, 14, " 3.  CONVERT FROM IV AMINOPHYLLINE TO ORAL THEO-DUR"},
      {14, 14, " 4.  ADJUST ORAL THEO-DUR MAINTENANCE DOSE"},
      {16, 14, " 5.  RETURN TO MAIN MENU"},
      {23, 25, kMakerNotice},
  };
  DrawMenu(kEntries);
  c.calculationChoice =
      AskMenu(20, 25, " ENTER NUMBER OF OPTION", true, 1, 5, MenuFraction::kAskAgain).typed;
  // The suite's menu comes back from whatever started the program, onto a cleared screen.
  if (c.calculationChoice == kLeaveProgram) {
    ClearScreen();
    EndProgram();
  }
  return Next::kPatientEntry;
}

std::string AskYesNo(int row, std::string_view prompt) {
  return AskTextUntil(row, 10, prompt, true, {"Y", "y", "N", "n"});
}

// The smoking, heart or liver and prior-therapy questions belong to the initial dose alone.
Next PatientEntry(Record& c) {
  std::string problem;
  for (;;) {
    Title(c);
    PrintLineAt(4, 5, "ENTER THE FOLLOWING PATIENT PARAMETERS");
    // A patient these values cannot dose is asked again, with the reason under the questions.
    if (!problem.empty()) ShowRefusal(problem);
    c.sexAnswer = AskTextUntil(6, 10, "SEX (M OR F) ", false, {"M", "m", "F", "f"});
    c.maleFactor = IsMale(c.sexAnswer) ? 1.0f : 0.0f;
    c.weightPounds =
        AskNumber(7, 10, "WEIGHT IN POUNDS ", false, MustBeAboveZero("WEIGHT"));
    c.weightKg = WeightKgOver2_2(c.weightPounds);
    c.heightInches =
        AskNumber(8, 10, "HEIGHT IN INCHES ", false, MustNotBeNegative("HEIGHT"));
    c.ageYears = AskNumber(9, 10, "AGE IN YEARS ", false, MustNotBeNegative("AGE"));
    if (c.calculationChoice == kInitialDose) {
      c.smokerAnswer = AskYesNo(10, "SMOKER (Y OR N) ");
      c.heartLiverAnswer = AskYesNo(11, "ACTIVE CHF OR LIVER DYSFUNCTION (Y OR N) ");
      c.priorTherapyAnswer = AskYesNo(12, "PRIOR THEOPHYLLINE THERAPY (Y OR N) ");
    }
    Locate(14, 5);
    c.confirmAnswer = InputText("IS ABOVE CORRECT (Y OR N) ", true);
    problem = IsNo(c.confirmAnswer) ? "" : PatientProblem(c);
    if (!IsNo(c.confirmAnswer) && problem.empty()) break;
  }
  ClearRefusal();
  ComputeLeanBodyWeight(c);
  if (c.calculationChoice == kInitialDose) return Next::kInitialDose;
  if (c.calculationChoice == kOralAdjustment) return Next::kLevelsEntry;
  return Next::kMethodMenu;
}

// The ideal doses, then the doses the pharmacist chooses. The clearance, volume and half-life stay
// those of the ideal rate, whatever rate is typed.
Next InitialDose(Record& c) {
  Title(c);
  ComputeLeanBodyWeight(c);
  LineAt(3, 5, {Text("LEAN BODY WEIGHT= "), Picture("###.#", c.leanBodyWeight), Text(" KG")});
  ComputeInitialDose(c);
  LineAt(5, 5, {Text("IDEAL LOADING DOSE= "), Picture("####", c.loadingDose), Text(c.doseUnitText),
                Text(" ("), Number(c.loadingDosePerKg), Text(" MG/KG)")});
  c.loadingDose = AskNumber(7, 5, "ENTER ACTUAL LOADING DOSE (MG)= ", false,
                                   DoseCheck("LOADING DOSE", c.leanBodyWeight));
  c.loadingDosePerKg = c.loadingDose / c.leanBodyWeight;
  LineAt(9, 5, {Text("IDEAL MAINTENANCE DOSE= "), Picture("###", c.maintenanceRate),
                Text(c.doseUnitText), Text(" PER HOUR")});
  LineAt(10, 10, {Text("("), Picture("#.#", c.maintenanceRatePerKg), Text(" MG/KG/HOUR)")});
  c.maintenanceRate = AskNumber(12, 5, "ENTER ACTUAL MAINTENANCE DOSE (MG/HOUR)= ", true,
                                       DoseCheck("MAINTENANCE DOSE", c.leanBodyWeight));
  c.maintenanceRatePerKg = c.maintenanceRate / c.leanBodyWeight;
  c.timeToSteadyState = 4 * c.halfLife;
  LineAt(14, 5, {Text("TIME TO REACH STEADY STATE= "), Picture("###.#", c.timeToSteadyState),
                 Text(" HOURS")});
  return Next::kResultsMenu;
}

// Redrawn whole on a choice out of range. A fraction inside the range is taken as Chiou, as every
// choice but the linear method is.
Next MethodMenu(Record& c) {
  for (;;) {
    Title(c);
    static constexpr MenuEntry kEntries[] = {
        {5, 9, "CHOOSE ONE METHOD FOR ADJUSTING THE MAINTENANCE DOSAGE"},
        {9, 9, "1.  CHIOU METHOD        - Non-steady state kinetics"},
        {10, 9, "      Requires two levels: 1 and 7 hours after start of infusion"},
        {12, 9, "2.  LINEAR METHOD       - Steady state kinetics"},
        {13, 9, "      Requires one serum level at steady state during constant infusion"},
        {14, 9, "      Or one level 3 to 7 hours after the morning dose of Theo-Dur"},
        {16, 9, "3.  RETURN TO THEOPHYLLINE MENU"},
    };
    DrawMenu(kEntries);
    c.methodChoice = AskNumber(20, 9, "              ENTER NUMBER OF CHOICE: ", false);
    if (c.methodChoice >= 1 && c.methodChoice <= 3) break;
  }
  return c.methodChoice == kReturnToMenu ? Next::kRestart : Next::kLevelsEntry;
}

// The current rate or daily dose and the levels, then the patient's own kinetics over the entries.
Next LevelsEntry(Record& c) {
  const bool oral = c.calculationChoice == kOralAdjustment;
  const bool twoLevels = UsesTwoLevels(c.calculationChoice, c.methodChoice);
  std::string problem;
  PlacedAnswer confirmation;
  for (;;) {
    Title(c);
    if (!problem.empty()) ShowRefusal(problem);
    c.volumeOfDistribution = 0.45f * c.leanBodyWeight;
    if (oral) {
      c.currentDose = AskNumber(3, 5, "ENTER TOTAL DAILY THEO-DUR DOSE (MG)= ", false,
                                       MustBeAboveZero("DAILY DOSE"));
    } else {
      // Two levels can show a clearance even with the infusion stopped; one level cannot.
      c.currentDose = AskNumber(
          3, 5, "ENTER AMINOPHYLLINE INFUSION RATE (MG/HR)= ", false,
          twoLevels ? MustNotBeNegative("INFUSION RATE") : MustBeAboveZero("INFUSION RATE"));
      c.currentRatePerKg = c.currentDose / c.leanBodyWeight;
    }
    if (twoLevels) {
      c.volumeOfDistribution = 0.5f * c.leanBodyWeight;
      c.firstLevel = AskNumber(4, 5, "ENTER FIRST SERUM THEOPHYLLINE LEVEL (MCG/ML )= ",
                                      false, MustNotBeNegative("FIRST LEVEL"));
      c.secondLevel = AskNumber(5, 5, "ENTER SECOND SERUM THEOPHYLLINE LEVEL (MCG/ML )= ",
                                       false, MustNotBeNegative("SECOND LEVEL"));
      c.hoursBetweenLevels = AskNumber(6, 5, "ENTER NUMBER OF HOURS BETWEEN LEVELS= ",
                                              false, MustBeAboveZero("HOURS BETWEEN LEVELS"));
    } else {
      c.serumLevel = AskNumber(6, 5, "ENTER SERUM THEOPHYLLINE LEVEL (MCG/ML)= ", false,
                                      MustBeAboveZero("SERUM LEVEL"));
    }
    confirmation = AskTextAt(8, 5, "IS ABOVE CORRECT (Y OR N) ", true);
    c.confirmAnswer = confirmation.text;
    problem = IsNo(c.confirmAnswer) ? "" : LevelsProblem(c);
    if (!IsNo(c.confirmAnswer) && problem.empty()) break;
  }
  ClearRefusal();
  // The parameters take the confirmation's place; nothing of a long answer is left beside them.
  BlankAnswer(confirmation);
  ComputeLevelKinetics(c);
  LineAt(8, 5, {Text("VOLUME OF DISTRIBUTION= "), Picture("##.#", c.volumeOfDistribution),
                Text(" LITERS")});
  LineAt(9, 5, {Text("CLEARANCE= "), Picture("###.#", c.clearance), Text(" L/HR")});
  LineAt(10, 5, {Text("ELIMINATION RATE CONSTANT= "), Picture("#.###", c.eliminationRate),
                 Text(" 1/HR")});
  LineAt(11, 5, {Text("ELIMINATION HALF-LIFE= "), Picture("##.#", c.halfLife), Text(" HOURS")});
  // The pause takes a line; what is typed there is not used.
  Locate(17, 27);
  c.pauseAnswer = InputText("Press any key to continue. . . . . .", false);
  return c.calculationChoice == kInfusionAdjustment ? Next::kInfusionTable : Next::kTheoDurTable;
}

// The rate for each target level, the rate the pharmacist chooses, and a warning (only) when it
// raises the rate too steeply for the patient's lean body weight.
Next InfusionTable(Record& c) {
  Title(c);
  PrintLineAt(3, 10, "TARGET LEVEL                 INFUSION RATE");
  for (int step = 1; step <= 10; ++step) {
    c.targetLevel = static_cast<float>(9 + step);
    c.tableRate = InfusionRateFor(c.clearance, c.targetLevel);
    LineAt(step + 4, 11, {Number(c.targetLevel), Text(" MCG/ML"), TabPicture(40, "###", c.tableRate),
                          Text(" MG/HR")});
  }
  c.recommendedRate = AskNumber(17, 5, "ENTER A RECOMMENDED INFUSION RATE ", false,
                                       MustNotBeNegative("INFUSION RATE"));
  c.recommendedRatePerKg = c.recommendedRate / c.leanBodyWeight;
  c.rateIncrease = c.recommendedRatePerKg - c.currentRatePerKg;
  if (ExceedsRecommendedIncrease(c.rateIncrease)) {
    PrintNewLine();
    PrintTab(5);
    PrintText("W A R N I N G - Your new rate exceeds maximum recommended increase of:");
    PrintNewLine();
    PrintTab(44);
    PrintText("0.3mg/kg/hr");
    PrintNewLine();
  }
  return Next::kResultsMenu;
}

// Twenty lines from row 6 down: the last reaches row 25 and the screen scrolls from there, and the
// dose and interval are asked on the rows that follow.
Next TheoDurTable(Record& c) {
  Title(c);
  PrintLineAt(3, 5, "THEO-DUR DOSE AND INTERVAL TO ACHIEVE THE FOLLOWING SERUM LEVELS");
  PrintLineAt(5, 15, "TARGET LEVEL       DOSE        INTERVAL");
  for (int step = 1; step <= 10; ++step) {
    c.targetLevel = static_cast<float>(9 + step);
    for (int intervalStep = 2; intervalStep <= 3; ++intervalStep) {
      c.doseInterval = static_cast<float>(4 * intervalStep);
      c.recommendedDose = TheoDurDoseFor(c.targetLevel, c.clearance, c.doseInterval);
      PrintTabLine({TabNumber(15, c.targetLevel), Text(" MCG/ML"),
                    TabPicture(32, "####", c.recommendedDose), Text(" MG   EVERY "),
                    Number(c.doseInterval), Text(" HOURS")});
    }
  }
  PrintNewLine();
  PrintText("     ENTER A RECOMMENDED DOSE AND INTERVAL");
  PrintNewLine();
  c.recommendedDose = AskNumberBelow("          DOSE IN MG ", false, MustNotBeNegative("DOSE"));
  c.recommendedInterval =
      AskNumberBelow("          INTERVAL IN HOURS ", false, MustNotBeNegative("INTERVAL"));
  return Next::kResultsMenu;
}

// Written wherever the cursor stands and printed again below itself until the answer names an
// option; a fraction names none.
Next ResultsMenu(Record& c) {
  for (;;) {
    PrintNewLine();
    PrintText("ENTER OPTION");
    PrintNewLine();
    for (const char* option : {"1.  SELECT DIFFERENT DOSE FOR SAME PATIENT",
                               "2.  PRINT-OUT CALCULATIONS", "3.  RETURN TO THEOPHYLLINE MENU"}) {
      PrintTabLine({TabText(5, option)});
    }
    c.resultsChoice = InputNumber("", true);
    const float choice = c.resultsChoice;
    if (choice >= 1 && choice <= 3 && choice == std::floor(choice)) break;
  }
  if (c.resultsChoice == 1) {
    // The same patient and the same clearance; nothing is asked again before the table.
    if (c.calculationChoice == kInitialDose) return Next::kInitialDose;
    if (c.calculationChoice == kInfusionAdjustment) return Next::kInfusionTable;
    return Next::kTheoDurTable;
  }
  if (c.resultsChoice == 3) return Next::kRestart;
  return Next::kReport;
}

const IdentityScreen kIdentityScreen = {kTitleColumn,
                                        "AMINOPHYLLINE DOSING PROGRAM",
                                        {3, 5, "ENTER PATIENT INFORMATION"},
                                        {5, 10, "LAST NAME= "},
                                        {6, 10, "FIRST NAME= "},
                                        {7, 10, "ADMITTING NUMBER= "},
                                        {8, 10, "ROOM NUMBER= "},
                                        {10, 5, "ENTER PHARMACISTS' NAME= "},
                                        {14, 5, "IS ABOVE CORRECT (Y OR N) "}};

// The report goes to the printer at once; leaving it always starts the program again.
Next Report(Record& c) {
  IdentityScreen screen = kIdentityScreen;
  screen.title = c.programTitle;
  AskReportIdentity(screen, c.identity, c.confirmAnswer);
  PrintAtOnceWithReprint(16, 5, "DO YOU WANT A REPRINT (Y OR N)", [&c] { PrintReport(c); },
                         c.reprintAnswer);
  return Next::kRestart;
}

}  // namespace

void Run() {
  Record c;
  Next next = Next::kMainMenu;
  for (;;) {
    switch (next) {
      case Next::kMainMenu: next = MainMenu(c); break;
      case Next::kPatientEntry: next = PatientEntry(c); break;
      case Next::kInitialDose: next = InitialDose(c); break;
      case Next::kMethodMenu: next = MethodMenu(c); break;
      case Next::kLevelsEntry: next = LevelsEntry(c); break;
      case Next::kInfusionTable: next = InfusionTable(c); break;
      case Next::kTheoDurTable: next = TheoDurTable(c); break;
      case Next::kResultsMenu: next = ResultsMenu(c); break;
      case Next::kReport: next = Report(c); break;
      case Next::kRestart:
        // Nothing survives a return to the menu: the next calculation asks for the patient again.
        c = {};
        next = Next::kMainMenu;
        break;
    }
  }
}

}  // namespace theophylline
