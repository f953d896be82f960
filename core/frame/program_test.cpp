/*
 * Checks the date text, the exceptions that end or chain a program, and RunCommand against real
 * shell scripts. The fixture makes a temporary suite folder, points both the environment and the
 * session at it and writes CMD.BAT; a test may add scripts of its own, runs one through RunCommand
 * and looks for its effect on the screen grid, in the printer's file or on disk. Time zone,
 * environment and standard input belong to the whole process, so a change to one reaches later
 * tests unless it is undone.
 */
#include "core/frame/program.h"

#include <unistd.h>

#include <cstdlib>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support.h"

#include "core/terminal/console.h"
#include "core/printing/printer.h"
#include "core/terminal/terminal.h"

namespace dosing {
namespace {

using dosing::testing::ReadAll;
using dosing::testing::SavedSetting;
using dosing::testing::WriteScript;

namespace fs = std::filesystem;

std::string Blank() { return std::string(80, ' '); }
// Columns count from 1, so RowWith(5, "AB") puts the A at index 4. The text must end by column 80;
// a longer one would make the row wider than 80 and it could match no screen row.
std::string RowWith(int col, const std::string& text) {
  std::string row(80, ' ');
  row.replace(col - 1, text.size(), text);
  return row;
}

TEST(ProgramTodayTest, MonthDayYearInLocalTime) {
  SavedSetting savedZone("TZ");
  struct Case {
    const char* zone;
    int year, month, day, hour, minute;
    const char* want;
  };
  // The zones put local midnight on another UTC day, so a date read in UTC would show.
  const Case cases[] = {
      {"ABC+5", 1988, 3, 5, 12, 0, "03-05-1988"},
      {"ABC+5", 1988, 3, 5, 23, 30, "03-05-1988"},
      {"XYZ-10", 1988, 3, 5, 0, 30, "03-05-1988"},
      {"XYZ-10", 2024, 12, 31, 9, 0, "12-31-2024"},
      {"ABC+5", 2000, 1, 1, 0, 0, "01-01-2000"},
  };
  // In TZ the sign counts hours west of UTC. 23:30 on March 5 in ABC+5 is 04:30 UTC on March 6,
  // and 00:30 on March 5 in XYZ-10 is 14:30 UTC on March 4; both must still read 03-05-1988.
  for (const auto& c : cases) {
    setenv("TZ", c.zone, 1);
    tzset();
    std::tm local{};
    // std::tm counts years from 1900 and months from 0, so March 1988 is stored as 88 and 2.
    local.tm_year = c.year - 1900;
    local.tm_mon = c.month - 1;
    local.tm_mday = c.day;
    local.tm_hour = c.hour;
    local.tm_min = c.minute;
    local.tm_isdst = -1;
    const std::time_t when = std::mktime(&local);
    EXPECT_EQ(TodayText(when), c.want) << c.zone << " " << c.hour << ":" << c.minute;
  }
  unsetenv("TZ");
  tzset();
  EXPECT_EQ(TodayText().size(), 10u);
  EXPECT_EQ(TodayText(), TodayText(std::time(nullptr)));
}

TEST(ProgramExitTest, EndAndChainUnwindWithWhatToDoNext) {
  try {
    EndProgram();
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.status, 0);
    EXPECT_EQ(exit.chainTo, "");
    EXPECT_EQ(exit.message, "");
  }
  try {
    ChainProgram("TRIAGE");
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.status, 0);
    EXPECT_EQ(exit.chainTo, "TRIAGE");
    EXPECT_EQ(exit.message, "");
  }
  // The try blocks above check the fields but would pass unnoticed if a call simply returned;
  // these two lines demand the throw itself.
  EXPECT_THROW(EndProgram(), ProgramExit);
  EXPECT_THROW(ChainProgram("TRIAGE"), ProgramExit);
}

