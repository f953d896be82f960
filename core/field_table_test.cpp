#include "core/field_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/console.h"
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

}  // namespace
}  // namespace dosing
