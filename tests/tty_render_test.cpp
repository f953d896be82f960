// The real terminal tested by effect: it runs on the slave side of a pseudo-terminal, what it writes
// is read from the master side and replayed through libvterm, and the emulator's grid must be the
// Screen's grid. Keys typed on the master side must come out of ReadKey as the console expects.

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vterm.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <term.h>  // last: it defines many short macros

#include "bench/terminal_bytes.h"
#include "core/terminal/screen.h"
#include "core/terminal/terminal.h"
#include "core/terminal/terminal_render.h"
#include "core/terminal/terminfo.h"
#include "dosing_programs.h"

namespace dosing {
namespace {

using namespace std::chrono_literals;

// The tests play an xterm in a UTF-8 locale, whatever the environment they run in: the sequences
// come from terminfo's xterm entry, whose way back from the alternate screen also restores the
// window title.
constexpr char kGiveBack[] = "\x1b[?1049l\x1b[23;0;0t";

class XtermEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    setenv("TERM", "xterm", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
  }
};
const auto* const kXterm = ::testing::AddGlobalTestEnvironment(new XtermEnvironment);

bool SameSettings(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0 &&
         cfgetispeed(&a) == cfgetispeed(&b) && cfgetospeed(&a) == cfgetospeed(&b);
}

termios SettingsOf(int fd) {
  termios settings{};
  EXPECT_EQ(tcgetattr(fd, &settings), 0);
  return settings;
}

// A pseudo-terminal of a given size. The program side is the slave; the test plays the terminal.
class Pty {
 public:
  Pty(int rows, int cols) {
    winsize size{static_cast<unsigned short>(rows), static_cast<unsigned short>(cols), 0, 0};
    if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) master_ = slave_ = -1;
  }
  ~Pty() {
    CloseMaster();
    if (slave_ >= 0) close(slave_);
  }
  int slave() const { return slave_; }
  void CloseMaster() {
    if (master_ >= 0) close(master_);
    master_ = -1;
  }
  void Resize(int rows, int cols) {
    winsize size{static_cast<unsigned short>(rows), static_cast<unsigned short>(cols), 0, 0};
    ioctl(master_, TIOCSWINSZ, &size);
  }
  void Type(std::string_view keys) { ASSERT_EQ(write(master_, keys.data(), keys.size()), ssize_t(keys.size())); }

  // Everything written on the slave so far. A marker written on the slave after it arrives behind
  // all of it, so there is no guessing how long to wait.
  std::string Drain() {
    static constexpr std::string_view kMarker = "\x01\x02\x03";
    if (write(slave_, kMarker.data(), kMarker.size()) != ssize_t(kMarker.size())) return {};
    std::string bytes;
    while (!bytes.ends_with(kMarker)) {
      pollfd ready{master_, POLLIN, 0};
      if (poll(&ready, 1, 5000) <= 0) {
        ADD_FAILURE() << "the terminal's output stopped short";
        return bytes;
      }
      char chunk[4096];
      const ssize_t n = read(master_, chunk, sizeof chunk);
      if (n <= 0) break;
      bytes.append(chunk, static_cast<std::size_t>(n));
    }
    bytes.resize(bytes.size() - kMarker.size());
    return bytes;
  }

 private:
  int master_ = -1;
  int slave_ = -1;
};

// A terminal emulator fed with the bytes the backend wrote.
class Emulator {
 public:
  Emulator(int rows, int cols) : vt_(vterm_new(rows, cols)) {
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    vterm_screen_enable_altscreen(screen_, 1);
    vterm_screen_reset(screen_, 1);
  }
  ~Emulator() { vterm_free(vt_); }
  void Feed(const std::string& bytes) { vterm_input_write(vt_, bytes.data(), bytes.size()); }
  void Resize(int rows, int cols) { vterm_set_size(vt_, rows, cols); }
  std::string RowText(int row, int cols = Screen::kCols) const {
    std::string text;
    for (int col = 0; col < cols; ++col) {
      VTermScreenCell cell{};
      vterm_screen_get_cell(screen_, VTermPos{row - 1, col}, &cell);
      const uint32_t c = cell.chars[0];
      text += c == 0 ? ' ' : (c < 128 ? static_cast<char>(c) : '?');
    }
    return text;
  }
  // The character in a cell, 0 for one never written.
  uint32_t CellAt(int row, int col) const {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{row - 1, col - 1}, &cell);
    return cell.chars[0];
  }
  std::string AllText(int rows, int cols) const {
    std::string text;
    for (int row = 1; row <= rows; ++row) text += RowText(row, cols) + "\n";
    return text;
  }
  VTermPos Cursor() const {
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return pos;
  }

 private:
  VTerm* vt_;
  VTermScreen* screen_;
};

