#include "core/frame/confirmed_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "core/terminal/console.h"
#include "tests/session.h"

namespace dosing {
namespace {

using testing::Pad;
using testing::RowAt;
using testing::RunSession;

std::string Row(const std::string& text) { return Pad(text, 81); }

// A dose at row 3 confirmed at row 5: a dose of 0 is refused at the confirmation, and a refused
// dose of 13 gives the screen up.
struct {
  float dose = 0;
  std::string answer;
  int checks = 0;
  bool accepted = false;
  std::string firstRefusal;
} g;

void DoseScreen(Session& s) {
  const std::string firstRefusal = g.firstRefusal;
  g = {};
  g.firstRefusal = firstRefusal;
  ConfirmedScreen screen;
  screen.draw = [&] { ShowTitle(s, 10, "DOSE SCREEN"); };
  screen.askQuestions = [&] { g.dose = AskNumber(s, 3, 5, "DOSE ", false); };
  screen.confirmRow = 5;
  screen.confirmText = "IS ABOVE CORRECT (Y OR N)";
  screen.answer = &g.answer;
  screen.check = [&] {
    ++g.checks;
    return g.dose == 0 || g.dose == 13 ? "DOSE GIVES NOTHING" : "";
  };
  screen.giveUp = [&] { return g.dose == 13; };
  screen.firstRefusal = g.firstRefusal;
  g.accepted = AskConfirmedScreen(s, screen).accepted;
  WaitKey(s);
}

TEST(ConfirmedScreenTest, ARefusalStandsWhileTheScreenIsAnsweredAgainAndGoesAtTheConfirmation) {
  g.firstRefusal = "";
  const auto r = RunSession(DoseScreen, "0\ny\n5\nn\n5\nY\nx");
  ASSERT_EQ(r.screens.size(), 8u);  // seven answers and the end
  // Refused: the whole screen again, the reason under it while the dose is typed again.
  EXPECT_EQ(RowAt(r.screens[2], 3), Row("    DOSE "));
  EXPECT_EQ(RowAt(r.screens[2], 5), Row(""));
  EXPECT_EQ(RowAt(r.screens[2], 24), Row("DOSE GIVES NOTHING"));
  // The confirmation of the new dose stands alone.
  EXPECT_EQ(RowAt(r.screens[3], 3), Row("    DOSE 5"));
  EXPECT_EQ(RowAt(r.screens[3], 24), Row(""));
  // "n" asks again without a word, and is not checked.
  EXPECT_EQ(RowAt(r.screens[4], 3), Row("    DOSE "));
  EXPECT_EQ(RowAt(r.screens[4], 24), Row(""));
  EXPECT_TRUE(g.accepted);
  EXPECT_EQ(g.checks, 2);
  EXPECT_EQ(g.answer, "Y");
  EXPECT_EQ(g.dose, 5);
}

TEST(ConfirmedScreenTest, GivingUpEndsTheLoopUnconfirmedAndAnEarlierRefusalStandsUnderTheFirstPass) {
  g.firstRefusal = "";
  auto r = RunSession(DoseScreen, "13\ny\nx");
  ASSERT_EQ(r.screens.size(), 4u);
  EXPECT_FALSE(g.accepted);
  EXPECT_EQ(g.checks, 1);
  EXPECT_EQ(RowAt(r.Last(), 24), Row(""));

  g.firstRefusal = "INFUSION TIME IS OUT OF RANGE";
  r = RunSession(DoseScreen, "5\nn\n5\ny\nx");
  EXPECT_EQ(RowAt(r.screens[0], 24), Row("INFUSION TIME IS OUT OF RANGE"));
  EXPECT_EQ(RowAt(r.screens[1], 24), Row(""));
  EXPECT_EQ(RowAt(r.screens[2], 24), Row(""));  // not under a second pass
  EXPECT_TRUE(g.accepted);
}

}  // namespace
}  // namespace dosing
