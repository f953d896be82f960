// Random answer streams through each program: whatever is typed, the program neither crashes nor
// hangs nor formats a number that is not finite, shows or prints no dose, interval, rate, volume,
// half-life, clearance or level below zero, and it ends only by running out of input or by leaving
// for TRIAGE.

#include <gtest/gtest.h>

#include <random>
#include <regex>
#include <sstream>
#include <string>

#include "core/numbers.h"
#include "dosing_programs.h"
#include "tests/session.h"

namespace {

// Answers a pharmacist might type, good and bad, with a bias toward the menus' own choices so that
// the streams reach the deeper screens.
const char* const kAnswers[] = {
    "1",    "2",     "3",     "4",    "1",    "2",   "3",    "0",     "-1",   "2.5",  "y",
    "n",    "Y",     "N",     "m",    "F",    "",    "0.5",  "8",     "30",   "120",  "70",
    "154",  "40",    "1.5",   "6",    "1e30", "-1e30", "3e38", "1e-30", "1E-38", "abc", ".",
    "1E",   "1e39",  "0.001", "200",  "-8",   "-0.5", "1000", "60",    "0.2",  "24",   "10",
    " 7 ",  "99999", "1D2",   "y",    "n",    "2",   "1",    "0",     "160",  "-30",  "4.5"};

std::string RandomStream(std::mt19937& random, int answers) {
  std::uniform_int_distribution<size_t> pick(0, std::size(kAnswers) - 1);
  std::uniform_int_distribution<int> noise(0, 40);
  std::string keys;
  for (int i = 0; i < answers; ++i) {
    keys += kAnswers[pick(random)];
    const int n = noise(random);
    if (n == 0) keys += '\b';
    if (n == 1) keys += "\x1b[A";
    if (n == 2) keys += '\x7f';
    keys += '\n';
  }
  return keys;
}

// A labelled value ("ELIMINATION HALF-LIFE= -5", "TARGET PEAK LEVEL IS SET AT -8") of a quantity
// that cannot be below zero, shown below zero; or an empty text.
std::string NegativeQuantity(const std::string& line) {
  static const std::regex labelled("([A-Z][A-Z ()/'-]*?)(=|IS SET AT|:)[ ?]*(-[0-9]*\\.?[0-9])");
  static const std::regex quantity(
      "DOSE|INTERVAL|RATE|VOLUME|HALF-LIFE|CLEARANCE|LEVEL|PEAK|TROUGH|TIME|WEIGHT|SURFACE");
  for (std::sregex_iterator it(line.begin(), line.end(), labelled), end; it != end; ++it) {
    if (std::regex_search((*it)[1].str(), quantity)) return (*it).str();
  }
  return "";
}

// The rows of a dosing table (interval, dose, steady-state peak and trough under the header on
// row 2) hold no number below zero.
bool TableHasNegative(const std::vector<std::string>& screen) {
  if (screen.size() < 7 || screen[1].find("PK SS") == std::string::npos) return false;
  static const std::regex negative("-[0-9.]");
  for (int row = 2; row <= 6; ++row) {
    if (std::regex_search(screen[row], negative)) return true;
  }
  return false;
}

TEST(RandomKeysCheckTest, FindsNegativeQuantities) {
  EXPECT_NE(NegativeQuantity("    ELIMINATION HALF-LIFE= -5  HR"), "");
  EXPECT_NE(NegativeQuantity("    IDEAL DOSING INTERVAL= -11.46  HOURS"), "");
  EXPECT_NE(NegativeQuantity("    CREATININE CLEARANCE= -50.82  ML/MIN/1.73 M2"), "");
  EXPECT_NE(NegativeQuantity("         TARGET PEAK LEVEL IS SET AT -8  MCG/ML"), "");
  EXPECT_NE(NegativeQuantity("    ENTER ACTUAL INTERVAL (HOURS)= ? -12"), "");
  EXPECT_NE(NegativeQuantity("    TRUE TROUGH= -.5"), "");
  EXPECT_EQ(NegativeQuantity("    ELIMINATION HALF-LIFE=  5  HR"), "");
  EXPECT_EQ(NegativeQuantity("    ENTER PATIENT LAST NAME= -8"), "");
  std::vector<std::string> table(25);
  table[1] = "              INTERVAL       DOSE (MG)      PK SS     TR SS";
  table[3] = "                   8             132.4       8         1.06";
  EXPECT_FALSE(TableHasNegative(table));
  table[2] = "                   6            -177.92      8         17.28";
  EXPECT_TRUE(TableHasNegative(table));
}

void Exercise(void (*flow)(), unsigned seed) {
  std::mt19937 random(seed);
  for (int run = 0; run < 150; ++run) {
    const std::string keys = RandomStream(random, 120);
    const int before = dosing::NonFiniteValuesShown();
    const auto r = dosing::testing::RunSession(flow, keys);
    ASSERT_EQ(dosing::NonFiniteValuesShown(), before) << "keys:\n" << keys;
    ASSERT_TRUE(r.status == 2 || r.chainTo == "TRIAGE") << r.status << " keys:\n" << keys;
    for (const auto& screen : r.screens) {
      for (const auto& row : screen) {
        ASSERT_EQ(row.find("nan"), std::string::npos) << row;
        ASSERT_EQ(row.find("inf"), std::string::npos) << row;
        ASSERT_EQ(NegativeQuantity(row), "") << row << "\nkeys:\n" << keys;
      }
      ASSERT_FALSE(TableHasNegative(screen)) << "keys:\n" << keys;
    }
    std::istringstream printed(r.printed);
    for (std::string line; std::getline(printed, line);) {
      ASSERT_EQ(NegativeQuantity(line), "") << line << "\nkeys:\n" << keys;
    }
  }
}

class RandomKeysTest : public ::testing::TestWithParam<size_t> {};

// Each program of the suite its own seed: 1988 for the first, 1989 for the next, ...
TEST_P(RandomKeysTest, NeitherCrashesNorShowsANumberThatIsNotFinite) {
  Exercise(dosing::testing::kPrograms[GetParam()].run, 1988 + static_cast<unsigned>(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(EveryProgram, RandomKeysTest,
                         ::testing::Range<size_t>(0, std::size(dosing::testing::kPrograms)),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                           return std::string(dosing::testing::kPrograms[info.param].name);
                         });

}  // namespace
