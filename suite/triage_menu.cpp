/*
 * Draws a numbered list of programs and keeps asking for a choice until the flow ends or another
 * program takes over. Menu picks its rows by the number of entries, EXIT included, so the layout
 * and the range of valid answers both follow from the length of the list. Installed is asked once
 * for the label and again after the choice, so a program added or removed while the menu stands is
 * judged as it is then.
 */
#include "suite/triage_menu.h"

#include <unistd.h>

#include <cctype>
#include <stdexcept>

#include "core/terminal/console.h"
#include "core/frame/dialogs.h"
#include "core/frame/program.h"

namespace dosing::triage {
namespace {

constexpr int kAnswerCol = 25;
constexpr int kEntryCol = 14;

std::string EntryLine(int choice, const std::string& label) {
  return " " + std::to_string(choice) + ".  " + label;
}

}  // namespace

std::string Upper(std::string text) {
  // toupper is undefined for negative values, which a plain char above 127 can be, hence the cast.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string ProgramPath(const Settings& settings, const SuiteProgram& program) {
  return (settings.suiteDir / program.name).string();
}

bool Installed(const Settings& settings, const SuiteProgram& program) {
  return access(ProgramPath(settings, program).c_str(), X_OK) == 0;
}

void Menu(Session& s, std::span<const SuiteProgram> programs, const std::string& note) {
  const int count = static_cast<int>(programs.size());
  const int exitChoice = count + 1;
  if (exitChoice > kMenuMaxEntries) throw std::length_error("TRIAGE's screen cannot hold this many programs");
  // EXIT needs a row too: four programs use kMenuRows[4], with EXIT on rows[4].
  const int* rows = kMenuRows[exitChoice - 1];
  ShowTitle(s, 25, "PHARMACOKINETIC DOSING SUITE");
  for (int i = 0; i < count; ++i) {
    std::string line = EntryLine(i + 1, programs[i].title);
    if (!Installed(s.settings, programs[i])) line += "  (NOT INSTALLED)";
    PrintLineAt(s, rows[i], kEntryCol, line);
  }
  PrintLineAt(s, rows[count], kEntryCol, EntryLine(exitChoice, "EXIT"));
  PrintLineAt(s, 23, 25, MakerNotice(s));
  if (!note.empty()) ShowRefusal(s, note);
  for (;;) {
    const int choice =
        AskChoice(s, kMenuAnswerRow, kAnswerCol, " ENTER NUMBER OF OPTION", true, 1, exitChoice);
    if (choice == exitChoice) EndProgram();
    const SuiteProgram& chosen = programs[static_cast<std::size_t>(choice - 1)];
    if (Installed(s.settings, chosen)) ChainProgram(chosen.name);
    ShowRefusal(s, Upper(chosen.name) + " IS NOT INSTALLED");
    Locate(s, kMenuAnswerRow, kAnswerCol);
    PrintText(s, std::string(Screen::kCols - kAnswerCol, ' '));
  }
}

}  // namespace dosing::triage
