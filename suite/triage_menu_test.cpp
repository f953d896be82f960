// TRIAGE's menu: the suite's four programs stand where they always stood, and longer lists are laid
// out under the title with EXIT last and the answer row and the message row clear of them.

#include "suite/triage_menu.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "tests/session.h"
#include "tests/support.h"

namespace {

using namespace dosing;
using namespace dosing::testing;

constexpr int kAnswerRow = 20;

// The list the flow below shows: a flow is a plain function.
std::span<const SuiteProgram> g_shown;
void ShownMenu(Session& s) { triage::Menu(s, g_shown, ""); }

class TriageMenuTest : public ::testing::Test {
 protected:
  // Runs the menu of these programs; the suite folder is the build's, where the suite's programs are.
  SessionResult Run(std::span<const SuiteProgram> programs, const std::string& keys) {
    setenv("DOSING_SUITE_DIR", DOSING_SUITE_BUILD_DIR, 1);
    g_shown = programs;
    return RunSession(ShownMenu, keys);
  }
  SavedSetting savedSuite_{"DOSING_SUITE_DIR"};
};

std::string Entry(int choice, const std::string& label) {
  return Pad("", 14) + " " + std::to_string(choice) + ".  " + label;
}

// The registry's first four programs are the four that always stood on TRIAGE's menu, on the rows
// they always stood on, whatever programs follow them in the suite.
TEST_F(TriageMenuTest, TheFourProgramsStandWhereTheyAlwaysStood) {
  ASSERT_GE(std::size(kSuitePrograms), 4u);
  const std::span<const SuiteProgram> four(kSuitePrograms, 4);
  std::vector<std::string> expected(25);
  expected[0] = Pad("", 25) + "PHARMACOKINETIC DOSING SUITE";
  expected[7] = Entry(1, "DOSE ADJUSTMENT IN RENAL FAILURE");
  expected[9] = Entry(2, "THEOPHYLLINE DOSING");
  expected[11] = Entry(3, "AMINOGLYCOSIDE DOSING");
  expected[13] = Entry(4, "VANCOMYCIN DOSING");
  expected[15] = Entry(5, "EXIT");
  expected[19] = Pad("", 25) + " ENTER NUMBER OF OPTION?";
  expected[22] = Pad("", 25) + "(C) 2026 KVR HOSPITAL PHARMACY";

  const SessionResult r = Run(four, "5\n");
  EXPECT_EQ(r.status, 0);
  ASSERT_FALSE(r.screens.empty());
  EXPECT_EQ(r.screens.front(), expected) << r.Dump(0);
  const char* names[] = {"renaldose", "theodose", "aminodose", "vancodose"};
  for (size_t i = 0; i < four.size(); ++i) EXPECT_STREQ(four[i].name, names[i]);
}

// Every entry is on a row of its own between the title and the answer row, in order, EXIT last; the
// answer row holds only the question, and the rows around it and the message row stay blank.
void ExpectLaidOut(const SessionResult& r, const std::vector<std::string>& labels) {
  ASSERT_FALSE(r.screens.empty());
  const std::vector<std::string>& menu = r.screens.front();
  int previous = 1;  // the title's row
  for (size_t i = 0; i < labels.size(); ++i) {
    int found = 0;
    for (int row = 1; row <= 25; ++row) {
      if (RowAt(menu, row) == Pad(Entry(static_cast<int>(i) + 1, labels[i]), 81)) found = row;
    }
    ASSERT_GT(found, previous + (i == 0 ? 1 : 0)) << "entry " << i + 1 << "\n" << r.Dump(0);
    previous = found;
  }
  EXPECT_LT(previous, kAnswerRow - 1) << "EXIT is not clear of the answer row\n" << r.Dump(0);
  EXPECT_EQ(RowAt(menu, kAnswerRow), Pad(Pad("", 25) + " ENTER NUMBER OF OPTION?", 81));
  for (const int row : {kAnswerRow - 1, kAnswerRow + 1, kAnswerRow + 2, 24, 25}) {
    EXPECT_EQ(RowAt(menu, row), Pad("", 81)) << "row " << row << "\n" << r.Dump(0);
  }
}

// Longer lists lay out the same way, and EXIT's number ends the menu. A program not in the suite
// folder is marked and refused on row 24.
TEST_F(TriageMenuTest, LongerListsLayOutUnderTheTitleWithExitLast) {
  for (const int count : {5, 6, 7, 8, 11, kMenuMaxEntries - 1}) {
    SCOPED_TRACE(std::to_string(count) + " programs");
    std::vector<std::string> names, titles;
    for (int i = 1; i <= count; ++i) {
      names.push_back("program" + std::to_string(i));
      titles.push_back("DOSING PROGRAM NUMBER " + std::to_string(i));
    }
    std::vector<SuiteProgram> programs;
    for (int i = 0; i < count; ++i) programs.push_back({names[i].c_str(), titles[i].c_str(), "", "", ""});
    const int exitChoice = count + 1;
    const SessionResult r = Run(programs, "2\n" + std::to_string(exitChoice) + "\n");
    EXPECT_EQ(r.status, 0);
    ASSERT_GE(r.screens.size(), 2u);
    std::vector<std::string> labels = titles;
    for (std::string& label : labels) label += "  (NOT INSTALLED)";
    labels.push_back("EXIT");
    ExpectLaidOut(r, labels);
    EXPECT_EQ(RowAt(r.screens[1], 24), Pad("PROGRAM2 IS NOT INSTALLED", 81)) << r.Dump(1);
  }
}

// The suite's own list, from the registry of programs: each under its title, numbered in the
// registry's order, none marked, since the build's suite folder holds them all.
TEST_F(TriageMenuTest, TheSuitesProgramsAreListedInstalled) {
  std::vector<std::string> labels;
  for (const SuiteProgram& program : kSuitePrograms) labels.push_back(program.title);
  labels.push_back("EXIT");
  const SessionResult r = Run(kSuitePrograms, std::to_string(labels.size()) + "\n");
  EXPECT_EQ(r.status, 0);
  ExpectLaidOut(r, labels);
}

}  // namespace
