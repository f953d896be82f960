/*
 * Holds the monograph check to the exact words and order of its faults, and the number, name and
 * path helpers to set results. The tables pair each input with what is wanted, and a failing case
 * prints its input.
 */
#include "drugs/monograph_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace drugs {
namespace {

std::string Lines(int count, const std::string& line) {
  std::string text;
  for (int i = 0; i < count; ++i) text += line + "\n";
  return text;
}

TEST(MonographFile, EveryFaultIsNamedWithItsLine) {
  using Faults = std::vector<std::string>;
  // Exactly the widest line allowed: with the "Y" added below it has 81 characters and is a fault.
  const std::string full(80, 'X');
  // Bytes c3 and 89 are both unprintable, yet only 195 (c3) is expected, as the check stops at a
  // line's first bad character.
  const std::pair<std::string, Faults> cases[] = {
      {"GENTAMICIN\nREDUCE THE DOSE\n", {}},
      {"NO NEWLINE AT THE END", {}},
      // 18 lines of 80 characters fill rows 1 to 18; CR LF ends are taken.
      {Lines(18, full), {}},
      {Lines(18, full + "\r"), {}},
      {"", {"it holds nothing"}},
      {Lines(19, "A"), {"19 lines; at most 18 are shown above the clearances"}},
      {"A\n" + full + "Y\n", {"line 2: 81 characters; at most 80 fit on the screen"}},
      {"TAB\tHERE\nOK\nCAF\xc3\x89\n",
       {"line 1: character 4 is not printable (code 9)", "line 3: character 4 is not printable (code 195)"}},
      // Every fault of the file, in order, not only the first.
      {"\x1b[2J\n" + full + full + "\n" + Lines(17, "B"),
       {"line 1: character 1 is not printable (code 27)",
        "line 2: 160 characters; at most 80 fit on the screen",
        "19 lines; at most 18 are shown above the clearances"}},
  };
  for (const auto& [text, want] : cases) EXPECT_EQ(MonographFaults(text), want) << text;
}

TEST(MonographFile, DrugNumbersAndNames) {
  // 86 and 87 stand on either side of the last drug; the eleven digits are turned away by their
  // length, before any conversion.
  const std::pair<const char*, int> numbers[] = {
      {"3", 3}, {"03", 3}, {"86", 86}, {"1", 1}, {"0", 0}, {"87", 0}, {"", 0}, {"3a", 0},
      {"-3", 0}, {" 3", 0}, {"99999999999", 0}};
  for (const auto& [text, want] : numbers) EXPECT_EQ(DrugNumber(text), want) << text;
  EXPECT_EQ(DrugName(1), "ACETAMINOPHEN (TYLENOL)");
  EXPECT_EQ(DrugName(3), "ASPIRIN");
  EXPECT_EQ(DrugName(84), "METOCLOPRAMIDE (REGLAN)");
  EXPECT_EQ(DrugName(86), "MISCELLANEOUS DRUG");
  EXPECT_EQ(MonographPath("/etc/dosing-suite/monographs", 12), "/etc/dosing-suite/monographs/12.txt");
}

}  // namespace
}  // namespace drugs
