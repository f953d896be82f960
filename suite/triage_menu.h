#pragma once
// TRIAGE's menu screen: the programs of the suite, then EXIT.

#include <span>
#include <string>

#include "core/frame/session.h"
#include "dosing_suite_programs.h"

namespace dosing::triage {

// The text in capitals, as the menu's notes show a program's name and a system's message.
std::string Upper(std::string text);
// The path of the program in the suite folder, and whether it is there to be run.
std::string ProgramPath(const Settings& settings, const SuiteProgram& program);
bool Installed(const Settings& settings, const SuiteProgram& program);

// Shows the menu of these programs, each on its row of kMenuRows with "(NOT INSTALLED)" after a
// program that is not in the suite folder, EXIT last, and the note (about the last program run) on
// row 24. Then takes the choice: EXIT ends the flow (EndProgram), an installed program is chained to
// (ChainProgram), and one that is not installed is refused in place. At most kMenuMaxEntries - 1
// programs fit the screen.
[[noreturn]] void Menu(Session& s, std::span<const SuiteProgram> programs, const std::string& note);

}  // namespace dosing::triage
