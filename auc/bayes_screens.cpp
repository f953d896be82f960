// The Bayesian estimate's screens: the patient with the dialysis question, the doses as given, the
// levels at any time, the estimate beside the model's typical patient, and the regimen table on
// the estimate.

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "auc/bayes.h"
#include "auc/figures.h"
#include "auc/model_goti2018.h"
#include "auc/screen_parts.h"
#include "core/frame/confirmed_screen.h"
#include "core/terminal/console.h"
#include "core/frame/dialogs.h"
#include "core/frame/field_table.h"

namespace auc {
namespace {

using namespace dosing;
using Record = AucConsultation;

// The covariates, the typical patient and the estimate are all worked out from this one model. The
// printed model name comes from it too, so the heading and the figures under it cannot disagree.
const PopulationModel& kModel = kGoti2018;

void LineAt(Session& s, int row, int col, const std::string& text) { PrintLineAt(s, row, col, text); }
void Blank(Session& s, int row, int col, int count) { PrintLineAt(s, row, col, std::string(count, ' ')); }

// Clearances and volumes of the model to three significant figures; levels in tenths.

std::string Trimmed(std::string_view text) {
  // Only spaces are stripped, at both ends: "  12 " has its first character at 2 and its last at
  // 3, so two characters are kept. A text of nothing but spaces must return early, because substr
  // would throw on npos.
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return "";
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// A clock time asked at its place until it is one.
double AskClock(Session& s, int row, int col, std::string_view prompt) {
  // The refusal stays up while the question is asked again and is cleared once a time parses. The
  // hours come back as a number within the day; OnClock later joins them to a day number.
  for (;;) {
    const PlacedAnswer answer = AskTextAt(s, row, col, prompt, true);
    double hours = 0;
    if (ParseClock(Trimmed(answer.text), &hours)) {
      ClearRefusal(s);
      return hours;
    }
    BlankAnswer(s, answer);
    ShowRefusal(s, "THE TIME MUST BE 00:00 TO 23:59 (HH:MM OR HHMM)");
  }
}

// A day asked at its place: false when it is left empty, which ends a list.
bool AskDay(Session& s, int row, int col, std::string_view prompt, int* day) {
  // On false, *day is left as it was, so a caller must not use it. An empty answer is a way out
  // here and not an error, which is why it is tested before any parsing.
  for (;;) {
    const PlacedAnswer answer = AskTextAt(s, row, col, prompt, true);
    const std::string text = Trimmed(answer.text);
    if (text.empty()) {
      ClearRefusal(s);
      return false;
    }
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number: "X" fails to parse and "3A" leaves a character over, and
    // both borrow the reason for day 0, which is always outside the range. A fraction such as 2.5
    // does parse, and it is left to RefuseDay to judge it.
    const std::string refusal =
        error == std::errc() && end == text.data() + text.size() ? RefuseDay(value) : RefuseDay(0);
    if (refusal.empty()) {
      ClearRefusal(s);
      *day = static_cast<int>(value);
      return true;
    }
    BlankAnswer(s, answer);
    ShowRefusal(s, refusal);
  }
}

// A typed number refused where it is typed, for the reason the estimate's rules give.
double AskChecked(Session& s, int row, int col, std::string_view prompt, std::string (*refuse)(double)) {
  return AskTypedNumber(s, row, col, prompt, true, refuse).value;
}

void PatientScreen(Session& s, Record& c) {
  BayesConsultation& b = c.bayes;
  std::vector<Field<Record>> fields = PatientFields();
  fields.push_back(YesNoField<Record>(10, 10, "ON INTERMITTENT HEMODIALYSIS (Y OR N)",
                                      [](Record& r) -> bool& { return r.bayes.dialysis; }));
  FieldScreen<Record> screen;
  screen.draw = [&] { PatientTitle(s); };
  screen.fields = fields;
  screen.confirmRow = 12;
  screen.confirmText = "IS ABOVE CORRECT (Y OR N)";
  // The screen's input is the record itself: the check keeps the body values measured from it.
  screen.check = [&c](const Record& r) {
    // A refused measurement leaves the body values alone and only its reason goes back to the
    // screen. The values are stored as a side effect of the check, so they belong to the last
    // entries that passed.
    const Outcome<BodyValues> body = MeasurePatient(r.typed.patient);
    if (!body.Refused()) c.values.body = body.values;
    return body.refusal;
  };
  // The confirmation was asked on row 12, where the body weight is printed next, so its text has
  // to be cleared first. The covariates are worked out only after this point, from the confirmed
  // entries.
  BlankAnswer(s, AskFieldScreen(s, screen, c).confirmation);
  b.covariates = ModelCovariates(kModel, c.typed.patient.sex == Sex::kMale, c.typed.patient.pounds, c.typed.patient.age,
                                 c.typed.patient.creatinine, b.dialysis);
  // The three zeros are the patient's deviations from the model. With none, Individual gives the
  // typical parameters for these covariates, which are shown before any dose or level is known.
  b.typical = Individual(kModel, b.covariates, {0, 0, 0});
  LineAt(s, 12, 5, "TOTAL BODY WEIGHT= " + Kg(b.covariates.weight) + " KG");
  LineAt(s, 13, 5, "CREATININE CLEARANCE= " + CreatinineClearance(b.covariates.crcl) + " ML/MIN" +
                       (b.covariates.crclCapped ? " (150 CAP)" : "") + " (COCKROFT AND GAULT, TOTAL WEIGHT)");
  LineAt(s, 15, 5, std::string("THE ") + kModel.name + " MODEL'S TYPICAL PATIENT: CL= " + Litres(b.typical.cl) +
                       " L/HR, V1= " + Litres(b.typical.v1) + " L");
  Locate(s, 17, 1);
  PauseForKey(s, kPressAnyKey);
}

// The same doses on time: one dose, interval, infusion time, count and the first start.
void RegularDoses(Session& s, Record& c) {
  BayesConsultation& b = c.bayes;
  using B = BayesConsultation;
  // These fields write straight into the consultation. The count is checked by RefuseRegular with
  // 1 for the dose, interval and infusion time, so that only the count can be the cause of a
  // refusal at that field. The first field below holds this list by reference, so it must live
  // until AskFieldScreen returns.
  const std::vector<Field<B>> regimen = {
      NumberField<B>(5, 10, "DOSE (MG)", &B::regularMg, RefuseDoseMg).WithQuestionMark(),
      NumberField<B>(6, 10, "DOSING INTERVAL (HOURS)", &B::regularInterval, RefuseIntervalHours)
          .WithQuestionMark(),
      NumberField<B>(7, 10, "INFUSION TIME (HOURS)", &B::regularHours, RefuseInfusionHours).WithQuestionMark(),
      NumberField<B>(8, 10, "NUMBER OF DOSES GIVEN", &B::regularCount,
                     [](double n) { return RefuseRegular(1, 1, 1, n); })
          .WithQuestionMark(),
  };
  const std::vector<Field<B>> fields = {
      // Each of the four may be right alone and the four still give no regimen: then they are
      // asked again together, the reason under them.
      OwnField<B>([&regimen](Session& s, B& b) {
        for (;;) {
          AskFields(s, regimen, b);
          // The typical clash is between the interval and the infusion: 12 hours and 13 hours each
          // pass alone, but together every infusion would run into the next dose. Rows 5 to 8 are
          // then blanked so that old answers do not show behind the new questions.
          const std::string refusal = RefuseRegular(b.regularMg, b.regularInterval, b.regularHours, b.regularCount);
          if (refusal.empty()) return;
          for (int row = 5; row <= 8; ++row) Blank(s, row, 10, 70);
          ShowRefusal(s, refusal);
        }
      }),
      // No dose given has no start.
      OwnField<B>([](Session& s, B& b) {
        // This field must come after the regimen field, since it reads the count set there. With a
        // count of 0 row 9 is not asked and the start is set to 0, which also replaces a time
        // typed earlier.
        b.firstClock = b.regularCount > 0 ? AskClock(s, 9, 10, "FIRST DOSE STARTED ON DAY 1 AT (HH:MM)") : 0;
      }),
  };
  FieldScreen<B> screen;
  screen.draw = [&] {
    Title(s);
    LineAt(s, 3, 5, "WERE ALL DOSES THE SAME AND GIVEN ON TIME (Y OR N)? " + b.regularAnswer);
  };
  screen.fields = fields;
  screen.confirmRow = 11;
  screen.confirmText = "IS ABOVE CORRECT (Y OR N)";
  AskFieldScreen(s, screen, b);
  // The auc:: is needed, because the plain name finds this screen function first. The doses are
  // built only after the confirmation, from the values as they finally stand.
  b.doses = auc::RegularDoses(b.regularMg, b.regularInterval, b.regularHours, static_cast<int>(b.regularCount),
                              b.firstClock);
  b.doseTimes.clear();
  // The day and clock time are worked back from the hours, which count from midnight of day 1. A
  // dose starting at hour 32 has floor(32 / 24) = 1, so it is shown as day 2 at 32 - 24 = 8
  // o'clock. The two lists must stay the same length and in the same order.
  for (const Infusion& d : b.doses) {
    const double day = std::floor(d.start / 24);
    b.doseTimes.push_back({static_cast<int>(day) + 1, d.start - 24 * day});
  }
}

// One row a dose, at most 14; an empty day ends the list.
void ListedDoses(Session& s, Record& c) {
  BayesConsultation& b = c.bayes;
  ConfirmedScreen screen;
  screen.draw = [&] {
    Title(s);
    LineAt(s, 3, 5, "WERE ALL DOSES THE SAME AND GIVEN ON TIME (Y OR N)? " + b.regularAnswer);
    LineAt(s, 4, 5, "ONE ROW A DOSE, DAY 1 THE FIRST DOSE'S DAY; AN EMPTY DAY ENDS THE LIST");
  };
  screen.askQuestions = [&] {
    // Both lists are emptied first, so asking the questions again starts from nothing and does not
    // add to the earlier answers.
    b.doses.clear();
    b.doseTimes.clear();
    while (b.doses.size() < kMaxListedDoses) {
      // The row and the dose number both follow from how many doses were taken. A refused dose
      // adds nothing to the list, so it is asked again on the same row under the same number.
      const int row = 5 + static_cast<int>(b.doses.size());
      const std::string n = std::to_string(b.doses.size() + 1);
      Timed when;
      if (!AskDay(s, row, 3, "DOSE " + n + ": DAY", &when.day)) break;
      when.clock = AskClock(s, row, 20, "AT (HH:MM)");
      Infusion dose;
      dose.start = OnClock(when.day, when.clock);
      dose.mg = AskChecked(s, row, 40, "MG", RefuseDoseMg);
      dose.hours = AskChecked(s, row, 52, "OVER (HOURS)", RefuseInfusionHours);
      // The dose is compared with those already taken, so doses have to be typed in order of time.
      // After a dose at 08:00 over 2 hours, one at 07:00 is refused as too early and one at 09:30
      // as overlapping, since the first runs until 10:00.
      const std::string refusal = RefuseDose(b.doses, dose);
      if (!refusal.empty()) {
        Blank(s, row, 3, 77);
        ShowRefusal(s, refusal);
        continue;
      }
      b.doses.push_back(dose);
      b.doseTimes.push_back(when);
    }
  };
  screen.confirmRow = 20;
  screen.confirmText = "IS ABOVE CORRECT (Y OR N)";
  AskConfirmedScreen(s, screen);
}

void Doses(Session& s, Record& c) {
  BayesConsultation& b = c.bayes;
  Title(s);
  // The answer is kept as typed, beside the yes or no drawn from it, because the dose screens
  // clear the display and print the question again with its answer on row 3.
  b.regularAnswer = AskTextUntil(s, 3, 5, "WERE ALL DOSES THE SAME AND GIVEN ON TIME (Y OR N)", true, {"Y", "y", "N", "n"});
  b.regular = IsYes(b.regularAnswer);
  if (b.regular) {
    RegularDoses(s, c);
  } else {
    ListedDoses(s, c);
  }
}

// One row a level, at most 6; an empty day ends the list. A level drawn while a dose ran is taken
// with a caution.
void LevelsScreen(Session& s, Record& c) {
  BayesConsultation& b = c.bayes;
  ConfirmedScreen screen;
  screen.draw = [&] {
    Title(s);
    LineAt(s, 3, 5, "ENTER THE LEVELS DRAWN, ONE ROW A LEVEL (0 TO 6); AN EMPTY DAY ENDS THE LIST");
  };
  screen.askQuestions = [&] {
    // The cautions are emptied with the levels, as each one names a level by its number and would
    // be wrong for a new list. The six rows run from 5 to 10, above the confirmation on row 12.
    b.levels.clear();
    b.levelTimes.clear();
    b.levelCautions.clear();
    while (b.levels.size() < kMaxLevels) {
      const int row = 5 + static_cast<int>(b.levels.size());
      const std::string n = std::to_string(b.levels.size() + 1);
      Timed when;
      if (!AskDay(s, row, 3, "LEVEL " + n + ": DAY", &when.day)) break;
      when.clock = AskClock(s, row, 20, "AT (HH:MM)");
      Sample level;
      level.time = OnClock(when.day, when.clock);
      level.mgPerL = AskChecked(s, row, 40, "MG/L", RefuseLevelMgPerL);
      // The doses must already be in the record, since a level is refused when it comes before the
      // first of them. It is also refused at the same time as an earlier level.
      const std::string refusal = RefuseLevel(b.doses, b.levels, level);
      if (!refusal.empty()) {
        Blank(s, row, 3, 77);
        ShowRefusal(s, refusal);
        continue;
      }
      b.levels.push_back(level);
      b.levelTimes.push_back(when);
      // The level is already on the list here, so the caution does not reject it. It uses the
      // refusal line only to be seen, and stays there until the next day question accepts an
      // answer. The copy in levelCautions is for the estimate screen.
      if (DrawnDuringInfusion(b.doses, level.time)) {
        const std::string caution = "LEVEL " + n + " WAS DRAWN DURING AN INFUSION";
        b.levelCautions.push_back(caution);
        ShowRefusal(s, caution);
      }
    }
  };
  screen.confirmRow = 12;
  screen.confirmText = "IS ABOVE CORRECT (Y OR N)";
  AskConfirmedScreen(s, screen);
}

bool EstimateScreen(Session& s, Record& c) {
  BayesConsultation& b = c.bayes;
  const auto estimate = EstimatePatient(kModel, b.covariates, b.doses, b.levels);
  Title(s);
  // When no estimate can be made, the whole consultation is reset after the key press, not just
  // its Bayesian part, and false tells the caller that there is nothing to go on with.
  if (estimate.Refused()) {
    ShowRefusal(s, estimate.refusal);
    Locate(s, 22, 1);
    PauseForKey(s, kPressAnyKey);
    ClearRefusal(s);
    c = {};
    return false;
  }
  b.estimate = estimate.values;
  const Estimate& e = b.estimate;
  LineAt(s, 3, 5, e.typical ? std::string("NO LEVEL: THE MODEL'S TYPICAL PATIENT")
                            : std::string("BAYESIAN ESTIMATE WITH THE ") + kModel.name + " MODEL");
  LineAt(s, 5, 36, "ESTIMATE");
  LineAt(s, 5, 47, "TYPICAL");
  auto parameter = [&](int row, const char* name, double value, double typical) {
    LineAt(s, row, 5, name);
    LineAt(s, row, 36, Right(Litres(value), 7));
    LineAt(s, row, 47, Right(Litres(typical), 7));
  };
  parameter(6, "CLEARANCE CL (L/HR)", e.individual.cl, e.typicalValues.cl);
  LineAt(s, 6, 57, "95% " + Litres(e.clLow) + " TO " + Litres(e.clHigh));
  parameter(7, "CENTRAL VOLUME V1 (L)", e.individual.v1, e.typicalValues.v1);
  parameter(8, "PERIPHERAL VOLUME V2 (L)", e.individual.v2, e.typicalValues.v2);
  parameter(9, "INTERCOMPARTMENTAL Q (L/HR)", e.individual.q, e.typicalValues.q);
  if (!b.levels.empty()) {
    LineAt(s, 11, 5, "LEVEL  DAY  AT       MEASURED  PREDICTED  DIFFERENCE (MG/L)");
    for (std::size_t i = 0; i < b.levels.size(); ++i) {
      // Six levels fill rows 12 to 17, which leaves row 18 for the caution and row 19 for the
      // area. Raising the limit on levels would need these rows moved.
      const int row = 12 + static_cast<int>(i);
      LineAt(s, row, 5, Right(std::to_string(i + 1), 3));
      LineAt(s, row, 12, Right(std::to_string(b.levelTimes[i].day), 3) + "  " + ClockText(b.levelTimes[i].clock));
      LineAt(s, row, 26, Right(Level(b.levels[i].mgPerL), 6));
      LineAt(s, row, 36, Right(Level(e.predicted[i]), 6));
      // The difference is measured minus predicted, so a positive figure means that the patient's
      // level was higher than the estimate gives: 28.0 against 25.1 shows 2.9, and 7.0 against 8.1
      // shows -1.1.
      LineAt(s, row, 48, Right(Level(b.levels[i].mgPerL - e.predicted[i]), 6));
    }
    const double last = b.levels.back().time;
    LineAt(s, 19, 5, "AUC OF THE 24 HOURS BEFORE THE LAST LEVEL= " + Auc(Area(e.individual, b.doses, last - 24, last)) +
                         " MG*H/L");
    if (!b.levelCautions.empty()) LineAt(s, 18, 5, "CAUTION: " + b.levelCautions.front() +
                                                       (b.levelCautions.size() > 1 ? " (AND OTHERS)" : ""));
  }
  Infusion last;
  double interval = 0;
  // For listed doses the interval is passed as 0, because none was typed, and it has to come from
  // the doses themselves: starts at 08:00 and 20:00 give 12 hours. A single listed dose gives no
  // interval and so no current regimen.
  b.hasCurrent = CurrentRegimen(b.doses, b.regular ? b.regularInterval : 0, &last, &interval);
  if (b.hasCurrent) {
    b.current = ProjectOnEstimate(e, last.mg, interval, last.hours);
    const BayesRegimen& r = b.current;
    LineAt(s, 20, 5, "CURRENT " + Dose(r.mg) + " MG EVERY " + HoursUnit(r.interval) + " OVER " + HoursUnit(r.hours) +
                         ", AT STEADY STATE:");
    // The ends of the range trade places with those of the clearance, because the area is the
    // daily dose over the clearance. For 2000 mg a day, a clearance of 8.23 gives 243 and one of
    // 2.25 gives 889.
    LineAt(s, 21, 5, "AUC24= " + Auc(r.auc24) + " MG*H/L (95% " + Auc(r.auc24Low) + " TO " + Auc(r.auc24High) +
                         "), CMAX= " + Level(r.peak) + ", CMIN= " + Level(r.trough) + " MG/L");
  } else {
    LineAt(s, 20, 5, b.doses.empty() ? "NO CURRENT REGIMEN: NO DOSE GIVEN YET"
                                     : "NO CURRENT REGIMEN: ONE DOSE AND NO INTERVAL");
  }
  Locate(s, 22, 1);
  PauseForKey(s, kPressAnyKey);
  return true;
}

// A row of the estimate's table, as the population table shows its rows; above the largest dose
// taken nothing is projected.
void ShowRow(Session& s, int row, const BayesRow& r) {
  const BayesRegimen& g = r.regimen;
  if (r.aboveMaxDose) {
    LineAt(s, row, 6, Right(Hours(g.interval), 2) + " H");
    LineAt(s, row, 16, "ABOVE 10000 MG");
    return;
  }
  // The values are matched to the members of Regimen by position, so a change in the order of that
  // type's members would put figures in the wrong columns.
  ShowRegimenRow(s, row, Regimen{g.mg, g.interval, g.hours, g.peak, g.trough, g.auc24}, r.fits, r.mark);
}

// The infusion time for the chosen regimen: Enter takes the 1 g an hour rule's, or the current
// regimen's when the dose and interval are the current ones.
double AskInfusion(Session& s, Record& c, double mg, double interval) {
  const BayesConsultation& b = c.bayes;
  // The current infusion time is used only when both dose and interval match exactly. With 1000 mg
  // every 12 hours current, typing 1500 and 12 goes back to the rule for the dose. hasCurrent is
  // tested first, since b.current is only filled in when it is true.
  const double usual =
      b.hasCurrent && mg == b.current.mg && interval == b.current.interval ? b.current.hours : InfusionHoursFor(mg);
  const std::string prompt = "ENTER INFUSION TIME (HOURS, ENTER FOR " + Hours(usual) + ")= ";
  for (;;) {
    const PlacedAnswer answer = AskTextAt(s, 13, 5, prompt, false);
    const std::string text = Trimmed(answer.text);
    // The refusal line is not cleared here or on a typed number; the caller clears it once the
    // regimen as a whole is accepted.
    if (text.empty()) return usual;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    const std::string refusal = error == std::errc() && end == text.data() + text.size()
                                    ? RefuseInfusionHours(value)
                                    : std::string("?Redo from start");
    if (refusal.empty()) return value;
    BlankAnswer(s, answer);
    ShowRefusal(s, refusal);
  }
}

}  // namespace

// The order is fixed, since each step reads what the ones before left in the record: levels are
// checked against the doses, and the estimate needs the covariates, doses and levels. After false
// the record is empty, so the regimen screen has no estimate to work on.
bool RunBayesian(Session& s, Record& c) {
  PatientScreen(s, c);
  Doses(s, c);
  LevelsScreen(s, c);
  return EstimateScreen(s, c);
}

void BayesRegimenScreen(Session& s, Record& c) {
  BayesConsultation& b = c.bayes;
  Title(s);
  AskTarget(s, c);
  const std::string targetCaution = TargetCaution(c.typed.target);
  if (!targetCaution.empty()) LineAt(s, 3, 5, targetCaution);
  LineAt(s, 4, 5, "AT STEADY STATE ON THE ESTIMATE; LEVELS IN MG/L, AUC24 IN MG*H/L");
  ShowRegimenHeading(s, 5);
  int row = 6;
  // The table is projected from the stored estimate, so EstimateScreen must have succeeded first.
  // Its rows start at 6, and the legend is fixed on row 11, which leaves room for five.
  for (const BayesRow& r : BayesTable(b.estimate, c.typed.target)) ShowRow(s, row++, r);
  LineAt(s, 11, 5, "* AUC24 WITHIN 400 TO 600 AND AT MOST 4500 MG A DAY; ! ABOVE 4500 MG A DAY");
  for (;;) {
    const double mg = AskTypedNumber(s, 12, 5, "ENTER DOSE (MG)= ", false, RefuseDoseMg).value;
    const double interval =
        AskTypedNumber(s, 12, 40, "ENTER DOSING INTERVAL (HOURS)= ", false, RefuseIntervalHours).value;
    const double hours = AskInfusion(s, c, mg, interval);
    b.chosen = ProjectOnEstimate(b.estimate, mg, interval, hours);
    std::string refusal;
    // An infusion exactly as long as the interval is accepted; 9 hours on an 8 hour interval is
    // not. The dose and interval are then asked again too, as any of the three may be the one to
    // change, and b.chosen is replaced by the next projection.
    if (hours > interval) refusal = "THE INFUSION OF " + Hours(hours) + " H WOULD OUTLAST THE INTERVAL";
    if (refusal.empty()) break;
    Blank(s, 12, 5, 75);
    Blank(s, 13, 5, 75);
    ShowRefusal(s, refusal);
  }
  ClearRefusal(s);
  const BayesRegimen& r = b.chosen;
  // The infusion time used, whether typed or taken with Enter.
  Blank(s, 13, 5, 75);
  LineAt(s, 13, 5, "INFUSION TIME= " + HoursUnit(r.hours));
  LineAt(s, 14, 5, "PROJECTED CMAX= " + Level(r.peak) + " MG/L");
  LineAt(s, 14, 45, "PROJECTED CMIN= " + Level(r.trough) + " MG/L");
  LineAt(s, 15, 5, "PROJECTED AUC24= " + Auc(r.auc24) + " MG*H/L (95% RANGE " + Auc(r.auc24Low) + " TO " +
                       Auc(r.auc24High) + ")");
  // The projection is copied into the plain Regimen that RegimenCautions takes. The 95% range has
  // no place in it, so the cautions rest on the central figures alone.
  Regimen regimen;
  regimen.dose = r.mg;
  regimen.interval = r.interval;
  regimen.infusionHours = r.hours;
  regimen.peak = r.peak;
  regimen.trough = r.trough;
  regimen.auc24 = r.auc24;
  c.bayes.cautions = RegimenCautions(regimen);
  if (!c.bayes.cautions.empty()) SoundTone(s, kToneHertz, kLongToneTicks);
  // The cautions start right under the projected figures. The options menu stands on row 18, so
  // there is room for two.
  row = 16;
  for (const std::string& caution : c.bayes.cautions) LineAt(s, row++, 5, "CAUTION: " + caution);
}

}  // namespace auc