void ExpectSameGrid(const Emulator& term, const Screen& screen) {
  for (int row = 1; row <= Screen::kRows; ++row) {
    EXPECT_EQ(term.RowText(row), screen.RowText(row)) << "row " << row;
  }
  EXPECT_EQ(term.Cursor().row, screen.Row() - 1);
  EXPECT_EQ(term.Cursor().col, screen.Col() - 1);
}

class TtyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_GE(pty.slave(), 0) << "no pseudo-terminal: " << std::strerror(errno);
    before = SettingsOf(pty.slave());
    std::string why;
    tty = MakeRealTerminal(pty.slave(), pty.slave(), &why);
    ASSERT_TRUE(tty) << why;
    term.Feed(pty.Drain());
  }
  // Show the screen; the bytes sent are replayed and returned.
  std::string Show() {
    tty->Show(screen);
    std::string bytes = pty.Drain();
    term.Feed(bytes);
    return bytes;
  }

  Pty pty{25, 80};
  Emulator term{25, 80};
  termios before{};
  Screen screen;
  std::unique_ptr<Terminal> tty;
};

TEST_F(TtyTest, FullRedrawShowsTheGridAndCursor) {
  screen.Locate(25, 1);
  screen.Write(std::string(79, '-') + "+");  // the whole last row: the grid scrolls up
  screen.Locate(1, 22);
  screen.Write("AMINOGLYCOSIDE DOSING PROGRAM");
  screen.Locate(24, 75);
  screen.Write("RIGHT!");  // up to the last column
  screen.Locate(20, 25);
  screen.Write(" ENTER NUMBER OF OPTION? ");
  Show();
  ExpectSameGrid(term, screen);
  EXPECT_EQ(term.RowText(24).substr(74), "RIGHT!");
}

TEST_F(TtyTest, SmallChangesSendFewBytes) {
  screen.Locate(5, 10);
  screen.Write("WEIGHT IN POUNDS ");
  Show();
  screen.Locate(5, 27);
  EXPECT_LE(Show().size(), 8u) << "a cursor move alone";
  EXPECT_EQ(Show(), "") << "nothing changed";
  screen.Write("1");
  const std::string oneCell = Show();
  EXPECT_LE(oneCell.size(), 10u) << oneCell;
  ExpectSameGrid(term, screen);
  // Two changes a few cells apart on one row are sent as one run.
  screen.Locate(12, 10);
  screen.Write("A");
  screen.Locate(12, 14);
  screen.Write("B");
  EXPECT_LE(Show().size(), 14u);
  ExpectSameGrid(term, screen);
}

// Random edits of every kind the console makes, with the grid compared after each update: this is
// where the difference between the last grid sent and the new one has to be exactly right.
TEST_F(TtyTest, PartialUpdatesFollowTheGridThroughWrapsAndScrolls) {
  std::mt19937 random(20240611);
  auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 .=-?%";
  for (int step = 0; step < 300; ++step) {
    const int edits = pick(1, 4);
    for (int e = 0; e < edits; ++e) {
      switch (pick(0, 9)) {
        case 0:
          if (pick(0, 5) == 0) screen.Clear();
          break;
        case 1:
        case 2:
          screen.Locate(pick(1, 25), pick(1, 80));
          break;
        case 3:
          screen.Locate(25, pick(1, 80));
          screen.NewLine();  // scroll
          break;
        case 4:
          screen.Tab(pick(1, 81));
          break;
        case 5:
          screen.Spaces(pick(0, 30));
          break;
        default: {
          std::string text;
          for (int n = pick(1, 120); n > 0; --n) text += letters[pick(0, int(letters.size()) - 1)];
          screen.Write(text);  // long texts wrap, and scroll on the last row
          break;
        }
      }
    }
    Show();
    SCOPED_TRACE("step " + std::to_string(step));
    ExpectSameGrid(term, screen);
    if (HasFailure()) return;
  }
  EXPECT_GT(screen.ScrollCount(), 20u);
}

TEST_F(TtyTest, KeysComeOutWithoutEscapeSequences) {
  // Arrows (normal and application mode), function keys of xterm and of the Linux console, Home,
  // Delete, Alt with a key and control codes are all dropped; a UTF-8 letter comes out as its
  // bytes, for the console to put together.
  pty.Type("a\x1b[A\x1bOB\x1b[15~\x1b[1;5C\x1b[[A\x1b[3~\x1bx" "b\xc3\xa9\x01\x04\t" "C \r\n\x7f\x08~");
  const std::vector<int> expected = {'a', 'b', 0xc3, 0xa9, 'C', ' ', kKeyEnter, kKeyEnter,
                                     kKeyBackspace, kKeyBackspace, '~'};
  for (int key : expected) EXPECT_EQ(tty->ReadKey(), key);
  // Escape alone, with nothing after it for a while, is dropped too.
  pty.Type("\x1b");
  std::thread later([&] {
    std::this_thread::sleep_for(200ms);
    pty.Type("z");
  });
  EXPECT_EQ(tty->ReadKey(), 'z');
  later.join();
}

