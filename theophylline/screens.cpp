// The screens of the theophylline program and the flow between them. Each screen does its steps and
// returns the next one; Run loops over them, so menus can be cycled all day in constant stack.

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "core/terminal/console.h"
#include "core/frame/dialogs.h"
#include "core/frame/field_table.h"
#include "core/frame/menu.h"
#include "core/frame/program.h"
#include "core/frame/report.h"
#include "core/frame/tab_line.h"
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

// The main menu's last entry, and the method menu's answers: anything but the linear method is
// Chiou.
constexpr int kLeaveProgram = 5;
constexpr float kLinearMethod = 2;
constexpr float kReturnToMenu = 3;

// The main menu's answer 1 to 4 as the calculation it names.
Calculation CalculationOf(int calculationChoice) {
  if (calculationChoice == 1) return Calculation::kInitialDose;
  if (calculationChoice == 2) return Calculation::kInfusionAdjustment;
  if (calculationChoice == 3) return Calculation::kOralConversion;
  return Calculation::kOralAdjustment;
}

void Title(dosing::Session& s, const Record& c) { ShowTitle(s, kTitleColumn, c.programTitle); }

void LineAt(dosing::Session& s, int row, int col, const TabLine& line) {
  Locate(s, row, col);
  PrintTabLine(s, line);
}

// A typed dose that cannot be below zero, and whose share of each kg of lean body weight must be a
// number the report can print.
NumberCheck DoseCheck(std::string_view what, float leanBodyWeight) {
  const NumberCheck notNegative = MustNotBeNegative(what);
  std::string outOfRange = std::string(what) + " IS OUT OF RANGE FOR THE CALCULATION";
  return [notNegative, outOfRange, leanBodyWeight](float dose) {
    std::string why = notNegative(dose);
    if (why.empty() && !std::isfinite(PerKgOfLeanWeight(dose, leanBodyWeight))) why = outOfRange;
    return why;
  };
}

Next MainMenu(dosing::Session& s, Record& c) {
  c.programTitle = "AMINOPHYLLINE DOSING PROGRAM";
  c.doseUnitText = " MG OF AMINOPHYLLINE";
  Title(s, c);
  static constexpr MenuEntry kEntries[] = {
      {8, 14, " 1.  CALCULATE INITIAL IV AMINOPHYLLINE DOSE"},
      {10, 14, " 2.  ADJUST IV AMINOPHYLLINE MAINTENANCE DOSE"},
      {12, 14, " 3.  CONVERT FROM IV AMINOPHYLLINE TO ORAL THEO-DUR"},
      {14, 14, " 4.  ADJUST ORAL THEO-DUR MAINTENANCE DOSE"},
      {16, 14, " 5.  RETURN TO MAIN MENU"},
  };
  DrawMenu(s, kEntries);
  PrintLineAt(s, 23, 25, MakerNotice(s));
  c.calculationChoice = AskChoice(s, 20, 25, " ENTER NUMBER OF OPTION", true, 1, 5);
  // The suite's menu comes back from whatever started the program, onto a cleared screen.
  if (c.calculationChoice == kLeaveProgram) {
    ClearScreen(s);
    EndProgram();
  }
  return Next::kPatientEntry;
}

bool IsInitialDose(const Patient& p) { return p.calculation == Calculation::kInitialDose; }

// The patient screen's questions; the smoking, heart or liver and prior-therapy questions belong to
// the initial dose alone.
std::vector<Field<Patient>> PatientFields() {
  using F = Patient;
  return {
      SexField<F>(6, 10, &F::male),
      NumberField<F>(7, 10, "WEIGHT IN POUNDS ", &F::weightPounds, MustBeAboveZero("WEIGHT")),
      NumberField<F>(8, 10, "HEIGHT IN INCHES ", &F::heightInches, MustNotBeNegative("HEIGHT")),
      NumberField<F>(9, 10, "AGE IN YEARS ", &F::ageYears, MustNotBeNegative("AGE")),
      YesNoField<F>(10, 10, "SMOKER (Y OR N) ", &F::smoker).AskedWhen(IsInitialDose),
      YesNoField<F>(11, 10, "ACTIVE CHF OR LIVER DYSFUNCTION (Y OR N) ", &F::heartOrLiver)
          .AskedWhen(IsInitialDose),
      YesNoField<F>(12, 10, "PRIOR THEOPHYLLINE THERAPY (Y OR N) ", &F::priorTherapy)
          .AskedWhen(IsInitialDose),
  };
}

