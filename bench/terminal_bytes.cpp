#include "bench/terminal_bytes.h"

#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "core/console.h"
#include "core/program.h"
#include "core/screen.h"
#include "core/terminal.h"

namespace dosing::bench {
namespace {

using Grid = std::vector<std::u32string>;

std::size_t Utf8Bytes(char32_t c) { return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4; }

Grid Filled(char32_t c) { return Grid(Screen::kRows, std::u32string(Screen::kCols, c)); }

// The least for one row, from the cursor at penRow/penCol, which is left where that way ends. Each
// way writes the changed cells in runs (a run may take unchanged cells between two changes along)
// with the cheapest move before each run, and may end with an erase of the blank end of the row.
std::size_t LeastRow(const TerminalStrings& strings, int row, const std::u32string& have,
                     const std::u32string& want, int* penRow, int* penCol) {
  std::vector<int> changed;
  for (int col = 0; col < Screen::kCols; ++col) {
    if (have[col] != want[col]) changed.push_back(col);
  }
  if (changed.empty()) return 0;
  int blankFrom = Screen::kCols;
  while (blankFrom > 0 && want[blankFrom - 1] == U' ') --blankFrom;
  const std::size_t n = changed.size();
  constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
  // cost[k]: the first k changed cells sent, the cursor just after the k-th.
  std::vector<std::size_t> cost(n + 1, kNone);
  cost[0] = 0;
  std::size_t best = kNone;
  int bestCol = 0;
  for (std::size_t j = 0; j < n; ++j) {
    if (cost[j] == kNone) continue;
    const int fromRow = j == 0 ? *penRow : row;
    const int fromCol = j == 0 ? *penCol : changed[j - 1] + 1;
    const std::size_t move = strings.CheapestMove(fromRow, fromCol, row, changed[j]).size();
    std::size_t run = 0;
    for (std::size_t k = j; k < n; ++k) {
      for (int col = k == j ? changed[j] : changed[k - 1] + 1; col <= changed[k]; ++col) {
        run += Utf8Bytes(want[col]);
      }
      cost[k + 1] = std::min(cost[k + 1], cost[j] + move + run);
    }
    if (strings.eraseLine.empty() || changed[j] < blankFrom) continue;
    // Every change left is a blank of the row's end: one erase from here, or from where the cursor
    // already stands when that is in the blank end too.
    const std::size_t erase = strings.eraseLine.size();
    if (cost[j] + move + erase < best) {
      best = cost[j] + move + erase;
      bestCol = changed[j];
    }
    if (fromRow == row && fromCol >= blankFrom && fromCol <= changed[j] && cost[j] + erase < best) {
      best = cost[j] + erase;
      bestCol = fromCol;
    }
  }
  if (cost[n] <= best) {
    best = cost[n];
    bestCol = changed[n - 1] + 1;
  }
  *penRow = row;
  *penCol = bestCol;
  return best;
}

std::size_t LeastRows(const TerminalStrings& strings, const Grid& from, int penRow, int penCol,
                      const Grid& to, int toRow, int toCol) {
  std::size_t total = 0;
  for (int row = 0; row < Screen::kRows; ++row) {
    total += LeastRow(strings, row, from[static_cast<std::size_t>(row)],
                      to[static_cast<std::size_t>(row)], &penRow, &penCol);
  }
  return total + strings.CheapestMove(penRow, penCol, toRow, toCol).size();
}

// A pseudo-terminal whose master side is read all the time, so the program never waits on it.
class Pty {
 public:
  Pty() {
    winsize size{Screen::kRows, Screen::kCols, 0, 0};
    if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) {
      throw std::runtime_error(std::string("no pseudo-terminal: ") + std::strerror(errno));
    }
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
// least that would have done.
class Recorder final : public Terminal {
 public:
  Recorder(Terminal& real, Pty& pty, const TerminalStrings& strings, std::string_view keys,
           Consultation& result)
      : real_(real), pty_(pty), strings_(strings), keysLeft_(keys.size()), result_(result) {
    shown_ = Filled(strings.clear.empty() ? U'\0' : U' ');
  }

  void Show(const Screen& screen) override {
    real_.Show(screen);
    Record(screen, false);
  }
  void AwaitingInput(const Screen& screen) override {
    real_.AwaitingInput(screen);
    Record(screen, true);
  }
  int ReadKey() override {
    if (keysLeft_ == 0) return kKeyInputEnded;
    --keysLeft_;
    return real_.ReadKey();
  }
  void Tone(int hertz, int ticks) override {
    real_.Tone(hertz, ticks);
    result_.toneBytes += pty_.Drain().size();
  }
  void Finish(const Screen& screen) override {
    real_.Finish(screen);
    pty_.Drain();
  }
  void Suspend() override { real_.Suspend(); }
  void Resume(const Screen& screen) override {
    // The command may have written anything: the terminal is redrawn in full.
    known_ = false;
    real_.Resume(screen);
    Record(screen, false);
  }

