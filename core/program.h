#pragma once
// Leaving a program and reaching outside it: ending, chaining, command files, today's date.

#include <chrono>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/child_process.h"
#include "core/terminal.h"

namespace dosing {

// Thrown by EndProgram and ChainProgram (and when scripted input runs out) so the program unwinds
// to RunProgram, which gives the terminal back and then ends or starts the next program.
struct ProgramExit {
  int status = 0;
  std::string chainTo;  // program to start in this one's place; empty to just end
  std::string message;  // one line for standard error once the terminal is given back
};

[[noreturn]] void EndProgram();
[[noreturn]] void ChainProgram(std::string_view name);

// Where a command file's output goes.
enum class OutputSink { kScreen, kPrinter };
// The time the programs give a command file before it is stopped.
inline constexpr std::chrono::seconds kCommandTimeLimit{30};
// Run a command file of the suite folder (a bare file name; nothing from another folder is run) as a
// /bin/sh script with `argument` as its one argument, an element of an argument list: the shell reads
// the command file, never the typed text. Its standard input is empty; its output (standard output and
// error) goes to the sink, also when it fails or is stopped. With a time limit, a command still
// running then is stopped (SIGTERM, then SIGKILL, to its process group). Returns how it ended; a file
// that is not in the suite folder is kCouldNotStart (ENOENT).
ChildOutcome RunCommand(std::string_view commandFile, std::string_view argument, OutputSink sink,
                        std::optional<std::chrono::milliseconds> timeLimit = std::nullopt);

// Today's date as MM-DD-YYYY.
std::string TodayText();
std::string TodayText(std::time_t when);

// The suite folder: setting DOSING_SUITE_DIR, by default the folder of the running program.
std::filesystem::path SuiteDir();

// Forgets what an earlier run in this process left behind: the console unbound with a blank grid,
// the printer channel as new (no report begun, no destination named), no refusal standing. RunFlow
// starts with it; so does every in-process run of a program (tests, soak, fuzzers), so that each
// run starts as a program freshly started does.
void ResetRunState();

// Runs the flow in-process on this backend: from a fresh start (ResetRunState) to its end, the
// backend finished and the state left as new again. Returns how the flow ended, as RunFlow does
// (its message not yet made printable).
ProgramExit RunFlowOn(void (*flow)(), Terminal& terminal);

// Binds the console to the real terminal or, when standard input is not a terminal, to the scripted
// backend; runs the flow; gives the terminal back. Returns how the flow ended: EndProgram,
// ChainProgram, input that ran out, an internal fault (status 70), or a terminal that cannot be used
// (status 1); its message holds no control code, whatever it quotes.
ProgramExit RunFlow(void (*flow)());

// main() of every program: RunFlow, then the message on standard error, and the chain when asked.
// Returns the exit status.
int RunProgram(void (*flow)());

}  // namespace dosing