Next PatientEntry(dosing::Session& s, Record& c) {
  // The same questions for every consultation, so made once.
  static const std::vector<Field<Patient>> fields = PatientFields();
  // A patient these values cannot dose is asked again, with the reason under the questions.
  FieldScreen<Patient> screen;
  screen.draw = [&] {
    Title(s, c);
    PrintLineAt(s, 4, 5, "ENTER THE FOLLOWING PATIENT PARAMETERS");
  };
  screen.fields = fields;
  screen.confirmRow = 14;
  screen.confirmText = "IS ABOVE CORRECT (Y OR N) ";
  c.patient.calculation = CalculationOf(c.calculationChoice);
  c.confirmAnswer =
      AskInputScreen(s, screen, c.patient, c.patientValues, AssessPatient).confirmation.text;
  if (c.patient.calculation == Calculation::kInitialDose) return Next::kInitialDose;
  if (c.patient.calculation == Calculation::kOralAdjustment) return Next::kLevelsEntry;
  return Next::kMethodMenu;
}

// The ideal doses, then the doses the pharmacist chooses. The clearance, volume and half-life stay
// those of the ideal rate, whatever rate is typed.
Next InitialDose(dosing::Session& s, Record& c) {
  const float lean = c.patientValues->leanBodyWeight;
  const InitialDoseValues& ideal = c.patientValues->initialDose;
  Title(s, c);
  LineAt(s, 3, 5, {Text("LEAN BODY WEIGHT= "), Picture("###.#", lean), Text(" KG")});
  LineAt(s, 5, 5,
         {Text("IDEAL LOADING DOSE= "), Picture("####", ideal.loadingDose), Text(c.doseUnitText),
          Text(" ("), Number(ideal.loadingDosePerKg), Text(" MG/KG)")});
  c.loadingDose = ChooseDose(AskNumber(s, 7, 5, "ENTER ACTUAL LOADING DOSE (MG)= ", false,
                                       DoseCheck("LOADING DOSE", lean)),
                             lean);
  LineAt(s, 9, 5,
         {Text("IDEAL MAINTENANCE DOSE= "), Picture("###", ideal.maintenanceRate),
          Text(c.doseUnitText), Text(" PER HOUR")});
  LineAt(s, 10, 10,
         {Text("("), Picture("#.#", ideal.maintenanceRatePerKg), Text(" MG/KG/HOUR)")});
  c.maintenanceRate = ChooseDose(AskNumber(s, 12, 5, "ENTER ACTUAL MAINTENANCE DOSE (MG/HOUR)= ",
                                           true, DoseCheck("MAINTENANCE DOSE", lean)),
                                 lean);
  LineAt(s, 14, 5,
         {Text("TIME TO REACH STEADY STATE= "), Picture("###.#", ideal.timeToSteadyState),
          Text(" HOURS")});
  return Next::kResultsMenu;
}

// Redrawn whole on a choice out of range. A fraction inside the range is taken as Chiou, as every
// choice but the linear method is.
Next MethodMenu(dosing::Session& s, Record& c) {
  for (;;) {
    Title(s, c);
    static constexpr MenuEntry kEntries[] = {
        {5, 9, "CHOOSE ONE METHOD FOR ADJUSTING THE MAINTENANCE DOSAGE"},
        {9, 9, "1.  CHIOU METHOD        - Non-steady state kinetics"},
        {10, 9, "      Requires two levels: 1 and 7 hours after start of infusion"},
        {12, 9, "2.  LINEAR METHOD       - Steady state kinetics"},
        {13, 9, "      Requires one serum level at steady state during constant infusion"},
        {14, 9, "      Or one level 3 to 7 hours after the morning dose of Theo-Dur"},
        {16, 9, "3.  RETURN TO THEOPHYLLINE MENU"},
    };
    DrawMenu(s, kEntries);
    c.methodChoice = AskNumber(s, 20, 9, "              ENTER NUMBER OF CHOICE: ", false);
    if (c.methodChoice >= 1 && c.methodChoice <= 3) break;
  }
  return c.methodChoice == kReturnToMenu ? Next::kRestart : Next::kLevelsEntry;
}