 private:
  void Record(const Screen& screen, bool awaiting) {
    Update update;
    update.bytes = pty_.Drain();
    Grid grid = Filled(U' ');
    for (int row = 1; row <= Screen::kRows; ++row) {
      for (int col = 1; col <= Screen::kCols; ++col) {
        grid[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(col - 1)] = screen.CellAt(row, col);
      }
      update.rows.push_back(screen.RowText(row));
    }
    update.cursorRow = screen.Row();
    update.cursorCol = screen.Col();
    update.awaitingInput = awaiting;
    update.least = LeastBytes(strings_, known_ ? shown_ : Grid{}, row_, col_, grid, screen.Row() - 1,
                              screen.Col() - 1);
    known_ = true;
    shown_ = std::move(grid);
    row_ = screen.Row() - 1;
    col_ = screen.Col() - 1;
    result_.updates.push_back(std::move(update));
  }

  Terminal& real_;
  Pty& pty_;
  const TerminalStrings& strings_;
  std::size_t keysLeft_;
  Consultation& result_;
  Grid shown_;  // what the terminal shows once the last update is sent
  bool known_ = true;
  int row_ = 0;
  int col_ = 0;
};

}  // namespace

std::size_t Consultation::Sent() const {
  std::size_t total = 0;
  for (const Update& update : updates) total += update.bytes.size();
  return total;
}

std::size_t Consultation::Least() const {
  std::size_t total = 0;
  for (const Update& update : updates) total += update.least;
  return total;
}

std::size_t LeastBytes(const TerminalStrings& strings, const std::vector<std::u32string>& from, int fromRow,
                       int fromCol, const std::vector<std::u32string>& to, int toRow, int toCol) {
  const bool canClear = !strings.clear.empty();
  const std::size_t afterClear =
      strings.clear.size() + LeastRows(strings, Filled(canClear ? U' ' : U'\0'), canClear ? 0 : -1, 0, to,
                                       toRow, toCol);
  if (from.empty()) return strings.plain.size() + afterClear;
  const std::size_t changes = LeastRows(strings, from, fromRow, fromCol, to, toRow, toCol);
  return canClear ? std::min(changes, afterClear) : changes;
}

Consultation MeasureConsultation(void (*flow)(Session&), std::string_view keys) {
  Consultation result;
  Pty pty;
  TerminalStrings strings;
  std::string why;
  if (!LookUpTerminal(std::getenv("TERM"), pty.slave(), &strings, &why)) throw std::runtime_error(why);
  std::unique_ptr<Terminal> real = MakeRealTerminal(pty.slave(), pty.slave(), &why);
  if (!real) throw std::runtime_error(why);
  pty.Drain();  // taking the terminal: the alternate screen, cleared
  pty.Type(keys);
  Recorder recorder(*real, pty, strings, keys, result);
  Session session(&recorder);
  try {
    flow(session);
    result.ended = "the program returned";
  } catch (const ProgramExit& exit) {
    if (exit.status != 0) result.ended = exit.message;
  }
  recorder.Finish(session.screen);
  return result;
}

const std::vector<ProgramKeys>& BenchmarkKeys() {
  // The installation check's worked consultations, each printed.
  static const std::vector<ProgramKeys> keys = {
      {"aminodose",
       "1\nm\n154\n70\n40\nn\nn\n1.0\n2\n1\nn\ny\nn\n140\n \n8\n130\n2\nDOE\nJOHN\n12345\n401\nSMITH\ny\n n\n",
       "3\n", "4\n"},
      {"vancodose", "1\nm\n154\n70\n40\n1\ny\n 1750\n1000\n12\n2\nDOE\nJOHN\n12345\n401\nSMITH\ny\n n\n", "3\n",
       "3\n"},
      {"renaldose",
       "2\n12\nm\n154\n70\n60\nn\nn\n1.0\ny\nx500 MG Q8H\nREDUCE TO 250 MG Q12H\ny\n1\nDOE\nJOHN\n12345\n401\n"
       "SMITH\ny\nxn\n",
       "4\n", "6\n"},
      {"theodose", "2\nm\n154\n70\n40\ny\n1\n40\n8\n10\n6\ny\n\n62\n2\nDOE\nJOHN\n12345\n401\nSMITH\ny\nn\n", "",
       "5\n"},
  };
  return keys;
}

const ProgramKeys* KeysOf(std::string_view program) {
  for (const ProgramKeys& keys : BenchmarkKeys()) {
    if (program == keys.name) return &keys;
  }
  return nullptr;
}

}  // namespace dosing::bench
