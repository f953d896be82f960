// TRIAGE, the suite's menu: the programs of the suite and an exit.
//
// TRIAGE stays the one menu process for the whole session. It starts the chosen program as its child
// with the terminal given back, waits for it, and shows the menu again. renaldose and theodose simply
// end; aminodose and vancodose chain to TRIAGE in their own process, and a TRIAGE started that way by a
// program of this menu ends at once, so the waiting menu comes back. However many programs are run,
// there is one menu and nothing left behind.

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/frame/program.h"
#include "core/terminal/terminfo.h"
#include "suite/triage_menu.h"

extern char** environ;

namespace {

using namespace dosing;

// The pid of the menu that is waiting for its program; set in the program's environment.
constexpr const char* kMenuSetting = "DOSING_MENU_PID";

// A TRIAGE that a program of a waiting menu chained to: the menu is its parent, and that parent
// really is this suite's TRIAGE. A setting left over or made by hand, naming a shell say, must not
// make the way back to the menu end with no menu at all. A menu that was waiting while the suite was
// upgraded runs the program file that stood in the suite folder before: the system then names it
// by its old path, marked deleted, and the file has no name left; that is still the suite's menu.
bool ChainedBackToWaitingMenu(const Settings& settings) {
  const char* menu = std::getenv(kMenuSetting);
  const pid_t parent = getppid();
  if (menu == nullptr || *menu == '\0' || std::to_string(parent) != menu) return false;
  const std::string running = "/proc/" + std::to_string(parent) + "/exe";
  const std::filesystem::path triage = settings.suiteDir / "TRIAGE";
  struct stat program {}, suite {};
  if (stat(running.c_str(), &program) != 0) return false;
  if (stat(triage.c_str(), &suite) == 0 && program.st_dev == suite.st_dev && program.st_ino == suite.st_ino) {
    return true;
  }
  std::error_code error;
  const std::filesystem::path was = std::filesystem::read_symlink(running, error);
  if (error) return false;
  const std::filesystem::path place = std::filesystem::weakly_canonical(triage, error);
  return !error && program.st_nlink == 0 && was.string() == place.string() + " (deleted)";
}

// The terminal's settings as TRIAGE found them, taken once when it starts. A program killed while
// it had the terminal raw leaves it so; TRIAGE puts these back after every program and at its end,
// never taking what a program left for the pharmacist's own.
struct SavedTerminal {
  bool saved = false;
  termios settings{};

  SavedTerminal() { saved = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &settings) == 0; }
  void Restore() const {
    if (saved) tcsetattr(STDIN_FILENO, TCSADRAIN, &settings);
  }
  // A program that was killed outright could not leave the alternate screen nor show the cursor
  // again: that is done for it.
  void GiveBackScreen() const {
    TerminalStrings strings;
    std::string why;
    if (!saved || !LookUpTerminal(std::getenv("TERM"), STDOUT_FILENO, &strings, &why)) return;
    const std::string out = strings.plain + (strings.alternateScreen ? strings.leave : "");
    if (write(STDOUT_FILENO, out.data(), out.size()) < 0) return;
  }
};

// The signals that would end TRIAGE while a program runs: each is passed on to the program, so that
// it ends as it would have been sent it itself (its terminal given back, its command file stopped),
// and only then does TRIAGE end by it. Ctrl-C and Ctrl-\ reach the program from the keyboard
// already and leave TRIAGE be; faults of TRIAGE's own are not passed on. A signal TRIAGE was started
// with ignored (nohup) stays ignored.
sigset_t PassedOnSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int sig = 1; sig < NSIG; ++sig) {
    if (!EndsProcessByDefault(sig)) continue;
    switch (sig) {
      case SIGINT: case SIGQUIT: case SIGILL: case SIGTRAP: case SIGABRT:
      case SIGBUS: case SIGFPE: case SIGSEGV: case SIGSYS:
        continue;
    }
    struct sigaction current {};
    if (sigaction(sig, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) continue;
    sigaddset(&set, sig);
  }
  return set;
}

