#pragma once
// A child process started from an argument list (never a shell command line), in a process group of
// its own, with its standard input fed from a text and its standard output and error read together.

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace dosing {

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

  bool Succeeded() const { return kind == Kind::kExited && status == 0; }
};

// Why a child did not succeed, in a few words for the message row, naming it as `program`:
// "CANNOT START lp: No such file or directory", "lp ENDED WITH EXIT STATUS 2", "lp STOPPED BY
// SIGNAL 9", "lp STOPPED: STILL RUNNING AFTER THE TIME LIMIT"; empty on success.
std::string DescribeFailure(const ChildOutcome& outcome, const std::string& program);

class ChildProcess {
 public:
  // Starts argv[0] (searched on PATH when it holds no "/") with argv as its argument list. Its
  // standard input is `input` followed by end of file (an empty text: end of file at once).
  ChildProcess(std::vector<std::string> argv, std::string input);
  // A child still running is stopped (its whole process group) and reaped.
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Feeds the input, collects the output and waits for the child to end. With a time limit, a child
  // still running when it passes is sent SIGTERM, then SIGKILL after a short grace, both to its
  // whole process group, and the outcome is kTimedOut. Call once.
  ChildOutcome Wait(std::optional<std::chrono::milliseconds> timeLimit = std::nullopt);

 private:
  void Stop();

  pid_t pid_ = -1;
  int input_ = -1;   // our end of the child's standard input
  int output_ = -1;  // our end of the child's standard output and error
  int startError_ = 0;
  std::string pendingInput_;
  bool reaped_ = false;
};

}  // namespace dosing