// The levels screen's questions for the calculation and method: the current rate or daily dose,
// then the two levels of the Chiou method or the one level otherwise.
std::vector<Field<Levels>> LevelFields(bool oral, bool twoLevels) {
  using F = Levels;
  std::vector<Field<F>> fields;
  if (oral) {
    fields.push_back(NumberField<F>(3, 5, "ENTER TOTAL DAILY THEO-DUR DOSE (MG)= ", &F::currentDose,
                                    MustBeAboveZero("DAILY DOSE")));
  } else {
    // Two levels can show a clearance even with the infusion stopped; one level cannot.
    fields.push_back(NumberField<F>(
        3, 5, "ENTER AMINOPHYLLINE INFUSION RATE (MG/HR)= ", &F::currentDose,
        twoLevels ? MustNotBeNegative("INFUSION RATE") : MustBeAboveZero("INFUSION RATE")));
  }
  if (twoLevels) {
    fields.push_back(NumberField<F>(4, 5, "ENTER FIRST SERUM THEOPHYLLINE LEVEL (MCG/ML )= ",
                                    &F::firstLevel, MustNotBeNegative("FIRST LEVEL")));
    fields.push_back(NumberField<F>(5, 5, "ENTER SECOND SERUM THEOPHYLLINE LEVEL (MCG/ML )= ",
                                    &F::secondLevel, MustNotBeNegative("SECOND LEVEL")));
    fields.push_back(NumberField<F>(6, 5, "ENTER NUMBER OF HOURS BETWEEN LEVELS= ",
                                    &F::hoursBetweenLevels,
                                    MustBeAboveZero("HOURS BETWEEN LEVELS")));
  } else {
    fields.push_back(NumberField<F>(6, 5, "ENTER SERUM THEOPHYLLINE LEVEL (MCG/ML)= ",
                                    &F::serumLevel, MustBeAboveZero("SERUM LEVEL")));
  }
  return fields;
}

// The current rate or daily dose and the levels, then the patient's own kinetics over the entries.
Next LevelsEntry(dosing::Session& s, Record& c) {
  const Calculation calculation = c.patient.calculation;
  const float lean = c.patientValues->leanBodyWeight;
  const Method method = c.methodChoice == kLinearMethod ? Method::kLinear : Method::kChiou;
  const std::vector<Field<Levels>> fields = LevelFields(
      calculation == Calculation::kOralAdjustment, UsesTwoLevels(calculation, method));
  FieldScreen<Levels> screen;
  screen.draw = [&] { Title(s, c); };
  screen.fields = fields;
  screen.confirmRow = 8;
  screen.confirmText = "IS ABOVE CORRECT (Y OR N) ";
  c.levels.method = method;
  const PlacedAnswer confirmation =
      AskInputScreen(s, screen, c.levels, c.levelValues, [&](const Levels& l) {
        return AssessLevels(calculation, lean, l);
      }).confirmation;
  c.confirmAnswer = confirmation.text;
  const LevelValues& v = *c.levelValues;
  // The parameters take the confirmation's place; nothing of a long answer is left beside them.
  BlankAnswer(s, confirmation);
  LineAt(
      s, 8, 5,
      {Text("VOLUME OF DISTRIBUTION= "), Picture("##.#", v.volumeOfDistribution), Text(" LITERS")});
  LineAt(s, 9, 5, {Text("CLEARANCE= "), Picture("###.#", v.clearance), Text(" L/HR")});
  LineAt(s, 10, 5,
         {Text("ELIMINATION RATE CONSTANT= "), Picture("#.###", v.eliminationRate), Text(" 1/HR")});
  LineAt(s, 11, 5, {Text("ELIMINATION HALF-LIFE= "), Picture("##.#", v.halfLife), Text(" HOURS")});
  // The pause takes a line; what is typed there is not used.
  Locate(s, 17, 27);
  InputText(s, "Press any key to continue. . . . . .", false);
  return calculation == Calculation::kInfusionAdjustment ? Next::kInfusionTable : Next::kTheoDurTable;
}

// The rate for each target level, the rate the pharmacist chooses, and a warning (only) when it
// raises the rate too steeply for the patient's lean body weight.
Next InfusionTable(dosing::Session& s, Record& c) {
  const LevelValues& v = *c.levelValues;
  Title(s, c);
  PrintLineAt(s, 3, 10, "TARGET LEVEL                 INFUSION RATE");
  int row = 5;
  for (const InfusionRow& r : InfusionRates(v.clearance)) {
    LineAt(s, row++, 11,
           {Number(r.targetLevel), Text(" MCG/ML"), TabPicture(40, "###", r.rate), Text(" MG/HR")});
  }
  c.recommendedRate = RecommendRate(AskNumber(s, 17, 5, "ENTER A RECOMMENDED INFUSION RATE ", false,
                                              MustNotBeNegative("INFUSION RATE")),
                                    c.patientValues->leanBodyWeight, v.currentRatePerKg);
  if (c.recommendedRate.exceedsIncrease) {
    PrintNewLine(s);
    PrintTab(s, 5);
    PrintText(s, "W A R N I N G - Your new rate exceeds maximum recommended increase of:");
    PrintNewLine(s);
    PrintTab(s, 44);
    PrintText(s, "0.3mg/kg/hr");
    PrintNewLine(s);
  }
  return Next::kResultsMenu;
}

