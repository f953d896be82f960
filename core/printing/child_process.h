#pragma once
// A child process started from an argument list (never a shell command line), in a process group of
// its own, with its standard input fed from a text and its standard output and error read together.

#include <signal.h>
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "core/terminal/process_signals.h"
#include "core/terminal/unique_fd.h"

namespace dosing {

// As much of a child's output as a one-line message needs, and a good deal more.
inline constexpr size_t kMessageOutputLimit = 4096;

struct ChildOutcome {
  enum class Kind {
    kExited,         // ran to its end; status holds the exit status
    kCouldNotStart,  // status holds the errno of the failed start
    kSignalled,      // ended by a signal; status holds the signal number
    kTimedOut,       // outlived the time limit and was stopped
  };
  Kind kind = Kind::kCouldNotStart;
  int status = 0;
  std::string output;  // what it wrote on standard output and error, in the order written
  bool cut = false;    // it wrote more than the output limit: the rest was read and dropped

  bool Succeeded() const { return kind == Kind::kExited && status == 0; }
};

// Why a child did not succeed, in a few words for the message row, naming it as `program`:
// "CANNOT START lp: No such file or directory", "lp ENDED WITH EXIT STATUS 2", "lp STOPPED BY
// SIGNAL 9", "lp STOPPED: STILL RUNNING AFTER THE TIME LIMIT"; empty on success.
std::string DescribeFailure(const ChildOutcome& outcome, const std::string& program);

// While a child runs, a signal that would end the program with its default action (nothing else
// handles it) first stops the child's process group: see StopChildFromSignal.
class ChildProcess {
 public:
  // Starts argv[0] (searched on PATH when it holds no "/") with argv as its argument list. Its
  // standard input is `input` followed by end of file (an empty text: end of file at once). Its
  // environment is this program's, with each "NAME=value" of `settings` in place of NAME's own.
  ChildProcess(std::vector<std::string> argv, std::string input,
               std::vector<std::string> settings = {});
  // A child still running is stopped (its whole process group) and reaped.
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Feeds the input, collects the output and waits for the child to end. With a time limit, a child
  // still running when it passes is sent SIGTERM, then SIGKILL after a short grace, both to its
  // whole process group, and the outcome is kTimedOut. Of the output, the first `outputLimit` bytes
  // are kept; the rest is read and dropped, so a child that writes without end neither blocks nor
  // fills this program's memory. Call once.
  ChildOutcome Wait(std::optional<std::chrono::milliseconds> timeLimit = std::nullopt,
                    size_t outputLimit = std::string::npos);

 private:
  void Stop();
  void RestoreSignals();

  pid_t pid_ = -1;
  UniqueFd pidfd_;   // readable once the child has ended, where the system offers it
  UniqueFd input_;   // our end of the child's standard input
  UniqueFd output_;  // our end of the child's standard output and error
  int startError_ = 0;
  std::string pendingInput_;
  bool reaped_ = false;
  struct sigaction oldActions_[NSIG]{};
  bool handled_[NSIG]{};
};

}  // namespace dosing
