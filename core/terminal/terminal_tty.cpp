// The real terminal: raw keys without echo, the grid drawn in the top-left 80x25 in the sequences
// terminfo gives for the terminal in TERM, only the cells that changed sent. The terminal is given
// back exactly as it was found on every way out: Finish, every signal that ends a process, a stop
// (Ctrl-Z), and while a command file runs; a continue after any stop takes it again and redraws.
// SIGPIPE never ends the program.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "core/terminal/process_signals.h"
#include "core/terminal/terminal.h"
#include "core/terminal/terminal_render.h"
#include "core/terminal/terminfo.h"
#include "core/terminal/unique_fd.h"
#include "core/terminal/utf8_locale.h"

namespace dosing {
namespace {

// What the signal handlers need to give the terminal back. One real terminal runs in a process.
volatile sig_atomic_t gActive = 0;     // the terminal is ours: raw keys, alternate screen
volatile sig_atomic_t gCooked = 0;     // a command file runs: the saved settings stand meanwhile
volatile sig_atomic_t gResized = 0;    // the window changed size
volatile sig_atomic_t gRedrawAll = 0;  // back from a stop: the terminal was someone else's meanwhile
int gInFd = -1;
int gOutFd = -1;
int gWakeFd = -1;  // a signal writes here so a waiting read notices it, however close the call
termios gSaved{};
termios gRaw{};
struct sigaction gStopAction{};

// What is sent to take the terminal and to give it back, made once the terminal is known, so the
// signal handlers only copy bytes.
char gTakeSequence[512];
std::size_t gTakeSize = 0;
char gGiveBackSequence[512];
std::size_t gGiveBackSize = 0;
constexpr int kEscapeWaitMs = 50;

void Keep(char* buffer, std::size_t capacity, std::size_t* size, const std::string& text) {
  *size = std::min(text.size(), capacity);
  std::memcpy(buffer, text.data(), *size);
}

// Only async-signal-safe calls: also used from the handlers.
void WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
}

void Wake() {
  if (gWakeFd >= 0) {
    const ssize_t ignored = write(gWakeFd, "", 1);
    (void)ignored;
  }
}

void GiveBackFromSignal() {
  WriteAll(gOutFd, gGiveBackSequence, gGiveBackSize);
  tcsetattr(gInFd, TCSANOW, &gSaved);
}

// A command file or lp that runs now is stopped too: nothing the program started outlives it.
void OnFatalSignal(int sig) {
  StopChildFromSignal();
  if (gActive) GiveBackFromSignal();
  signal(sig, SIG_DFL);
  // Still blocked inside the handler: it ends the process as soon as the handler returns (a fault
  // such as SIGSEGV happens again at once and ends it the same way).
  raise(sig);
}

// The parent, group and session of process PID from /proc (open, read and close only: also used
// from the stop handler). The name in brackets may hold anything, so the fields are read after the
// last ')'.
bool ReadParentGroupSession(pid_t pid, pid_t* parent, pid_t* group, pid_t* session) {
  char path[32] = "/proc/";
  char digits[16];
  int n = 0;
  auto v = static_cast<unsigned long>(pid);
  do {
    digits[n++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v > 0);
  std::size_t at = 6;
  while (n > 0) path[at++] = digits[--n];
  std::memcpy(path + at, "/stat", 6);
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char text[512];
  const ssize_t size = read(fd, text, sizeof text - 1);
  close(fd);
  if (size <= 0) return false;
  text[size] = '\0';
  const char* p = std::strrchr(text, ')');
  if (p == nullptr) return false;
  // ") S PPID PGRP SID"
  pid_t* fields[] = {parent, group, session};
  p += 2;
  while (*p != '\0' && *p != ' ') ++p;  // the state
  for (pid_t* field : fields) {
    if (*p != ' ') return false;
    ++p;
    long value = 0;
    if (*p < '0' || *p > '9') return false;
    while (*p >= '0' && *p <= '9') value = value * 10 + (*p++ - '0');
    *field = static_cast<pid_t>(value);
  }
  return true;
}

// Whether anyone can continue this program once it stops: a shell with job control is a parent in
// the same session but another process group, somewhere up the chain of the group's own. Where
// there is none (the program or TRIAGE leads its session, as in a window opened for it, or its
// shell is gone) the group is orphaned and the kernel does not stop it at all: giving the terminal
// back would leave the program reading a cooked terminal.
bool SomeoneCanContinue() {
  const pid_t group = getpgrp();
  const pid_t session = getsid(0);
  pid_t parent = getppid();
  for (int depth = 0; depth < 64 && parent > 0; ++depth) {
    pid_t next = 0, parentGroup = 0, parentSession = 0;
    // Nothing known of the parent: as before, the stop is taken.
    if (!ReadParentGroupSession(parent, &next, &parentGroup, &parentSession)) return true;
    if (parentSession != session) return false;
    if (parentGroup != group) return true;
    parent = next;
  }
  return false;
}

void OnStopSignal(int) {
  const int savedErrno = errno;
  if (!SomeoneCanContinue()) {
    errno = savedErrno;
    return;
  }
  if (gActive) GiveBackFromSignal();
  signal(SIGTSTP, SIG_DFL);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  raise(SIGTSTP);
  // Continued: OnContinue takes the terminal again as soon as this handler returns.
  sigaction(SIGTSTP, &gStopAction, nullptr);
  errno = savedErrno;
}

// After any stop, Ctrl-Z or a SIGSTOP that could not be caught: whoever had the terminal meanwhile
// may have changed its settings and what it shows. A program sent to the background leaves it
// alone (it takes it when it is brought back, with the next continue).
void OnContinue(int) {
  const int savedErrno = errno;
  const pid_t foreground = gActive ? tcgetpgrp(gInFd) : -1;
  if (gActive && (foreground < 0 || foreground == getpgrp())) {
    WriteAll(gOutFd, gTakeSequence, gTakeSize);
    if (!gCooked) tcsetattr(gInFd, TCSANOW, &gRaw);
    gRedrawAll = 1;
    Wake();
  }
  errno = savedErrno;
}

void OnResize(int) {
  const int savedErrno = errno;
  gResized = 1;
  Wake();
  errno = savedErrno;
}

class RealTerminal final : public Terminal {
 public:
  RealTerminal(int inFd, int outFd) : in_(inFd), out_(outFd) {
    for (auto& row : wanted_) row.fill(U' ');
    const char* term = std::getenv("TERM");
    linuxConsole_ = term != nullptr && std::strncmp(term, "linux", 5) == 0;
    utf8_ = EnvironmentIsUtf8();
  }
  ~RealTerminal() override { GiveBack(); }

  bool Take(std::string* why);

  void Show(const Screen& screen) override {
    for (int row = 0; row < Screen::kRows; ++row) {
      wanted_[row] = screen.Cells(row + 1);
      // A terminal that does not take UTF-8 shows a letter beyond ASCII as "?".
      if (utf8_) continue;
      for (char32_t& c : wanted_[row]) c = c < 0x80 ? c : U'?';
    }
    cursorRow_ = screen.Row() - 1;
    cursorCol_ = screen.Col() - 1;
    Draw();
  }

  void AwaitingInput(const Screen& screen) override { Show(screen); }

  int ReadKey() override;

  void Tone(int hertz, int ticks) override {
    std::string out;
    if (linuxConsole_ && hertz > 0 && ticks > 0) {
      // The Linux console lets the bell take the tone's pitch and length; a tick is 1/18.2 second.
      const long ms = std::lround(ticks * 1000 / 18.2);
      out += "\x1b[10;" + std::to_string(hertz) + "]\x1b[11;" + std::to_string(ms) + "]";
      bellChanged_ = true;
    }
    out += strings_.ring;
    WriteAll(out_, out.data(), out.size());
  }

  void Finish(const Screen&) override { GiveBack(); }

  void Suspend() override {
    if (!taken_) return;
    gCooked = 1;
    tcsetattr(in_, TCSADRAIN, &gSaved);
  }

  void Resume(const Screen& screen) override {
    if (!taken_) return;
    gCooked = 0;
    tcsetattr(in_, TCSADRAIN, &gRaw);
    RedrawAll();  // the command may have written on the terminal
    Show(screen);
  }

 private:
  void Draw();
  // The terminal was just sent its clear: what it holds is known again. A terminal that cannot
  // clear gets every cell written.
  void AssumeCleared() {
    for (auto& row : sent_) row.fill(strings_.clear.empty() ? U'\0' : U' ');
    sentValid_ = true;
    pen_ = strings_.clear.empty() ? Pen{} : Pen{0, 0};
  }
  // Taking the terminal cleared it: the first screen is sent as changes to a blank one.
  void StartBlank() {
    AssumeCleared();
    winsize size{};
    if (ioctl(out_, TIOCGWINSZ, &size) == 0) {
      sizeRows_ = size.ws_row;
      sizeCols_ = size.ws_col;
    }
  }
  // Forget what the terminal holds: the next Draw clears it and sends everything.
  void RedrawAll() {
    sentValid_ = false;
    tooSmall_ = false;
  }
  void CloseWake() {
    wakeRead_.Reset();
    wakeWrite_.Reset();
  }
  void GiveBack();
  bool AskToGrow(int* rows, int* cols);
  int ReadByte(int timeoutMs);
  void SkipKeySequence(int first);
  void SkipEscapeForm();

  int in_;
  int out_;
  TerminalStrings strings_;
  bool taken_ = false;
  bool linuxConsole_ = false;
  bool utf8_ = false;
  bool bellChanged_ = false;
  TerminalGrid wanted_{};  // the grid the program last showed
  int cursorRow_ = 0;
  int cursorCol_ = 0;
  TerminalGrid sent_{};  // what the terminal holds, valid only when sentValid_
  bool sentValid_ = false;
  Pen pen_;  // where the terminal's cursor stands
  int sizeRows_ = -1;
  int sizeCols_ = -1;
  bool tooSmall_ = false;
  bool firstDraw_ = true;  // a window too small when the program starts is asked to grow once
  std::string pending_;  // bytes read ahead while taking a key sequence apart
  struct sigaction oldActions_[NSIG]{};
  bool handled_[NSIG]{};
  UniqueFd wakeRead_, wakeWrite_;  // the pipe a signal wakes a waiting read through
};

bool RealTerminal::Take(std::string* why) {
  if (!isatty(in_)) {
    *why = "the keyboard (standard input) is not a terminal";
    return false;
  }
  if (!isatty(out_)) {
    *why = "the screen (standard output) is not a terminal";
    return false;
  }
  if (gActive) {
    *why = "the terminal is already in use by this program";
    return false;
  }
  // Nothing is sent to a terminal this program cannot drive.
  if (!LookUpTerminal(std::getenv("TERM"), out_, &strings_, why)) return false;
  termios saved{};
  if (tcgetattr(in_, &saved) != 0) {
    *why = std::string("the terminal settings cannot be read: ") + std::strerror(errno);
    return false;
  }
  if (int wake[2]; pipe2(wake, O_NONBLOCK | O_CLOEXEC) == 0) {
    wakeRead_.Reset(wake[0]);
    wakeWrite_.Reset(wake[1]);
  } else {
    *why = std::string("the terminal cannot be set up: ") + std::strerror(errno);
    return false;
  }
  termios raw = saved;
  // Keys one at a time, not echoed, exactly as typed; Ctrl-C and Ctrl-Z keep their meaning.
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
  raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | ISTRIP);
  // What is sent arrives as it is: a line feed moves down one row in its column and a tab to the
  // next stop, without a carriage return added or spaces written in its place.
  raw.c_oflag &= ~static_cast<tcflag_t>(ONLCR | OCRNL | TABDLY);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;

  sigset_t block, old;
  sigfillset(&block);
  sigprocmask(SIG_BLOCK, &block, &old);

  gSaved = saved;
  gRaw = raw;
  gInFd = in_;
  gOutFd = out_;
  Keep(gTakeSequence, sizeof gTakeSequence, &gTakeSize,
       strings_.enter + strings_.plain + strings_.clear);
  // Without an alternate screen the pharmacist's shell goes on below the last row.
  Keep(gGiveBackSequence, sizeof gGiveBackSequence, &gGiveBackSize,
       strings_.plain + (strings_.alternateScreen
                             ? strings_.leave
                             : strings_.MoveTo(Screen::kRows - 1, 0) + "\r\n"));
  if (tcsetattr(in_, TCSADRAIN, &raw) != 0) {
    *why = std::string("the terminal cannot be set up: ") + std::strerror(errno);
    sigprocmask(SIG_SETMASK, &old, nullptr);
    CloseWake();
    return false;
  }
  gWakeFd = wakeWrite_.Get();
  gCooked = 0;
  gResized = 0;
  gRedrawAll = 0;
  gActive = 1;
  taken_ = true;

  struct sigaction action{};
  // Nothing else is handled while a handler runs.
  sigfillset(&action.sa_mask);
  auto install = [&](int sig, void (*handler)(int), bool keepIgnored) {
    action.sa_handler = handler;
    action.sa_flags = 0;  // no SA_RESTART: a waiting read returns so a resize is drawn at once
    sigaction(sig, &action, &oldActions_[sig]);
    // A signal the program was started with ignored (nohup, no job control) stays ignored; none
    // is delivered meanwhile, all being blocked.
    if (keepIgnored && oldActions_[sig].sa_handler == SIG_IGN) {
      sigaction(sig, &oldActions_[sig], nullptr);
      return;
    }
    if (sig == SIGTSTP) gStopAction = action;
    handled_[sig] = true;
  };
  for (int sig = 1; sig < NSIG; ++sig) {
    if (EndsProcessByDefault(sig)) install(sig, OnFatalSignal, true);
  }
  install(SIGTSTP, OnStopSignal, true);
  install(SIGCONT, OnContinue, false);
  install(SIGWINCH, OnResize, false);
  // A printer or a command that goes away must not end the consultation.
  install(SIGPIPE, SIG_IGN, false);

  WriteAll(out_, gTakeSequence, gTakeSize);
  StartBlank();
  firstDraw_ = true;
  sigprocmask(SIG_SETMASK, &old, nullptr);
  return true;
}

void RealTerminal::GiveBack() {
  if (!taken_) return;
  sigset_t block, old;
  sigfillset(&block);
  sigprocmask(SIG_BLOCK, &block, &old);
  std::string out;
  if (bellChanged_) out += "\x1b[10]\x1b[11]";  // the console's own bell again
  out.append(gGiveBackSequence, gGiveBackSize);
  WriteAll(out_, out.data(), out.size());
  tcsetattr(in_, TCSADRAIN, &gSaved);
  gActive = 0;
  gCooked = 0;
  gWakeFd = -1;
  CloseWake();
  for (int sig = 1; sig < NSIG; ++sig) {
    if (handled_[sig]) sigaction(sig, &oldActions_[sig], nullptr);
    handled_[sig] = false;
  }
  taken_ = false;
  sigprocmask(SIG_SETMASK, &old, nullptr);
}

// Whether `resize` (which comes with xterm, not with the suite) is there to be run: only then is it
// named as a way to grow the window.
bool ResizeCanBeRun() {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return false;
  for (const char* start = path;; ++start) {
    const char* end = std::strchr(start, ':');
    const std::string folder(start, end == nullptr ? std::strlen(start) : static_cast<size_t>(end - start));
    if (!folder.empty() && access((folder + "/resize").c_str(), X_OK) == 0) return true;
    if (end == nullptr) return false;
    start = end;
  }
}

// Sends the window-size request for at least 25 rows and 80 columns (a wider window keeps its
// width) and waits up to a second for the size to change. Returns whether it is big enough now,
// with the new size; a terminal that ignores the request, or will not make the window that big,
// leaves it as it was.
bool RealTerminal::AskToGrow(int* rows, int* cols) {
  // The console's size is the screen's; it has no window to grow.
  if (linuxConsole_) return false;
  const std::string request = "\x1b[8;" + std::to_string(std::max(*rows, Screen::kRows)) + ";" +
                              std::to_string(std::max(*cols, Screen::kCols)) + "t";
  WriteAll(out_, request.data(), request.size());
  for (int waited = 0; waited < 1000; waited += 20) {
    poll(nullptr, 0, 20);
    winsize size{};
    if (ioctl(out_, TIOCGWINSZ, &size) != 0) return false;
    if (size.ws_row >= Screen::kRows && size.ws_col >= Screen::kCols) {
      *rows = sizeRows_ = size.ws_row;
      *cols = sizeCols_ = size.ws_col;
      RedrawAll();
      return true;
    }
  }
  return false;
}

void RealTerminal::Draw() {
  if (!taken_) return;
  gResized = 0;
  if (gRedrawAll) {
    gRedrawAll = 0;
    RedrawAll();
  }
  winsize size{};
  int rows = 0, cols = 0;
  if (ioctl(out_, TIOCGWINSZ, &size) == 0) {
    rows = size.ws_row;
    cols = size.ws_col;
  }
  if (rows != sizeRows_ || cols != sizeCols_) {
    // A terminal that changed size may have moved or dropped what it held.
    sizeRows_ = rows;
    sizeCols_ = cols;
    RedrawAll();
  }
  // A terminal that does not tell its size (0 x 0) is taken to be big enough.
  bool small = rows > 0 && cols > 0 && (rows < Screen::kRows || cols < Screen::kCols);
  // Most windows open at 24 rows: the terminal is asked once for the room the program needs.
  if (small && firstDraw_) small = !AskToGrow(&rows, &cols);
  firstDraw_ = false;
  std::string out;
  if (small) {
    if (!tooSmall_) {
      const std::string room = rows >= Screen::kRows ? "80 columns"
                               : cols >= Screen::kCols ? "25 rows"
                                                       : "80 columns and 25 rows";
      out = strings_.plain + strings_.clear + strings_.MoveTo(0, 0) +
            "This program needs a terminal of\r\n"
            "at least 80 columns and 25 rows:\r\n"
            "enlarge the window to " + room +
            (ResizeCanBeRun() ? ", or run: resize -s 25 80\r\n"
                              : ",\r\nby dragging its edge or from the terminal's menu\r\n") +
            "(It has " + std::to_string(cols) + " columns and " + std::to_string(rows) + " rows.)";
      WriteAll(out_, out.data(), out.size());
      tooSmall_ = true;
      pen_ = Pen{};
    }
    return;
  }

  if (!sentValid_) {
    out = strings_.plain + strings_.clear;
    AssumeCleared();
  }
  Render(strings_, rows, sent_, pen_, wanted_, cursorRow_, cursorCol_, out);
  WriteAll(out_, out.data(), out.size());
}

// A byte from the keyboard: 0..255, -1 when the input has ended, -2 on a signal, -3 when timeoutMs
// (if not negative) passed without one.
int RealTerminal::ReadByte(int timeoutMs) {
  if (!pending_.empty()) {
    const int byte = static_cast<unsigned char>(pending_.front());
    pending_.erase(0, 1);
    return byte;
  }
  for (;;) {
    pollfd wait[2] = {{in_, POLLIN, 0}, {wakeRead_.Get(), POLLIN, 0}};
    const int ready = poll(wait, 2, timeoutMs);
    if (ready == 0) return -3;
    if (ready < 0) {
      if (errno != EINTR) return -1;
      if (timeoutMs < 0) return -2;
      continue;
    }
    if (wait[1].revents != 0) {
      char drain[64];
      while (read(wakeRead_.Get(), drain, sizeof drain) > 0) {
      }
      if (timeoutMs < 0) return -2;
    }
    if (wait[0].revents == 0) continue;
    unsigned char byte = 0;
    const ssize_t n = read(in_, &byte, 1);
    if (n == 1) return byte;
    if (n == 0) return -1;
    if (errno == EINTR) {
      if (timeoutMs < 0) return -2;
      continue;
    }
    if (errno == EAGAIN || errno == EWOULDBLOCK) continue;
    return -1;
  }
}

// A key without a character sends a sequence that starts with a control code. The sequences
// terminfo lists for this terminal are taken whole; anything else that starts with escape is taken
// apart by the form such sequences have: ESC [ parameters final, ESC O x, the Linux console's
// ESC [ [ x, Alt with a key as ESC x, or ESC alone. All of it is dropped; a byte found not to belong
// is read again as a key of its own.
void RealTerminal::SkipKeySequence(int first) {
  std::string seen(1, static_cast<char>(first));
  std::size_t whole = 0;  // the longest of the terminal's keys that what was seen starts with
  for (;;) {
    bool longer = false;
    for (const std::string& key : strings_.Keys()) {
      if (key == seen) whole = seen.size();
      if (key.size() > seen.size() && key.compare(0, seen.size(), seen) == 0) longer = true;
    }
    if (!longer) break;
    const int byte = ReadByte(kEscapeWaitMs);
    if (byte < 0) return;  // a key's sequence cut short
    seen.push_back(static_cast<char>(byte));
  }
  if (whole > 0) {
    pending_.insert(0, seen.substr(whole));
    return;
  }
  pending_.insert(0, seen.substr(1));
  if (first == 0x1b) SkipEscapeForm();
}

void RealTerminal::SkipEscapeForm() {
  int byte = ReadByte(kEscapeWaitMs);
  if (byte == 0x1b) {
    pending_.insert(0, 1, '\x1b');
    return;
  }
  if (byte == '[') {
    byte = ReadByte(kEscapeWaitMs);
    if (byte == '[') {
      ReadByte(kEscapeWaitMs);
      return;
    }
    while (byte >= 0x20 && byte < 0x40) byte = ReadByte(kEscapeWaitMs);
    if (byte == 0x1b) pending_.insert(0, 1, '\x1b');
    return;
  }
  if (byte == 'O') {
    byte = ReadByte(kEscapeWaitMs);
    if (byte == 0x1b) pending_.insert(0, 1, '\x1b');
  }
}

int RealTerminal::ReadKey() {
  for (;;) {
    if (gResized || gRedrawAll) Draw();
    const int byte = ReadByte(-1);
    if (byte == -1) return kKeyInputEnded;
    if (byte == -2) continue;
    if (byte == '\r' || byte == '\n') {
      if (tooSmall_) continue;
      return kKeyEnter;
    }
    if (byte == 8 || byte == 127) {
      if (tooSmall_) continue;
      return kKeyBackspace;
    }
    if (byte < 32) {
      SkipKeySequence(byte);
      continue;
    }
    // The pharmacist cannot see the screen: nothing typed now is taken as an answer.
    if (tooSmall_) continue;
    if (byte < 127) return byte;
    // The bytes of a letter beyond ASCII, for the console to put together; a terminal that does
    // not send UTF-8 sends nothing here the console could read.
    if (utf8_) return byte;
  }
}

}  // namespace

std::unique_ptr<Terminal> MakeRealTerminal(int inFd, int outFd, std::string* why) {
  auto terminal = std::make_unique<RealTerminal>(inFd, outFd);
  std::string reason;
  if (!terminal->Take(&reason)) {
    if (why != nullptr) *why = reason;
    return nullptr;
  }
  return terminal;
}

}  // namespace dosing
