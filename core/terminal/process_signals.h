#pragma once
// The signals that end a program, and the child that must not outlive it. The real terminal's
// handlers and the child processes both reach these, so they stand beneath both.

#include <signal.h>
#include <sys/types.h>

namespace dosing {

// While one of these lives, SIGPIPE is ignored: a write to a pipe whose reader has gone fails with
// EPIPE instead of ending the program.
class SigpipeIgnored {
 public:
  SigpipeIgnored();
  ~SigpipeIgnored();
  SigpipeIgnored(const SigpipeIgnored&) = delete;
  SigpipeIgnored& operator=(const SigpipeIgnored&) = delete;

 private:
  struct sigaction previous_ {};
};

// Whether the signal ends a process by default: every such signal but SIGKILL, which nothing can
// catch, and SIGPIPE, which the programs never let end them.
bool EndsProcessByDefault(int sig);

// The process group of the child that runs now, 0 when none does (one child runs at a time); set
// by the child process as it starts and ends.
void SetRunningChildGroup(pid_t group);

// For a handler of such a signal, before the program ends by it: the process group of the child
// that runs now, if one does, is killed, so that no command file or lp outlives the program.
// Only async-signal-safe calls.
void StopChildFromSignal();

}  // namespace dosing
