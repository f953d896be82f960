// The PDF copy of every report form, made in a whole consultation: the same lines as the paper, the
// level curve under the level programs' projections, and a folder that cannot take it.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "aminoglycoside/flow.h"
#include "renal/flow.h"
#include "tests/session.h"
#include "tests/support.h"
#include "theophylline/flow.h"
#include "vancomycin/flow.h"

namespace {

namespace fs = std::filesystem;
using dosing::testing::CommandOutput;
using dosing::testing::FindScreen;
using dosing::testing::Pad;
using dosing::testing::RowAt;
using dosing::testing::RunSession;
using dosing::testing::SavedSetting;
using dosing::testing::SessionResult;
using dosing::testing::TempFolder;

// The programs hand the copy to dosing-pdf, which is in the build's suite folder.
class PdfReportSessionTest : public ::testing::Test {
 protected:
  PdfReportSessionTest() { setenv("DOSING_SUITE_DIR", DOSING_SUITE_BUILD_DIR, 1); }
  SavedSetting savedSuite_{"DOSING_SUITE_DIR"};
};

const std::string kIdentity = "DOE\nJOHN\n12345\n401\nSMITH\ny\n";

struct Form {
  const char* name;
  void (*flow)(dosing::Session&);
  std::string keys;
  bool curve;  // the report prints projected levels, so its copy carries their curve
};

const Form kForms[] = {
    {"renaldose", renal::Run,
     "2\n12\nm\n154\n70\n60\nn\nn\n1.0\ny\nx500 MG Q8H\nREDUCE TO 250 MG Q12H\ny\n1\n" + kIdentity +
         "xn\n4\n6\n",
     false},
    {"theodose", theophylline::Run,
     "1\nm\n200\n72\n40\nn\nN\nn\ny\n466\n39\n2\n" + kIdentity + "n\n", false},
    {"aminodose initial dose", aminoglycoside::Run,
     "1\nm\n154\n70\n40\nn\nn\n1.0\n2\n1\nn\ny\nn\n140\n \n8\n130\n2\n" + kIdentity + " n\n", true},
    {"aminodose given dose", aminoglycoside::Run,
     "2\nm\n154\n70\n40\nn\nn\n1.0\n2\n1\nn\ny\n 8\n120\n2\n" + kIdentity + " n\n", true},
    {"aminodose levels", aminoglycoside::Run,
     "3\n1\nn\nn\n0\ny\n120\n8\n30\n1\n6\ny\n \n8\n100\n2\n" + kIdentity + " n\n", true},
    {"vancodose initial dose", vancomycin::Run,
     "1\nm\n154\n70\n40\n1\ny\n 1750\n1000\n12\n2\n" + kIdentity + " n\n", false},
    {"vancodose levels", vancomycin::Run,
     "2\nn\nn\n8\n30\ny\n1000\n30\n60\n10\n10\ny\n 8\n657\n2\n" + kIdentity + " n\n", true},
};

std::string RightTrimmed(std::string s) {
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

std::string Collapsed(const std::string& s) {
  std::string out;
  for (const char c : s) {
    if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
    out += c;
  }
  return RightTrimmed(out);
}

// The lines of text that are not blank, split at line feeds (and CR LF), form feeds dropped.
std::vector<std::string> TextLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    std::erase(line, '\f');
    std::erase(line, '\r');
    if (!RightTrimmed(line).empty()) lines.push_back(RightTrimmed(line));
    start = end + 1;
  }
  return lines;
}

// The paper's lines as they read: the printer's controls taken out. A double-width line keeps its
// code 14 in front, for the comparison to know it.
std::vector<std::string> PaperLines(std::string paper) {
  for (size_t at; (at = paper.find("\x1bI1")) != std::string::npos;) paper.erase(at, 3);
  std::vector<std::string> lines = TextLines(paper);
  std::erase_if(lines, [](const std::string& l) { return l == "\x0e"; });
  return lines;
}

