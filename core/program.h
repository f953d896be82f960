#pragma once
// Leaving a program and reaching outside it: ending, chaining, command files, today's date.

#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>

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
// Run a command file from the suite folder: the command line is the file name, one blank, and the
// argument, which reaches the command file as one argument of an argument list (no shell parses it).
// The command's standard input is empty; its output (standard output and error) goes to the sink.
// A command that cannot be started or fails is ignored, as if it had run.
void RunCommand(std::string_view commandLine, OutputSink sink);

// Today's date as MM-DD-YYYY.
std::string TodayText();
std::string TodayText(std::time_t when);

// The suite folder: setting DOSING_SUITE_DIR, by default the folder of the running program.
std::filesystem::path SuiteDir();

// Binds the console to the real terminal or, when standard input is not a terminal, to the scripted
// backend; runs the flow; gives the terminal back. Returns how the flow ended: EndProgram,
// ChainProgram, input that ran out, an internal fault (status 70), or a terminal that cannot be used
// (status 1).
ProgramExit RunFlow(void (*flow)());

// main() of every program: RunFlow, then the message on standard error, and the chain when asked.
// Returns the exit status.
int RunProgram(void (*flow)());

}  // namespace dosing
