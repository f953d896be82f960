// The helper dosing-pdf that writes the reports' PDF copies for the programs, and what row 24 says
// when it cannot: missing from the suite folder, or hanging past the time limit.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <thread>

#include "core/printing/child_process.h"
#include "core/printing/pdf_request.h"
#include "core/printing/printer.h"
#include "core/frame/program.h"
#include "core/terminal/terminal.h"
#include "tests/support.h"

namespace {

namespace fs = std::filesystem;
using dosing::testing::SavedSetting;
using dosing::testing::TempFolder;
using namespace std::chrono_literals;

const std::string kHelper = std::string(DOSING_SUITE_BUILD_DIR) + "/dosing-pdf";
const std::string kReport = "ADMITTING NUMBER: 12345\r\nPEAK 8.1\r\n";

dosing::ChildOutcome RunHelper(const std::string& folder, const std::string& input) {
  dosing::ChildProcess child({kHelper, folder}, input);
  return child.Wait(20s);
}

TEST(PdfHelperTest, WritesTheCopyAndSaysWhere) {
  TempFolder folder;
  const auto outcome = RunHelper(folder.path(), dosing::EncodePdfRequest({kReport, 1000000000, {}}));
  ASSERT_TRUE(outcome.Succeeded()) << outcome.output;
  const std::string path = outcome.output.substr(0, outcome.output.find('\n'));
  EXPECT_EQ(outcome.output, path + "\n");
  EXPECT_EQ(fs::path(path).parent_path(), fs::path(folder.path()));
  EXPECT_EQ(dosing::testing::ReadAll(path).substr(0, 5), "%PDF-");
}

TEST(PdfHelperTest, SaysWhatFailedAndWhyOnTwoLines) {
  const auto outcome = RunHelper("/dev/null", dosing::EncodePdfRequest({kReport, 0, {}}));
  EXPECT_EQ(outcome.kind, dosing::ChildOutcome::Kind::kExited);
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.output, "CANNOT OPEN FOLDER \n: Not a directory\n");
}

TEST(PdfHelperTest, RefusesMalformedInputAndWritesNothing) {
  TempFolder folder;
  const std::string good = dosing::EncodePdfRequest({kReport, 0, {}});
  for (const std::string& input : {std::string(), good.substr(0, good.size() - 1), good + good}) {
    const auto outcome = RunHelper(folder.path(), input);
    EXPECT_EQ(outcome.kind, dosing::ChildOutcome::Kind::kExited);
    EXPECT_EQ(outcome.status, 2) << outcome.output;
    EXPECT_EQ(outcome.output.rfind("MALFORMED INPUT: BAD ", 0), 0u) << outcome.output;
  }
  dosing::ChildProcess noFolder({kHelper}, good);
  EXPECT_EQ(noFolder.Wait(20s).status, 2);
  EXPECT_TRUE(fs::is_empty(folder.path()));
}

// A plot with a level of 1E+38, beyond what an axis can be drawn to, or not a number at all: the
// copy is written at once, with the report's text and without the curve, and the second line says
// so. A plot of ordinary levels is drawn and says nothing more.
TEST(PdfHelperTest, APlotOfValuesOutOfRangeLeavesOnlyItsCurveOut) {
  const auto plot = [](float peak) {
    dosing::ReportPlot p;
    p.curve = {{0, 1}, {1, peak}, {8, 1}, {9, peak}, {16, 1}};
    p.marks = {{{1, peak}, "PEAK"}};
    p.bandLow = 1;
    p.bandHigh = 8;
    return p;
  };
  const struct {
    float peak;
    bool leftOut;
  } cases[] = {{7.5f, false},
               {3.1e38f, true},
               {std::numeric_limits<float>::infinity(), true},
               {-2, true},
               {2e6f, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.peak);
    TempFolder folder;
    const auto start = std::chrono::steady_clock::now();
    const auto outcome =
        RunHelper(folder.path(), dosing::EncodePdfRequest({kReport, 0, {plot(c.peak)}}));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    ASSERT_TRUE(outcome.Succeeded()) << outcome.output;
    const std::string path = outcome.output.substr(0, outcome.output.find('\n'));
    EXPECT_EQ(outcome.output,
              path + (c.leftOut ? "\nWITHOUT ITS CURVE: THE VALUES ARE OUT OF RANGE\n" : "\n"));
    EXPECT_EQ(dosing::testing::ReadAll(path).substr(0, 5), "%PDF-");
  }
}

