// What bench/run measures with, one command a figure:
//   bench_tool keys PROGRAM COUNT       the keys of COUNT whole consultations in a row (0: none)
//   bench_tool paired RUNS A_KEYS A_PROGRAM B_KEYS B_PROGRAM
//                                       A and B started in turn, RUNS times each, keys on standard
//                                       input, screens to /dev/null; prints the median of the ratios
//                                       B/A of each pair, then the median times of A and B in ms
// KEYS is a file; "socket:FILE" gives the program FILE's keys through a socket instead, which the
// scripted backend cannot read ahead in and reads one byte at a time, as it once read every input.
//   bench_tool first RUNS PROGRAM       /bin/true and PROGRAM (no keys) started in turn: prints the
//                                       median of the ratios of PROGRAM's time to its first screen
//                                       (its first snapshot read whole from its standard output)
//                                       to /bin/true's whole run, of its whole run (the input's end
//                                       and its exit too) to /bin/true's, then the median times
//                                       in ms of /bin/true, to the first screen and of the whole run
//   bench_tool bytes [-v] PROGRAM...    what the real terminal sends for a whole consultation
//                                       (TERM as set) against what ncurses sends for the same
//                                       screens: SCREENS OURS NCURSES WORST_SCREEN ITS_RATIO;
//                                       -v: screen by screen first
//   bench_tool peer PROGRAM             the C source of PROGRAM's peer (PROGRAM may be TRIAGE): an
//                                       ncurses program that draws the same first screen, its 25
//                                       rows and its cursor, and waits for a key, as a terminal
//                                       programmer would write it (initscr, cbreak, noecho, refresh,
//                                       getch); bench/run builds it with -lncurses
// Timings are noisy on a shared machine: each pair runs back to back, the order alternates from one
// pair to the next, and the median of the ratios is what counts.

#include <fcntl.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "bench/terminal_bytes.h"
#include "dosing_programs.h"
#include "suite/triage_menu.h"

extern char** environ;

