#include "core/frame/report.h"

#include <gtest/gtest.h>

#include <string>

#include "core/terminal/console.h"
#include "core/frame/dialogs.h"
#include "core/printing/printer.h"
#include "tests/session.h"

namespace dosing {
namespace {

using testing::Pad;
using testing::RowAt;
using testing::RunSession;

std::string Row(const std::string& text) { return Pad(text, 81); }

// A report of one line whose first printing misses a part; the question at row 10 asked in place.
int g_printings = 0;
int g_readyScreens = 0;
void OneLineReport(Session& s) {
  g_printings = g_readyScreens = 0;
  std::string answer;
  ReprintScreen reprint;
  reprint.ready = [&] {
    ++g_readyScreens;
    ShowTitle(s, 10, "READY");
  };
  reprint.print = [&] {
    PrinterText(s, "THE REPORT");
    PrinterNewLine(s);
    return ++g_printings == 1 ? std::string("THE MONOGRAPH COULD NOT BE PRINTED") : std::string();
  };
  reprint.row = 10;
  reprint.col = 5;
  reprint.question = "DO YOU WANT TO REPRINT (Y OR N)";
  reprint.blankEarlierAnswer = true;
  PrintWithReprint(s, reprint, answer);
  PrintLineAt(s, 12, 5, "LAST ANSWER " + answer);
  WaitKey(s);
}

TEST(ReprintTest, EachPrintingSaysWhatBecameOfTheReportAndYPrintsItAgain) {
  const auto r = RunSession(OneLineReport, "yes\nx");
  ASSERT_EQ(r.screens.size(), 3u);
  // A part missing is said before where the report went.
  EXPECT_EQ(RowAt(r.screens[0], 24).rfind("THE MONOGRAPH COULD NOT BE PRINTED; REPORT WRITTEN TO ", 0),
            0u)
      << RowAt(r.screens[0], 24);
  EXPECT_EQ(RowAt(r.screens[0], 10), Row("    DO YOU WANT TO REPRINT (Y OR N)? "));
  // Only "Y" or "y" prints again.
  EXPECT_EQ(RowAt(r.screens[1], 12), Row("    LAST ANSWER yes"));
  EXPECT_EQ(RowAt(r.screens[1], 24), Row(""));
  EXPECT_EQ(g_printings, 1);
  EXPECT_EQ(g_readyScreens, 1);

  const auto again = RunSession(OneLineReport, "y\nn\nx");
  ASSERT_EQ(again.screens.size(), 4u);
  EXPECT_EQ(g_printings, 2);
  EXPECT_EQ(g_readyScreens, 2);
  EXPECT_EQ(again.printed, "THE REPORT\r\nTHE REPORT\r\n");
  EXPECT_EQ(RowAt(again.screens[1], 24).rfind("REPORT WRITTEN TO ", 0), 0u)
      << RowAt(again.screens[1], 24);
  EXPECT_EQ(RowAt(again.screens[1], 10), Row("    DO YOU WANT TO REPRINT (Y OR N)? "));

  // A report that reached no printer is said first, whatever else is missing.
  const auto lost = RunSession(OneLineReport, "n\nx", "/nonexistent-folder/reports.prn");
  EXPECT_EQ(RowAt(lost.screens[0], 24).rfind("REPORT NOT PRINTED: ", 0), 0u)
      << RowAt(lost.screens[0], 24);
}

}  // namespace
}  // namespace dosing