// Twenty lines from row 6 down: the last reaches row 25 and the screen scrolls from there, and the
// dose and interval are asked on the rows that follow.
Next TheoDurTable(dosing::Session& s, Record& c) {
  Title(s, c);
  PrintLineAt(s, 3, 5, "THEO-DUR DOSE AND INTERVAL TO ACHIEVE THE FOLLOWING SERUM LEVELS");
  PrintLineAt(s, 5, 15, "TARGET LEVEL       DOSE        INTERVAL");
  for (const TheoDurRow& r : TheoDurDoses(c.levelValues->clearance)) {
    PrintTabLine(s, {TabNumber(15, r.targetLevel), Text(" MCG/ML"), TabPicture(32, "####", r.dose),
                     Text(" MG   EVERY "), Number(r.intervalHours), Text(" HOURS")});
  }
  PrintNewLine(s);
  PrintText(s, "     ENTER A RECOMMENDED DOSE AND INTERVAL");
  PrintNewLine(s);
  c.recommendedDose = AskNumberBelow(s, "          DOSE IN MG ", false, MustNotBeNegative("DOSE"));
  c.recommendedInterval =
      AskNumberBelow(s, "          INTERVAL IN HOURS ", false, MustNotBeNegative("INTERVAL"));
  return Next::kResultsMenu;
}

// Written wherever the cursor stands and printed again below itself until the answer names an
// option; a fraction names none.
Next ResultsMenu(dosing::Session& s, Record& c) {
  for (;;) {
    PrintNewLine(s);
    PrintText(s, "ENTER OPTION");
    PrintNewLine(s);
    for (const char* option : {"1.  SELECT DIFFERENT DOSE FOR SAME PATIENT",
                               "2.  PRINT-OUT CALCULATIONS", "3.  RETURN TO THEOPHYLLINE MENU"}) {
      PrintTabLine(s, {TabText(5, option)});
    }
    const float choice = InputNumber(s, "", true);
    if (choice >= 1 && choice <= 3 && choice == std::floor(choice)) {
      c.resultsChoice = static_cast<int>(choice);
      break;
    }
  }
  if (c.resultsChoice == 1) {
    // The same patient and the same clearance; nothing is asked again before the table.
    if (c.patient.calculation == Calculation::kInitialDose) return Next::kInitialDose;
    if (c.patient.calculation == Calculation::kInfusionAdjustment) return Next::kInfusionTable;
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
Next Report(dosing::Session& s, Record& c) {
  IdentityScreen screen = kIdentityScreen;
  screen.title = c.programTitle;
  AskReportIdentity(s, screen, c.identity, c.confirmAnswer);
  // No printer-ready pause and no tone: the report goes at once.
  ReprintScreen reprint;
  reprint.print = [&] {
    PrintReport(s, c);
    return std::string();
  };
  reprint.row = 16;
  reprint.col = 5;
  reprint.question = "DO YOU WANT A REPRINT (Y OR N)";
  reprint.blankEarlierAnswer = true;
  PrintWithReprint(s, reprint, c.reprintAnswer);
  return Next::kRestart;
}

}  // namespace

void Run(dosing::Session& s) {
  Record c;
  Next next = Next::kMainMenu;
  for (;;) {
    switch (next) {
      case Next::kMainMenu: next = MainMenu(s, c); break;
      case Next::kPatientEntry: next = PatientEntry(s, c); break;
      case Next::kInitialDose: next = InitialDose(s, c); break;
      case Next::kMethodMenu: next = MethodMenu(s, c); break;
      case Next::kLevelsEntry: next = LevelsEntry(s, c); break;
      case Next::kInfusionTable: next = InfusionTable(s, c); break;
      case Next::kTheoDurTable: next = TheoDurTable(s, c); break;
      case Next::kResultsMenu: next = ResultsMenu(s, c); break;
      case Next::kReport: next = Report(s, c); break;
      case Next::kRestart:
        // Nothing survives a return to the menu: the next calculation asks for the patient again.
        c = {};
        next = Next::kMainMenu;
        break;
    }
  }
}

}  // namespace theophylline