// 40,000 pages would be more than the PDF library holds: the helper refuses the report, says why on
// its line and writes nothing. The longest report it takes is still written.
TEST(PdfHelperTest, AReportBeyondThePageLimitIsRefused) {
  TempFolder folder;
  std::string pages;
  for (int i = 0; i < 40000; ++i) pages += "LINE\r\n\x0c";
  auto outcome = RunHelper(folder.path(), dosing::EncodePdfRequest({pages, 0, {}}));
  EXPECT_EQ(outcome.kind, dosing::ChildOutcome::Kind::kExited);
  EXPECT_EQ(outcome.status, 2);
  EXPECT_EQ(outcome.output, "REPORT TOO LONG: 40000 PAGES, AT MOST 100\n");
  EXPECT_TRUE(fs::is_empty(folder.path()));
  pages.resize(100 * std::string("LINE\r\n\x0c").size());
  outcome = RunHelper(folder.path(), dosing::EncodePdfRequest({pages, 0, {}}));
  EXPECT_TRUE(outcome.Succeeded()) << outcome.output;
  // Nor is an endless request read without end.
  outcome = RunHelper(folder.path(), std::string(5 << 20, 'x'));
  EXPECT_EQ(outcome.status, 2);
  EXPECT_EQ(outcome.output, "MALFORMED INPUT: MORE THAN 4194304 BYTES\n");
}

// The helper waits on a request that never ends; the program that started it is killed (SIGKILL,
// which it cannot catch to stop its children): the helper goes with it.
TEST(PdfHelperTest, TheHelperEndsWithItsProgram) {
  TempFolder folder;
  const std::string fifo = folder.path() + "/request";
  const std::string pidFile = folder.path() + "/helper.pid";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Held open here, so the helper's input never ends of itself.
  const int request = open(fifo.c_str(), O_RDWR);
  ASSERT_GE(request, 0);
  const pid_t program = fork();
  if (program == 0) {
    execl("/bin/sh", "sh", "-c", "\"$0\" \"$1\" < \"$2\" & echo $! > \"$3\"; wait", kHelper.c_str(),
          folder.path().c_str(), fifo.c_str(), pidFile.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  pid_t helper = 0;
  for (int i = 0; i < 200 && helper == 0; ++i) {
    std::this_thread::sleep_for(10ms);
    helper = std::atoi(dosing::testing::ReadAll(pidFile).c_str());
  }
  ASSERT_GT(helper, 0);
  std::this_thread::sleep_for(100ms);  // the helper is reading its request
  ASSERT_EQ(kill(program, SIGKILL), 0);
  waitpid(program, nullptr, 0);
  bool gone = false;
  for (int i = 0; i < 200 && !gone; ++i) {
    std::this_thread::sleep_for(10ms);
    // Gone, or a zombie left for its new parent to reap.
    const std::string stat = dosing::testing::ReadAll("/proc/" + std::to_string(helper) + "/stat");
    gone = stat.empty() || stat.find(") Z ") != std::string::npos;
  }
  EXPECT_TRUE(gone) << "dosing-pdf " << helper << " outlived its program";
  if (!gone) kill(helper, SIGKILL);
  close(request);
}

// A report ended with the PDF copy asked for and the suite folder a test's own.
class PdfHelperFaultTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("DOSING_PRINTER", paper_.c_str(), 1);
    setenv("DOSING_PDF_DIR", copies_.path().c_str(), 1);
    setenv("DOSING_SUITE_DIR", suite_.path().c_str(), 1);
  }
  std::string EndReport(std::chrono::milliseconds printerTimeLimit = dosing::kPrinterTimeLimit,
                        const std::string& pagesBefore = "") {
    dosing::Settings settings = dosing::Settings::FromEnvironment();
    settings.printerTimeLimit = printerTimeLimit;
    dosing::Session s(nullptr, settings);
    dosing::PrinterText(s, pagesBefore);
    dosing::PrinterText(s, "ADMITTING NUMBER: 12345");
    dosing::PrinterNewLine(s);
    return dosing::PrinterEndReport(s);
  }

  TempFolder copies_, suite_, paperFolder_;
  std::string paper_ = paperFolder_.path() + "/report.prn";
  SavedSetting savedPrinter_{"DOSING_PRINTER"}, savedPdf_{"DOSING_PDF_DIR"},
      savedSuite_{"DOSING_SUITE_DIR"};
};

