#include "core/program.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <system_error>

#include "core/console.h"
#include "core/printer.h"
#include "core/terminal.h"

extern char** environ;

namespace dosing {
namespace {

// Command output headed for the printer keeps the printer's CR LF line ends.
void ToPrinter(const std::string& output) {
  std::string run;
  for (const char c : output) {
    if (c == '\r') continue;
    if (c == '\n') {
      PrinterText(run);
      run.clear();
      PrinterNewLine();
    } else {
      run.push_back(c);
    }
  }
  PrinterText(run);
}

// Runs /bin/sh on the command file with the argument as its first positional parameter: the shell
// reads the command file, never the typed text. Returns what the command wrote.
std::string Capture(const std::filesystem::path& file, const std::string* argument) {
  std::string shell = "/bin/sh", path = file.string(), arg = argument ? *argument : "";
  char* argv[] = {shell.data(), path.data(), argument ? arg.data() : nullptr, nullptr};
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) return "";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, out[1], 2);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, shell.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  std::string output;
  if (spawned == 0) {
    char buffer[4096];
    for (;;) {
      const ssize_t n = read(out[0], buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      output.append(buffer, static_cast<size_t>(n));
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  close(out[0]);
  return output;
}

}  // namespace

void EndProgram() { throw ProgramExit{0, "", ""}; }

void ChainProgram(std::string_view name) { throw ProgramExit{0, std::string(name), ""}; }

void RunCommand(std::string_view commandLine, OutputSink sink) {
  const auto blank = commandLine.find(' ');
  const std::string name(commandLine.substr(0, blank));
  std::string argument;
  if (blank != std::string_view::npos) argument = std::string(commandLine.substr(blank + 1));
  // Only command files of the suite folder are run, never a path from elsewhere.
  if (name.empty() || name.find('/') != std::string::npos) return;
  const std::filesystem::path file = SuiteDir() / name;
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) return;

  Terminal* terminal = BoundTerminal();
  if (terminal) terminal->Suspend();
  const std::string output = Capture(file, blank == std::string_view::npos ? nullptr : &argument);
  if (terminal) terminal->Resume(ConsoleScreen());
  if (sink == OutputSink::kScreen) {
    ConsoleScreen().WriteStream(output);
  } else {
    ToPrinter(output);
  }
}

std::string TodayText(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  char text[16];
  std::strftime(text, sizeof text, "%m-%d-%Y", &local);
  return text;
}

std::string TodayText() { return TodayText(std::time(nullptr)); }

std::filesystem::path SuiteDir() {
  const char* setting = std::getenv("DOSING_SUITE_DIR");
  if (setting != nullptr && *setting != '\0') return setting;
  std::error_code error;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) return self.parent_path();
  return std::filesystem::current_path(error);
}

ProgramExit RunFlow(void (*flow)()) {
  std::unique_ptr<Terminal> terminal;
  std::string why;
  if (isatty(STDIN_FILENO)) {
    terminal = MakeRealTerminal(STDIN_FILENO, STDOUT_FILENO, &why);
    if (!terminal) return {1, "", why};
  } else {
    terminal = MakeScriptedTerminal(STDIN_FILENO, stdout);
  }
  BindConsole(terminal.get());

  ProgramExit exit;
  try {
    flow();
  } catch (const ProgramExit& end) {
    exit = end;
  } catch (const std::exception& fault) {
    exit = {70, "", std::string("the program stopped on an internal fault: ") + fault.what()};
  }
  terminal->Finish(ConsoleScreen());
  BindConsole(nullptr);
  return exit;
}

int RunProgram(void (*flow)()) {
  const ProgramExit exit = RunFlow(flow);
  if (!exit.message.empty()) std::fprintf(stderr, "%s\n", exit.message.c_str());
  if (exit.chainTo.empty()) return exit.status;

  std::fflush(stdout);
  const std::string path = (SuiteDir() / exit.chainTo).string();
  char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
  execv(path.c_str(), argv);
  std::fprintf(stderr, "%s cannot be started (%s): %s\n", exit.chainTo.c_str(), path.c_str(),
               std::strerror(errno));
  return 127;
}

}  // namespace dosing
