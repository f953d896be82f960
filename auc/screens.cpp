// The screens of the AUC program and the flow between them. Each screen does its steps and returns
// the next one; Run loops over them, so menus can be cycled all day in constant stack.

#include <string>
#include <string_view>
#include <vector>

#include "auc/consultation.h"
#include "auc/figures.h"
#include "auc/flow.h"
#include "auc/kinetics.h"
#include "auc/report.h"
#include "auc/screen_parts.h"
#include "core/terminal/console.h"
#include "core/frame/dialogs.h"
#include "core/frame/field_table.h"
#include "core/frame/menu.h"
#include "core/frame/program.h"
#include "core/frame/report.h"
#include "levels/level_report.h"

namespace auc {
namespace {

using namespace dosing;
using Record = AucConsultation;

enum class Next {
  kMainMenu,
  kPatientEntry,
  kDerivedValues,
  kPopulation,
  kSteadyState,
  kLevels,
  kRegimen,
  kBayesian,
  kBayesRegimen,
  kOptions,
  kReport,
};

}  // namespace

void Title(Session& s) { ShowTitle(s, kTitleColumn, kTitle); }

namespace {

// A typed number refused where it is typed, for the reason the formulas give.
TypedCheck Refuse(Answer answer) {
  return [answer](double value) { return RefuseTyped(answer, value); };
}

}  // namespace

double AskValue(Session& s, int row, int col, std::string_view prompt, Answer answer) {
  return AskTypedNumber(s, row, col, prompt, false, Refuse(answer)).value;
}

void PatientTitle(Session& s) {
  Title(s);
  PrintLineAt(s, 3, 5, "ENTER THE FOLLOWING PATIENT PARAMETERS");
}

std::vector<Field<AucConsultation>> PatientFields() {
  using R = AucConsultation;
  const auto typed = [](int row, std::string_view label, double Patient::*member, Answer answer) {
    return NumberField<R>(row, 10, label, [member](R& r) -> double& { return r.typed.patient.*member; },
                          Refuse(answer));
  };
  return {
      SexField<R>(5, 10, [](R& r) -> Sex& { return r.typed.patient.sex; }, Sex::kMale, Sex::kFemale),
      typed(6, "WEIGHT IN POUNDS ", &Patient::pounds, Answer::kWeight),
      typed(7, "HEIGHT IN INCHES ", &Patient::inches, Answer::kHeight),
      typed(8, "AGE IN YEARS ", &Patient::age, Answer::kAge),
      typed(9, "MOST RECENT SERUM CREATININE (MG/DL) ", &Patient::creatinine, Answer::kCreatinine),
  };
}

namespace {

void LineAt(Session& s, int row, int col, const std::string& text) { PrintLineAt(s, row, col, text); }

void Blank(Session& s, int row, int col, int count) { PrintLineAt(s, row, col, std::string(count, ' ')); }

// Everything shown worked out again from what has been typed; the refusal, or an empty text.
std::string Reassess(Record& c) {
  Outcome<Assessment> a = Assess(c.typed);
  if (!a.Refused()) c.values = std::move(a.values);
  return a.refusal;
}

Next MainMenu(Session& s, Record& c) {
  Title(s);
  static constexpr MenuEntry kMenu[] = {
      {8, 20, " 1.  INITIAL REGIMEN FROM POPULATION KINETICS"},
      {10, 20, " 2.  ADJUST FROM A PEAK AND A TROUGH LEVEL"},
      {12, 20, " 3.  BAYESIAN ESTIMATE FROM THE DOSES GIVEN AND LEVELS"},
      {14, 20, " 4.  RETURN TO MAIN MENU"},
  };
  DrawMenu(s, kMenu);
  PrintLineAt(s, 23, 25, MakerNotice(s));
  const int choice = AskChoice(s, 20, 25, " ENTER NUMBER OF OPTION", true, 1, 4);
  // The menu stays on the screen while TRIAGE starts.
  if (choice == 4) ChainProgram("TRIAGE");
  c.typed.method = choice == 1 ? Method::kPopulation : choice == 2 ? Method::kLevels : Method::kBayesian;
  return Next::kPatientEntry;
}

Next PatientEntry(Session& s, Record& c) {
  // A patient these values cannot dose is asked again, with the reason under the questions.
  // The same questions for every consultation, so made once.
  static const std::vector<Field<Record>> fields = PatientFields();
  FieldScreen<Record> screen;
  screen.draw = [&] { PatientTitle(s); };
  screen.fields = fields;
  screen.confirmRow = 11;
  screen.confirmText = "IS ABOVE CORRECT (Y OR N)";
  // The screen's input is the record itself: the check keeps what Assess worked out from it.
  screen.check = [&c](const Record&) { return Reassess(c); };
  // The derived values are written over the confirmation: nothing of a long answer may stay.
  BlankAnswer(s, AskFieldScreen(s, screen, c).confirmation);
  return Next::kDerivedValues;
}

// Drawn under the patient entries, over the confirmation line.
Next DerivedValues(Session& s, Record& c) {
  const BodyValues& b = c.values.body;
  LineAt(s, 11, 5, "ACTUAL BODY WEIGHT= " + Kg(b.actualWeight) + " KG");
  LineAt(s, 12, 5, "IDEAL BODY WEIGHT= " + Kg(b.idealWeight) + " KG");
  LineAt(s, 13, 5, "WEIGHT FOR THE CLEARANCE= " + Kg(b.clearanceWeight) + " KG (" +
                    BasisName(b.basis) + ")");
  LineAt(s, 14, 5, "CREATININE CLEARANCE= " + CreatinineClearance(b.creatinineClearance) +
                    " ML/MIN (COCKROFT AND GAULT)");
  // Only the population values are worked out from the clearance.
  if (b.clearanceCapped && c.typed.method == Method::kPopulation) {
    LineAt(s, 15, 5, kClearanceCeilingLine);
  }
  if (b.belowValidatedHeight) LineAt(s, 16, 5, kHeightCaution);
  Locate(s, 18, 1);
  PauseForKey(s, kPressAnyKey);
  return c.typed.method == Method::kPopulation ? Next::kPopulation : Next::kSteadyState;
}

// The suggested loading dose with the mg/kg it is after rounding, and the cap when it applied.
std::string SuggestedLoading(const Assessment& a) {
  return Dose(a.suggestedLoadingDose) + " MG (" + Dose(a.suggestedMgPerKg) + " MG/KG" +
         (a.suggestionCapped ? ", AT THE 3000 MG MAXIMUM)" : ")");
}

// The kinetics of a patient, at rows row to row + 3 from the column.
void ShowKinetics(Session& s, const Record& c, int row, int col) {
  const Kinetics& k = c.values.kinetics;
  LineAt(s, row, col, "ELIMINATION RATE CONSTANT= " + EliminationRate(k.eliminationRate) + " 1/HR");
  LineAt(s, row + 1, col, "ELIMINATION HALF-LIFE= " + HalfLife(k.halfLife) + " HOURS");
  LineAt(s, row + 2, col, "VOLUME OF DISTRIBUTION= " + Volume(c) + " L");
  LineAt(s, row + 3, col, "VANCOMYCIN CLEARANCE= " + Clearance(k.clearance) + " L/HR");
}

Next Population(Session& s, Record& c) {
  Title(s);
  PrintLineAt(s, 3, 5, "FROM POPULATION PHARMACOKINETICS:");
  ShowKinetics(s, c, 5, 10);
  LineAt(s, 10, 5, "SUGGESTED LOADING DOSE= " + SuggestedLoading(c.values));
  c.typed.loadingDose =
      AskValue(s, 11, 5, "LOADING DOSE TO GIVE (MG, 0 FOR NONE)= ", Answer::kLoadingDose);
  Reassess(c);
  // A loading dose above the usual is taken, with its caution, which stays until a key is pressed.
  if (!c.values.loadingDoseCaution.empty()) {
    SoundTone(s, kToneHertz, kLongToneTicks);
    LineAt(s, 12, 5, "CAUTION: " + c.values.loadingDoseCaution);
    Locate(s, 14, 1);
    PauseForKey(s, kPressAnyKey);
  }
  return Next::kRegimen;
}

// Two levels give the patient's own kinetics only at steady state; levels drawn before it need an
// estimate that weighs them against the population's.
Next SteadyState(Session& s, Record& c) {
  Title(s);
  if (IsYes(AskTextUntil(s, 3, 5, kSteadyStateQuestion, false, {"Y", "y", "N", "n"}))) return Next::kLevels;
  PrintLineAt(s, 5, 5, kBeforeSteadyState);
  Locate(s, 7, 1);
  PauseForKey(s, kPressAnyKey);
  c = {};
  return Next::kMainMenu;
}

Next LevelsScreen(Session& s, Record& c) {
  if (!c.typed.levels) c.typed.levels.emplace();
  using L = Levels;
  const auto typed = [](int row, std::string_view label, double L::*member, Answer answer) {
    return NumberField<L>(row, 10, label, member, Refuse(answer));
  };
  const std::vector<Field<L>> fields = {
      typed(5, "DOSE (MG) ", &L::dose, Answer::kDose),
      typed(6, "DOSING INTERVAL (HOURS) ", &L::interval, Answer::kInterval),
      typed(7, "INFUSION TIME (HOURS) ", &L::infusionHours, Answer::kInfusionHours),
      typed(8, "PEAK LEVEL (MG/L) ", &L::peak, Answer::kPeak),
      typed(9, "HOURS FROM END OF INFUSION TO PEAK ", &L::peakDelay, Answer::kPeakDelay),
      typed(10, "TROUGH LEVEL (MG/L) ", &L::trough, Answer::kTrough),
      typed(11, "HOURS FROM TROUGH TO NEXT DOSE ", &L::troughLead, Answer::kTroughLead),
  };
  // Levels that give no kinetics are asked again, with the reason under the questions.
  FieldScreen<L> screen;
  screen.draw = [&] {
    Title(s);
    PrintLineAt(s, 3, 5, "ENTER THE DOSE NOW GIVEN AND TWO LEVELS AT STEADY STATE");
  };
  screen.fields = fields;
  screen.confirmRow = 13;
  screen.confirmText = "IS ABOVE CORRECT (Y OR N)";
  // The levels typed are the record's own, so the check works out everything from them.
  screen.check = [&c](const L&) { return Reassess(c); };
  // The kinetics are written over the confirmation.
  BlankAnswer(s, AskFieldScreen(s, screen, *c.typed.levels).confirmation);
  const MeasuredKinetics& m = c.values.measured;
  const Kinetics& k = c.values.kinetics;
  LineAt(s, 13, 5, "TIME BETWEEN THE SAMPLES= " + HoursUnit(m.sampleGap));
  LineAt(s, 14, 5, "ELIMINATION RATE CONSTANT= " + EliminationRate(k.eliminationRate) + " 1/HR");
  LineAt(s, 15, 5, "ELIMINATION HALF-LIFE= " + HalfLife(k.halfLife) + " HOURS");
  LineAt(s, 16, 5, "TRUE PEAK (CMAX)= " + MeasuredLevel(m.truePeak) + " MG/L");
  LineAt(s, 16, 45, "TRUE TROUGH (CMIN)= " + MeasuredLevel(m.trueTrough) + " MG/L");
  LineAt(s, 17, 5, "VOLUME OF DISTRIBUTION= " + Volume(c) + " L");
  LineAt(s, 17, 45, "CLEARANCE= " + Clearance(k.clearance) + " L/HR");
  if (!c.values.levelsCaution.empty()) LineAt(s, 20, 5, "CAUTION: " + c.values.levelsCaution);
  LineAt(s, 19, 5, "MEASURED AUC24= " + Auc(m.auc24) + " MG*H/L: " + BandName(BandOf(m.auc24)));
  Locate(s, 21, 1);
  PauseForKey(s, kPressAnyKey);
  return Next::kRegimen;
}

}  // namespace

// The target on rows 2 and 3: shown as set, and changed only when the answer is not N or n, the
// way the other programs offer their targets. A target outside 400 to 600 is taken with a caution
// that stays on row 3.
void AskTarget(Session& s, Record& c) {
  const std::string setAt = "TARGET AUC24 IS SET AT ";
  LineAt(s, 2, 5, setAt + AsTyped(c.typed.target) + " MG*H/L");
  // Only Y, y, N or n answers; anything else is asked again without a word.
  const auto yesNo = [&s](const char* question) {
    const std::string answer = AskTextUntil(s, 3, 5, question, true, {"Y", "y", "N", "n"});
    Blank(s, 3, 5, 75);
    return answer;
  };
  const std::string adjust = yesNo("DO YOU WANT TO ADJUST THE TARGET (Y OR N)");
  while (IsYes(adjust)) {
    Blank(s, 2, 5, 75);
    c.typed.target = AskValue(s, 2, 5, "ENTER TARGET AUC24 (MG*H/L)= ", Answer::kTarget);
    if (!IsNo(yesNo("IS THE TARGET CORRECT (Y OR N)"))) break;
  }
  Blank(s, 2, 5, 75);
  LineAt(s, 2, 5, setAt + AsTyped(c.typed.target) + " MG*H/L");
}

void ShowRegimenHeading(Session& s, int row) {
  LineAt(s, row, 5, "INTERVAL");
  LineAt(s, row, 15, "DOSE (MG)");
  LineAt(s, row, 28, "INFUSION");
  LineAt(s, row, 41, "CMAX");
  LineAt(s, row, 50, "CMIN");
  LineAt(s, row, 58, "AUC24");
}

void ShowRegimenRow(Session& s, int row, const Regimen& r, bool fits, RowMark mark) {
  LineAt(s, row, 6, Right(Hours(r.interval), 2) + " H");
  // Each figure right-aligned to the column's right edge; a column is as wide as its largest
  // figure can be.
  LineAt(s, row, 15, Right(Dose(r.dose), 6));
  LineAt(s, row, 29, Right(Hours(r.infusionHours), 4) + " H");
  if (!fits) {
    LineAt(s, row, 41, "INFUSION LONGER THAN INTERVAL");
    return;
  }
  LineAt(s, row, 39, Right(ProjectedLevel(r.peak), 6));
  LineAt(s, row, 48, Right(ProjectedLevel(r.trough), 6));
  LineAt(s, row, 57, Right(Auc(r.auc24), 6));
  if (mark == RowMark::kStar) LineAt(s, row, 65, "*");
  if (mark == RowMark::kAboveDailyLimit) LineAt(s, row, 65, "!");
}

namespace {


Next RegimenScreen(Session& s, Record& c) {
  Title(s);
  c.typed.choice.reset();
  AskTarget(s, c);
  Reassess(c);
  if (!c.values.targetCaution.empty()) LineAt(s, 3, 5, c.values.targetCaution);
  ShowRegimenHeading(s, 5);
  int row = 6;
  for (const TableRow& t : c.values.table) ShowRegimenRow(s, row++, t.regimen, t.fits, t.mark);
  LineAt(s, 11, 5, "LEVELS IN MG/L, AUC24 IN MG*H/L; * WITHIN 400 TO 600; ! ABOVE 4500 MG A DAY");

  const std::vector<Field<Choice>> fields = {
      NumberField<Choice>(12, 5, "ENTER DOSE (MG)= ", &Choice::dose, Refuse(Answer::kDose)),
      NumberField<Choice>(13, 5, "ENTER DOSING INTERVAL (HOURS)= ", &Choice::interval,
                          Refuse(Answer::kInterval)),
      // Enter takes the infusion time the rule or the levels give, for the dose and interval
      // just typed, so the question is worded as it is asked.
      OwnField<Choice>([&c](Session& s, Choice& choice) {
        const std::string usual = Hours(DefaultInfusionHours(c.typed, choice.dose, choice.interval));
        choice.infusionHours =
            AskTypedNumber(s, 14, 5, "ENTER INFUSION TIME (HOURS, ENTER FOR " + usual + ")= ", false,
                           [](double v) { return v < 0 ? "INFUSION TIME MUST BE GREATER THAN ZERO" : ""; })
                .value;
      }),
  };
  std::string problem;
  for (;;) {
    Choice choice;
    AskFields(s, fields, choice);
    c.typed.choice = choice;
    problem = Reassess(c);
    if (problem.empty()) break;
    // A regimen that cannot be given is asked again whole, the reason under it.
    Blank(s, 12, 5, 75);
    Blank(s, 13, 5, 75);
    Blank(s, 14, 5, 75);
    ShowRefusal(s, problem);
  }
  ClearRefusal(s);
  const Regimen& r = *c.values.chosen;
  // The regimen's figures are written over the infusion time's question.
  Blank(s, 14, 5, 75);
  LineAt(s, 14, 5, "INFUSION TIME= " + HoursUnit(r.infusionHours));
  LineAt(s, 14, 45, "PROJECTED AUC24= " + Auc(r.auc24) + " MG*H/L");
  LineAt(s, 15, 5, "PROJECTED CMAX= " + ProjectedLevel(r.peak) + " MG/L");
  LineAt(s, 15, 45, "PROJECTED CMIN= " + ProjectedLevel(r.trough) + " MG/L");
  // A caution does not reject the regimen: it stays, and is printed with it.
  if (!c.values.regimenCautions.empty()) SoundTone(s, kToneHertz, kLongToneTicks);
  row = 16;
  for (const std::string& caution : c.values.regimenCautions) LineAt(s, row++, 5, "CAUTION: " + caution);
  // The pharmacist's own plan for the levels to come, printed under the recommendation; the
  // options are drawn over its row.
  const PlacedAnswer plan = AskTextAt(s, 23, 5, "MONITORING PLAN (ENTER FOR NONE)", true);
  c.typed.monitoringPlan = plan.text;
  BlankAnswer(s, plan);
  return Next::kOptions;
}

// Drawn over whatever the screen shows: the regimen, or the report's screen.
Next Options(Session& s, Record& c) {
  static constexpr MenuEntry kOptions[] = {
      {18, 5, "CHOOSE OPTION "},
      {19, 10, "1.  SELECT DIFFERENT REGIMEN FOR SAME PATIENT"},
      {20, 10, "2.  PRINT-OUT CALCULATIONS"},
      {21, 10, "3.  NEW PATIENT"},
      {22, 10, "4.  RETURN TO MENU"},
  };
  DrawMenu(s, kOptions);
  switch (AskChoice(s, 18, 20, "", true, 1, 4)) {
    case 1: return c.typed.method == Method::kBayesian ? Next::kBayesRegimen : Next::kRegimen;
    case 2: return Next::kReport;
    case 3: {
      // The same calculation for the next patient, from an empty record.
      const Method method = c.typed.method;
      c = {};
      c.typed.method = method;
      return Next::kPatientEntry;
    }
    default: c = {}; return Next::kMainMenu;
  }
}

Next Report(Session& s, Record& c) {
  std::string confirmation, reprint;  // the last answers, which nothing reads
  AskReportIdentity(s, kTitleColumn, kTitle, c.identity, confirmation);
  levels::PrintWithReprint(
      s, [&s, &c] { c.typed.method == Method::kBayesian ? PrintBayesReport(s, c) : PrintReport(s, c); },
      reprint);
  return Next::kOptions;
}

}  // namespace

void Run(Session& s) {
  Record c;
  Next next = Next::kMainMenu;
  for (;;) {
    switch (next) {
      case Next::kMainMenu: next = MainMenu(s, c); break;
      case Next::kPatientEntry:
        next = c.typed.method == Method::kBayesian ? Next::kBayesian : PatientEntry(s, c);
        break;
      case Next::kBayesian: next = RunBayesian(s, c) ? Next::kBayesRegimen : Next::kMainMenu; break;
      case Next::kBayesRegimen:
        BayesRegimenScreen(s, c);
        next = Next::kOptions;
        break;
      case Next::kDerivedValues: next = DerivedValues(s, c); break;
      case Next::kPopulation: next = Population(s, c); break;
      case Next::kSteadyState: next = SteadyState(s, c); break;
      case Next::kLevels: next = LevelsScreen(s, c); break;
      case Next::kRegimen: next = RegimenScreen(s, c); break;
      case Next::kOptions: next = Options(s, c); break;
      case Next::kReport: next = Report(s, c); break;
    }
  }
}

}  // namespace auc
