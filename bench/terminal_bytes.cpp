/*
 * Measures the bytes a flow sends to a terminal for each screen update, and the bytes ncurses
 * sends for the same screens. A flow runs in-process on the slave side of a pseudo-terminal while
 * a thread collects its output, and a wrapper around the real backend drains that output after
 * each call and stores it with the grid shown. The resulting list of updates is then written to a
 * temporary file for a child process, whose output is cut at its markers into one count per
 * screen. Both sides use the same three-byte marker, so those bytes must not occur in the output
 * being measured.
 */
#include "bench/terminal_bytes.h"

#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "core/terminal/console.h"
#include "core/frame/program.h"
#include "core/terminal/screen.h"
#include "core/terminal/terminal.h"

namespace dosing::bench {
namespace {

// A pseudo-terminal whose master side is read all the time, so the program never waits on it.
class Pty {
 public:
  Pty() {
    winsize size{Screen::kRows, Screen::kCols, 0, 0};
    if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) {
      throw std::runtime_error(std::string("no pseudo-terminal: ") + std::strerror(errno));
    }
    // Started in the body rather than in an initializer: the thread uses lock_, arrived_ and got_,
    // which are declared after reader_ and must be constructed first.
    reader_ = std::thread([this] {
      char chunk[4096];
      for (;;) {
        const ssize_t n = read(master_, chunk, sizeof chunk);
        if (n <= 0) break;
        std::lock_guard<std::mutex> hold(lock_);
        got_.append(chunk, static_cast<std::size_t>(n));
        arrived_.notify_all();
      }
    });
  }
  ~Pty() {
    // The order matters: the thread must be joined before master_ is closed and before the members
    // it uses are destroyed.
    close(slave_);  // the reader's read ends
    reader_.join();
    close(master_);
  }
  int slave() const { return slave_; }
  void Type(std::string_view keys) {
    if (write(master_, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) {
      throw std::runtime_error("the keys could not be typed");
    }
  }
  // Everything written on the slave side so far: a marker written after it arrives behind it.
  std::string Drain() {
    static constexpr std::string_view kMarker = "\x01\x02\x03";
    if (write(slave_, kMarker.data(), kMarker.size()) != static_cast<ssize_t>(kMarker.size())) {
      throw std::runtime_error("the pseudo-terminal cannot be written");
    }
    std::unique_lock<std::mutex> hold(lock_);
    // Waiting releases the lock so the reader can append. The whole buffer is searched each time,
    // so a marker split over two reads, or one that came before the wait began, is still found.
    const bool came = arrived_.wait_for(hold, std::chrono::seconds(10),
                                        [&] { return got_.find(kMarker) != std::string::npos; });
    if (!came) throw std::runtime_error("the terminal's output stopped short");
    const std::size_t at = got_.find(kMarker);
    std::string bytes = got_.substr(0, at);
    got_.erase(0, at + kMarker.size());
    return bytes;
  }

 private:
  int master_ = -1;
  int slave_ = -1;
  std::thread reader_;
  std::mutex lock_;
  std::condition_variable arrived_;
  std::string got_;
};

// Passes everything on to the real terminal and notes, for each update, the bytes it sent and the
// grid it showed.
class Recorder final : public Terminal {
 public:
  Recorder(Terminal& real, Pty& pty, std::string_view keys, Consultation& result)
      : real_(real), pty_(pty), keysLeft_(keys.size()), result_(result) {}

  void Show(const Screen& screen) override {
    real_.Show(screen);
    Record(screen, false);
  }
  void AwaitingInput(const Screen& screen) override {
    real_.AwaitingInput(screen);
    Record(screen, true);
  }
  int ReadKey() override {
    // The real terminal would wait for ever on a key nobody types, so the count of keys ends the
    // input instead.
    if (keysLeft_ == 0) return kKeyInputEnded;
    --keysLeft_;
    return real_.ReadKey();
  }
  void Tone(int hertz, int ticks) override {
    real_.Tone(hertz, ticks);
    // Drained here so that the bell's bytes do not fall into the next update.
    result_.toneBytes += pty_.Drain().size();
  }
  void Finish(const Screen& screen) override {
    real_.Finish(screen);
    // These bytes are dropped and enter no total.
    pty_.Drain();
  }
  // Nothing is drained here: whatever this sends stays buffered and is counted by the next drain,
  // normally the one in Resume.
  void Suspend() override { real_.Suspend(); }
  void Resume(const Screen& screen) override {
    // The command may have written anything: the terminal is redrawn in full.
    real_.Resume(screen);
    Record(screen, false);
    result_.updates.back().redrawn = true;
  }