// A suite folder of the test's own holding small command files.
class ProgramCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char folder[] = "/tmp/dosing-program-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    dir_ = folder;
    setenv("DOSING_SUITE_DIR", dir_.c_str(), 1);
    // The argument count and the first argument, bracketed so blanks show.
    WriteScript(dir_ / "CMD.BAT", "printf '%s:[%s]\\n' \"$#\" \"$1\"\n");
    // The session is a member, built before SetUp runs, so it took its settings before the
    // variable was set. The folder is therefore also stored in it directly.
    s.settings.suiteDir = dir_;
    s.settings.printer = "/dev/null";
  }
  void TearDown() override {
    // With an error_code, remove_all reports a failed cleanup there instead of throwing out of
    // TearDown.
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  SavedSetting savedSuite_{"DOSING_SUITE_DIR"};
  fs::path dir_;
  Session s;
};

TEST_F(ProgramCommandTest, CommandFileOutputLandsOnTheScreenAtTheCursor) {
  Locate(s, 19, 5);
  PrintText(s, "AB");
  RunCommand(s, "CMD.BAT", "12", OutputSink::kScreen);
  // "AB" fills columns 5 and 6 and the script's output follows at column 7 without a gap; its line
  // end then moves the cursor to row 20, column 1.
  EXPECT_EQ(s.screen.RowText(19), RowWith(5, "AB1:[12]"));
  EXPECT_EQ(s.screen.Row(), 20);
  EXPECT_EQ(s.screen.Col(), 1);
  for (int row = 1; row <= 25; ++row) {
    if (row != 19) {
      EXPECT_EQ(s.screen.RowText(row), Blank()) << row;
    }
  }
}

TEST_F(ProgramCommandTest, ArgumentArrivesWholeAndIsNeverRunAsCommands) {
  const fs::path planted = dir_ / "planted";
  const std::string p = planted.string();
  // The argument as typed, and what the command file received.
  struct Case {
    std::string argument;
    std::string shown;
  };
  // The count must be 1 in each row: an empty argument is still passed, and one with blanks is not
  // split.
  const Case cases[] = {
      {"12", "1:[12]"},
      {"", "1:[]"},
      {"1 2", "1:[1 2]"},
      {" 12 ", "1:[ 12 ]"},
      {"12; touch " + p, "1:[12; touch " + p + "]"},
      {"; touch " + p, "1:[; touch " + p + "]"},
      {"12 && touch " + p, "1:[12 && touch " + p + "]"},
      {"12 | touch " + p, "1:[12 | touch " + p + "]"},
      {"$(touch " + p + ")", "1:[$(touch " + p + ")]"},
      {"`touch " + p + "`", "1:[`touch " + p + "`]"},
      {"12 > " + p, "1:[12 > " + p + "]"},
      {"'12' \"x\" *", "1:['12' \"x\" *]"},
  };
  for (const auto& c : cases) {
    ASSERT_LE(c.shown.size(), 80u);
    // A fresh session gives a blank grid with the cursor at row 1, column 1. The old settings are
    // copied into it before the assignment replaces s.
    s = Session(nullptr, s.settings);
    const ChildOutcome outcome = RunCommand(s, "CMD.BAT", c.argument, OutputSink::kScreen);
    EXPECT_TRUE(outcome.Succeeded()) << c.argument;
    EXPECT_EQ(s.screen.RowText(1), RowWith(1, c.shown)) << c.argument;
    EXPECT_EQ(s.screen.RowText(2), Blank()) << c.argument;
    EXPECT_FALSE(fs::exists(planted)) << c.argument;
  }
  // What no screen row can show: line ends, other control codes, a very long text. A recording
  // command file keeps exactly what it received.
  const fs::path got = dir_ / "got";
  // The argument is written without an added line end, so one that itself ends in a newline can be
  // compared byte for byte.
  WriteScript(dir_ / "REC.BAT", "{ printf '%s\\n' \"$#\"; printf '%s' \"$1\"; } > '" + got.string() + "'\n");
  const std::string exact[] = {
      "12\ntouch " + p,
      "12\rtouch " + p,
      "12\n\ntouch " + p + "\n",
      "\x1b[2J12\ttouch " + p,
      std::string(100000, '1') + "; touch " + p,
  };
  for (const auto& argument : exact) {
    // Without this, a run that recorded nothing could pass on the file left by the run before.
    fs::remove(got);
    EXPECT_TRUE(RunCommand(s, "REC.BAT", argument, OutputSink::kScreen).Succeeded());
    EXPECT_EQ(ReadAll(got), "1\n" + argument);
    EXPECT_FALSE(fs::exists(planted));
  }
}

