// TRIAGE, the suite's menu: the programs of the suite and an exit.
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

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/program.h"
#include "suite/triage_menu.h"

extern char** environ;

namespace {

using namespace dosing;

// The pid of the menu that is waiting for its program; set in the program's environment.
constexpr const char* kMenuSetting = "DOSING_MENU_PID";

// A TRIAGE that a program of a waiting menu chained to: the menu is its parent.
bool ChainedBackToWaitingMenu() {
  const char* menu = std::getenv(kMenuSetting);
  return menu != nullptr && *menu != '\0' && std::to_string(getppid()) == menu;
}

// Runs the program as this menu's child and waits for it. Returns the line the menu shows about it
// afterwards, empty when it ended normally.
std::string RunChosen(const Settings& suite, const SuiteProgram& program) {
  const std::string name = triage::Upper(program.name);
  std::string path = triage::ProgramPath(suite, program);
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
    note = name + " CANNOT BE STARTED: " + triage::Upper(std::strerror(spawned));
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
    const ProgramExit exit = RunFlow([&note](Session& s) { triage::Menu(s, kSuitePrograms, note); }, settings);
    if (!exit.message.empty()) std::fprintf(stderr, "%s\n", exit.message.c_str());
    if (exit.chainTo.empty()) return exit.status;
    for (const SuiteProgram& program : kSuitePrograms) {
      if (exit.chainTo == program.name) note = RunChosen(settings, program);
    }
  }
}
