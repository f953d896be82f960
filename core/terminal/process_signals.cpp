#include "core/terminal/process_signals.h"

namespace dosing {
namespace {

// The process group of the child that runs now; 0 when none does. One child runs at a time.
volatile sig_atomic_t g_runningGroup = 0;

constexpr int kEndingSignals[] = {SIGHUP,  SIGINT,  SIGQUIT,   SIGILL,  SIGTRAP, SIGABRT, SIGBUS,
                                  SIGFPE,  SIGSEGV, SIGUSR1,   SIGUSR2, SIGALRM, SIGTERM, SIGSTKFLT,
                                  SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGSYS};

}  // namespace

bool EndsProcessByDefault(int sig) {
  for (int ending : kEndingSignals) {
    if (sig == ending) return true;
  }
  return sig >= SIGRTMIN && sig <= SIGRTMAX;
}

void SetRunningChildGroup(pid_t group) { g_runningGroup = group; }

void StopChildFromSignal() {
  const pid_t group = g_runningGroup;
  if (group > 0) kill(-group, SIGKILL);
}

SigpipeIgnored::SigpipeIgnored() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &previous_);
}

SigpipeIgnored::~SigpipeIgnored() { sigaction(SIGPIPE, &previous_, nullptr); }

}  // namespace dosing