// How long a program that was passed a signal has to end before it is killed.
constexpr int kEndGraceMs = 5000;

// Waits for the program. A signal of `passOn` that comes meanwhile is passed to it (and a continue,
// should it be stopped); once it has ended, or been killed for not ending within the grace, the
// terminal is TRIAGE's to give back and TRIAGE ends as the signal would end it.
int WaitPassingSignals(pid_t pid, const sigset_t& passOn, const SavedTerminal& terminal) {
  int passed = 0;
  int waitedMs = 0;
  for (;;) {
    int status = 0;
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid || (done < 0 && errno != EINTR)) {
      if (passed == 0) return status;
      terminal.Restore();
      if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) terminal.GiveBackScreen();
      signal(passed, SIG_DFL);
      raise(passed);  // pending while blocked: it ends TRIAGE once unblocked
      sigset_t only;
      sigemptyset(&only);
      sigaddset(&only, passed);
      sigprocmask(SIG_UNBLOCK, &only, nullptr);
      _exit(128 + passed);
    }
    const timespec tick{0, 20 * 1000 * 1000};
    const int sig = sigtimedwait(&passOn, nullptr, &tick);
    if (sig > 0 && passed == 0) {
      passed = sig;
      kill(pid, sig);
      kill(pid, SIGCONT);
    }
    if (passed != 0 && (waitedMs += 20) == kEndGraceMs) kill(pid, SIGKILL);
  }
}

// Runs the program as this menu's child and waits for it. Returns the line the menu shows about it
// afterwards, empty when it ended normally.
std::string RunChosen(const Settings& suite, const SuiteProgram& program,
                      const SavedTerminal& terminal) {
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
  // The signals passed on are held from before the program starts, so none is missed; the program
  // gets the signal mask TRIAGE had.
  const sigset_t passOn = PassedOnSignals();
  sigset_t unblocked;
  sigprocmask(SIG_BLOCK, &passOn, &unblocked);
  posix_spawnattr_setsigmask(&attributes, &unblocked);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  std::fflush(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, path.c_str(), nullptr, &attributes, argv, env.data());
  posix_spawnattr_destroy(&attributes);
  std::string note;
  if (spawned != 0) {
    note = name + " CANNOT BE STARTED: " + triage::Upper(std::strerror(spawned));
  } else {
    const int status = WaitPassingSignals(pid, passOn, terminal);
    terminal.Restore();
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
      note = name + " ENDED WITH STATUS " + std::to_string(WEXITSTATUS(status));
    } else if (WIFSIGNALED(status)) {
      note = name + " WAS STOPPED BY SIGNAL " + std::to_string(WTERMSIG(status));
    }
  }
  sigprocmask(SIG_SETMASK, &unblocked, nullptr);
  sigaction(SIGINT, &oldInt, nullptr);
  sigaction(SIGQUIT, &oldQuit, nullptr);
  return note;
}

}  // namespace

int main() {
  const std::optional<Settings> starting = StartingSettings();
  if (!starting) return 1;
  const Settings& settings = *starting;
  if (ChainedBackToWaitingMenu(settings)) return 0;
  const SavedTerminal terminal;
  // The line about the last program run, shown on row 24 of the next menu.
  std::string note;
  for (;;) {
    // The terminal is taken only while the menu shows, so the program gets it as it was.
    const ProgramExit exit = RunFlow([&note](Session& s) { triage::Menu(s, kSuitePrograms, note); }, settings);
    if (!exit.message.empty()) std::fprintf(stderr, "%s\n", exit.message.c_str());
    if (exit.chainTo.empty()) {
      terminal.Restore();
      return exit.status;
    }
    for (const SuiteProgram& program : kSuitePrograms) {
      if (exit.chainTo == program.name) note = RunChosen(settings, program, terminal);
    }
  }
}
