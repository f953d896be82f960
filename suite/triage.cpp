// TRIAGE, the suite's menu: the four programs and an exit.
//
// TRIAGE stays the one menu process for the whole session. It starts the chosen program as its child
// with the terminal given back, waits for it, and shows the menu again. renaldose and theodose simply
// end; aminodose and vancodose chain to TRIAGE in their own process, and a TRIAGE started that way by a
// program of this menu ends at once, so the waiting menu comes back. However many programs are run,
// there is one menu and nothing left behind.

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/console.h"
#include "core/dialogs.h"
#include "core/program.h"

extern char** environ;

namespace {

using namespace dosing;

// The pid of the menu that is waiting for its program; set in the program's environment.
constexpr const char* kMenuSetting = "DOSING_MENU_PID";

struct Entry {
  const char* program;
  const char* label;
};

constexpr Entry kPrograms[] = {
    {"renaldose", "DOSE ADJUSTMENT IN RENAL FAILURE"},
    {"theodose", "THEOPHYLLINE DOSING"},
    {"aminodose", "AMINOGLYCOSIDE DOSING"},
    {"vancodose", "VANCOMYCIN DOSING"},
};
constexpr int kProgramCount = static_cast<int>(std::size(kPrograms));
constexpr int kExitChoice = kProgramCount + 1;
constexpr int kAnswerRow = 20;
constexpr int kAnswerCol = 25;

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string ProgramPath(const Settings& settings, const Entry& entry) {
  return (settings.suiteDir / entry.program).string();
}

bool Installed(const Settings& settings, const Entry& entry) {
  return access(ProgramPath(settings, entry).c_str(), X_OK) == 0;
}

// A TRIAGE that a program of a waiting menu chained to: the menu is its parent.
bool ChainedBackToWaitingMenu() {
  const char* menu = std::getenv(kMenuSetting);
  return menu != nullptr && *menu != '\0' && std::to_string(getppid()) == menu;
}

// The menu: a program's choice chains to it, the exit entry ends. The note about the last program
// run stands on row 24.
void Menu(Session& s, const std::string& note) {
  ShowTitle(s, 25, "PHARMACOKINETIC DOSING SUITE");
  for (int i = 0; i < kProgramCount; ++i) {
    std::string line = " " + std::to_string(i + 1) + ".  " + kPrograms[i].label;
    if (!Installed(s.settings, kPrograms[i])) line += "  (NOT INSTALLED)";
    PrintLineAt(s, 8 + 2 * i, 14, line);
  }
  PrintLineAt(s, 8 + 2 * kProgramCount, 14, " " + std::to_string(kExitChoice) + ".  EXIT");
  PrintLineAt(s, 23, 25, kMakerNotice);
  if (!note.empty()) ShowRefusal(s, note);
  for (;;) {
    const int choice =
        AskChoice(s, kAnswerRow, kAnswerCol, " ENTER NUMBER OF OPTION", true, 1, kExitChoice);
    if (choice == kExitChoice) EndProgram();
    if (Installed(s.settings, kPrograms[choice - 1])) ChainProgram(kPrograms[choice - 1].program);
    ShowRefusal(s, Upper(kPrograms[choice - 1].program) + " IS NOT INSTALLED");
    Locate(s, kAnswerRow, kAnswerCol);
    PrintText(s, std::string(Screen::kCols - kAnswerCol, ' '));
  }
}

// Runs the program as this menu's child and waits for it. Returns the line the menu shows about it
// afterwards, empty when it ended normally.
std::string RunChosen(const Settings& suite, const Entry& entry) {
  const std::string name = Upper(entry.program);
  std::string path = ProgramPath(suite, entry);
  std::vector<std::string> settings;
  for (char** setting = environ; *setting != nullptr; ++setting) {
    if (std::strncmp(*setting, kMenuSetting, std::strlen(kMenuSetting)) != 0 ||
        (*setting)[std::strlen(kMenuSetting)] != '=') {
      settings.push_back(*setting);
    }
  }
  settings.push_back(std::string(kMenuSetting) + "=" + std::to_string(getpid()));
  std::vector<char*> env;
  for (auto& setting : settings) env.push_back(setting.data());
  env.push_back(nullptr);
  char* argv[] = {path.data(), nullptr};

  // As a shell does for a command it waits for: Ctrl-C and Ctrl-\ end the program, not the menu.
  struct sigaction ignore {}, oldInt {}, oldQuit {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGINT, &ignore, &oldInt);
  sigaction(SIGQUIT, &ignore, &oldQuit);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGQUIT);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

  std::fflush(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, path.c_str(), nullptr, &attributes, argv, env.data());
  posix_spawnattr_destroy(&attributes);
  std::string note;
  if (spawned != 0) {
    note = name + " CANNOT BE STARTED: " + Upper(std::strerror(spawned));
  } else {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
      note = name + " ENDED WITH STATUS " + std::to_string(WEXITSTATUS(status));
    } else if (WIFSIGNALED(status)) {
      note = name + " WAS STOPPED BY SIGNAL " + std::to_string(WTERMSIG(status));
    }
  }
  sigaction(SIGINT, &oldInt, nullptr);
  sigaction(SIGQUIT, &oldQuit, nullptr);
  return note;
}

}  // namespace

int main() {
  if (ChainedBackToWaitingMenu()) return 0;
  const Settings settings = Settings::FromEnvironment();
  // The line about the last program run, shown on row 24 of the next menu.
  std::string note;
  for (;;) {
    // The terminal is taken only while the menu shows, so the program gets it as it was.
    const ProgramExit exit = RunFlow([&note](Session& s) { Menu(s, note); }, settings);
    if (!exit.message.empty()) std::fprintf(stderr, "%s\n", exit.message.c_str());
    if (exit.chainTo.empty()) return exit.status;
    for (const Entry& entry : kPrograms) {
      if (exit.chainTo == entry.program) note = RunChosen(settings, entry);
    }
  }
}
