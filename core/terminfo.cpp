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

}  // namespace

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
  if (found.clear.empty() && !clearToEnd.empty()) found.clear = found.MoveTo(0, 0) + clearToEnd;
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
