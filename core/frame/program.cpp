#include "core/frame/program.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <system_error>
#include <utility>

#include "core/printing/printer.h"
#include "core/terminal/screen.h"
#include "core/terminal/terminal.h"

extern char** environ;

namespace dosing {
namespace {

// Command output headed for the printer keeps the printer's CR LF line ends.
void ToPrinter(Session& s, const std::string& output) {
  std::string run;
  for (const char c : output) {
    if (c == '\r') continue;
    if (c == '\n') {
      PrinterText(s, run);
      run.clear();
      PrinterNewLine(s);
    } else {
      run.push_back(c);
    }
  }
  PrinterText(s, run);
}

}  // namespace

void EndProgram() { throw ProgramExit{0, "", ""}; }

void ChainProgram(std::string_view name) { throw ProgramExit{0, std::string(name), ""}; }

ChildOutcome RunCommand(Session& s, std::string_view commandFile, std::string_view argument,
                        OutputSink sink) {
  ChildOutcome notFound;
  notFound.kind = ChildOutcome::Kind::kCouldNotStart;
  notFound.status = ENOENT;
  // Only command files of the suite folder are run, never a path from elsewhere.
  const std::string name(commandFile);
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) {
    return notFound;
  }
  const std::filesystem::path file = s.settings.suiteDir / name;
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) return notFound;

  ChildOutcome outcome;
  {
    const SuspendedTerminal whileItRuns(s.terminal, s.screen);
    // The shell reads the command file; the typed text is only its first positional parameter.
    // The command files find the monographs in the folder of the settings.
    ChildProcess command({"/bin/sh", file.string(), std::string(argument)}, "",
                         {"DOSING_MONOGRAPHS=" + s.settings.monographs.string()});
    outcome = command.Wait(s.settings.commandTimeLimit, kCommandOutputLimit);
  }
  if (sink == OutputSink::kScreen) {
    s.screen.WriteStream(outcome.output);
  } else {
    ToPrinter(s, outcome.output);
  }
  return outcome;
}

std::string TodayText(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  char text[16];
  std::strftime(text, sizeof text, "%m-%d-%Y", &local);
  return text;
}

std::string TodayText() { return TodayText(std::time(nullptr)); }

ProgramExit RunFlowOn(const Flow& flow, Terminal& terminal, Settings settings) {
  Session session(&terminal, std::move(settings));
  ProgramExit exit;
  try {
    flow(session);
  } catch (const ProgramExit& end) {
    exit = end;
  } catch (const std::exception& fault) {
    exit = {70, "", std::string("the program stopped on an internal fault: ") + fault.what()};
  }
  terminal.Finish(session.screen);
  return exit;
}

ProgramExit RunFlow(const Flow& flow, Settings settings) {
  std::unique_ptr<Terminal> terminal;
  std::string why;
  if (isatty(STDIN_FILENO)) {
    terminal = MakeRealTerminal(STDIN_FILENO, STDOUT_FILENO, &why);
    if (!terminal) return {1, "", PrintableText(why)};
  } else {
    terminal = MakeScriptedTerminal(STDIN_FILENO, stdout);
  }
  ProgramExit exit = RunFlowOn(flow, *terminal, std::move(settings));
  // The message is for standard error, the pharmacist's terminal too: nothing in it from a setting,
  // a path or another program may steer that terminal.
  exit.message = PrintableText(exit.message);
  return exit;
}

std::optional<Settings> StartingSettings() {
  Settings settings;
  if (const std::string fault = LoadSettings(ProcessEnvironment, &settings); !fault.empty()) {
    std::fprintf(stderr, "%s\n", PrintableText(fault).c_str());
    return std::nullopt;
  }
  return settings;
}

int RunProgram(void (*flow)(Session&)) {
  const std::optional<Settings> starting = StartingSettings();
  if (!starting) return 1;
  const Settings& settings = *starting;
  const ProgramExit exit = RunFlow(flow, settings);
  if (!exit.message.empty()) std::fprintf(stderr, "%s\n", exit.message.c_str());
  if (exit.chainTo.empty()) return exit.status;

  std::fflush(stdout);
  const std::string path = (settings.suiteDir / exit.chainTo).string();
  char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
  execv(path.c_str(), argv);
  const int error = errno;
  std::fprintf(stderr, "%s cannot be started (%s): %s\n", PrintableText(exit.chainTo).c_str(),
               PrintableText(path).c_str(), std::strerror(error));
  return 127;
}

}  // namespace dosing