TEST_F(ProgramCommandTest, CommandFileOutputForThePrinterKeepsItsPlaceInTheReport) {
  const fs::path printer = dir_ / "printer";
  s.settings.printer = printer.string();
  WriteScript(dir_ / "LIST.BAT", "printf 'A\\r\\nB\\nC'\n");
  PrinterText(s, "HEAD");
  PrinterNewLine(s);
  RunCommand(s, "CMD.BAT", "12", OutputSink::kPrinter);
  RunCommand(s, "LIST.BAT", "12", OutputSink::kPrinter);
  // The command left the printer in column 2.
  PrinterTab(s, 5);
  PrinterText(s, "FOOT");
  PrinterNewLine(s);
  EXPECT_EQ(PrinterEndReport(s), "");
  // Both CR LF and a bare LF from the script reach the paper as CR LF. "C" has no line end, so the
  // tab from column 2 to column 5 adds three blanks before FOOT.
  EXPECT_EQ(ReadAll(printer), "HEAD\r\n1:[12]\r\nA\r\nB\r\nC   FOOT\r\n");
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(s.screen.RowText(row), Blank()) << row;
}

TEST_F(ProgramCommandTest, ErrorOutputAndFailureStatusOfACommandFile) {
  // The script writes only to standard error, so the text on row 1 proves that this stream is
  // captured too.
  WriteScript(dir_ / "FAIL.BAT", "echo \"NO MONOGRAPH ON FILE FOR $1\" >&2\nexit 3\n");
  const ChildOutcome outcome = RunCommand(s, "FAIL.BAT", "99", OutputSink::kScreen);
  EXPECT_EQ(s.screen.RowText(1), RowWith(1, "NO MONOGRAPH ON FILE FOR 99"));
  EXPECT_EQ(outcome.kind, ChildOutcome::Kind::kExited);
  EXPECT_EQ(outcome.status, 3);
}

TEST_F(ProgramCommandTest, CommandFileReadsNothingFromTheProgramsInput) {
  // The program's keys stand on its standard input; the command file must not take them.
  int keys[2];
  ASSERT_EQ(pipe(keys), 0);
  ASSERT_EQ(write(keys[1], "SECRET\n", 7), 7);
  // Closing the write end makes the pipe end after its 7 bytes; a reader that went past them would
  // otherwise wait forever.
  close(keys[1]);
  const int saved = dup(0);
  dup2(keys[0], 0);
  close(keys[0]);
  WriteScript(dir_ / "READ.BAT", "cat\necho \"END $1\"\n");
  RunCommand(s, "READ.BAT", "7", OutputSink::kScreen);
  char left[16] = {};
  const ssize_t n = read(0, left, sizeof left);
  // Standard input is put back before the checks, so later tests get the real one whatever the
  // outcome.
  dup2(saved, 0);
  close(saved);
  EXPECT_EQ(s.screen.RowText(1), RowWith(1, "END 7"));
  EXPECT_EQ(std::string(left, n > 0 ? static_cast<size_t>(n) : 0), "SECRET\n");
}

