#include "core/terminfo.h"

#include <term.h>  // last of the system headers: it defines many short macros

#include <string>

#include "core/screen.h"

namespace dosing {
namespace {

std::string* g_out = nullptr;  // where tputs puts what it gives, while one string is expanded

int PutToString(int c) {
  g_out->push_back(static_cast<char>(c));
  return c;
}

// The capability's text with its padding worked out, or empty when the terminal has none.
std::string Expand(const char* text) {
  std::string out;
  if (text == nullptr || text == reinterpret_cast<const char*>(-1)) return out;
  g_out = &out;
  tputs(text, 1, PutToString);
  g_out = nullptr;
  return out;
}

std::string Capability(const char* name) { return Expand(tigetstr(name)); }

bool Present(const char* text) { return text != nullptr && text != reinterpret_cast<const char*>(-1); }

// The capability with each argument 0..size-1, or nothing when the terminal has none. A count of 0
// is no move (many terminals take it as 1), so for counts index 0 stays empty.
std::vector<std::string> Each(const char* name, int size, bool counts) {
  std::vector<std::string> all;
  char* text = tigetstr(name);
  if (!Present(text)) return all;
  for (int n = 0; n < size; ++n) all.push_back(counts && n == 0 ? "" : Expand(tiparm(text, n)));
  return all;
}

void KeepShorter(std::string* best, const std::string& candidate) {
  if (best->empty() || candidate.size() < best->size()) *best = candidate;
}

// `one` said n times, or the counted form; empty when neither is there.
std::string Repeat(const std::string& one, const std::vector<std::string>& counted, int n) {
  std::string best;
  if (n < static_cast<int>(counted.size()) && !counted[static_cast<std::size_t>(n)].empty()) {
    best = counted[static_cast<std::size_t>(n)];
  }
  if (!one.empty() && n <= 8) {
    std::string repeated;
    for (int i = 0; i < n; ++i) repeated += one;
    KeepShorter(&best, repeated);
  }
  return best;
}

}  // namespace

// The absolute move, or a move to the row (absolute or in steps) followed by one along it (to the
// column absolutely, in steps, or back to column 0 and then right), whichever is shortest.
std::string TerminalStrings::CheapestMove(int fromRow, int fromCol, int row, int col) const {
  if (fromRow == row && fromCol == col) return "";
  std::string best = MoveTo(row, col);
  if (fromRow < 0 || fromRow >= Screen::kRows || fromCol < 0 || fromCol >= Screen::kCols) return best;
  auto along = [&](int from) -> std::string {
    if (from == col) return "";
    std::string way;
    if (!toColumn.empty()) way = toColumn[static_cast<std::size_t>(col)];
    if (col > from) KeepShorter(&way, Repeat(right1, right, col - from));
    if (col < from) KeepShorter(&way, Repeat(left1, left, from - col));
    if (!carriageReturn.empty()) {
      const std::string rest = col == 0 ? "" : Repeat(right1, right, col);
      if (col == 0 || !rest.empty()) KeepShorter(&way, carriageReturn + rest);
    }
    return way.empty() ? MoveTo(row, col) : way;
  };
  std::string vertical;
  if (row != fromRow) {
    if (!toRow.empty()) vertical = toRow[static_cast<std::size_t>(row)];
    if (row > fromRow) KeepShorter(&vertical, Repeat(down1, down, row - fromRow));
    if (row < fromRow) KeepShorter(&vertical, Repeat(up1, up, fromRow - row));
    if (vertical.empty()) return best;
  }
  KeepShorter(&best, vertical + along(fromCol));
  return best;
}

const std::string& TerminalStrings::MoveTo(int row, int col) const {
  return moves[static_cast<std::size_t>(row * Screen::kCols + col)];
}

bool LookUpTerminal(const char* term, int fd, TerminalStrings* strings, std::string* why) {
  const std::string advice = "; set TERM to the terminal's type, such as xterm or vt100";
  if (term == nullptr || *term == '\0') {
    *why = "the terminal's type is not set (TERM)" + advice;
    return false;
  }
  std::string named = PrintableText(term);
  if (named.size() > 40) named = named.substr(0, 37) + "...";
  int error = 0;
  if (setupterm(term, fd, &error) != 0) {
    *why = "the terminal type TERM=" + named + " is not known here" + advice;
    return false;
  }
  char* cup = tigetstr("cup");
  if (!Present(cup)) {
    del_curterm(cur_term);
    *why = "the terminal TERM=" + named + " cannot place the cursor, which this program needs" + advice;
    return false;
  }
  TerminalStrings found;
  found.enter = Capability("smcup");
  found.leave = Capability("rmcup");
  found.alternateScreen = !found.enter.empty() && !found.leave.empty();
  if (!found.alternateScreen) {
    found.enter.clear();
    found.leave.clear();
  }
  found.clear = Capability("clear");
  found.plain = Capability("sgr0") + Capability("cnorm");
  found.ring = Capability("bel");
  found.moves.reserve(Screen::kRows * Screen::kCols);
  for (int row = 0; row < Screen::kRows; ++row) {
    for (int col = 0; col < Screen::kCols; ++col) found.moves.push_back(Expand(tiparm(cup, row, col)));
  }
  const std::string clearToEnd = Capability("ed");
  // Home and clear to the end is the same blank screen, in fewer bytes on some terminals.
  if (!clearToEnd.empty()) {
    const std::string home = Capability("home");
    KeepShorter(&found.clear, (home.empty() ? found.MoveTo(0, 0) : home) + clearToEnd);
  }
  found.eraseLine = Capability("el");
  found.carriageReturn = Capability("cr");
  found.left1 = Capability("cub1");
  found.right1 = Capability("cuf1");
  found.up1 = Capability("cuu1");
  // A line feed as the step down may come out as carriage return and line feed, and it scrolls on
  // the last row: it is not used.
  found.down1 = Capability("cud1");
  if (found.down1.find_first_of("\n\r") != std::string::npos) found.down1.clear();
  found.left = Each("cub", Screen::kCols, true);
  found.right = Each("cuf", Screen::kCols, true);
  found.up = Each("cuu", Screen::kRows, true);
  found.down = Each("cud", Screen::kRows, true);
  found.toColumn = Each("hpa", Screen::kCols, false);
  found.toRow = Each("vpa", Screen::kRows, false);
  for (int i = 0; strnames[i] != nullptr; ++i) {
    const std::string name = strnames[i];
    if (name.size() < 2 || name[0] != 'k' || name == "kbs") continue;
    const char* key = tigetstr(strnames[i]);
    if (Present(key) && *key != '\0') found.keys.emplace_back(key);
  }
  del_curterm(cur_term);
  *strings = std::move(found);
  return true;
}

}  // namespace dosing