 private:
  void Record(const Screen& screen, bool awaiting) {
    Update update;
    // The backend must already have been called, since the drain takes whatever was sent since the
    // last one.
    update.bytes = pty_.Drain();
    for (int row = 1; row <= Screen::kRows; ++row) update.rows.push_back(screen.RowText(row));
    update.cursorRow = screen.Row();
    update.cursorCol = screen.Col();
    update.awaitingInput = awaiting;
    result_.updates.push_back(std::move(update));
  }

  Terminal& real_;
  Pty& pty_;
  std::size_t keysLeft_;
  Consultation& result_;
};

}  // namespace

// Bells are left out; they are kept apart in toneBytes.
std::size_t Consultation::Sent() const {
  std::size_t total = start.size();
  for (const Update& update : updates) total += update.bytes.size();
  return total;
}

std::size_t NcursesBytes::Sent() const {
  std::size_t total = start;
  for (std::size_t bytes : updates) total += bytes;
  return total;
}

NcursesBytes DrawnByNcurses(const Consultation& consultation) {
  char screens[] = "/tmp/dosing-ncurses-screens-XXXXXX";
  const int fd = mkstemp(screens);
  if (fd < 0) throw std::runtime_error("no file for the screens");
  std::string text;
  for (const Update& update : consultation.updates) {
    // A cursor at row 5, column 12 gives "5 12", or "5 12 redrawn" after a resume; the screen's
    // rows follow, one a line.
    text += std::to_string(update.cursorRow) + " " + std::to_string(update.cursorCol) +
            (update.redrawn ? " redrawn\n" : "\n");
    for (const std::string& row : update.rows) text += row + "\n";
  }
  const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  close(fd);
  if (!written) throw std::runtime_error("the screens could not be written");
  int master = -1, slave = -1;
  winsize size{Screen::kRows, Screen::kCols, 0, 0};
  if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) throw std::runtime_error("no pseudo-terminal");
  const pid_t child = fork();
  if (child == 0) {
    setsid();
    dup2(slave, 0);
    dup2(slave, 1);
    close(master);
    close(slave);
    execl(DOSING_NCURSES_SCREENS, DOSING_NCURSES_SCREENS, screens, static_cast<char*>(nullptr));
    _exit(127);
  }
  // The parent's copy has to go, or the reads below would never end once the child exits.
  close(slave);
  std::string got;
  char chunk[4096];
  for (;;) {
    const ssize_t n = read(master, chunk, sizeof chunk);
    if (n > 0) {
      got.append(chunk, static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      break;  // the drawer ended and the terminal closed with it
    }
  }
  close(master);
  int status = 0;
  // Waited for only after the output is read to its end; a child blocked on a full terminal would
  // otherwise never exit.
  waitpid(child, &status, 0);
  unlink(screens);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("ncurses_screens failed");
  NcursesBytes result;
  static constexpr std::string_view kMarker = "\x01\x02\x03";
  std::size_t from = 0;
  // With markers at 40 and 143, start is 40, from becomes 43 and the first update is 143 - 43 =
  // 100 bytes. What follows the last marker is not counted.
  for (std::size_t at; (at = got.find(kMarker, from)) != std::string::npos; from = at + kMarker.size()) {
    if (from == 0) {
      result.start = at;
    } else {
      result.updates.push_back(at - from);
    }
  }
  // Updates are matched by position, so a differing count would make the comparison meaningless.
  if (result.updates.size() != consultation.updates.size()) {
    throw std::runtime_error("ncurses_screens drew " + std::to_string(result.updates.size()) + " of " +
                             std::to_string(consultation.updates.size()) + " screens");
  }
  return result;
}

Consultation MeasureConsultation(void (*flow)(Session&), std::string_view keys) {
  Consultation result;
  Pty pty;
  std::string why;
  // Declared after pty, so it is destroyed first, while the slave descriptor is still open.
  std::unique_ptr<Terminal> real = MakeRealTerminal(pty.slave(), pty.slave(), &why);
  if (!real) throw std::runtime_error(why);
  result.start = pty.Drain();  // taking the terminal: the alternate screen, cleared
  pty.Type(keys);
  Recorder recorder(*real, pty, keys, result);
  Session session(&recorder);
  try {
    flow(session);
    result.ended = "the program returned";
  } catch (const ProgramExit& exit) {
    // An exit with status 0 leaves ended empty, which marks the program's own way out.
    if (exit.status != 0) result.ended = exit.message;
  }
  recorder.Finish(session.screen);
  return result;
}

}  // namespace dosing::bench
