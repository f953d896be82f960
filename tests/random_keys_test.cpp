// Random answer streams through each program: whatever is typed, the program neither crashes nor
// hangs nor formats a number that is not finite, shows or prints no dose, interval, rate, volume,
// half-life, clearance or level below zero, and it ends only by running out of input or by its last
// main-menu entry (leaving for TRIAGE, or ending with status 0). The programs run the command files
// shipped in the build's suite folder.

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <regex>
#include <sstream>
#include <string>

#include "core/terminal/numbers.h"
#include "dosing_programs.h"
#include "auc/flow.h"
#include "renal/flow.h"
#include "tests/session.h"
#include "tests/support.h"

namespace {

// Answers a pharmacist might type, good and bad, with a bias toward the menus' own choices so that
// the streams reach the deeper screens.
const char* const kAnswers[] = {
    "1",    "2",     "3",     "4",    "1",    "2",   "3",    "0",     "-1",   "2.5",  "y",
    "n",    "Y",     "N",     "m",    "F",    "",    "0.5",  "8",     "30",   "120",  "70",
    "154",  "40",    "1.5",   "6",    "1e30", "-1e30", "3e38", "1e-30", "1E-38", "abc", ".",
    "1E",   "1e39",  "0.001", "200",  "-8",   "-0.5", "1000", "60",    "0.2",  "24",   "10",
    " 7 ",  "99999", "1D2",   "y",    "n",    "2",   "1",    "0",     "160",  "-30",  "4.5",
    "5"};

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
  static const std::regex labelled("([A-Z][A-Z ()/'-]*?)(=|IS SET AT|:)[ ?]*(-[0-9]*\\.?[0-9]*[1-9])");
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

// "nan" or "inf" as a word of its own (an infusion is no infinity).
bool ShowsNotANumber(const std::string& text) {
  static const std::regex word("(^|[^a-z])(nan|inf)([^a-z]|$)", std::regex::icase);
  return std::regex_search(text, word);
}

// A number below zero (minus zero is zero) after a label's "=" or ":", or before a table's " MG": a rate, dose, clearance,
// volume, half-life or level no patient can have. Typed answers below zero are refused and blanked,
// so none of them stands after a label either.
// The patient's names, numbers and the pharmacist's name are texts, printed as typed.
bool ShowsANegativeResult(const std::string& text) {
  static const std::regex negative("[=:] *%?-[0-9.]*[1-9]|-[0-9.]*[1-9][0-9.]* MG");
  static const std::regex identity("NAME|NUMBER|PATIENT:|PROVIDED BY");
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    if (!std::regex_search(line, identity) && std::regex_search(line, negative)) return true;
    start = end + 1;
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
  // Minus zero, typed, is zero.
  EXPECT_EQ(NegativeQuantity("    ENTER THE PEAK LEVEL= -0."), "");
  std::vector<std::string> table(25);
  table[1] = "              INTERVAL       DOSE (MG)      PK SS     TR SS";
  table[3] = "                   8             132.4       8         1.06";
  EXPECT_FALSE(TableHasNegative(table));
  table[2] = "                   6            -177.92      8         17.28";
  EXPECT_TRUE(TableHasNegative(table));
}

using Check = std::function<void(const dosing::testing::SessionResult&, const std::string& keys)>;
using KeyStream = std::function<std::string(std::mt19937&)>;

void Exercise(void (*flow)(dosing::Session&), unsigned seed, const Check& check = {},
              const KeyStream& stream = {}) {
  dosing::testing::SavedSetting suite("DOSING_SUITE_DIR");
  setenv("DOSING_SUITE_DIR", DOSING_SUITE_BUILD_DIR, 1);
  std::mt19937 random(seed);
  for (int run = 0; run < 150; ++run) {
    const std::string keys = stream ? stream(random) : RandomStream(random, 120);
    const int before = dosing::NonFiniteValuesShown();
    const auto r = dosing::testing::RunSession(flow, keys);
    ASSERT_EQ(dosing::NonFiniteValuesShown(), before) << "keys:\n" << keys;
    const bool left = r.chainTo == "TRIAGE" || (r.status == 0 && r.chainTo.empty());
    ASSERT_TRUE(r.status == 2 || left) << r.status << " keys:\n" << keys;
    if (check) check(r, keys);
    for (const auto& screen : r.screens) {
      for (const auto& row : screen) {
        ASSERT_FALSE(ShowsNotANumber(row)) << row;
        ASSERT_FALSE(ShowsANegativeResult(row)) << row << "\nkeys:\n" << keys;
        ASSERT_EQ(NegativeQuantity(row), "") << row << "\nkeys:\n" << keys;
      }
      ASSERT_FALSE(TableHasNegative(screen)) << "keys:\n" << keys;
    }
    std::istringstream printed(r.printed);
    for (std::string line; std::getline(printed, line);) {
      ASSERT_EQ(NegativeQuantity(line), "") << line << "\nkeys:\n" << keys;
    }
    ASSERT_FALSE(ShowsANegativeResult(r.printed)) << "keys:\n" << keys;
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

// No lean body weight, surface area or clearance that renaldose shows or prints is below zero.
TEST(RenaldoseRandomKeysTest, NoValueShownOrPrintedIsBelowZero) {
  int calculated = 0, printedValues = 0;
  Exercise(renal::Run, 2990, [&calculated, &printedValues](const auto& r, const std::string& keys) {
    for (const auto& screen : r.screens) {
      if (dosing::testing::RowAt(screen, 8).find("JELLIFFE, ET AL") == std::string::npos) continue;
      ++calculated;
      for (int row : {4, 6, 9, 12}) {
        ASSERT_EQ(dosing::testing::RowAt(screen, row).find('-'), std::string::npos)
            << dosing::testing::RowAt(screen, row) << " keys:\n" << keys;
      }
    }
    // The printed values: the lean body weight and surface area lines, the clearance lines.
    size_t start = 0;
    for (size_t end; (end = r.printed.find("\r\n", start)) != std::string::npos; start = end + 2) {
      const std::string line = r.printed.substr(start, end - start);
      if (line.find("CALCULATED") == std::string::npos && line.find("ML/MIN") == std::string::npos) {
        continue;
      }
      ++printedValues;
      ASSERT_EQ(line.find('-'), std::string::npos) << line << " keys:\n" << keys;
    }
  });
  // The streams reach the clearances often enough for the check to mean something.
  EXPECT_GT(calculated, 10);
  EXPECT_GT(printedValues, 10);
}

// aucdose's Bayesian estimate (option 3): a patient, then answers of the kind its screens ask (days,
// clock times, doses, levels, yes and no, empty rows), good and bad. The streams reach the estimate
// and its table often enough to mean something, and nothing shown or printed is below zero or not
// finite there either.
TEST(AucdoseBayesianRandomKeysTest, TheEstimateShowsNothingBelowZeroOrNotFinite) {
  static const char* const kPatients[] = {"M\n176\n70\n62\n1.1\nN\nY\n ", "F\n143\n64\n45\n0.7\nN\nY\n ",
                                          "M\n198\n71\n58\n6.5\nY\nY\n ", "F\n90\n60\n95\n0.3\nN\nY\n "};
  static const char* const kBayesAnswers[] = {
      "1",     "2",     "3",    "",     "",      "Y",     "N",    "y",   "n",     "08:00", "20:00", "0800",
      "7:30",  "23:59", "24:00", "12:60", "1000", "1500", "250",  "1.5", "1",     "2",     "12",    "8",
      "28",    "7",     "19",   "0.5",  "400",  "0",     "-1",   "abc", "1e30",  "3e38",  "1e-30", "0.001",
      "10000", "10001", "48",   "168",  "60",   "61",    "6",    "14",  "100",   "2.5",   " ",     "."};
  const KeyStream stream = [](std::mt19937& random) {
    std::uniform_int_distribution<size_t> patient(0, std::size(kPatients) - 1);
    std::uniform_int_distribution<size_t> pick(0, std::size(kBayesAnswers) - 1);
    std::string keys = std::string("3\n") + kPatients[patient(random)];
    for (int i = 0; i < 90; ++i) keys += std::string(kBayesAnswers[pick(random)]) + "\n";
    return keys;
  };
  int estimates = 0, tables = 0;
  Exercise(
      auc::Run, 3029,
      [&estimates, &tables](const auto& r, const std::string&) {
        for (const auto& screen : r.screens) {
          const std::string row3 = dosing::testing::RowAt(screen, 3);
          if (row3.find("BAYESIAN ESTIMATE WITH") != std::string::npos || row3.find("NO LEVEL:") != std::string::npos) {
            ++estimates;
          }
          if (dosing::testing::RowAt(screen, 4).find("AT STEADY STATE ON THE ESTIMATE") != std::string::npos) ++tables;
        }
      },
      stream);
  EXPECT_GT(estimates, 10);
  EXPECT_GT(tables, 10);
}

}  // namespace