namespace {

// The program of the suite's list by that name, or none.
const dosing::testing::Program* ProgramNamed(std::string_view name) {
  for (const auto& program : dosing::testing::kPrograms) {
    if (name == program.name) return &program;
  }
  return nullptr;
}

struct Run {
  double ms = 0;
  double firstScreenMs = 0;  // with firstScreen: when the first snapshot had come whole
  int status = -1;
};

double MsSince(const timespec& begin) {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return (now.tv_sec - begin.tv_sec) * 1e3 + (now.tv_nsec - begin.tv_nsec) / 1e6;
}

// What the program writes to the pipe `fd` up to its end, with the time its first snapshot (the
// text up to the first form feed line) had come whole.
void ReadScreens(int fd, const timespec& begin, Run* run) {
  char chunk[8192];
  std::string seen;
  for (;;) {
    const ssize_t n = read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    if (run->firstScreenMs == 0) {
      seen.append(chunk, static_cast<std::size_t>(n));
      if (seen.find("\f\n") != std::string::npos) run->firstScreenMs = MsSince(begin);
    }
  }
}

Run Start(const char* keysFile, const char* program, bool firstScreen = false) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const std::string_view socketPrefix = "socket:";
  const bool throughSocket = std::string_view(keysFile).starts_with(socketPrefix);
  int ends[2] = {-1, -1};
  std::string keys;
  if (throughSocket) {
    std::ifstream in(keysFile + socketPrefix.size(), std::ios::binary);
    keys.assign(std::istreambuf_iterator<char>(in), {});
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
      std::perror("bench_tool: socketpair");
      std::exit(1);
    }
    posix_spawn_file_actions_adddup2(&actions, ends[1], 0);
  } else {
    posix_spawn_file_actions_addopen(&actions, 0, keysFile, O_RDONLY, 0);
  }
  int screens[2] = {-1, -1};
  if (firstScreen) {
    if (pipe2(screens, O_CLOEXEC) != 0) {
      std::perror("bench_tool: pipe");
      std::exit(1);
    }
    posix_spawn_file_actions_adddup2(&actions, screens[1], 1);
  } else {
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  }
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  char* argv[] = {const_cast<char*>(program), nullptr};
  Run run;
  timespec begin{};
  clock_gettime(CLOCK_MONOTONIC, &begin);
  pid_t pid = 0;
  if (posix_spawn(&pid, program, &actions, nullptr, argv, environ) != 0) {
    std::fprintf(stderr, "bench_tool: cannot start %s\n", program);
    std::exit(1);
  }
  if (firstScreen) {
    close(screens[1]);
    ReadScreens(screens[0], begin, &run);
    close(screens[0]);
  }
  std::thread writer;
  if (throughSocket) {
    close(ends[1]);
    writer = std::thread([&] {
      for (std::size_t done = 0; done < keys.size();) {
        const ssize_t n = send(ends[0], keys.data() + done, keys.size() - done, MSG_NOSIGNAL);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
      }
      close(ends[0]);
    });
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (writer.joinable()) writer.join();
  run.ms = MsSince(begin);
  posix_spawn_file_actions_destroy(&actions);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  // Every consultation appends its report: a printer file starts empty for each run (a device
  // such as /dev/null is left alone).
  struct stat printer {};
  const char* printerPath = std::getenv("DOSING_PRINTER");
  if (printerPath != nullptr && lstat(printerPath, &printer) == 0 && S_ISREG(printer.st_mode)) {
    unlink(printerPath);
  }
  return run;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

int Keys(const char* program, int count) {
  const auto* registered = ProgramNamed(program);
  if (registered == nullptr) {
    std::fprintf(stderr, "bench_tool: %s is not a program of the suite\n", program);
    return 1;
  }
  std::string all;
  for (int i = 0; i < count; ++i) {
    if (i > 0) all += registered->again;
    all += registered->consultation;
  }
  std::fwrite(all.data(), 1, all.size(), stdout);
  return 0;
}

int Paired(int runs, const char* keysA, const char* a, const char* keysB, const char* b) {
  Start(keysA, a);  // the first start of each warms the caches
  Start(keysB, b);
  std::vector<double> ratios, timesA, timesB;
  for (int i = 0; i < runs; ++i) {
    Run first, second;
    if (i % 2 == 0) {
      first = Start(keysA, a);
      second = Start(keysB, b);
    } else {
      second = Start(keysB, b);
      first = Start(keysA, a);
    }
    ratios.push_back(second.ms / first.ms);
    timesA.push_back(first.ms);
    timesB.push_back(second.ms);
  }
  std::printf("%.3f %.3f %.3f\n", Median(ratios), Median(timesA), Median(timesB));
  return 0;
}

int First(int runs, const char* program) {
  const char* none = "/dev/null";
  Start(none, "/bin/true");  // the first start of each warms the caches
  Start(none, program, true);
  std::vector<double> ratiosFirst, ratiosWhole, timesTrue, timesFirst, timesWhole;
  for (int i = 0; i < runs; ++i) {
    Run base, run;
    if (i % 2 == 0) {
      base = Start(none, "/bin/true");
      run = Start(none, program, true);
    } else {
      run = Start(none, program, true);
      base = Start(none, "/bin/true");
    }
    if (run.firstScreenMs <= 0) {
      std::fprintf(stderr, "bench_tool: %s showed no screen\n", program);
      return 1;
    }
    ratiosFirst.push_back(run.firstScreenMs / base.ms);
    ratiosWhole.push_back(run.ms / base.ms);
    timesTrue.push_back(base.ms);
    timesFirst.push_back(run.firstScreenMs);
    timesWhole.push_back(run.ms);
  }
  std::printf("%.3f %.3f %.3f %.3f %.3f\n", Median(ratiosFirst), Median(ratiosWhole), Median(timesTrue),
              Median(timesFirst), Median(timesWhole));
  return 0;
}

int Bytes(bool screens, int count, char** programs) {
  int status = 0;
  for (int i = 0; i < count; ++i) {
    const char* name = programs[i];
    const auto* program = ProgramNamed(name);
    if (program == nullptr) {
      std::fprintf(stderr, "bench_tool: %s is not a program of the suite\n", name);
      return 1;
    }
    const auto result = dosing::bench::MeasureConsultation(
        program->run, std::string(program->consultation) + program->again + program->leave);
    if (!result.ended.empty()) {
      std::fprintf(stderr, "bench_tool: %s did not end by its own way out: %s\n", name, result.ended.c_str());
      status = 1;
    }
    const auto ncurses = dosing::bench::DrawnByNcurses(result);
    // Screen by screen: the updates up to each wait for an answer.
    std::size_t sent = 0, theirs = 0, screen = 0, worstScreen = 0;
    double worst = 0;
    for (std::size_t u = 0; u < result.updates.size(); ++u) {
      sent += result.updates[u].bytes.size();
      theirs += ncurses.updates[u];
      if (!result.updates[u].awaitingInput) continue;
      ++screen;
      const double ratio = theirs ? double(sent) / double(theirs) : 1.0;
      if (screens) std::printf("%s screen %zu: %zu bytes, ncurses %zu\n", name, screen, sent, theirs);
      if (ratio > worst) {
        worst = ratio;
        worstScreen = screen;
      }
      sent = theirs = 0;
    }
    std::printf("%s %zu %zu %zu %zu %.3f\n", name, screen, result.Sent(), ncurses.Sent(), worstScreen, worst);
  }
  return status;
}

void TriageFlow(dosing::Session& s) { dosing::triage::Menu(s, dosing::kSuitePrograms, ""); }

int Peer(std::string_view name) {
  void (*flow)(dosing::Session&) = TriageFlow;
  if (name != "TRIAGE") {
    const auto* program = ProgramNamed(name);
    if (program == nullptr) {
      std::fprintf(stderr, "bench_tool: %.*s is not a program of the suite\n", int(name.size()), name.data());
      return 1;
    }
    flow = program->run;
  }
  // No keys: the first screen, then the end of the input.
  const auto result = dosing::bench::MeasureConsultation(flow, "");
  const auto first = std::find_if(result.updates.begin(), result.updates.end(),
                                  [](const dosing::bench::Update& update) { return update.awaitingInput; });
  if (first == result.updates.end()) {
    std::fprintf(stderr, "bench_tool: %.*s showed no first screen\n", int(name.size()), name.data());
    return 1;
  }
  std::printf("/* %.*s's first screen drawn with ncurses: the peer it is timed against. */\n"
              "#include <curses.h>\n\n"
              "static const char* const kRows[25] = {\n",
              int(name.size()), name.data());
  for (const std::string& row : first->rows) {
    std::string text = row.substr(0, row.find_last_not_of(' ') + 1);
    std::printf("  \"");
    for (const char c : text) {
      if (c == '"' || c == '\\') std::printf("\\%c", c);
      else std::printf("%c", c >= 0x20 && c < 0x7f ? c : '?');
    }
    std::printf("\",\n");
  }
  std::printf("};\n\n"
              "int main(void) {\n"
              "  initscr();\n"
              "  cbreak();\n"
              "  noecho();\n"
              "  for (int row = 0; row < 25; ++row) mvaddstr(row, 0, kRows[row]);\n"
              "  move(%d, %d);\n"
              "  refresh();\n"
              "  getch();\n"
              "  endwin();\n"
              "  return 0;\n"
              "}\n",
              first->cursorRow - 1, first->cursorCol - 1);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "keys" && argc == 4) return Keys(argv[2], std::atoi(argv[3]));
  if (command == "paired" && argc == 7) return Paired(std::atoi(argv[2]), argv[3], argv[4], argv[5], argv[6]);
  if (command == "first" && argc == 4) return First(std::atoi(argv[2]), argv[3]);
  if (command == "peer" && argc == 3) return Peer(argv[2]);
  if (command == "bytes" && argc > 2) {
    const bool screens = std::strcmp(argv[2], "-v") == 0;
    return Bytes(screens, argc - 2 - screens, argv + 2 + screens);
  }
  std::fprintf(stderr,
               "usage: bench_tool keys PROGRAM COUNT | paired RUNS A_KEYS A B_KEYS B | first RUNS PROGRAM |"
               " bytes [-v] PROGRAM... | peer PROGRAM\n");
  return 64;
}