TEST_F(ProgramCommandTest, OnlyCommandFilesOfTheSuiteFolderRun) {
  const fs::path planted = dir_ / "planted";
  // A script that ran would leave two traces, the planted file and RAN on the screen; both are
  // looked for below.
  const std::string mark = "echo ran > '" + planted.string() + "'\necho RAN\n";
  fs::create_directory(dir_ / "sub");
  WriteScript(dir_ / "sub" / "MARK.BAT", mark);
  char elsewhere[] = "/tmp/dosing-elsewhere-XXXXXX";
  ASSERT_NE(mkdtemp(elsewhere), nullptr);
  WriteScript(fs::path(elsewhere) / "MARK.BAT", mark);
  // Among these are a name that does not exist, real scripts in a subfolder and outside, and plain
  // folders. Joining an absolute path with fs::path's "/" drops the folder on the left, so the
  // absolute entry would reach the outside script if it were merely joined.
  const std::string files[] = {
      "NOPE.BAT",
      "sub/MARK.BAT",
      "./sub/MARK.BAT",
      std::string(elsewhere) + "/MARK.BAT",
      "../" + fs::path(elsewhere).filename().string() + "/MARK.BAT",
      "sub",
      "..",
      "",
  };
  for (const auto& file : files) {
    s = Session(nullptr, s.settings);
    // Starting away from the top lets the checks below show that a refused command neither writes
    // nor moves the cursor.
    Locate(s, 19, 1);
    const ChildOutcome outcome = RunCommand(s, file, "12", OutputSink::kScreen);
    EXPECT_EQ(outcome.kind, ChildOutcome::Kind::kCouldNotStart) << file;
    EXPECT_EQ(s.screen.RowText(19), Blank()) << file;
    EXPECT_EQ(s.screen.Row(), 19) << file;
    EXPECT_FALSE(fs::exists(planted)) << file;
  }
  std::error_code ignored;
  fs::remove_all(elsewhere, ignored);
}

// Records the calls the console makes on its backend, and whether the command had run by then.
class RecordingTerminal final : public Terminal {
 public:
  explicit RecordingTerminal(fs::path marker) : marker_(std::move(marker)) {}
  void Show(const Screen&) override {}
  void AwaitingInput(const Screen&) override {}
  int ReadKey() override { return kKeyInputEnded; }
  void Tone(int, int) override {}
  void Finish(const Screen&) override {}
  // The script creates the marker file, so its existence dates the call: the plain "suspend" means
  // the script had not yet run, and the plain "resume" that it had.
  void Suspend() override { calls.push_back(fs::exists(marker_) ? "suspend after" : "suspend"); }
  void Resume(const Screen&) override {
    calls.push_back(fs::exists(marker_) ? "resume" : "resume before");
  }
  std::vector<std::string> calls;

 private:
  fs::path marker_;
};

TEST_F(ProgramCommandTest, TerminalIsGivenBackWhileTheCommandFileRuns) {
  const fs::path marker = dir_ / "ran";
  WriteScript(dir_ / "MARK.BAT", "touch '" + marker.string() + "'\necho SHOWN\n");
  RecordingTerminal terminal(marker);
  s.terminal = &terminal;
  RunCommand(s, "MARK.BAT", "1", OutputSink::kScreen);
  EXPECT_EQ(terminal.calls, (std::vector<std::string>{"suspend", "resume"}));
  EXPECT_EQ(s.screen.RowText(1), RowWith(1, "SHOWN"));
  // The session outlives this local terminal and does not own it, so the pointer is cleared before
  // the terminal is destroyed.
  s.terminal = nullptr;
}

TEST_F(ProgramCommandTest, CommandFileStillRunningAtTheTimeLimitIsStoppedWithWhatItWrote) {
  WriteScript(dir_ / "HANG.BAT", "echo \"PART OF $1\"\nsleep 30\n");
  s.settings.commandTimeLimit = std::chrono::milliseconds(300);
  const auto start = std::chrono::steady_clock::now();
  const ChildOutcome outcome = RunCommand(s, "HANG.BAT", "12", OutputSink::kScreen);
  // The script would sleep for 30 seconds; returning within one second shows that the 300 ms limit
  // cut it short.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  EXPECT_EQ(outcome.kind, ChildOutcome::Kind::kTimedOut);
  EXPECT_EQ(s.screen.RowText(1), RowWith(1, "PART OF 12"));
  EXPECT_EQ(kCommandTimeLimit, std::chrono::seconds(30));
}

TEST_F(ProgramCommandTest, SuiteFolderIsTheSettingOrTheProgramsOwnFolder) {
  EXPECT_EQ(Settings::FromEnvironment().suiteDir, dir_);
  unsetenv("DOSING_SUITE_DIR");
  // With the variable unset the folder comes from the running binary, which Linux exposes as the
  // link /proc/self/exe.
  EXPECT_EQ(Settings::FromEnvironment().suiteDir, fs::read_symlink("/proc/self/exe").parent_path());
}

}  // namespace
}  // namespace dosing
