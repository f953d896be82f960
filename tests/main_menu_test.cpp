// Every program's main menu: an answer that names no entry, however long, is blanked and asked
// again in its place, and the menu stands as it was drawn, the notice on row 23 with it. An answer
// cannot run past the end of its row, so no blanking reaches the rows under the question.

#include <gtest/gtest.h>

#include <string>

#include "dosing_programs.h"
#include "tests/session.h"

namespace {

using dosing::testing::Program;
using dosing::testing::RowAt;
using dosing::testing::RunSession;

class MainMenuTest : public ::testing::TestWithParam<Program> {};

TEST_P(MainMenuTest, ALongWrongAnswerLeavesTheMenuAsDrawn) {
  struct Case {
    const char* what;
    std::string answer;
    const char* message;  // on row 24 while the question is asked again; empty: asked silently
  };
  const Case cases[] = {
      {"250 nines, a number out of range", std::string(250, '9'), ""},
      {"1E and 248 nines, too large for a number", "1E" + std::string(248, '9'), "?Overflow"},
      {"250 letters, no number", std::string(250, 'x'), "?Redo from start"},
      {"250 blanks then 99", std::string(250, ' ') + "99", ""},
  };
  for (const Case& k : cases) {
    const auto r = RunSession(GetParam().run, k.answer + "\n");
    ASSERT_GE(r.screens.size(), 2u) << k.what;
    const auto& drawn = r.screens[0];
    const auto& askedAgain = r.screens[1];
    ASSERT_NE(RowAt(drawn, 23).find("(C) 2026"), std::string::npos) << r.Dump(0);
    for (int row = 1; row <= 25; ++row) {
      if (row == 24) continue;
      EXPECT_EQ(RowAt(askedAgain, row), RowAt(drawn, row))
          << k.what << ", row " << row << "\n" << r.Dump(1);
    }
    EXPECT_EQ(RowAt(askedAgain, 24), dosing::testing::Pad(k.message, 81)) << k.what;
  }
}

INSTANTIATE_TEST_SUITE_P(EveryProgram, MainMenuTest,
                         ::testing::ValuesIn(dosing::testing::kPrograms));

}  // namespace
