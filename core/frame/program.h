#pragma once
// Leaving a program and reaching outside it: ending, chaining, command files, today's date.

#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/printing/child_process.h"
#include "core/terminal/program_exit.h"
#include "core/frame/session.h"
#include "core/terminal/terminal.h"

namespace dosing {

[[noreturn]] void EndProgram();
[[noreturn]] void ChainProgram(std::string_view name);

// The most of a command file's output that is kept: well above the largest monograph (18 lines of
// 80 characters), so only a command file gone wrong is cut. The rest is read and dropped.
inline constexpr size_t kCommandOutputLimit = 64 * 1024;

// Where a command file's output goes.
enum class OutputSink { kScreen, kPrinter };
// Run a command file of the session's suite folder (a bare file name; nothing from another folder
// is run) as a /bin/sh script with `argument` as its one argument, an element of an argument list:
// the shell reads the command file, never the typed text. Its standard input is empty; its output
// (standard output and error) goes to the sink, also when it fails or is stopped. A command still
// running at the session's command time limit is stopped (SIGTERM, then SIGKILL, to its process
// group). Of its output the first kCommandOutputLimit bytes go to the sink and the outcome is marked
// cut when there was more. Returns how it ended; a file that is not in the suite folder is
// kCouldNotStart (ENOENT).
ChildOutcome RunCommand(Session& s, std::string_view commandFile, std::string_view argument,
                        OutputSink sink);

// Today's date as MM-DD-YYYY.
std::string TodayText();
std::string TodayText(std::time_t when);

// A program's flow: its screens, from the first to EndProgram or ChainProgram.
using Flow = std::function<void(Session&)>;

// Runs the flow in-process on this backend, in a session of its own made with these settings, to
// its end, the backend finished. Returns how the flow ended, as RunFlow does (its message not yet
// made printable).
ProgramExit RunFlowOn(const Flow& flow, Terminal& terminal,
                      Settings settings = Settings::FromEnvironment());

// Binds a session to the real terminal or, when standard input is not a terminal, to the scripted
// backend; runs the flow; gives the terminal back. Returns how the flow ended: EndProgram,
// ChainProgram, input that ran out, an internal fault (status 70), or a terminal that cannot be
// used (status 1); its message holds no control code, whatever it quotes.
ProgramExit RunFlow(const Flow& flow, Settings settings = Settings::FromEnvironment());

// The settings of a program that starts (LoadSettings); on a fault, its one line on standard error
// and none, and the program ends with status 1 before its first screen.
std::optional<Settings> StartingSettings();

// main() of every program: RunFlow, then the message on standard error, and the chain when asked.
// Returns the exit status.
int RunProgram(void (*flow)(Session&));

}  // namespace dosing
