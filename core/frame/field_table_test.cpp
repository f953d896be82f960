#include "core/frame/field_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/terminal/console.h"
#include "tests/session.h"

namespace dosing {
namespace {

using testing::Pad;
using testing::RowAt;
using testing::RunSession;

std::string Row(const std::string& text) { return Pad(text, 81); }

struct Dose {
  bool male = false;
  float dose = 0;
  bool repeat = false;
  struct {
    float hours = 0;
  } wait;
  std::string note;
  int route = 0;
};

// One field of every kind; the wait, typed in minutes and kept in hours, only when it repeats.
// A dose of 13 is refused only with a wait of 2 hours, at the confirmation.
struct {
  Dose input;
  int checks = 0;
} g;

void DoseScreen(Session& s) {
  const std::vector<Field<Dose>> fields = {
      SexField<Dose>(3, 5, &Dose::male),
      NumberField<Dose>(4, 5, "DOSE ", &Dose::dose, MustBeAboveZero("DOSE")),
      YesNoField<Dose>(5, 5, "REPEAT (Y OR N)", &Dose::repeat),
      NumberField<Dose>(7, 5, "THE NEXT DOSE= ", [](Dose& d) -> float& { return d.wait.hours; })
          .After({6, 5, "ENTER MINUTES BEFORE"})
          .DividedBy(60)
          .AskedWhen([](const Dose& d) { return d.repeat; }),
      TextField<Dose>(8, 5, "NOTE ", &Dose::note),
      MenuField<Dose>(9, 5, "ROUTE", &Dose::route, 1, 3).WithQuestionMark(),
  };
  FieldScreen<Dose> screen;
  screen.draw = [&] { ShowTitle(s, 10, "DOSE SCREEN"); };
  screen.fields = fields;
  screen.confirmRow = 11;
  screen.confirmText = "IS ABOVE CORRECT (Y OR N)";
  screen.check = [&](const Dose& d) -> std::string {
    ++g.checks;
    return d.dose == 13 && d.wait.hours == 2 ? "DOSE AND WAIT GIVE NOTHING" : "";
  };
  g.checks = 0;
  g.input = {};
  g.input.wait.hours = 9;  // an earlier answer, kept while the wait is not asked
  AskFieldScreen(s, screen, g.input);
  WaitKey(s);
}

TEST(FieldTableTest, EachKindFillsItsMemberAndAConditionalFieldIsAskedOnlyWhenItsAnswerCalls) {
  // No repeat: the wait keeps what it held and its note is not written.
  auto r = RunSession(DoseScreen, "f\n5\nn\nby mouth\n2\ny\nx");
  EXPECT_FALSE(g.input.male);
  EXPECT_EQ(g.input.dose, 5);
  EXPECT_FALSE(g.input.repeat);
  EXPECT_EQ(g.input.wait.hours, 9);
  EXPECT_EQ(g.input.note, "by mouth");
  EXPECT_EQ(g.input.route, 2);
  EXPECT_EQ(RowAt(r.Last(), 6), Row(""));
  EXPECT_EQ(RowAt(r.Last(), 9), Row("    ROUTE? 2"));

  // Asked again until the answer is one the kind takes; the wait in minutes is kept in hours.
  r = RunSession(DoseScreen, "x\nM\n-5\n5\nq\ny\n90\n\n1.5\n3\ny\nx");
  EXPECT_TRUE(g.input.male);
  EXPECT_EQ(g.input.dose, 5);
  EXPECT_TRUE(g.input.repeat);
  EXPECT_EQ(g.input.wait.hours, 1.5f);
  EXPECT_EQ(g.input.note, "");
  EXPECT_EQ(g.input.route, 3);
  EXPECT_EQ(RowAt(r.Last(), 6), Row("    ENTER MINUTES BEFORE"));
  EXPECT_EQ(RowAt(r.Last(), 7), Row("    THE NEXT DOSE= 90"));
  // The refused dose had its reason on row 24 while it was typed again.
  EXPECT_EQ(RowAt(r.screens[3], 24), Row("DOSE MUST BE GREATER THAN ZERO"));
}

TEST(FieldTableTest, TheCheckReadsTheWholeInputAndARefusalAsksTheScreenAgain) {
  // 13 with a wait of 120 minutes is refused at the confirmation; "n" asks again unchecked.
  const auto r = RunSession(DoseScreen, "m\n13\ny\n120\n\n1\ny\nm\n13\ny\n60\n\n1\nn\n"
                                        "m\n13\nn\n\n1\ny\nx");
  EXPECT_EQ(g.checks, 2);
  EXPECT_EQ(g.input.dose, 13);
  EXPECT_FALSE(g.input.repeat);
  EXPECT_EQ(g.input.wait.hours, 1);  // from the pass that asked it last
  EXPECT_EQ(RowAt(r.screens[7], 24), Row("DOSE AND WAIT GIVE NOTHING"));
  EXPECT_EQ(RowAt(r.Last(), 24), Row(""));
}

enum class Route { kMouth, kVein, kMuscle };

struct Order {
  Route route = Route::kMouth;
  float lead = 0;
  std::string own;
};

// A menu naming a list's values, a number that is 0 when not asked (not what it held), and a
// question of its own with what the screen writes around the menu.
Order g_order;
void OrderScreen(Session& s) {
  const std::vector<Field<Order>> fields = {
      MenuField<Order>(3, 20, "ROUTE", &Order::route, {Route::kMouth, Route::kVein, Route::kMuscle})
          .Before([](Session& s) { PrintLineAt(s, 3, 5, "1 2 OR 3"); })
          .Then([](Session& s, const Order& o) {
            PrintLineAt(s, 4, 5, o.route == Route::kVein ? "VEIN" : "OTHER");
          }),
      NumberField<Order>(5, 5, "LEAD ", &Order::lead)
          .AskedWhen([](const Order& o) { return o.route == Route::kVein; }, 0),
      OwnField<Order>([](Session& s, Order& o) { o.own = InputText(s, "OWN ", false); }),
  };
  g_order = {};
  g_order.lead = 7;
  AskFields(s, fields, g_order);
  WaitKey(s);
}

TEST(FieldTableTest, MenusNameTheirValuesAndANumberNotAskedCanTakeItsOwnValue) {
  auto r = RunSession(OrderScreen, "2\n30\nx\nk");
  EXPECT_EQ(g_order.route, Route::kVein);
  EXPECT_EQ(g_order.lead, 30);
  EXPECT_EQ(g_order.own, "x");
  EXPECT_EQ(RowAt(r.Last(), 3), Row("    1 2 OR 3       ROUTE2"));
  EXPECT_EQ(RowAt(r.Last(), 4), Row("    VEIN"));

  r = RunSession(OrderScreen, "4\n3\ny\nk");
  EXPECT_EQ(g_order.route, Route::kMuscle);
  EXPECT_EQ(g_order.lead, 0);  // not the 7 it held
  EXPECT_EQ(RowAt(r.Last(), 4), Row("    OTHER"));
}

// Copies of a field share its details; one made from another by the calls that add to a field
// has its own, and the other, with every copy of it, stays as it was, whether the call was on the
// kept field or on a copy handed on.
TEST(FieldTableTest, AFieldMadeFromAnotherLeavesItAndItsCopiesAsTheyWere) {
  const auto never = [](const Order&) { return false; };
  const Field<Order> kept = NumberField<Order>(5, 5, "LEAD ", &Order::lead);
  const Field<Order> copy = kept;
  const Field<Order> variant = kept.WithQuestionMark().AskedWhen(never, 3).After({6, 5, "NOTE"});
  Field<Order> handedOn = copy;
  const Field<Order> divided = std::move(handedOn).DividedBy(60).Before([](Session&) {});
  for (const Field<Order>* f : {&kept, &copy}) {
    EXPECT_FALSE(f->Details().questionMark);
    EXPECT_FALSE(f->Details().asked);
    EXPECT_FALSE(f->Details().notAsked);
    EXPECT_EQ(f->Details().note.text, "");
    EXPECT_EQ(f->Details().divisor, 1);
    EXPECT_FALSE(f->Details().before);
  }
  EXPECT_TRUE(variant.Details().questionMark);
  EXPECT_TRUE(variant.Details().asked);
  EXPECT_EQ(variant.Details().notAsked, 3);
  EXPECT_EQ(variant.Details().note.text, "NOTE");
  EXPECT_EQ(variant.Details().divisor, 1);
  EXPECT_EQ(divided.Details().divisor, 60);
  EXPECT_TRUE(divided.Details().before);
  EXPECT_FALSE(divided.Details().questionMark);
  // Each still fills the member it was made for.
  Order order;
  divided.Details().number(order) = 8;
  EXPECT_EQ(order.lead, 8);
}

// A program that computes in double: the sex kept as a value of its own, a number kept with every
// digit typed and refused where it is typed.
enum class Sex { kMale, kFemale };
struct Patient {
  Sex sex = Sex::kMale;
  double creatinine = 0;
};
Patient g_patient;

void PatientScreen(Session& s) {
  const std::vector<Field<Patient>> fields = {
      SexField<Patient>(3, 5, &Patient::sex, Sex::kMale, Sex::kFemale),
      NumberField<Patient>(4, 5, "CREATININE ", &Patient::creatinine,
                           [](double v) { return v > 0 ? "" : "CREATININE MUST BE GREATER THAN ZERO"; })
          .WithQuestionMark(),
  };
  FieldScreen<Patient> screen;
  screen.draw = [&] { ShowTitle(s, 10, "PATIENT"); };
  screen.fields = fields;
  screen.confirmRow = 6;
  screen.confirmText = "IS ABOVE CORRECT (Y OR N)";
  g_patient = {};
  AskFieldScreen(s, screen, g_patient);
  WaitKey(s);
}

TEST(FieldTableTest, AnExactNumberKeepsEveryDigitAndASexItsOwnValue) {
  auto r = RunSession(PatientScreen, "f\n0\n0.123456789012\ny\nk");
  EXPECT_EQ(g_patient.sex, Sex::kFemale);
  EXPECT_EQ(g_patient.creatinine, 0.123456789012);  // a float would keep 0.1234568
  EXPECT_EQ(RowAt(r.Last(), 4), Row("    CREATININE ? 0.123456789012"));

  RunSession(PatientScreen, "M\n2\ny\nk");
  EXPECT_EQ(g_patient.sex, Sex::kMale);
  EXPECT_EQ(g_patient.creatinine, 2);
}

}  // namespace
}  // namespace dosing