TEST_F(TtyTest, InputEndsWhenTheKeyboardGoesAway) {
  pty.Type("q");
  EXPECT_EQ(tty->ReadKey(), 'q');
  pty.CloseMaster();
  EXPECT_EQ(tty->ReadKey(), kKeyInputEnded);
}

TEST_F(TtyTest, FinishGivesTheTerminalBackOnce) {
  const termios raw = SettingsOf(pty.slave());
  EXPECT_EQ(raw.c_lflag & (ICANON | ECHO), 0u);
  EXPECT_NE(raw.c_lflag & ISIG, 0u) << "Ctrl-C must still interrupt";
  EXPECT_EQ(raw.c_iflag & (ICRNL | IXON), 0u);

  screen.Write("SOMETHING");
  Show();
  tty->Finish(screen);
  EXPECT_TRUE(SameSettings(SettingsOf(pty.slave()), before));
  const std::string bytes = pty.Drain();
  EXPECT_TRUE(bytes.ends_with(kGiveBack)) << bytes;
  EXPECT_NE(bytes.find("\x1b[?25h"), std::string::npos) << "the cursor is shown again";
  tty->Finish(screen);
  EXPECT_EQ(pty.Drain(), "");
  EXPECT_TRUE(SameSettings(SettingsOf(pty.slave()), before));
}

TEST_F(TtyTest, CommandFileRunsWithTheSavedSettingsThenEverythingIsRedrawn) {
  screen.Locate(3, 5);
  screen.Write("ENTER THE FOLLOWING PATIENT PARAMETERS");
  Show();
  tty->Suspend();
  EXPECT_TRUE(SameSettings(SettingsOf(pty.slave()), before));
  // The command scribbles on the terminal.
  ASSERT_EQ(write(pty.slave(), "\x1b[2Jgarbage", 11), 11);
  tty->Resume(screen);
  EXPECT_EQ(SettingsOf(pty.slave()).c_lflag & (ICANON | ECHO), 0u);
  term.Feed(pty.Drain());
  ExpectSameGrid(term, screen);
}

TEST_F(TtyTest, SmallTerminalGetsAMessageUntilItIsBigEnough) {
  screen.Locate(1, 22);
  screen.Write("AMINOGLYCOSIDE DOSING PROGRAM");
  Show();
  pty.Resize(20, 60);
  term.Resize(20, 60);
  Show();
  EXPECT_NE(term.AllText(20, 60).find("at least 80 columns and 25 rows"), std::string::npos)
      << term.AllText(20, 60);
  EXPECT_EQ(term.AllText(20, 60).find("AMINOGLYCOSIDE"), std::string::npos);
  screen.Locate(8, 14);
  screen.Write(" 1.  CALCULATE INITIAL DOSE");
  EXPECT_EQ(Show(), "") << "the message stays";

  pty.Resize(25, 80);
  term.Resize(25, 80);
  Show();
  ExpectSameGrid(term, screen);
}

// While the program waits for a key, a resize is noticed at once: the message replaces the grid,
// keys typed meanwhile are not taken (nobody can see what they answer), and the grid is back as
// soon as the window is big enough.
TEST_F(TtyTest, ResizeWhileWaitingForAKey) {
  screen.Locate(20, 25);
  screen.Write(" ENTER NUMBER OF OPTION? ");
  Show();
  const pthread_t reader = pthread_self();
  pty.Resize(20, 60);
  pthread_kill(reader, SIGWINCH);
  pty.Type("k");
  std::thread window([&] {
    std::this_thread::sleep_for(200ms);
    pty.Resize(25, 80);
    pthread_kill(reader, SIGWINCH);
    std::this_thread::sleep_for(200ms);
    pty.Type("m");
  });
  EXPECT_EQ(tty->ReadKey(), 'm');
  window.join();
  const std::string bytes = pty.Drain();
  EXPECT_NE(bytes.find("at least 80 columns and 25 rows"), std::string::npos);
  term.Feed(bytes);
  ExpectSameGrid(term, screen);
}

