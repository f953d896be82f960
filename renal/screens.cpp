// The screens of the renal dosing program and the flow between them. Each screen does its steps and
// returns the next one; Run loops over them, so menus can be cycled all day in constant stack.

#include "renal/screens.h"

#include <string>
#include <vector>

#include "core/terminal/console.h"
#include "core/frame/dialogs.h"
#include "core/frame/field_table.h"
#include "core/frame/menu.h"
#include "core/frame/program.h"
#include "core/frame/report.h"
#include "renal/catalogue.h"
#include "renal/kinetics.h"
#include "renal/consultation.h"
#include "renal/flow.h"
#include "renal/monograph.h"
#include "renal/report.h"

namespace renal {

using namespace dosing;
using Record = RenalConsultation;

namespace {

// The two main menu steps differ in that kMainMenu sets the title first. A new drug for the same
// patient enters at kMainMenuScreen, since the record still holds its title.
enum class Next {
  kMainMenu,
  kMainMenuScreen,
  kPatientEntry,
  kCalculatedData,
  kMonograph,
  kOptionMenu,
  kReport,
};

constexpr std::string_view kTitle = "DRUG DOSING CONSULTATION";
// The option that keeps the patient for the next drug.
constexpr int kNewDrugSamePatient = 2;

// Each entry is row, column and text. The numbers in the texts must agree with the range
// MainMenuScreen accepts and with the category it passes to ShowDrugList.
constexpr MenuEntry kMainMenuLines[] = {
    {6, 17, " 1.  ANTI-ARTHRITIC AND ANTI-GOUT AGENTS"}, {8, 17, " 2.  ANTIMICROBIAL AGENTS"},
    {10, 17, " 3.  CARDIOVASCULAR AGENTS"},              {12, 17, " 4.  CENTRAL NERVOUS SYSTEM AGENTS"},
    {14, 17, " 5.  MISCELLANEOUS AGENTS"},               {16, 17, " 6.  RETURN TO MAIN MENU"}};
// The numbers here must agree with the cases in OptionMenu, and number 2 with kNewDrugSamePatient.
constexpr MenuEntry kOptionLines[] = {{6, 20, "1.  PRINT OUT RECOMMENDATIONS"},
                                     {8, 20, "2.  NEW DRUG FOR SAME PATIENT"},
                                     {10, 20, "3.  SAME DRUG FOR NEW PATIENT"},
                                     {12, 20, "4.  RETURN TO MENU"}};

// The record has no title at the start of Run or after option 4 has emptied it, so this step must
// come before the first ShowTitle.
Next MainMenu(Record& c) {
  c.titleText = kTitle;
  return Next::kMainMenuScreen;
}

Next MainMenuScreen(dosing::Session& s, Record& c) {
  ShowTitle(s, c);
  DrawMenu(s, kMainMenuLines);
  PrintLineAt(s, 23, 25, MakerNotice(s));
  const float typed = AskNumberUntil(s, 20, 23, " ENTER NUMBER OF OPTION", true, InRange(1, 6));
  if (typed == 6) EndProgram();
  ShowTitle(s, c);
  // From 5.5 up to 6 the answer rounds to 6, which names no category: only the drug prompt shows.
  c.menuChoice = static_cast<int>(RoundHalfEven(typed));
  if (c.menuChoice >= 1 && c.menuChoice <= 5) ShowDrugList(s, c.menuChoice);
  Locate(s, 23, 15);
  c.drug = ReadDrugChoice(InputText(s, "ENTER NUMBER OF DRUG OR RETURN FOR NONE ", false));
  if (c.drug.Empty()) return Next::kMainMenu;
  return c.optionChoice == kNewDrugSamePatient ? Next::kMonograph : Next::kPatientEntry;
}

// The rise in creatinine is divided by these days, so zero would give no rate. Fractions pass:
// half a day is a valid interval.
NumberCheck DaysCheck() {
  return [](float days) -> std::string {
    if (days < 0) return "NUMBER OF DAYS BETWEEN CREATININE LEVELS MUST NOT BE NEGATIVE";
    if (days == 0) return "NUMBER OF DAYS BETWEEN CREATININE LEVELS MUST NOT BE ZERO";
    return "";
  };
}

// The patient screen's questions. The earlier level and the days between are asked only for a
// rising creatinine; otherwise they keep what they held, which nothing reads.
std::vector<Field<Patient>> PatientFields() {
  using F = Patient;
  return {
      SexField<F>(5, 10, &F::male),
      NumberField<F>(6, 10, "WEIGHT IN POUNDS ", &F::weightPounds, MustNotBeNegative("WEIGHT")),
      NumberField<F>(7, 10, "HEIGHT IN INCHES ", &F::heightInches, MustNotBeNegative("HEIGHT")),
      NumberField<F>(8, 10, "AGE IN YEARS ", &F::ageYears, MustNotBeNegative("AGE")),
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
          .AskedWhen([](const F& p) { return p.creatinine.rising; }),
      NumberField<F>(14, 10, "NUMBER OF DAYS BETWEEN CREATININE LEVELS ",
                     [](F& p) -> float& { return p.creatinine.daysBetween; }, DaysCheck())
          .AskedWhen([](const F& p) { return p.creatinine.rising; }),
  };
}

// Parameters that give no usable clearance are asked again, the reason under the questions.
Next PatientEntry(dosing::Session& s, Record& c) {
  // The same questions for every consultation, so made once.
  static const std::vector<Field<Patient>> fields = PatientFields();
  FieldScreen<Patient> screen;
  screen.draw = [&] {
    ShowTitle(s, c);
    PrintLineAt(s, 3, 5, "ENTER THE FOLLOWING PATIENT PARAMETERS");
  };
  screen.fields = fields;
  screen.confirmRow = 19;
  screen.confirmText = "IS ABOVE CORRECT (Y OR N)";
  c.confirmAnswer =
      AskInputScreen(s, screen, c.patient, c.clearances, EstimateClearances).confirmation.text;
  return Next::kCalculatedData;
}

Next CalculatedData(dosing::Session& s, const Record& c) {
  const Clearances& v = *c.clearances;
  ShowTitle(s, c);
  Locate(s, 4, 5);
  PrintText(s, "LEAN BODY WEIGHT= ");
  PrintPicture(s, "###.#", v.leanBodyWeight);
  PrintText(s, " KG");
  PrintNewLine(s);
  Locate(s, 6, 5);
  PrintText(s, "BODY SURFACE AREA= ");
  PrintPicture(s, "##.##", v.bodySurfaceArea);
  PrintText(s, " M2");
  PrintNewLine(s);
  PrintLineAt(s, 8, 5, "CREATININE CLEARANCE FROM THE METHOD OF JELLIFFE, ET AL");
  Locate(s, 9, 10);
  PrintPicture(s, "###.##", v.jelliffeClearance);
  PrintText(s, " ML/MIN/1.73 M2");
  PrintNewLine(s);
  PrintLineAt(s, 11, 5, "CREATININE CLEARANCE FROM THE METHOD OF COCKROFT AND GAULT");
  Locate(s, 12, 10);
  PrintPicture(s, "###.##", v.cockroftClearance);
  PrintText(s, " ML/MIN/1.73 M2");
  PrintNewLine(s);
  PrintNewLine(s);
  // A Jelliffe clearance of 0 is said to be one the rise gave, not a value worked out.
  if (v.noJelliffeClearance) ShowRefusal(s, kNoJelliffeClearance);
  PauseForKey(s);
  ClearRefusal(s);
  return Next::kMonograph;
}

Next Monograph(dosing::Session& s, Record& c) {
  const Clearances& v = *c.clearances;
  const std::string answerPrompt(10, ' ');
  for (;;) {
    // The command file has the screen from row 1; the program writes from row 19 on.
    ClearScreen(s);
    const std::string failure = RunMonograph(s, kViewFile, c.drug, OutputSink::kScreen);
    Locate(s, 19, 5);
    PrintText(s, "JELLIFFE CLEARANCE");
    PrintTab(s, 40);
    PrintText(s, "COCKROFT AND GAULT CLEARANCE");
    PrintNewLine(s);
    PrintTab(s, 10);
    PrintPicture(s, "###.##", v.jelliffeClearance);
    PrintTab(s, 50);
    PrintPicture(s, "###.##", v.cockroftClearance);
    PrintNewLine(s);
    PrintTab(s, 5);
    PrintText(s, "ENTER CURRENT DOSAGE REGIMEN OR PRESS ENTER FOR NONE ");
    PrintNewLine(s);
    // Why no monograph is shown stands on row 24 while the regimen is typed.
    if (!failure.empty()) ShowRefusal(s, failure);
    c.currentRegimen = InputText(s, answerPrompt, false);
    if (!failure.empty()) ClearRefusal(s);
    PrintNewLine(s);
    PrintTab(s, 5);
    PrintText(s, "ENTER DOSAGE RECOMMENDATIONS");
    PrintNewLine(s);
    c.recommendation = InputText(s, answerPrompt, false);
    PrintNewLine(s);
    c.confirmAnswer = InputText(s, "IS ABOVE CORRECT (Y OR N) ", true);
    if (!IsNo(c.confirmAnswer)) return Next::kOptionMenu;
  }
}

Next OptionMenu(dosing::Session& s, Record& c) {
  ShowTitle(s, c);
  DrawMenu(s, kOptionLines);
  // The answer is kept as the whole number it selects: 2.5 is 2, the same-patient marker too.
  c.optionChoice = static_cast<int>(
      RoundHalfEven(AskNumberUntil(s, 18, 25, "ENTER OPTION: ", false, InRange(1, 4))));
  // The typed number is held to 1 to 4 and rounding keeps it there, so the default case is option
  // 4. An answer of 3.5 rounds to the even 4 and also ends up there.
  switch (c.optionChoice) {
    case 1:
      return Next::kReport;
    case 2:
      return Next::kMainMenuScreen;
    case 3:
      // The same drug for a new patient, whose identity is asked at the next report.
      c.identity.lastName.clear();
      // drugNumberText stays in the record, so after the new parameters the same drug's monograph
      // is shown. The empty last name is what makes PrintRenalReport ask for the identity.
      return Next::kPatientEntry;
    default:
      // This empties the title and the same-patient marker too, so the next step has to be
      // kMainMenu, which sets the title again.
      c = {};
      return Next::kMainMenu;
  }
}

// The identity once per patient, the printer-ready screen and tone, the report with the monograph
// that MONOLIST.BAT prints in its middle, and the reprint question; back to the option menu when no
// reprint is wanted.
Next Report(dosing::Session& s, Record& c) {
  if (c.identity.lastName.empty()) {
    AskReportIdentity(s, kTitleColumn, c.titleText, c.identity, c.confirmAnswer, 16);
  }
  ReprintScreen reprint;
  reprint.ready = [&] {
    ShowTitle(s, c);
    Locate(s, 10, 22);
    PrintText(s, "MAKE SURE PRINTER IS READY AND ON LINE");
    PrintNewLine(s);
    PrintNewLine(s);
    PauseForKey(s);
  };
  reprint.toneHertz = kToneHertz;
  reprint.toneTicks = kShortToneTicks;
  // A monograph the command file could not print is said on row 24 when the report reached the
  // printer without it.
  reprint.print = [&] {
    return PrintRenalReport(s, c, [&] {
      return RunMonograph(s, kListFile, c.drug, OutputSink::kPrinter);
    });
  };
  reprint.afterPrinting = [&] { ShowTitle(s, c); };
  reprint.row = 10;
  reprint.col = 22;
  reprint.question = "DO YOU WANT TO REPRINT (Y OR N)";
  PrintWithReprint(s, reprint, c.reprintAnswer);
  return Next::kOptionMenu;
}

}  // namespace

// The dosing:: qualifier reaches the suite's own function; this overload adds the column and the
// record's title.
void ShowTitle(dosing::Session& s, const RenalConsultation& c) {
  dosing::ShowTitle(s, kTitleColumn, c.titleText);
}

void PauseForKey(dosing::Session& s) { dosing::PauseForKey(s, kPressAnyKey); }

void Run(dosing::Session& s) {
  Record c;
  Next next = Next::kMainMenu;
  for (;;) {
    switch (next) {
      case Next::kMainMenu: next = MainMenu(c); break;
      case Next::kMainMenuScreen: next = MainMenuScreen(s, c); break;
      case Next::kPatientEntry: next = PatientEntry(s, c); break;
      case Next::kCalculatedData: next = CalculatedData(s, c); break;
      case Next::kMonograph: next = Monograph(s, c); break;
      case Next::kOptionMenu: next = OptionMenu(s, c); break;
      case Next::kReport: next = Report(s, c); break;
    }
  }
}

}  // namespace renal
