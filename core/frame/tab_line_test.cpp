#include "core/frame/tab_line.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "core/terminal/console.h"
#include "core/printing/printer.h"
#include "tests/support.h"

namespace dosing {
namespace {

namespace fs = std::filesystem;
using dosing::testing::ReadAll;
using dosing::testing::SavedSetting;

// The same line on the screen grid and on the printer, which goes to a file of the test's own.
class TabLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    file_ = fs::temp_directory_path() / ("dosing-tab-line-" + std::to_string(getpid()) + ".prn");
    fs::remove(file_);
    s.settings.printer = file_.string();
  }
  void TearDown() override { fs::remove(file_); }

  std::string Printed() {
    EXPECT_EQ(PrinterEndReport(s), "");
    std::string bytes = ReadAll(file_);
    fs::remove(file_);
    return bytes;
  }

  static std::string Pad(std::string text) {
    text.resize(80, ' ');
    return text;
  }

  fs::path file_;
  Session s;
};

TEST_F(TabLineTest, InfusionRateRowOnScreenAndPaper) {
  // 10 mcg/mL at 3.1481 L/h: the rate through "###" at column 40.
  const TabLine line = {Number(10), Text(" MCG/ML"), TabPicture(40, "###", 31.481f), Text(" MG/HR")};
  Locate(s, 5, 11);
  PrintTabLine(s, line);
  const std::string text = std::string(10, ' ') + " 10  MCG/ML" + std::string(18, ' ') + " 31 MG/HR";
  EXPECT_EQ(s.screen.RowText(5), Pad(text));
  EXPECT_EQ(s.screen.Row(), 6);
  EXPECT_EQ(s.screen.Col(), 1);

  PrinterTab(s, 11);
  PrinterTabLine(s, line);
  EXPECT_EQ(Printed(), text + "\r\n");
}

TEST_F(TabLineTest, TheoDurRowAndReportLinesAtTabStops) {
  const struct {
    TabLine line;
    std::string text;
  } cases[] = {
      {{TabNumber(15, 10), Text(" MCG/ML"), TabPicture(32, "####", 316), Text(" MG   EVERY "),
        Number(8), Text(" HOURS")},
       std::string(14, ' ') + " 10  MCG/ML" + std::string(6, ' ') + " 316 MG   EVERY  8  HOURS"},
      {{TabText(5, "AGE: "), Number(60), Text(" YEARS"), TabText(45, "WEIGHT: "), Number(154),
        Text(" POUNDS")},
       "    AGE:  60  YEARS" + std::string(25, ' ') + "WEIGHT:  154  POUNDS"},
      {{TabPicture(10, "###.##", 77.0866f), Text(" ML/MIN/1.73 M 2")},
       std::string(9, ' ') + " 77.09 ML/MIN/1.73 M 2"},
      // A tab the line has already passed: the rest goes on the next line.
      {{TabText(5, std::string(40, 'X')), TabText(40, "END")},
       "    " + std::string(40, 'X') + "\n" + std::string(39, ' ') + "END"},
  };
  for (const auto& c : cases) {
    ClearScreen(s);
    PrintTabLine(s, c.line);
    const size_t split = c.text.find('\n');
    EXPECT_EQ(s.screen.RowText(1), Pad(c.text.substr(0, split))) << c.text;
    EXPECT_EQ(s.screen.RowText(2), Pad(split == std::string::npos ? "" : c.text.substr(split + 1)))
        << c.text;

    PrinterTabLine(s, c.line);
    std::string paper = c.text;
    if (split != std::string::npos) paper.replace(split, 1, "\r\n");
    EXPECT_EQ(Printed(), paper + "\r\n") << c.text;
  }
}

// Controls are sent but take no place on the line: the tab columns after them count printed
// characters only.
TEST_F(TabLineTest, PrinterControlsDoNotAdvanceTheColumn) {
  const struct {
    void (*send)(PrinterSession&);
    std::string bytes;
  } controls[] = {
      {PrinterWide, "\x0e"}, {PrinterFormFeed, "\x0c"}, {PrinterSetUp, "\x1b\x49\x31"}};
  for (const auto& c : controls) {
    PrinterText(s, "AB");
    c.send(s);
    EXPECT_EQ(PrinterColumn(s), 3) << c.bytes.size();
    PrinterTabLine(s, {TabText(6, "C")});
    EXPECT_EQ(Printed(), "AB" + c.bytes + "   C\r\n");
  }
  // A section head: double width, then the text at column 4.
  PrinterWide(s);
  PrinterTabLine(s, {TabText(4, "PATIENT DATA")});
  EXPECT_EQ(Printed(), "\x0e   PATIENT DATA\r\n");
  EXPECT_EQ(std::string(kFormFeed), "\x0c");
  EXPECT_EQ(std::string(kDoubleWidth), "\x0e");
  EXPECT_EQ(std::string(kPrinterSetUp), "\x1b\x49\x31");
}

}  // namespace
}  // namespace dosing