// Sets TERM for one test, and puts it back.
class TermSetting {
 public:
  explicit TermSetting(const char* term) {
    const char* was = std::getenv("TERM");
    had_ = was != nullptr;
    if (had_) saved_ = was;
    if (term != nullptr) {
      setenv("TERM", term, 1);
    } else {
      unsetenv("TERM");
    }
  }
  ~TermSetting() {
    if (had_) {
      setenv("TERM", saved_.c_str(), 1);
    } else {
      unsetenv("TERM");
    }
  }

 private:
  bool had_ = false;
  std::string saved_;
};

// The same grid on every terminal the suite is used at, each driven by the sequences its terminfo
// entry gives: edits of every kind, letters beyond ASCII among them, replayed through libvterm.
class TtyTermTest : public ::testing::TestWithParam<const char*> {};

TEST_P(TtyTermTest, EveryTerminalShowsTheSameGrid) {
  TermSetting term(GetParam());
  Pty pty(25, 80);
  Emulator emulator(25, 80);
  const termios before = SettingsOf(pty.slave());
  std::string why;
  auto tty = MakeRealTerminal(pty.slave(), pty.slave(), &why);
  ASSERT_TRUE(tty) << why;
  emulator.Feed(pty.Drain());
  Screen screen;
  std::mt19937 random(7);
  auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  const std::string words[] = {"M\xc3\xbcller", "DVO\xc5\x98\xc3\x81K", "DOSE= ", " 120 ", "\xe2\x82\xac",
                               "TROUGH", std::string(37, '-')};
  for (int step = 0; step < 150; ++step) {
    switch (pick(0, 5)) {
      case 0:
        if (pick(0, 8) == 0) screen.Clear();
        break;
      case 1:
        screen.Locate(pick(1, 25), pick(1, 80));
        break;
      case 2:
        screen.Locate(25, pick(1, 80));
        screen.NewLine();
        break;
      default:
        screen.Write(words[pick(0, 6)]);
        break;
    }
    tty->Show(screen);
    emulator.Feed(pty.Drain());
    SCOPED_TRACE("step " + std::to_string(step));
    for (int row = 1; row <= Screen::kRows; ++row) {
      for (int col = 1; col <= Screen::kCols; ++col) {
        const uint32_t shown = emulator.CellAt(row, col);
        ASSERT_EQ(shown == 0 ? U' ' : shown, screen.CellAt(row, col)) << row << "," << col;
      }
    }
    ASSERT_EQ(emulator.Cursor().row, screen.Row() - 1);
    ASSERT_EQ(emulator.Cursor().col, screen.Col() - 1);
  }
  tty->Finish(screen);
  EXPECT_TRUE(SameSettings(SettingsOf(pty.slave()), before));
}

INSTANTIATE_TEST_SUITE_P(Terminals, TtyTermTest,
                         ::testing::Values("xterm", "xterm-256color", "vt100", "linux", "screen",
                                           "tmux", "tmux-256color"),
                         [](const auto& info) {
                           std::string name = info.param;
                           for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return name;
                         });

// A terminal whose locale is not UTF-8 is sent no UTF-8: a letter beyond ASCII shows as "?", and
// bytes it sends beyond ASCII are not taken as keys.
TEST(TtyLocaleTest, TerminalThatIsNotUtf8GetsAsciiOnly) {
  const char* was = std::getenv("LC_ALL");
  const std::string saved = was ? was : "";
  setenv("LC_ALL", "C", 1);
  Pty pty(25, 80);
  Emulator emulator(25, 80);
  std::string why;
  auto tty = MakeRealTerminal(pty.slave(), pty.slave(), &why);
  ASSERT_TRUE(tty) << why;
  Screen screen;
  screen.Write("M\xc3\xbcller");
  tty->Show(screen);
  const std::string bytes = pty.Drain();
  emulator.Feed(bytes);
  EXPECT_EQ(emulator.RowText(1).substr(0, 7), "M?ller ");
  EXPECT_EQ(bytes.find('\xc3'), std::string::npos);
  pty.Type("\xc3\xbcx");
  EXPECT_EQ(tty->ReadKey(), 'x');
  tty->Finish(screen);
  setenv("LC_ALL", saved.c_str(), 1);
}

