#pragma once
// How a program ends. The console and the scripted backend end it too, when no more keys will come
// or nobody reads its screens any more.

#include <string>

namespace dosing {

// Thrown by EndProgram and ChainProgram (and when scripted input runs out) so the program unwinds
// to RunProgram, which gives the terminal back and then ends or starts the next program.
struct ProgramExit {
  int status = 0;
  std::string chainTo;  // program to start in this one's place; empty to just end
  std::string message;  // one line for standard error once the terminal is given back
};

}  // namespace dosing
