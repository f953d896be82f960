#include "core/printing/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstring>

extern char** environ;

namespace dosing {
namespace {

// How long a child stopped for its time limit gets between SIGTERM and SIGKILL.
constexpr std::chrono::milliseconds kStopGrace{2000};

void OnEndingSignal(int sig) {
  StopChildFromSignal();
  signal(sig, SIG_DFL);
  // Still blocked inside the handler: it ends the process as soon as the handler returns.
  raise(sig);
}

}  // namespace

std::string DescribeFailure(const ChildOutcome& outcome, const std::string& program) {
  switch (outcome.kind) {
    case ChildOutcome::Kind::kExited:
      if (outcome.status == 0) return "";
      return program + " ENDED WITH EXIT STATUS " + std::to_string(outcome.status);
    case ChildOutcome::Kind::kCouldNotStart:
      return "CANNOT START " + program + ": " + std::strerror(outcome.status);
    case ChildOutcome::Kind::kSignalled:
      return program + " STOPPED BY SIGNAL " + std::to_string(outcome.status);
    case ChildOutcome::Kind::kTimedOut:
      return program + " STOPPED: STILL RUNNING AFTER THE TIME LIMIT";
  }
  return "";
}

ChildProcess::ChildProcess(std::vector<std::string> argv, std::string input,
                           std::vector<std::string> settings)
    : pendingInput_(std::move(input)) {
  if (argv.empty()) {
    startError_ = EINVAL;
    return;
  }
  std::vector<char*> args;
  for (auto& arg : argv) args.push_back(arg.data());
  args.push_back(nullptr);
  std::vector<char*> environment;
  for (char** setting = environ; *setting != nullptr; ++setting) {
    const std::string_view name(*setting, std::strcspn(*setting, "="));
    bool replaced = false;
    for (const std::string& mine : settings) replaced = replaced || mine.starts_with(std::string(name) + "=");
    if (!replaced) environment.push_back(*setting);
  }
  for (auto& setting : settings) environment.push_back(setting.data());
  environment.push_back(nullptr);

  int in[2], out[2];
  if (pipe2(in, O_CLOEXEC) != 0) {
    startError_ = errno;
    return;
  }
  // The child's ends go from here once it has them.
  const UniqueFd childInput(in[0]);
  input_.Reset(in[1]);
  if (pipe2(out, O_CLOEXEC) != 0) {
    startError_ = errno;
    input_.Reset();
    return;
  }
  const UniqueFd childOutput(out[1]);
  output_.Reset(out[0]);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, childInput.Get(), 0);
  posix_spawn_file_actions_adddup2(&actions, childOutput.Get(), 1);
  posix_spawn_file_actions_adddup2(&actions, childOutput.Get(), 2);
  // A group of its own, so a time limit stops whatever the child started too; default signal
  // handling, whatever this program ignores.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults, none;
  sigfillset(&defaults);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes,
                           POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  // A signal that ends this program while the child runs takes the child's group with it. The real
  // terminal's handlers do so themselves; a signal left to its default gets a handler that does.
  struct sigaction action {};
  sigfillset(&action.sa_mask);
  action.sa_handler = OnEndingSignal;
  for (int sig = 1; sig < NSIG; ++sig) {
    if (!EndsProcessByDefault(sig) || sigaction(sig, nullptr, &oldActions_[sig]) != 0) continue;
    if (oldActions_[sig].sa_handler != SIG_DFL || (oldActions_[sig].sa_flags & SA_SIGINFO)) continue;
    handled_[sig] = sigaction(sig, &action, nullptr) == 0;
  }
  sigset_t all, old;
  sigfillset(&all);
  sigprocmask(SIG_BLOCK, &all, &old);
  const int spawned = posix_spawnp(&pid_, args[0], &actions, &attributes, args.data(), environment.data());
  if (spawned == 0) SetRunningChildGroup(pid_);
  sigprocmask(SIG_SETMASK, &old, nullptr);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    startError_ = spawned;
    pid_ = -1;
    input_.Reset();
    output_.Reset();
    RestoreSignals();
    return;
  }
  pidfd_.Reset(static_cast<int>(syscall(SYS_pidfd_open, pid_, 0)));
  if (pidfd_.IsOpen()) fcntl(pidfd_.Get(), F_SETFD, FD_CLOEXEC);
  fcntl(input_.Get(), F_SETFL, fcntl(input_.Get(), F_GETFL) | O_NONBLOCK);
  if (pendingInput_.empty()) input_.Reset();
}

ChildProcess::~ChildProcess() {
  if (pid_ > 0 && !reaped_) Stop();
  RestoreSignals();
}

// The child is gone: the signals are as they were before it started.
void ChildProcess::RestoreSignals() {
  SetRunningChildGroup(0);
  for (int sig = 1; sig < NSIG; ++sig) {
    if (handled_[sig]) sigaction(sig, &oldActions_[sig], nullptr);
    handled_[sig] = false;
  }
}