// A terminal the program cannot drive is refused before anything is sent to it, with one line that
// says why and carries no control code from the setting.
TEST(TtyStartTest, TerminalWithoutCursorAddressingOrUnknownIsRefused) {
  struct Case {
    const char* term;  // null: not set
    const char* said;
  };
  const Case cases[] = {
      {nullptr, "is not set"},
      {"", "is not set"},
      {"dumb", "cannot place the cursor"},
      {"no-such-terminal", "TERM=no-such-terminal is not known"},
      {"\x1b[2J\x1b]0;owned\x07", "TERM=?[2J?]0;owned? is not known"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term ? c.term : "(not set)");
    TermSetting term(c.term);
    Pty pty(25, 80);
    const termios before = SettingsOf(pty.slave());
    std::string why;
    EXPECT_EQ(MakeRealTerminal(pty.slave(), pty.slave(), &why), nullptr);
    EXPECT_NE(why.find(c.said), std::string::npos) << why;
    EXPECT_EQ(why.find_first_of("\n\r\x1b\x07"), std::string::npos) << why;
    EXPECT_EQ(pty.Drain(), "");
    EXPECT_TRUE(SameSettings(SettingsOf(pty.slave()), before));
  }
}

TEST(TtyStartTest, RefusesWhatIsNotATerminal) {
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  std::string why;
  EXPECT_EQ(MakeRealTerminal(pipeFds[0], pipeFds[1], &why), nullptr);
  EXPECT_FALSE(why.empty());
  close(pipeFds[0]);
  close(pipeFds[1]);
}

TEST(TtyToneTest, RingsTheBellAndSetsItsPitchOnTheLinuxConsole) {
  struct Case {
    const char* term;
    const char* bytes;
  };
  const char* was = std::getenv("TERM");
  const std::string saved = was != nullptr ? was : "";
  for (const Case& c : {Case{"xterm", "\a"}, Case{"linux", "\x1b[10;1180]\x1b[11;330]\a"}}) {
    SCOPED_TRACE(c.term);
    setenv("TERM", c.term, 1);
    Pty pty(25, 80);
    std::string why;
    auto tty = MakeRealTerminal(pty.slave(), pty.slave(), &why);
    ASSERT_TRUE(tty) << why;
    pty.Drain();
    tty->Tone(1180, 6);
    EXPECT_EQ(pty.Drain(), c.bytes);
  }
  if (was != nullptr) {
    setenv("TERM", saved.c_str(), 1);
  } else {
    unsetenv("TERM");
  }
}

// Wait for a child to stop or end, at most a few seconds.
bool WaitForChild(pid_t child, int* status, int options) {
  for (int i = 0; i < 500; ++i) {
    const pid_t done = waitpid(child, status, options | WNOHANG);
    if (done == child) return true;
    std::this_thread::sleep_for(10ms);
  }
  kill(child, SIGKILL);
  waitpid(child, status, 0);
  return false;
}

class TtySignalTest : public ::testing::TestWithParam<int> {};

TEST_P(TtySignalTest, FatalSignalGivesTheTerminalBack) {
  const int sig = GetParam();
  Pty pty(25, 80);
  const termios before = SettingsOf(pty.slave());
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Started in the background, a process may come with SIGINT ignored, which the terminal leaves
    // ignored; here it must be the signal's ordinary end.
    signal(sig, SIG_DFL);
    std::string why;
    auto tty = MakeRealTerminal(pty.slave(), pty.slave(), &why);
    if (!tty) _exit(3);
    Screen screen;
    screen.Write("BEFORE THE SIGNAL");
    tty->Show(screen);
    raise(sig);
    _exit(4);
  }
  int status = 0;
  ASSERT_TRUE(WaitForChild(child, &status, 0));
  ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
  EXPECT_EQ(WTERMSIG(status), sig) << "the signal is raised again once the terminal is back";
  EXPECT_TRUE(SameSettings(SettingsOf(pty.slave()), before));
  EXPECT_TRUE(pty.Drain().ends_with(kGiveBack));
}

INSTANTIATE_TEST_SUITE_P(Signals, TtySignalTest,
                         ::testing::Values(SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2,
                                           SIGALRM, SIGXCPU, SIGVTALRM, SIGSEGV, SIGABRT, SIGRTMIN + 1),
                         [](const auto& info) {
                           const char* name = sigabbrev_np(info.param);
                           return name ? std::string(name) : "SIG" + std::to_string(info.param);
                         });

// SIGPIPE ends nothing: a printer or a command that goes away is a failure the program reports.
TEST(TtyPipeSignalTest, PipeSignalDoesNotEndTheProgram) {
  Pty pty(25, 80);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    signal(SIGPIPE, SIG_DFL);
    std::string why;
    auto tty = MakeRealTerminal(pty.slave(), pty.slave(), &why);
    if (!tty) _exit(3);
    raise(SIGPIPE);
    tty->Finish(Screen());
    _exit(0);
  }
  int status = 0;
  ASSERT_TRUE(WaitForChild(child, &status, 0));
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// A child on the pty that shows a screen, stops itself with `stop`, and once continued must be in
// raw mode again (exit 5 if not) and take the key q (exit 0; another key, 6).
pid_t StartStoppingChild(Pty& pty, int stop) {
  const pid_t child = fork();
  if (child != 0) return child;
  setpgid(0, 0);  // a group of its own, with a parent outside it, may stop
  signal(stop, SIG_DFL);
  std::string why;
  auto tty = MakeRealTerminal(pty.slave(), pty.slave(), &why);
  if (!tty) _exit(3);
  Screen screen;
  screen.Locate(12, 30);
  screen.Write("STOPPED AND BACK");
  tty->Show(screen);
  raise(stop);
  termios now{};
  tcgetattr(pty.slave(), &now);
  if (now.c_lflag & (ICANON | ECHO)) _exit(5);
  const int key = tty->ReadKey();
  tty->Finish(screen);
  _exit(key == 'q' ? 0 : 6);
}

