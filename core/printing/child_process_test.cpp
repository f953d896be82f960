#include "core/printing/child_process.h"

#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>

#include "core/terminal/terminal.h"

#include <gtest/gtest.h>

namespace dosing {
namespace {

namespace fs = std::filesystem;
using Kind = ChildOutcome::Kind;
using std::chrono::milliseconds;

// An lp that writes without end (exec yes), or far more than a message needs: only the first
// kilobytes are kept, the rest is read and dropped, and how the child ended is still known.
TEST(ChildProcessTest, OutputBeyondTheLimitIsReadAndDropped) {
  const struct {
    const char* name;
    std::vector<std::string> argv;
    Kind kind;
    int status;
    char fill;
  } cases[] = {
      {"endless", {"yes"}, Kind::kTimedOut, 0, 'y'},
      {"40 MB, then a failure",
       {"sh", "-c", "head -c 40000000 /dev/zero | tr '\\0' x; exit 3"}, Kind::kExited, 3, 'x'},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ChildProcess child(c.argv, "");
    const ChildOutcome outcome = child.Wait(milliseconds(1500), kMessageOutputLimit);
    EXPECT_EQ(outcome.kind, c.kind);
    EXPECT_EQ(outcome.status, c.status);
    ASSERT_EQ(outcome.output.size(), kMessageOutputLimit);
    EXPECT_EQ(outcome.output[0], c.fill);
  }
}

TEST(ChildProcessTest, HowAChildEndedIsReported) {
  const struct {
    const char* name;
    std::vector<std::string> argv;
    Kind kind;
    int status;
    std::string output;
    std::string failure;  // DescribeFailure(outcome, "CMD")
  } cases[] = {
      {"succeeds", {"sh", "-c", "echo out; echo err >&2"}, Kind::kExited, 0, "out\nerr\n", ""},
      {"fails", {"sh", "-c", "echo half; exit 3"}, Kind::kExited, 3, "half\n",
       "CMD ENDED WITH EXIT STATUS 3"},
      {"killed", {"sh", "-c", "kill -9 $$"}, Kind::kSignalled, SIGKILL, "", "CMD STOPPED BY SIGNAL 9"},
      {"cannot start", {"/nonexistent/program"}, Kind::kCouldNotStart, ENOENT, "",
       std::string("CANNOT START CMD: ") + std::strerror(ENOENT)},
      {"not on the search path", {"no-such-program-here"}, Kind::kCouldNotStart, ENOENT, "",
       std::string("CANNOT START CMD: ") + std::strerror(ENOENT)},
      {"no argument list", {}, Kind::kCouldNotStart, EINVAL, "",
       std::string("CANNOT START CMD: ") + std::strerror(EINVAL)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ChildProcess child(c.argv, "");
    const ChildOutcome outcome = child.Wait();
    EXPECT_EQ(outcome.kind, c.kind);
    EXPECT_EQ(outcome.status, c.status);
    EXPECT_EQ(outcome.output, c.output);
    EXPECT_EQ(outcome.Succeeded(), c.failure.empty());
    EXPECT_EQ(DescribeFailure(outcome, "CMD"), c.failure);
  }
}

TEST(ChildProcessTest, InputIsFedWholeAndArgumentsArriveAsGiven) {
  // More than a pipe holds, so feeding and reading must go on together.
  std::string input;
  for (int i = 0; i < 20000; ++i) input += "LINE " + std::to_string(i) + "\r\n";
  ChildProcess cat({"cat"}, input);
  EXPECT_EQ(cat.Wait().output, input);

  const std::string argument = "12; touch x $(touch y) `touch z` | > *";
  ChildProcess echo({"sh", "-c", "printf '%s|%s' \"$#\" \"$1\"", "sh", argument}, "");
  EXPECT_EQ(echo.Wait().output, "1|" + argument);

  // Empty input is end of file at once.
  ChildProcess empty({"sh", "-c", "cat; echo done"}, "");
  EXPECT_EQ(empty.Wait(milliseconds(5000)).output, "done\n");
}

TEST(ChildProcessTest, ChildOutlivingItsLimitIsStoppedWithItsGroup) {
  const fs::path late = fs::temp_directory_path() / ("dosing-child-" + std::to_string(getpid()));
  fs::remove(late);
  const struct {
    const char* name;
    std::string script;
    milliseconds within;
  } cases[] = {
      {"sleeps", "echo started; sleep 30", milliseconds(1500)},
      // A child that ignores SIGTERM is killed after the grace.
      {"ignores SIGTERM", "trap '' TERM; echo started; sleep 30", milliseconds(4000)},
      // What the child started goes with it.
      {"leaves a grandchild", "(sleep 1; touch '" + late.string() + "') & echo started; sleep 30",
       milliseconds(1500)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto start = std::chrono::steady_clock::now();
    ChildProcess child({"sh", "-c", c.script}, "");
    const ChildOutcome outcome = child.Wait(milliseconds(300));
    EXPECT_LT(std::chrono::steady_clock::now() - start, c.within);
    EXPECT_EQ(outcome.kind, Kind::kTimedOut);
    EXPECT_EQ(outcome.output, "started\n");
    EXPECT_FALSE(outcome.Succeeded());
    EXPECT_EQ(DescribeFailure(outcome, "CMD"), "CMD STOPPED: STILL RUNNING AFTER THE TIME LIMIT");
  }
  std::this_thread::sleep_for(milliseconds(1200));
  EXPECT_FALSE(fs::exists(late));
}

TEST(ChildProcessTest, AChildNotWaitedForIsStoppedWhenItsOwnerGoes) {
  const fs::path mark = fs::temp_directory_path() / ("dosing-orphan-" + std::to_string(getpid()));
  fs::remove(mark);
  {
    ChildProcess child({"sh", "-c", "sleep 1; touch '" + mark.string() + "'"}, "");
  }
  std::this_thread::sleep_for(milliseconds(1300));
  EXPECT_FALSE(fs::exists(mark));
}

// Whether the process has ended (gone, or a zombie nobody has reaped yet).
bool Ended(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  const std::string text(std::istreambuf_iterator<char>(stat), {});
  const auto name = text.rfind(')');
  return name == std::string::npos || name + 2 >= text.size() || text[name + 2] == 'Z';
}

// A program ended by a signal while its command file (or lp) runs: the child and what it started
// in the background end with it, whether the program runs on the real terminal (whose handlers
// give the terminal back) or in scripted mode (where nothing else handles the signal).
TEST(ChildProcessTest, ASignalThatEndsTheProgramEndsTheChildsWholeGroup) {
  const fs::path pids = fs::temp_directory_path() / ("dosing-signalled-" + std::to_string(getpid()));
  for (const bool realTerminal : {false, true}) {
    for (const int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGALRM}) {
      SCOPED_TRACE(std::string(realTerminal ? "real terminal, " : "scripted, ") + strsignal(sig));
      fs::remove(pids);
      int master = -1;
      const pid_t program = realTerminal ? forkpty(&master, nullptr, nullptr, nullptr) : fork();
      ASSERT_GE(program, 0);
      if (program == 0) {
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        std::unique_ptr<Terminal> terminal;
        if (realTerminal) {
          setenv("TERM", "xterm", 1);
          std::string why;
          terminal = MakeRealTerminal(STDIN_FILENO, STDOUT_FILENO, &why);
          if (!terminal) _exit(3);
        }
        const std::string file = pids.string();
        ChildProcess child({"sh", "-c", "sleep 60 & echo $! $$ > '" + file + ".new'; mv '" + file +
                                            ".new' '" + file + "'; wait"},
                           "");
        child.Wait();
        _exit(0);
      }
      pid_t background = 0, shell = 0;
      for (int i = 0; i < 250 && !(std::ifstream(pids) >> background >> shell); ++i) {
        std::this_thread::sleep_for(milliseconds(20));
      }
      ASSERT_GT(shell, 0) << "the child did not start";
      kill(program, sig);
      int status = 0;
      ASSERT_EQ(waitpid(program, &status, 0), program);
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status;
      for (int i = 0; i < 100 && !(Ended(shell) && Ended(background)); ++i) {
        std::this_thread::sleep_for(milliseconds(20));
      }
      EXPECT_TRUE(Ended(shell));
      EXPECT_TRUE(Ended(background));
      kill(-shell, SIGKILL);
      if (master >= 0) close(master);
    }
  }
  fs::remove(pids);
}

}  // namespace
}  // namespace dosing
