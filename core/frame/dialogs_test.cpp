#include "core/frame/dialogs.h"

#include <gtest/gtest.h>

#include <string>

#include "core/terminal/console.h"
#include "core/frame/dialogs.h"
#include "tests/session.h"

namespace dosing {
namespace {

using testing::Pad;
using testing::RowAt;
using testing::RunSession;

std::string Row(const std::string& text) { return Pad(text, 81); }

float g_number = 0;
std::string g_text;

// A weight at row 6 that must not be negative, a sex at row 7, then a pause to see the screen.
void WeightAndSex(Session& s) {
  Locate(s, 8, 10);
  PrintText(s, "BELOW");
  g_number = AskNumber(s, 6, 10, "WEIGHT IN POUNDS ", false, MustNotBeNegative("WEIGHT"));
  g_text = AskTextUntil(s, 7, 10, "SEX (M OR F) ", false, {"M", "F"});
  WaitKey(s);
}

TEST(PlacedQuestionTest, ARefusedNumberIsBlankedAndItsReasonStandsOnRow24) {
  const struct {
    const char* first;
    const char* reason;
  } cases[] = {{"154,5", "?Redo from start"}, {"1e40", "?Overflow"},
               {"-154", "WEIGHT MUST NOT BE NEGATIVE"}, {"abc", "?Redo from start"}};
  for (const auto& c : cases) {
    const auto r = RunSession(WeightAndSex, std::string(c.first) + "\n154\nM\nx");
    ASSERT_EQ(r.screens.size(), 5u) << c.first;  // four waits and the end
    // Asked again at its own place with nothing left of the first answer.
    EXPECT_EQ(RowAt(r.screens[1], 6), Row("         WEIGHT IN POUNDS ")) << c.first;
    EXPECT_EQ(RowAt(r.screens[1], 7), Row("")) << c.first;
    EXPECT_EQ(RowAt(r.screens[1], 8), Row("         BELOW")) << c.first;
    EXPECT_EQ(RowAt(r.screens[1], 24), Row(c.reason)) << c.first;
    // The reason goes once an answer is taken.
    EXPECT_EQ(RowAt(r.screens[2], 24), Row("")) << c.first;
    EXPECT_EQ(RowAt(r.screens[3], 6), Row("         WEIGHT IN POUNDS 154")) << c.first;
    EXPECT_EQ(g_number, 154) << c.first;
  }
}

TypedNumber g_typed;
void TypedWeight(Session& s) {
  g_typed = AskTypedNumber(s, 6, 10, "WEIGHT IN POUNDS ", false,
                           [](double v) { return v > 0 ? "" : "WEIGHT MUST BE GREATER THAN ZERO"; });
  WaitKey(s);
}

TEST(PlacedQuestionTest, ATypedNumberComesBackWholeWithItsText) {
  // Refused the same way as a float answer, then taken with every digit typed.
  const auto r = RunSession(TypedWeight, "1e40\n-1\n 176.0000001 \nx");
  ASSERT_EQ(r.screens.size(), 5u);
  EXPECT_EQ(RowAt(r.screens[1], 24), Row("?Overflow"));
  EXPECT_EQ(RowAt(r.screens[2], 24), Row("WEIGHT MUST BE GREATER THAN ZERO"));
  EXPECT_EQ(RowAt(r.screens[3], 24), Row(""));
  EXPECT_EQ(g_typed.value, 176.0000001);
  EXPECT_EQ(g_typed.text, "176.0000001");
}

TEST(PlacedQuestionTest, AnAnswerNotInTheListIsBlankedAndAskedAgainSilently) {
  const auto r = RunSession(WeightAndSex, "70\nmale\nm\nF\nx");
  ASSERT_EQ(r.screens.size(), 6u);
  for (int i = 2; i <= 3; ++i) {
    EXPECT_EQ(RowAt(r.screens[i], 7), Row("         SEX (M OR F) ")) << i;
    EXPECT_EQ(RowAt(r.screens[i], 24), Row("")) << i;
  }
  EXPECT_EQ(RowAt(r.Last(), 7), Row("         SEX (M OR F) F"));
  EXPECT_EQ(g_text, "F");
}

TEST(PlacedQuestionTest, AnAnswerThatFilledItsRowIsBlankedToColumnEighty) {
  // The answer takes columns 27 to 80 (-1E3 written long); the keys after it are refused, so the
  // value used is the one the row shows, and the rows under it keep what they hold.
  const std::string longAnswer = "-1" + std::string(48, '0') + "E-45";
  ASSERT_EQ(longAnswer.size(), 54u);
  const auto r = RunSession(WeightAndSex, longAnswer + "999\n70\nM\nx");
  ASSERT_EQ(r.screens.size(), 5u);
  EXPECT_EQ(RowAt(r.screens[1], 6), Row("         WEIGHT IN POUNDS "));
  EXPECT_EQ(RowAt(r.screens[1], 7), Row(""));
  EXPECT_EQ(RowAt(r.screens[1], 8), Row("         BELOW"));
  EXPECT_EQ(RowAt(r.screens[1], 24), Row("WEIGHT MUST NOT BE NEGATIVE"));
}

void Menu(Session& s) {
  g_number = AskNumberUntil(s, 20, 23, " ENTER NUMBER OF OPTION", true, InRange(1, 6));
  WaitKey(s);
}

TEST(PlacedQuestionTest, AMenuNumberOutOfRangeIsAskedAgainWithoutAReason) {
  const auto r = RunSession(Menu, "0\n7\n-1\nx\n5.7\nx");
  ASSERT_EQ(r.screens.size(), 7u);
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(RowAt(r.screens[i], 20), Row(Pad("", 23) + " ENTER NUMBER OF OPTION? ")) << i;
    EXPECT_EQ(RowAt(r.screens[i], 24), Row("")) << i;
  }
  EXPECT_EQ(RowAt(r.screens[4], 24), Row("?Redo from start"));
  // The number comes back as typed; what a fraction selects is the caller's.
  EXPECT_EQ(g_number, 5.7f);
  EXPECT_EQ(RowAt(r.Last(), 24), Row(""));
}

}  // namespace
}  // namespace dosing