// Continue the stopped child, type q, and see it redraw and end well.
void ContinueAndExpectRedraw(Pty& pty, pid_t child, const termios& before) {
  kill(child, SIGCONT);
  pty.Type("q");
  int status = 0;
  ASSERT_TRUE(WaitForChild(child, &status, 0));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "5: the terminal was not raw again after the continue";
  EXPECT_NE(pty.Drain().find("STOPPED AND BACK"), std::string::npos) << "redrawn in full";
  EXPECT_TRUE(SameSettings(SettingsOf(pty.slave()), before));
}

TEST(TtyStopTest, StopGivesTheTerminalBackAndContinueRedraws) {
  Pty pty(25, 80);
  const termios before = SettingsOf(pty.slave());
  const pid_t child = StartStoppingChild(pty, SIGTSTP);
  ASSERT_GE(child, 0);
  int status = 0;
  ASSERT_TRUE(WaitForChild(child, &status, WUNTRACED));
  ASSERT_TRUE(WIFSTOPPED(status));
  EXPECT_TRUE(SameSettings(SettingsOf(pty.slave()), before));
  const std::string whileStopped = pty.Drain();
  EXPECT_TRUE(whileStopped.ends_with(kGiveBack)) << whileStopped;
  ContinueAndExpectRedraw(pty, child, before);
}

// SIGSTOP cannot be caught: the terminal stays raw meanwhile, and whoever had it (a shell) may set
// it back to cooked and echoing. The continue takes it again and redraws everything.
TEST(TtyStopTest, ContinueAfterAnUncaughtStopTakesTheTerminalAgain) {
  Pty pty(25, 80);
  const termios before = SettingsOf(pty.slave());
  const pid_t child = StartStoppingChild(pty, SIGSTOP);
  ASSERT_GE(child, 0);
  int status = 0;
  ASSERT_TRUE(WaitForChild(child, &status, WUNTRACED));
  ASSERT_TRUE(WIFSTOPPED(status));
  pty.Drain();
  // The shell puts its own settings back while the program is stopped.
  ASSERT_EQ(tcsetattr(pty.slave(), TCSANOW, &before), 0);
  ContinueAndExpectRedraw(pty, child, before);
}