TEST_F(PdfHelperFaultTest, AHelperMissingFromTheSuiteFolderIsSaidAndThePaperGoes) {
  EXPECT_EQ(EndReport(), "PDF NOT WRITTEN: CANNOT START dosing-pdf: No such file or directory");
  EXPECT_EQ(dosing::testing::ReadAll(paper_), "ADMITTING NUMBER: 12345\r\n");
  EXPECT_TRUE(fs::is_empty(copies_.path()));
}

TEST_F(PdfHelperFaultTest, AHelperThatHangsIsStoppedAtTheTimeLimit) {
  const std::string stand_in = suite_.path() + "/dosing-pdf";
  std::ofstream(stand_in) << "#!/bin/sh\nexec sleep 30\n";
  chmod(stand_in.c_str(), 0700);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(EndReport(300ms),
            "PDF NOT WRITTEN: dosing-pdf DID NOT FINISH IN 1 SECONDS; IT WAS STOPPED");
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
  EXPECT_EQ(dosing::testing::ReadAll(paper_), "ADMITTING NUMBER: 12345\r\n");
}

TEST_F(PdfHelperFaultTest, AReportTheHelperRefusesIsSaidInItsWords) {
  setenv("DOSING_SUITE_DIR", DOSING_SUITE_BUILD_DIR, 1);
  std::string pages;
  for (int i = 0; i < 100; ++i) pages += "PAGE\x0c";
  EXPECT_EQ(EndReport(dosing::kPrinterTimeLimit, pages),
            "PDF NOT WRITTEN: REPORT TOO LONG: 101 PAGES, AT MOST 100");
  EXPECT_TRUE(fs::is_empty(copies_.path()));
}

TEST_F(PdfHelperFaultTest, AHelperThatCrashesIsSaid) {
  const std::string stand_in = suite_.path() + "/dosing-pdf";
  std::ofstream(stand_in) << "#!/bin/sh\nkill -SEGV $$\n";
  chmod(stand_in.c_str(), 0700);
  EXPECT_EQ(EndReport(), "PDF NOT WRITTEN: dosing-pdf STOPPED BY SIGNAL 11");
}

// A report the program never delivered (the run ended first) leaves nothing for the next run's
// report: not its text, and not its curve, which would put one patient's levels in another's
// record.
TEST_F(PdfHelperFaultTest, AReportNeverDeliveredLeavesNoCurveForTheNextReport) {
  const std::string request = suite_.path() + "/request";
  dosing::testing::WriteScript(suite_.path() + "/dosing-pdf", "cat > '" + request + "'\n");
  const auto run = [](void (*flow)(dosing::Session&)) {
    std::FILE* screens = std::tmpfile();
    auto terminal = dosing::MakeScriptedTerminal(-1, screens);
    dosing::RunFlowOn(flow, *terminal);
    std::fclose(screens);
  };
  run([](dosing::Session& s) {
    dosing::PrinterText(s, "ADMITTING NUMBER: 11111");
    dosing::ReportPlot curve;
    curve.title = "THE FIRST PATIENT'S LEVELS";
    curve.curve = {{0, 8}, {8, 1}};
    dosing::PrinterAttachPlot(s, curve);
    dosing::EndProgram();
  });
  run([](dosing::Session& s) {
    dosing::PrinterText(s, "ADMITTING NUMBER: 22222");
    dosing::PrinterNewLine(s);
    dosing::PrinterEndReport(s);
    dosing::EndProgram();
  });
  dosing::PdfRequest sent;
  std::string problem;
  ASSERT_TRUE(dosing::DecodePdfRequest(dosing::testing::ReadAll(request), &sent, &problem))
      << problem;
  EXPECT_EQ(sent.report, "ADMITTING NUMBER: 22222\r\n");
  EXPECT_TRUE(sent.plots.empty()) << sent.plots.front().title;
}

}  // namespace