TEST_F(PdfReportSessionTest, EveryReportFormReadsBackAsThePaperWithItsCurve) {
  if (std::system("command -v pdftotext >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
  }
  for (const auto& form : kForms) {
    SCOPED_TRACE(form.name);
    TempFolder folder;
    SavedSetting saved("DOSING_PDF_DIR");
    setenv("DOSING_PDF_DIR", folder.path().c_str(), 1);
    const SessionResult r = RunSession(form.flow, form.keys);
    std::vector<fs::path> copies;
    for (const auto& entry : fs::directory_iterator(folder.path())) copies.push_back(entry.path());
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].filename().string().substr(15), "-12345.pdf");
    EXPECT_EQ(fs::status(copies[0]).permissions(), fs::perms::owner_read | fs::perms::owner_write);

    // At six points a column the text comes back in the printer's columns, after the page's
    // margin of eleven; a double-width line reads the same words.
    const std::vector<std::string> pdf =
        TextLines(CommandOutput("pdftotext -layout -fixed 6 " + copies[0].string() + " -"));
    const std::vector<std::string> paper = PaperLines(r.printed);
    ASSERT_GE(paper.size(), 10u);
    ASSERT_GE(pdf.size(), paper.size());
    for (size_t i = 0; i < paper.size(); ++i) {
      if (paper[i].find('\x0e') != std::string::npos) {
        std::string words = paper[i];
        std::erase(words, '\x0e');
        EXPECT_EQ(Collapsed(pdf[i]), Collapsed(words)) << i;
      } else {
        EXPECT_EQ(pdf[i], std::string(11, ' ') + paper[i]) << i;
      }
    }
    // Under the text, the curve's axes and its marked levels; nothing under a report without.
    std::string under;
    for (size_t i = paper.size(); i < pdf.size(); ++i) under += pdf[i] + "\n";
    if (form.curve) {
      EXPECT_NE(under.find("HOURS"), std::string::npos) << under;
      EXPECT_NE(under.find("MCG/ML"), std::string::npos) << under;
      const size_t peak = r.printed.find("PROJECTED STEADY STATE PEAK LEVEL=  ");
      ASSERT_NE(peak, std::string::npos);
      const size_t from = peak + 36;
      const std::string shown = r.printed.substr(from, r.printed.find(' ', from) - from);
      EXPECT_NE(under.find("PEAK " + shown), std::string::npos) << shown << "\n" << under;
    } else {
      EXPECT_EQ(under, "");
    }
  }
}

TEST_F(PdfReportSessionTest, AFolderThatCannotBeWrittenIsSaidAndThePaperIsAsBefore) {
  const Form& form = kForms[2];
  SavedSetting saved("DOSING_PDF_DIR");
  unsetenv("DOSING_PDF_DIR");
  const SessionResult without = RunSession(form.flow, form.keys);
  TempFolder folder;
  setenv("DOSING_PDF_DIR", folder.path().c_str(), 1);
  const SessionResult written = RunSession(form.flow, form.keys);
  setenv("DOSING_PDF_DIR", "/dev/null", 1);
  const SessionResult refused = RunSession(form.flow, form.keys);
  ASSERT_FALSE(without.printed.empty());
  EXPECT_EQ(written.printed, without.printed);
  EXPECT_EQ(refused.printed, without.printed);
  const auto reprint = FindScreen(refused, 16, "DO YOU WANT TO REPRINT (Y OR N)? ");
  ASSERT_FALSE(reprint.empty());
  EXPECT_EQ(RowAt(reprint, 24),
            Pad("PDF NOT WRITTEN: CANNOT OPEN FOLDER /dev/null: Not a directory", 81));
  // Answered, the consultation goes on as always.
  EXPECT_EQ(RowAt(refused.Last(), 24), std::string(80, ' '));
  EXPECT_EQ(refused.screens.size(), without.screens.size());
}

TEST_F(PdfReportSessionTest, APaperReportThatFailedIsSaidFirstAndTheCopyIsStillWritten) {
  const Form& form = kForms[2];
  SavedSetting saved("DOSING_PDF_DIR");
  TempFolder folder;
  setenv("DOSING_PDF_DIR", folder.path().c_str(), 1);
  const SessionResult r = RunSession(form.flow, form.keys, "/nonexistent-folder/report.prn");
  const auto reprint = FindScreen(r, 16, "DO YOU WANT TO REPRINT (Y OR N)? ");
  ASSERT_FALSE(reprint.empty());
  EXPECT_EQ(RowAt(reprint, 24).substr(0, 20), "REPORT NOT PRINTED: ");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
}

// A dose of 4.6E+36 mg projects a peak of 3.1E+38: the report prints it, and its copy is written
// at once with the text but without a curve no axis can hold, which row 24 says.
TEST_F(PdfReportSessionTest, ALevelNoPlotCanHoldLeavesTheCurveOutAndSaysSo) {
  SavedSetting saved("DOSING_PDF_DIR");
  TempFolder folder;
  setenv("DOSING_PDF_DIR", folder.path().c_str(), 1);
  const auto start = std::chrono::steady_clock::now();
  const SessionResult r = RunSession(
      aminoglycoside::Run,
      "2\nm\n1\n70\n40\nn\nn\n1.0\n2\n1\nn\ny\n 8\n4600000000000000000000000000000000000\n2\n" +
          kIdentity + " n\n");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  EXPECT_NE(r.printed.find("E+38"), std::string::npos) << "the level is on the paper";
  const auto reprint = FindScreen(r, 16, "DO YOU WANT TO REPRINT (Y OR N)? ");
  ASSERT_FALSE(reprint.empty());
  EXPECT_EQ(RowAt(reprint, 24),
            Pad("PDF WRITTEN WITHOUT ITS CURVE: THE VALUES ARE OUT OF RANGE", 81));
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
}

}  // namespace