// The renderer on its own, on small cases worked for xterm: each way it has of saying less, the
// bytes replayed through libvterm from what the terminal showed giving the grid wanted.
TEST(TtyRenderTest, EachShorterWayGivesTheSameGrid) {
  TerminalStrings xterm;
  std::string why;
  ASSERT_TRUE(LookUpTerminal("xterm", -1, &xterm, &why)) << why;
  auto text = [](TerminalGrid& grid, int row, int col, std::u32string_view cells) {
    for (char32_t c : cells) grid[row][col++] = c;
  };
  TerminalGrid blank;
  for (auto& row : blank) row.fill(U' ');
  struct Case {
    const char* what;
    std::function<void(TerminalGrid&, TerminalGrid&)> grids;  // what is shown, what is wanted
    int fromRow, fromCol;                                       // where the cursor stands
    int cursorRow, cursorCol;                                   // and where it goes
    const char* says;                                           // in the bytes sent
    std::size_t atMost;
  };
  const std::u32string dashes(79, U'-');
  const Case cases[] = {
      {"a row of one character repeated",
       [&](TerminalGrid&, TerminalGrid& want) { text(want, 3, 0, dashes); }, 3, 0, 3, 79, "-\x1b[78b", 12},
      {"blanks erased in the middle of a row",
       [&](TerminalGrid& have, TerminalGrid& want) {
         text(have, 6, 0, U"DOSE= " + std::u32string(40, U'9') + U" MG");
         text(want, 6, 0, U"DOSE= " + std::u32string(40, U' ') + U" MG");
       },
       6, 0, 6, 0, "\x1b[40X", 14},
      {"the end of the screen cleared",
       [&](TerminalGrid& have, TerminalGrid& want) {
         for (int row = 4; row < 20; ++row) text(have, row, 0, U"SERUM LEVEL " + std::u32string(1, U'A' + row));
         text(have, 2, 0, U"TITLE");
         text(want, 2, 0, U"TITLE");
       },
       2, 5, 2, 5, "\x1b[J", 10},
      {"the screen scrolled up by three rows",
       [&](TerminalGrid& have, TerminalGrid& want) {
         for (int row = 0; row < Screen::kRows; ++row) {
           text(have, row, 0, U"LINE " + std::u32string(1, U'A' + row) + U" OF THE SCHEDULE");
         }
         std::move(have.begin() + 3, have.end(), want.begin());
         text(want, 24, 0, U"NEW");
       },
       0, 0, 24, 3, "\n\n\nNEW", 12},
      {"a line feed as the step down",
       [&](TerminalGrid&, TerminalGrid& want) { text(want, 11, 2, U"?"); }, 10, 2, 11, 3, "\n?", 2},
      {"the cells before the cursor written again as the move to it",
       [&](TerminalGrid& have, TerminalGrid& want) {
         text(have, 11, 0, U"AB");
         text(want, 11, 0, U"AB?");
       },
       11, 0, 11, 3, "AB?", 3},
      {"a tab to the next stop",
       [&](TerminalGrid&, TerminalGrid& want) { text(want, 0, 16, U"X"); }, 0, 0, 0, 17, "\t\tX", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TerminalGrid have = blank, want = blank;
    c.grids(have, want);
    // The terminal shows `have`, its cursor where the case starts.
    Emulator emulator(Screen::kRows, Screen::kCols);
    TerminalGrid shown = blank;
    Pen pen{0, 0};
    std::string first;
    Render(xterm, Screen::kRows, shown, pen, have, c.fromRow, c.fromCol, first);
    emulator.Feed(first);
    std::string bytes;
    Render(xterm, Screen::kRows, shown, pen, want, c.cursorRow, c.cursorCol, bytes);
    emulator.Feed(bytes);
    EXPECT_NE(bytes.find(c.says), std::string::npos) << PrintableText(bytes);
    EXPECT_LE(bytes.size(), c.atMost) << PrintableText(bytes);
    for (int row = 0; row < Screen::kRows; ++row) {
      std::string wanted;
      for (char32_t cell : want[row]) AppendUtf8(wanted, cell);
      EXPECT_EQ(emulator.RowText(row + 1), wanted) << "row " << row + 1;
    }
    EXPECT_EQ(emulator.Cursor().row, c.cursorRow);
    EXPECT_EQ(emulator.Cursor().col, c.cursorCol);
    EXPECT_TRUE(shown == want);
    EXPECT_EQ(pen.row, c.cursorRow);
    EXPECT_EQ(pen.col, c.cursorCol);
  }
}

// On a terminal taller than the grid the scroll is kept to the grid's rows by a scrolling region,
// set back to the whole terminal after: what stands below the grid stays where it is.
TEST(TtyRenderTest, AScrollOnATallerTerminalKeepsToTheGrid) {
  constexpr int kTall = Screen::kRows + 5;
  TerminalStrings xterm;
  std::string why;
  ASSERT_TRUE(LookUpTerminal("xterm", -1, &xterm, &why)) << why;
  TerminalGrid blank;
  for (auto& row : blank) row.fill(U' ');
  TerminalGrid have = blank, want = blank;
  for (int row = 0; row < Screen::kRows; ++row) {
    const std::string line = "LINE " + std::to_string(row) + " OF THE SCHEDULE, ITS DOSES AND LEVELS";
    for (std::size_t col = 0; col < line.size(); ++col) have[row][col] = static_cast<char32_t>(line[col]);
  }
  std::move(have.begin() + 2, have.end(), want.begin());
  Emulator emulator(kTall, Screen::kCols);
  emulator.Feed("\x1b[28;1HBELOW THE GRID");
  TerminalGrid shown = blank;
  Pen pen{27, 14};
  std::string first;
  Render(xterm, kTall, shown, pen, have, 0, 0, first);
  emulator.Feed(first);
  std::string bytes;
  Render(xterm, kTall, shown, pen, want, 24, 0, bytes);
  emulator.Feed(bytes);
  EXPECT_NE(bytes.find("\x1b[1;25r"), std::string::npos) << PrintableText(bytes);
  EXPECT_NE(bytes.find("\x1b[1;30r"), std::string::npos) << PrintableText(bytes);
  EXPECT_LT(bytes.size(), 60u) << "two rows' worth, not the whole grid again";
  for (int row = 0; row < Screen::kRows; ++row) {
    std::string wanted;
    for (char32_t cell : want[row]) AppendUtf8(wanted, cell);
    EXPECT_EQ(emulator.RowText(row + 1), wanted) << "row " << row + 1;
  }
  EXPECT_EQ(emulator.RowText(28).substr(0, 14), "BELOW THE GRID");
  EXPECT_EQ(emulator.Cursor().row, 24);
  EXPECT_EQ(emulator.Cursor().col, 0);
}

// The moves along a row are worked out here for the common forms, and by terminfo for the rest:
// both must give the same bytes as terminfo, on every terminal the suite is used at.
TEST(TtyRenderTest, MovesAreTheOnesTerminfoGives) {
  for (const char* name : {"xterm", "vt100", "linux", "screen", "tmux-256color"}) {
    SCOPED_TRACE(name);
    TerminalStrings strings;
    std::string why;
    ASSERT_TRUE(LookUpTerminal(name, -1, &strings, &why)) << why;
    int error = 0;
    set_curterm(nullptr);
    ASSERT_EQ(setupterm(name, -1, &error), 0);
    TERMINAL* const own = cur_term;
    auto expand = [own](const char* capability, int a, int b) {
      set_curterm(own);
      const char* form = tigetstr(capability);
      if (form == nullptr || form == reinterpret_cast<const char*>(-1)) return std::string();
      static std::string out;
      out.clear();
      tputs(tiparm(form, a, b), 1, [](int c) { out.push_back(static_cast<char>(c)); return c; });
      return out;
    };
    for (int row = 0; row < Screen::kRows; ++row) {
      ASSERT_EQ(strings.ToRow(row), expand("vpa", row, 0));
      for (int col = 0; col < Screen::kCols; col += 7) ASSERT_EQ(strings.MoveTo(row, col), expand("cup", row, col));
    }
    for (int n = 1; n < Screen::kCols; ++n) {
      ASSERT_EQ(strings.Right(n), expand("cuf", n, 0));
      ASSERT_EQ(strings.ToColumn(n), expand("hpa", n, 0));
      ASSERT_EQ(strings.EraseCells(n), expand("ech", n, 0));
      ASSERT_EQ(strings.Repeat('-', n + 1), expand("rep", '-', n + 1));
    }
    ASSERT_EQ(strings.ScrollRegion(0, 24), expand("csr", 0, 24));
    del_curterm(own);
  }
}

// A whole consultation of each program with its report, in a real terminal: replayed through
// libvterm, every update gives the program's grid and cursor, and no more bytes are sent than
// ncurses sends to draw the same screens in turn on the same terminal.
class TtyConsultationTest : public ::testing::TestWithParam<const char*> {};

TEST_P(TtyConsultationTest, WholeConsultationSendsNoMoreThanNcurses) {
  TermSetting term(GetParam());
  char folder[] = "/tmp/dosing-tty-consultation-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string printer = std::string(folder) + "/printer";
  setenv("DOSING_PRINTER", printer.c_str(), 1);
  setenv("DOSING_SUITE_DIR", DOSING_SUITE_BUILD_DIR, 1);
  for (const auto& program : dosing::testing::kPrograms) {
    SCOPED_TRACE(program.name);
    const bench::Consultation result = bench::MeasureConsultation(
        program.run, std::string(program.consultation) + program.again + program.leave);
    EXPECT_EQ(result.ended, "") << "the consultation did not reach the program's way out";
    EXPECT_GT(result.updates.size(), 20u);
    Emulator emulator(25, 80);
    for (std::size_t i = 0; i < result.updates.size(); ++i) {
      const bench::Update& update = result.updates[i];
      emulator.Feed(update.bytes);
      for (int row = 1; row <= Screen::kRows; ++row) {
        ASSERT_EQ(emulator.RowText(row), update.rows[static_cast<std::size_t>(row - 1)])
            << "update " << i << ", row " << row;
      }
      ASSERT_EQ(emulator.Cursor().row, update.cursorRow - 1) << "update " << i;
      ASSERT_EQ(emulator.Cursor().col, update.cursorCol - 1) << "update " << i;
    }
    const bench::NcursesBytes ncurses = bench::DrawnByNcurses(result);
    EXPECT_LE(result.Sent(), ncurses.Sent()) << result.Sent() << " bytes sent, ncurses sends " << ncurses.Sent();
    std::printf("%s on %s: %zu bytes, ncurses %zu\n", program.name, GetParam(), result.Sent(), ncurses.Sent());
  }
  unsetenv("DOSING_PRINTER");
  unsetenv("DOSING_SUITE_DIR");
  std::filesystem::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(Terminals, TtyConsultationTest, ::testing::Values("xterm", "vt100", "screen"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace dosing
