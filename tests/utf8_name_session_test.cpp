// A patient's name with letters beyond ASCII, through a whole consultation: typed, shown, and
// printed in UTF-8, each letter one column on the screen and at the report's tab stops.

#include <string>

#include <gtest/gtest.h>

#include "aminoglycoside/flow.h"
#include "core/frame/program.h"
#include "tests/session.h"

namespace {

using dosing::testing::FindScreen;
using dosing::testing::RunSession;

TEST(Utf8NameSessionTest, NameKeepsEveryLetterOnScreenAndOnPaper) {
  const std::string patient = "m\n154\n70\n40\nn\nn\n1.0\n2\n1\nn\ny\n";
  const std::string identity = "M\xc3\x9cLLER\nJOS\xc3\x89\n12345\n401\nD\xc5\x98\xc3\x81K\ny\n";
  const auto r = RunSession(aminoglycoside::Run,
                            "1\n" + patient + "n\n140\n \n8\n130\n2\n" + identity + " n\n");
  const auto ready = FindScreen(r, 16, "MAKE SURE PRINTER IS READY AND ON LINE");
  ASSERT_FALSE(ready.empty());
  // Row 4 from column 5, and nothing after the name: six letters, six cells.
  EXPECT_EQ(ready.at(3), "    ENTER PATIENT LAST NAME= M\xc3\x9cLLER");
  EXPECT_EQ(ready.at(11), "    ENTER PHARMACISTS' NAME= D\xc5\x98\xc3\x81K");

  // "    PATIENT: MÜLLER, JOSÉ" is 25 characters: the admitting number still starts in column 45.
  const std::string line = "    PATIENT: M\xc3\x9cLLER, JOS\xc3\x89" + std::string(19, ' ') +
                           "ADMITTING NUMBER: 12345\r\n";
  EXPECT_NE(r.printed.find(line), std::string::npos) << r.printed.substr(0, 400);
  EXPECT_NE(r.printed.find("    CONSULTATION PROVIDED BY: D\xc5\x98\xc3\x81K, RPH\r\n"), std::string::npos);
}

}  // namespace