void ChildProcess::Stop() {
  kill(-pid_, SIGTERM);
  const auto until = std::chrono::steady_clock::now() + kStopGrace;
  while (std::chrono::steady_clock::now() < until) {
    int status = 0;
    const pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_ || (done < 0 && errno != EINTR)) {
      reaped_ = true;
      SetRunningChildGroup(0);
      break;
    }
    usleep(20000);
  }
  // Whatever is left of the group, the child included, goes now.
  kill(-pid_, SIGKILL);
  if (!reaped_) {
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    reaped_ = true;
    SetRunningChildGroup(0);
  }
}

ChildOutcome ChildProcess::Wait(std::optional<std::chrono::milliseconds> timeLimit,
                                size_t outputLimit) {
  ChildOutcome outcome;
  if (pid_ <= 0) {
    outcome.kind = ChildOutcome::Kind::kCouldNotStart;
    outcome.status = startError_ ? startError_ : EINVAL;
    return outcome;
  }
  const auto deadline = timeLimit ? std::chrono::steady_clock::now() + *timeLimit
                                  : std::chrono::steady_clock::time_point::max();
  // A child that ends early must not take this program with it through SIGPIPE.
  const SigpipeIgnored whileFeeding;

  const auto keep = [&outcome, outputLimit](const char* bytes, ssize_t n) {
    const size_t room = outputLimit - std::min(outputLimit, outcome.output.size());
    outcome.output.append(bytes, std::min(room, static_cast<size_t>(n)));
    if (static_cast<size_t>(n) > room) outcome.cut = true;
  };
  size_t fed = 0;
  int status = 0;
  bool timedOut = false;
  while (!reaped_) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      timedOut = true;
      break;
    }
    pollfd fds[3];
    int count = 0;
    if (output_.IsOpen()) fds[count++] = {output_.Get(), POLLIN, 0};
    if (input_.IsOpen()) fds[count++] = {input_.Get(), POLLOUT, 0};
    if (pidfd_.IsOpen()) fds[count++] = {pidfd_.Get(), POLLIN, 0};
    // The child's end wakes the wait where the system tells it (pidfd); elsewhere it is looked
    // for now and then: something it left running in the background may hold the output open
    // long after.
    const long long every = pidfd_.IsOpen() ? 1000 : output_.IsOpen() || input_.IsOpen() ? 100 : 5;
    const int wait = static_cast<int>(std::min<long long>(left.count(), every));
    const int ready = poll(fds, static_cast<nfds_t>(count), wait);
    if (ready < 0 && errno != EINTR) break;
    for (int i = 0; ready > 0 && i < count; ++i) {
      if (fds[i].revents == 0 || fds[i].fd == pidfd_.Get()) continue;
      if (fds[i].fd == output_.Get()) {
        char buffer[4096];
        const ssize_t n = read(output_.Get(), buffer, sizeof buffer);
        if (n > 0) {
          keep(buffer, n);
        } else if (n == 0 || errno != EINTR) {
          output_.Reset();
        }
      } else if (fds[i].fd == input_.Get()) {
        const ssize_t n =
            write(input_.Get(), pendingInput_.data() + fed, pendingInput_.size() - fed);
        if (n > 0) fed += static_cast<size_t>(n);
        if ((n < 0 && errno != EINTR && errno != EAGAIN) || fed == pendingInput_.size()) {
          input_.Reset();
        }
      }
    }
    const pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_ || (done < 0 && errno == ECHILD)) {
      reaped_ = true;
      SetRunningChildGroup(0);
    }
  }
  if (reaped_ && output_.IsOpen()) {
    // What the child wrote before it ended is still in the pipe: at most what a pipe holds. Past
    // that, it is something the child left running that writes on; it is not waited for.
    fcntl(output_.Get(), F_SETFL, fcntl(output_.Get(), F_GETFL) | O_NONBLOCK);
    const int pipeSize = fcntl(output_.Get(), F_GETPIPE_SZ);
    char buffer[4096];
    for (size_t drained = 0; drained <= static_cast<size_t>(pipeSize > 0 ? pipeSize : 1 << 20);) {
      const ssize_t n = read(output_.Get(), buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      keep(buffer, n);
      drained += static_cast<size_t>(n);
    }
  }
  input_.Reset();
  output_.Reset();

  if (timedOut || !reaped_) {
    Stop();
    outcome.kind = ChildOutcome::Kind::kTimedOut;
    return outcome;
  }
  if (WIFSIGNALED(status)) {
    outcome.kind = ChildOutcome::Kind::kSignalled;
    outcome.status = WTERMSIG(status);
  } else {
    outcome.kind = ChildOutcome::Kind::kExited;
    outcome.status = WEXITSTATUS(status);
  }
  return outcome;
}

}  // namespace dosing
