/*
 * Runs one child program over two pipes, feeding it a text and gathering what it writes. The
 * constructor spawns the child and keeps either its pid or an error number; Wait then moves data
 * both ways until the child is reaped or the deadline passes, and turns the wait status into a
 * ChildOutcome that DescribeFailure can put into words. The destructor falls back on Stop for a
 * child not yet reaped. A descriptor of -1 marks a closed pipe end and reaped_ a collected child,
 * so cleanup can follow any of these paths.
 */
#include "core/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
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

// Resetting to -1 makes a second call harmless; Wait and the destructor both close the same
// members.
void CloseFd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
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

ChildProcess::ChildProcess(std::vector<std::string> argv, std::string input)
    : pendingInput_(std::move(input)) {
  if (argv.empty()) {
    startError_ = EINVAL;
    return;
  }
  std::vector<char*> args;
  // These pointers lead into the strings of argv, which must stay unchanged until the spawn below.
  for (auto& arg : argv) args.push_back(arg.data());
  args.push_back(nullptr);

  int in[2], out[2];
  // Close-on-exec keeps the child from inheriting the spare pipe ends; holding the write end of
  // its own input, it would never see end of file. The dup2 copies on 0, 1 and 2 do not carry the
  // flag.
  if (pipe2(in, O_CLOEXEC) != 0) {
    startError_ = errno;
    return;
  }
  if (pipe2(out, O_CLOEXEC) != 0) {
    startError_ = errno;
    close(in[0]);
    close(in[1]);
    return;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, out[1], 2);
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
  const int spawned = posix_spawnp(&pid_, args[0], &actions, &attributes, args.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  // The child's ends must be closed here, or reading the output would never reach end of file.
  close(in[0]);
  close(out[1]);
  input_ = in[1];
  output_ = out[0];
  // posix_spawnp returns the error number itself rather than setting errno.
  if (spawned != 0) {
    startError_ = spawned;
    pid_ = -1;
    CloseFd(input_);
    CloseFd(output_);
    return;
  }
  // A full pipe must not block the write in Wait, since the child may itself be waiting for its
  // output to be read.
  fcntl(input_, F_SETFL, fcntl(input_, F_GETFL) | O_NONBLOCK);
  if (pendingInput_.empty()) CloseFd(input_);
}

ChildProcess::~ChildProcess() {
  if (pid_ > 0 && !reaped_) Stop();
  CloseFd(input_);
  CloseFd(output_);
}

void ChildProcess::Stop() {
  // The negative pid addresses the whole group, whose id equals the child's pid because it was
  // spawned with process group 0.
  kill(-pid_, SIGTERM);
  const auto until = std::chrono::steady_clock::now() + kStopGrace;
  while (std::chrono::steady_clock::now() < until) {
    int status = 0;
    const pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_ || (done < 0 && errno != EINTR)) {
      reaped_ = true;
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
  }
}

ChildOutcome ChildProcess::Wait(std::optional<std::chrono::milliseconds> timeLimit) {
  ChildOutcome outcome;
  if (pid_ <= 0) {
    outcome.kind = ChildOutcome::Kind::kCouldNotStart;
    outcome.status = startError_ ? startError_ : EINVAL;
    return outcome;
  }
  const auto deadline = timeLimit ? std::chrono::steady_clock::now() + *timeLimit
                                  : std::chrono::steady_clock::time_point::max();
  // A child that ends early must not take this program with it through SIGPIPE.
  struct sigaction ignore {}, previous {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &previous);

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
    pollfd fds[2];
    int count = 0;
    if (output_ >= 0) fds[count++] = {output_, POLLIN, 0};
    if (input_ >= 0) fds[count++] = {input_, POLLOUT, 0};
    // Woken now and then to see whether the child has ended: something it left running in the
    // background may hold the output open long after.
    const int wait = static_cast<int>(std::min<long long>(left.count(), count > 0 ? 100 : 5));
    const int ready = poll(fds, static_cast<nfds_t>(count), wait);
    if (ready < 0 && errno != EINTR) break;
    for (int i = 0; ready > 0 && i < count; ++i) {
      if (fds[i].revents == 0) continue;
      if (fds[i].fd == output_) {
        char buffer[4096];
        const ssize_t n = read(output_, buffer, sizeof buffer);
        if (n > 0) {
          outcome.output.append(buffer, static_cast<size_t>(n));
        } else if (n == 0 || errno != EINTR) {
          CloseFd(output_);
        }
      } else if (fds[i].fd == input_) {
        const ssize_t n = write(input_, pendingInput_.data() + fed, pendingInput_.size() - fed);
        if (n > 0) fed += static_cast<size_t>(n);
        // A partial write resumes at fed: if 4096 of 10000 bytes are accepted, the next write
        // offers the remaining 5904. A full pipe is retried; another error, such as EPIPE from a
        // child that stopped reading, ends the feeding. Closing gives the child its end of file.
        if ((n < 0 && errno != EINTR && errno != EAGAIN) || fed == pendingInput_.size()) {
          CloseFd(input_);
        }
      }
    }
    const pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_ || (done < 0 && errno == ECHILD)) reaped_ = true;
  }
  if (reaped_ && output_ >= 0) {
    // What the child wrote before it ended is still in the pipe.
    fcntl(output_, F_SETFL, fcntl(output_, F_GETFL) | O_NONBLOCK);
    char buffer[4096];
    for (;;) {
      const ssize_t n = read(output_, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      outcome.output.append(buffer, static_cast<size_t>(n));
    }
  }
  CloseFd(input_);
  CloseFd(output_);
  // The SIGPIPE disposition belongs to the whole process, so the caller's own is put back.
  sigaction(SIGPIPE, &previous, nullptr);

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
