// The built aminodose run in scripted mode exactly as a user's script runs it: keys piped to its
// standard input, screens read from its standard output, the exit status and standard error checked.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "dosing_programs.h"
#include "tests/support.h"

extern char** environ;

namespace {

using dosing::testing::ReadAll;
using dosing::testing::SavedSetting;
using dosing::testing::WriteScript;

namespace fs = std::filesystem;

const char* const kAminodose = DOSING_SUITE_BUILD_DIR "/aminodose";
const char* const kRenaldose = DOSING_SUITE_BUILD_DIR "/renaldose";
const char* const kTheodose = DOSING_SUITE_BUILD_DIR "/theodose";
// A whole aminodose consultation with its report, ending at the main menu's way out.
const char* const kAminodoseConsultation =
    "1\nm\n154\n70\n40\nn\nn\n1.0\n2\n1\nn\ny\nn\n140\n \n8\n130\n2\nDOE\nJOHN\n12345\n401\nSMITH\ny\n n\n3\n4\n";

struct Outcome {
  bool exited = false;  // ended by itself, not by a signal or the time limit
  int status = -1;
  std::string out;
  std::string err;
};

class ScriptedBinaryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char folder[] = "/tmp/dosing-binary-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    work_ = folder;
    suite_ = work_ / "suite";
    fs::create_directory(suite_);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(work_, ignored);
  }

  // Runs the program (aminodose unless named) with these keys piped in (or, keysFromFile, read from
  // a file) and the suite folder set to this test's own. screensUnread: standard output is a pipe
  // whose reader takes the first screen and goes away.
  Outcome Run(const std::string& keys, const char* binary = kAminodose, bool keysFromFile = false,
              bool screensUnread = false) {
    Outcome outcome;
    std::vector<std::string> settings;
    for (char** entry = environ; *entry != nullptr; ++entry) {
      const std::string text = *entry;
      if (text.rfind("DOSING_", 0) != 0) settings.push_back(text);
    }
    settings.push_back("DOSING_SUITE_DIR=" + suite_.string());
    settings.push_back("DOSING_PRINTER=" + (work_ / "printer").string());
    std::vector<char*> env;
    for (auto& text : settings) env.push_back(text.data());
    env.push_back(nullptr);

    const fs::path out = work_ / "stdout", err = work_ / "stderr";
    int keysPipe[2];
    if (pipe(keysPipe) != 0) {
      ADD_FAILURE() << "pipe: " << std::strerror(errno);
      return outcome;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const fs::path keysFile = work_ / "keys";
    if (keysFromFile) {
      std::ofstream(keysFile, std::ios::binary) << keys;
      posix_spawn_file_actions_addopen(&actions, 0, keysFile.c_str(), O_RDONLY, 0);
    } else {
      posix_spawn_file_actions_adddup2(&actions, keysPipe[0], 0);
    }
    posix_spawn_file_actions_addclose(&actions, keysPipe[0]);
    posix_spawn_file_actions_addclose(&actions, keysPipe[1]);
    int screensPipe[2] = {-1, -1};
    if (screensUnread) {
      if (pipe(screensPipe) != 0) {
        ADD_FAILURE() << "pipe: " << std::strerror(errno);
        return outcome;
      }
      posix_spawn_file_actions_adddup2(&actions, screensPipe[1], 1);
      posix_spawn_file_actions_addclose(&actions, screensPipe[0]);
      posix_spawn_file_actions_addclose(&actions, screensPipe[1]);
    } else {
      posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    }
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::string program = binary;
    char* argv[] = {program.data(), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, binary, &actions, nullptr, argv, env.data());
    posix_spawn_file_actions_destroy(&actions);
    close(keysPipe[0]);
    if (screensUnread) {
      close(screensPipe[1]);
      // The first screen is written before any key is read.
      std::string first;
      char byte;
      while (first.find("\f\n") == std::string::npos && read(screensPipe[0], &byte, 1) == 1) first += byte;
      close(screensPipe[0]);
    }
    if (spawned != 0) {
      close(keysPipe[1]);
      ADD_FAILURE() << "cannot start " << binary << ": " << std::strerror(spawned);
      return outcome;
    }
    // The keys are few: they fit the pipe, and closing it is the end of the input.
    struct sigaction ignore {}, previous {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &previous);
    const std::string_view piped = keysFromFile ? std::string_view() : std::string_view(keys);
    const ssize_t written = write(keysPipe[1], piped.data(), piped.size());
    close(keysPipe[1]);
    sigaction(SIGPIPE, &previous, nullptr);
    EXPECT_EQ(written, static_cast<ssize_t>(piped.size()));

    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (;;) {
      const pid_t done = waitpid(pid, &status, WNOHANG);
      if (done == pid) break;
      if (std::chrono::steady_clock::now() > deadline) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        ADD_FAILURE() << binary << " did not end with its input";
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    outcome.exited = WIFEXITED(status);
    outcome.status = outcome.exited ? WEXITSTATUS(status) : -1;
    if (!screensUnread) outcome.out = ReadAll(out);
    outcome.err = ReadAll(err);
    return outcome;
  }

  // The snapshots at the start of the output, each exactly 25 lines and a form-feed line; whatever
  // follows the last form-feed line is left in *rest.
  static std::vector<std::vector<std::string>> Snapshots(const std::string& out, std::string* rest) {
    std::vector<std::vector<std::string>> screens;
    std::vector<std::string> screen;
    size_t start = 0, afterLast = 0;
    while (start < out.size()) {
      const size_t end = out.find('\n', start);
      if (end == std::string::npos) break;
      const std::string line = out.substr(start, end - start);
      start = end + 1;
      if (line == "\f") {
        EXPECT_EQ(screen.size(), 25u) << "snapshot " << screens.size();
        screens.push_back(screen);
        screen.clear();
        afterLast = start;
      } else {
        EXPECT_LE(line.size(), 80u);
        EXPECT_TRUE(line.empty() || line.back() != ' ') << "[" << line << "]";
        screen.push_back(line);
      }
    }
    *rest = out.substr(afterLast);
    return screens;
  }

  static std::string TextAt(const std::vector<std::string>& screen, int row, int col, size_t length) {
    std::string text = screen.at(row - 1);
    text.resize(80, ' ');
    return text.substr(col - 1, length);
  }

  static int LineCount(const std::string& text) {
    int lines = 0;
    for (const char c : text) lines += c == '\n';
    return lines;
  }

  fs::path work_;
  fs::path suite_;
};

TEST_F(ScriptedBinaryTest, MainMenuIsTheFirstScreenAndInputEndingIsAFailure) {
  const Outcome run = Run("4");
  EXPECT_TRUE(run.exited);
  EXPECT_NE(run.status, 0);
  EXPECT_EQ(LineCount(run.err), 1) << run.err;
  EXPECT_GT(run.err.size(), 1u);

  std::string rest;
  const auto screens = Snapshots(run.out, &rest);
  EXPECT_EQ(rest, "");
  // The menu as it waits for the answer, then the screen it was left on.
  ASSERT_EQ(screens.size(), 2u) << run.out;
  const auto& menu = screens[0];
  const std::string title = "AMINOGLYCOSIDE DOSING PROGRAM";
  EXPECT_EQ(TextAt(menu, 1, 1, 21 + title.size()), std::string(21, ' ') + title);
  EXPECT_EQ(TextAt(menu, 8, 1, 13), std::string(13, ' '));
  EXPECT_EQ(TextAt(menu, 8, 14, 27), " 1.  CALCULATE INITIAL DOSE");
  EXPECT_EQ(TextAt(menu, 14, 14, 24), " 4.  RETURN TO MAIN MENU");
  EXPECT_EQ(TextAt(menu, 20, 1, 24), std::string(24, ' '));
  EXPECT_EQ(TextAt(menu, 20, 25, 56), " ENTER NUMBER OF OPTION? " + std::string(31, ' '));
  EXPECT_EQ(TextAt(screens[1], 20, 25, 27), " ENTER NUMBER OF OPTION? 4 ");
  EXPECT_FALSE(fs::exists(work_ / "printer"));
}

// terminfo's library is the system's own, linked at the start: a whole consultation, report and
// all, maps the shared one the system has, not a copy of its own. The dynamic loader says what it
// loads (LD_DEBUG), the C library among it.
TEST_F(ScriptedBinaryTest, TheTerminalLibraryIsTheSystemsOwn) {
  SavedSetting debug("LD_DEBUG");
  setenv("LD_DEBUG", "files", 1);
  const Outcome run = Run(kAminodoseConsultation);
  EXPECT_TRUE(run.exited);
  EXPECT_TRUE(fs::exists(work_ / "printer")) << run.err;  // the consultation went through to its report
  EXPECT_NE(run.err.find("file=libc.so.6"), std::string::npos) << run.err;
  const size_t loaded = run.err.find("file=libtinfo.so");
  ASSERT_NE(loaded, std::string::npos) << run.err;
  const std::string line = run.err.substr(loaded, run.err.find('\n', loaded) - loaded);
  EXPECT_NE(line.find("needed by"), std::string::npos) << line;
}

// The C library's mathematics is loaded when a program first calculates, not at its start: no
// program of the suite, nor TRIAGE, maps libm to draw its first screen, and a whole consultation
// loads it once its figures are wanted, while the figures stay libm's own (the qualification
// cases hold them to the byte).
TEST_F(ScriptedBinaryTest, TheMathematicsLibraryIsLoadedOnlyOnceAProgramCalculates) {
#ifndef DOSING_PROGRAMS_LOAD_LIBM_ON_DEMAND
  GTEST_SKIP() << "the programs are linked with the shared C++ runtime and libm (sanitizer builds)";
#else
  SavedSetting debug("LD_DEBUG");
  setenv("LD_DEBUG", "files", 1);
  std::vector<std::string> programs = {"TRIAGE"};
  for (const auto& program : dosing::testing::kPrograms) programs.push_back(program.name);
  for (const std::string& name : programs) {
    const std::string binary = DOSING_SUITE_BUILD_DIR "/" + name;
    const Outcome run = Run("", binary.c_str());
    EXPECT_NE(run.out.find("\f\n"), std::string::npos) << name << " drew no first screen: " << run.err;
    EXPECT_NE(run.err.find("file=libc.so.6"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("libm.so"), std::string::npos) << name << " loads libm at its start:\n" << run.err;
  }

  const Outcome run = Run(kAminodoseConsultation);
  EXPECT_TRUE(fs::exists(work_ / "printer")) << run.err;
  const size_t loaded = run.err.find("file=libm.so.6");
  ASSERT_NE(loaded, std::string::npos) << run.err;
  const std::string line = run.err.substr(loaded, run.err.find('\n', loaded) - loaded);
  EXPECT_NE(line.find("dynamically loaded"), std::string::npos) << line;
  const std::string printed = ReadAll(work_ / "printer");
  EXPECT_NE(printed.find("GENTAMICIN"), std::string::npos) << printed;
#endif
}

TEST_F(ScriptedBinaryTest, TriageThatCannotBeStartedIsNamedOnStandardError) {
  const Outcome run = Run("4\n");
  EXPECT_TRUE(run.exited);
  EXPECT_NE(run.status, 0);
  EXPECT_EQ(LineCount(run.err), 1) << run.err;
  EXPECT_NE(run.err.find("TRIAGE"), std::string::npos) << run.err;

  std::string rest;
  const auto screens = Snapshots(run.out, &rest);
  EXPECT_EQ(rest, "");
  EXPECT_EQ(screens.size(), 2u);
}

TEST_F(ScriptedBinaryTest, SuiteFolderWithControlCodesReachesStandardErrorHarmless) {
  // A folder name that would clear the screen and retitle the window, were it sent as it is.
  suite_ = work_ / "ward\x1b]0;owned\x07\x1b[2J";
  fs::create_directory(suite_);
  const Outcome run = Run("4\n");
  EXPECT_TRUE(run.exited);
  EXPECT_NE(run.status, 0);
  EXPECT_EQ(LineCount(run.err), 1) << run.err;
  EXPECT_EQ(run.err.find_first_of("\x1b\x07"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("ward?]0;owned??[2J/TRIAGE"), std::string::npos) << run.err;
}

// A site file with a line that is no setting stops every program, TRIAGE too, before its first
// screen, with the one line that names the file and the line; a site file that is a folder too.
TEST_F(ScriptedBinaryTest, AFaultySiteFileStopsEveryProgramBeforeItsFirstScreen) {
  const std::string file = (suite_ / "site.conf").string();
  std::ofstream(file) << "hospital = WARD 7\nprintr = lp:LASER2\n";
  for (const char* binary : {kAminodose, kRenaldose, kTheodose, DOSING_SUITE_BUILD_DIR "/vancodose",
                             DOSING_SUITE_BUILD_DIR "/TRIAGE"}) {
    // The keys come from a file: a program that ends at once reads none of them.
    const Outcome run = Run("1\n", binary, true);
    EXPECT_TRUE(run.exited) << binary;
    EXPECT_EQ(run.status, 1) << binary;
    EXPECT_EQ(run.out, "") << binary;
    EXPECT_EQ(run.err, file + ", line 2: \"printr\" is not a setting; the settings are hospital, "
                              "reference-author, printer, pdf-folder, monographs, records\n")
        << binary;
  }
  fs::remove(file);
  fs::create_directory(file);
  const Outcome run = Run("1\n", kAminodose, true);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, file + ": cannot be read: it is a folder\n");
  EXPECT_FALSE(fs::exists(work_ / "printer"));
}

TEST_F(ScriptedBinaryTest, ReturnToMainMenuStartsTriageInItsPlace) {
  const fs::path ran = suite_ / "triage-ran";
  std::ofstream(suite_ / "TRIAGE")
      << "#!/bin/sh\n"
         "d=\"${0%/*}\"\n"
         "echo \"$#\" > \"$d/triage-ran\"\n"
         "cat > \"$d/triage-keys\"\n"
         "echo 'TRIAGE MENU'\n"
         "exit 7\n";
  fs::permissions(suite_ / "TRIAGE", fs::perms::owner_all);

  const Outcome run = Run("4\n9\n");
  EXPECT_TRUE(run.exited);
  EXPECT_EQ(run.status, 7);
  EXPECT_EQ(run.err, "");
  ASSERT_TRUE(fs::exists(ran));
  // Started with no arguments, and the keys after the answer are left for it.
  EXPECT_EQ(ReadAll(ran), "0\n");
  EXPECT_EQ(ReadAll(suite_ / "triage-keys"), "9\n");

  // The program's screens are all out before TRIAGE writes anything.
  std::string rest;
  const auto screens = Snapshots(run.out, &rest);
  EXPECT_EQ(screens.size(), 2u);
  EXPECT_EQ(rest, "TRIAGE MENU\n");
}

// A whole consultation, then its way out to TRIAGE, then far more keys than one block of input:
// everything after the last key the program used reaches TRIAGE (here a script that keeps what it
// reads), in order, none lost and none doubled, from a pipe (which holds only part of them at a
// time) and from a file.
TEST_F(ScriptedBinaryTest, KeysAfterTheWayOutReachTriageWhole) {
  std::ofstream(suite_ / "TRIAGE") << "#!/bin/sh\nexec cat > \"${0%/*}/triage-keys\"\n";
  fs::permissions(suite_ / "TRIAGE", fs::perms::owner_all);
  std::string after;
  for (int i = 0; i < 200000; ++i) after += static_cast<char>(' ' + (i * 7 + i / 95) % 95);
  struct Case {
    const char* binary;
    std::string keys;  // a whole consultation with its report, ending at the main menu's way out
  };
  const Case cases[] = {
      {kAminodose, kAminodoseConsultation},
      {DOSING_SUITE_BUILD_DIR "/vancodose",
       "1\nm\n154\n70\n40\n1\ny\n 1750\n1000\n12\n2\nDOE\nJOHN\n12345\n401\nSMITH\ny\n n\n3\n3\n"},
  };
  for (const Case& c : cases) {
    for (const bool fromFile : {false, true}) {
      SCOPED_TRACE(std::string(c.binary) + (fromFile ? " from a file" : " through a pipe"));
      fs::remove(suite_ / "triage-keys");
      const Outcome run = Run(c.keys + after, c.binary, fromFile);
      EXPECT_TRUE(run.exited);
      EXPECT_EQ(run.status, 0) << run.err;
      const std::string reached = ReadAll(suite_ / "triage-keys");
      EXPECT_EQ(reached.size(), after.size());
      EXPECT_TRUE(reached == after) << "the keys TRIAGE got differ from those typed after the way out";
      EXPECT_NE(ReadAll(work_ / "printer").find("DOE"), std::string::npos) << "the report was printed";
    }
  }
}

// The reader of the screens goes away after the first: the keys of a whole consultation are all at
// hand, yet the program ends before its report leaves, and says why.
TEST_F(ScriptedBinaryTest, ScreensNobodyReadsEndTheProgramBeforeTheReportLeaves) {
  // Through a pipe, so that the reader is gone before the first key arrives.
  const Outcome run = Run(kAminodoseConsultation, kAminodose, false, true);
  EXPECT_TRUE(run.exited);
  EXPECT_NE(run.status, 0);
  EXPECT_NE(run.err.find("standard output"), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(work_ / "printer")) << "a report was printed for screens nobody saw";
}

TEST_F(ScriptedBinaryTest, RenaldoseRunsItsShippedCommandFilesAndEndsWithStatusZero) {
  for (const char* file : {"MONOVIEW.BAT", "MONOLIST.BAT", "catalogue.txt"}) {
    fs::copy_file(fs::path(DOSING_SUITE_BUILD_DIR) / file, suite_ / file);
  }
  fs::create_directory(suite_ / "monographs");
  const Outcome run = Run("2\n12\nm\n154\n70\n60\nn\nn\n1\ny\nx\nNONE\ny\n1\nDOE\nJ\n1\n2\nS\ny\nxn\n4\n6\n",
                          kRenaldose);
  EXPECT_TRUE(run.exited);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  std::string rest;
  const auto screens = Snapshots(run.out, &rest);
  EXPECT_EQ(rest, "");
  ASSERT_GE(screens.size(), 2u);
  EXPECT_EQ(TextAt(screens[0], 1, 25, 24), "DRUG DOSING CONSULTATION");
  bool shown = false;
  for (const auto& screen : screens) {
    shown = shown || TextAt(screen, 1, 1, 48) == "NO MONOGRAPH IS ON FILE FOR DRUG 12, AMOXICILLIN";
  }
  EXPECT_TRUE(shown);
  EXPECT_NE(ReadAll(work_ / "printer").find("\r\nNO MONOGRAPH IS ON FILE FOR DRUG 12, AMOXICILLIN\r\n"),
            std::string::npos);
}

// theodose ends from its menu: the screen cleared, status 0, nothing on standard error, and the
// report of the consultation before it in the printer file.
TEST_F(ScriptedBinaryTest, TheodoseEndsFromItsMenu) {
  const Outcome run = Run("4\nm\n154\n70\n40\ny\n600\n10\ny\n\n300\n12\n2\nDOE\nJOHN\n1\n2\nSMITH\ny\n"
                          "n\n5\n",
                          kTheodose);
  EXPECT_TRUE(run.exited);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  std::string rest;
  const auto screens = Snapshots(run.out, &rest);
  EXPECT_EQ(rest, "");
  ASSERT_GE(screens.size(), 2u);
  EXPECT_EQ(TextAt(screens[0], 20, 25, 25), " ENTER NUMBER OF OPTION? ");
  EXPECT_EQ(screens.back(), std::vector<std::string>(25, ""));
  const std::string printed = ReadAll(work_ / "printer");
  EXPECT_EQ(printed.rfind("\r\n\r\n\x1bI1\r\n\x0e     THEOPHYLLINE DOSING CONSULTATION\r\n", 0), 0u);
  EXPECT_NE(printed.find("    RECOMMENDED DOSE AND INTERVAL:  300  MG OF THEO-DUR EVERY  12  HOURS\r\n"),
            std::string::npos);
}

}  // namespace
