/*
 * Lets a flow end from any call depth: EndProgram and ChainProgram throw, RunFlowOn catches, and
 * RunProgram turns the result into an exit status or into the next program. RunCommand steps
 * outside for a moment, suspending the bound terminal around a child process and passing the
 * child's output to the screen or the printer. Console binding, printer channel and refusal are
 * state shared by the whole process, so RunFlowOn resets them both before and after a flow.
 */
#include "core/program.h"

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
#include "core/dialogs.h"
#include "core/printer.h"
#include "core/screen.h"
#include "core/terminal.h"

extern char** environ;

namespace dosing {
namespace {

// Command output headed for the printer keeps the printer's CR LF line ends.
void ToPrinter(const std::string& output) {
  // Each CR is dropped and each LF becomes one PrinterNewLine, so "A\r\nB" gives the text A, a new
  // line and the text B.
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
  // Output that does not end in LF still has its last piece in run; it is sent without a new line.
  PrinterText(run);
}

}  // namespace

void EndProgram() { throw ProgramExit{0, "", ""}; }

// The name is copied into the exception because the storage behind the view may be gone once the
// stack unwinds.
void ChainProgram(std::string_view name) { throw ProgramExit{0, std::string(name), ""}; }

ChildOutcome RunCommand(std::string_view commandFile, std::string_view argument, OutputSink sink,
                        std::optional<std::chrono::milliseconds> timeLimit) {
  ChildOutcome notFound;
  notFound.kind = ChildOutcome::Kind::kCouldNotStart;
  notFound.status = ENOENT;
  // Only command files of the suite folder are run, never a path from elsewhere.
  const std::string name(commandFile);
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) {
    return notFound;
  }
  const std::filesystem::path file = SuiteDir() / name;
  std::error_code error;
  // With the error_code overload a missing file gives false instead of an exception, and the
  // caller gets the prepared ENOENT outcome.
  if (!std::filesystem::is_regular_file(file, error)) return notFound;

  Terminal* terminal = BoundTerminal();
  if (terminal) {
    terminal->Flush();
    terminal->Suspend();
  }
  // The shell reads the command file; the typed text is only its first positional parameter.
  ChildProcess command({"/bin/sh", file.string(), std::string(argument)}, "");
  ChildOutcome outcome = command.Wait(timeLimit);
  // The terminal is taken back before the output is written, since WriteStream draws on the
  // console screen.
  if (terminal) terminal->Resume(ConsoleScreen());
  if (sink == OutputSink::kScreen) {
    ConsoleScreen().WriteStream(outcome.output);
  } else {
    ToPrinter(outcome.output);
  }
  return outcome;
}

std::string TodayText(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  // Ten characters and the terminating null fit, as in 03-09-2024.
  char text[16];
  std::strftime(text, sizeof text, "%m-%d-%Y", &local);
  return text;
}

std::string TodayText() { return TodayText(std::time(nullptr)); }

std::filesystem::path SuiteDir() {
  const char* setting = std::getenv("DOSING_SUITE_DIR");
  // A setting that is present but empty counts as not set.
  if (setting != nullptr && *setting != '\0') return setting;
  std::error_code error;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) return self.parent_path();
  return std::filesystem::current_path(error);
}

void ResetRunState() {
  BindConsole(nullptr);
  PrinterReset();
  ForgetRefusal();
}

ProgramExit RunFlowOn(void (*flow)(), Terminal& terminal) {
  ResetRunState();
  BindConsole(&terminal);
  ProgramExit exit;
  try {
    flow();
  } catch (const ProgramExit& end) {
    exit = end;
  } catch (const std::exception& fault) {
    exit = {70, "", std::string("the program stopped on an internal fault: ") + fault.what()};
  }
  // Finish needs the screen as the flow left it, so it runs before the second reset unbinds the
  // console and blanks the grid.
  terminal.Finish(ConsoleScreen());
  ResetRunState();
  return exit;
}

ProgramExit RunFlow(void (*flow)()) {
  std::unique_ptr<Terminal> terminal;
  std::string why;
  if (isatty(STDIN_FILENO)) {
    terminal = MakeRealTerminal(STDIN_FILENO, STDOUT_FILENO, &why);
    if (!terminal) return {1, "", PrintableText(why)};
  } else {
    terminal = MakeScriptedTerminal(STDIN_FILENO, stdout);
  }
  ProgramExit exit = RunFlowOn(flow, *terminal);
  // The message is for standard error, the pharmacist's terminal too: nothing in it from a setting,
  // a path or another program may steer that terminal.
  exit.message = PrintableText(exit.message);
  return exit;
}

int RunProgram(void (*flow)()) {
  const ProgramExit exit = RunFlow(flow);
  if (!exit.message.empty()) std::fprintf(stderr, "%s\n", exit.message.c_str());
  if (exit.chainTo.empty()) return exit.status;

  // execv replaces the process without flushing stdio, so text still buffered for stdout would be
  // lost.
  std::fflush(stdout);
  const std::string path = (SuiteDir() / exit.chainTo).string();
  char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
  execv(path.c_str(), argv);
  // execv returns only when it failed; errno is saved before the calls below can change it.
  const int error = errno;
  std::fprintf(stderr, "%s cannot be started (%s): %s\n", PrintableText(exit.chainTo).c_str(),
               PrintableText(path).c_str(), std::strerror(error));
  return 127;
}

}  // namespace dosing
