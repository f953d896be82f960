#include "core/terminal/terminfo.h"

#include <term.h>  // last of the system headers: it defines many short macros

#include <cstring>
#include <string>

#include "core/terminal/screen.h"

// term.h names each capability by its place in the entry the library calls current; here they
// are read from the entry at hand, `entry`, which need not be current.
#undef CUR
#define CUR entry->

namespace dosing {
namespace {

// terminfo's library is the system's, linked at the start: mapping it with the C library costs a
// program less than loading it when a terminal is first looked up, and a program of the suite
// drives a terminal far more often than a script drives one.

std::string* g_out = nullptr;  // where tputs puts what it gives, while one string is expanded

int PutToString(int c) {
  g_out->push_back(static_cast<char>(c));
  return c;
}

bool Present(const char* text) { return text != nullptr && text != reinterpret_cast<const char*>(-1); }

// The end of a padding ("$<5>", "$<2*/>") that starts at `at`, or null when none starts there.
const char* PaddingEnd(const char* at) {
  if (at[0] != '$' || at[1] != '<') return nullptr;
  const char* end = std::strchr(at, '>');
  return end;
}

// The capability's text with its padding worked out (the entry is the current one), or empty when
// the terminal has none. A terminal with flow control of its own (xon) takes no padding: it says
// when to wait.
std::string Expand(const char* text, bool flowControl) {
  std::string out;
  if (!Present(text)) return out;
  if (flowControl) {
    for (const char* at = text; *at != '\0'; ++at) {
      const char* padding = PaddingEnd(at);
      if (padding != nullptr) {
        at = padding;
      } else {
        out.push_back(*at);
      }
    }
    return out;
  }
  g_out = &out;
  tputs(text, 1, PutToString);
  g_out = nullptr;
  return out;
}

void KeepShorter(std::string* best, const std::string& candidate) {
  if (best->empty() || candidate.size() < best->size()) *best = candidate;
}

// `one` said n times, or the counted form; empty when neither is there.
std::string Steps(const std::string& one, const std::string& counted, int n) {
  std::string best = counted;
  if (!one.empty() && n <= 8) {
    std::string repeated;
    for (int i = 0; i < n; ++i) repeated += one;
    KeepShorter(&best, repeated);
  }
  return best;
}

// The common forms of a sequence that takes numbers, worked out here without the general
// machinery: plain characters, %p1 %p2, %d, %c, %i, %{n}, %+, %-, %%, and padding where the
// terminal takes none. Gives false, with `out` left as it may be, for any other, which terminfo
// itself works out.
bool QuickForm(const char* form, int p1, int p2, bool flowControl, std::string* out) {
  int stack[4];
  int depth = 0;
  for (const char* at = form; *at != '\0'; ++at) {
    if (const char* padding = PaddingEnd(at)) {
      if (!flowControl) return false;
      at = padding;
      continue;
    }
    if (*at != '%') {
      out->push_back(*at);
      continue;
    }
    switch (*++at) {
      case '%':
        out->push_back('%');
        break;
      case 'i':
        ++p1;
        ++p2;
        break;
      case 'p':
        if ((at[1] != '1' && at[1] != '2') || depth == 4) return false;
        stack[depth++] = *++at == '1' ? p1 : p2;
        break;
      case '{': {
        int n = 0;
        while (*++at >= '0' && *at <= '9') n = n * 10 + (*at - '0');
        if (*at != '}' || depth == 4) return false;
        stack[depth++] = n;
        break;
      }
      case '+':
      case '-':
        if (depth < 2) return false;
        --depth;
        stack[depth - 1] = *at == '+' ? stack[depth - 1] + stack[depth] : stack[depth - 1] - stack[depth];
        break;
      case 'd':
        if (depth < 1) return false;
        out->append(std::to_string(stack[--depth]));
        break;
      case 'c':
        if (depth < 1) return false;
        out->push_back(static_cast<char>(stack[--depth]));
        break;
      default:
        return false;
    }
  }
  return true;
}

}  // namespace

std::string TerminalStrings::Worked(Counted kind, int a, int b) const {
  std::string text;
  const char* form = counted_[kind];
  // A count of 0 moves many terminals by one: it stands for no sequence.
  const bool counts = kind != kMove && kind != kColumn && kind != kRow && kind != kRegion;
  if (form == nullptr || (counts && a == 0)) return text;
  // A count or a column along a row, the most asked for, is kept once worked out.
  const bool kept = kind >= kLeft && kind <= kErase && a > 0 && a < kKept;
  if (kept) {
    if (kept_[kind].empty()) kept_[kind].resize(kKept);
    if (!kept_[kind][a].empty()) return kept_[kind][a];
  }
  if (quick_[kind] && QuickForm(form, a, b, flowControl_, &text)) {
    if (kept) kept_[kind][a] = text;
    return text;
  }
  const std::uint32_t key = static_cast<std::uint32_t>(kind) << 24 | static_cast<std::uint32_t>(a) << 12 |
                            static_cast<std::uint32_t>(b);
  auto found = worked_.find(key);
  if (found != worked_.end()) return found->second;
  set_curterm(entry_.get());
  text = Expand(tiparm(form, a, b), flowControl_);
  set_curterm(nullptr);
  worked_[key] = text;
  return text;
}

std::string TerminalStrings::MoveTo(int row, int col) const { return Worked(kMove, row, col); }
std::string TerminalStrings::Left(int n) const { return Worked(kLeft, n, 0); }
std::string TerminalStrings::Right(int n) const { return Worked(kRight, n, 0); }
std::string TerminalStrings::Up(int n) const { return Worked(kUp, n, 0); }
std::string TerminalStrings::Down(int n) const { return Worked(kDown, n, 0); }
std::string TerminalStrings::ToColumn(int col) const { return Worked(kColumn, col, 0); }
std::string TerminalStrings::ToRow(int row) const { return Worked(kRow, row, 0); }
std::string TerminalStrings::EraseCells(int n) const { return Worked(kErase, n, 0); }
std::string TerminalStrings::ScrollRegion(int top, int bottom) const { return Worked(kRegion, top, bottom); }

std::string TerminalStrings::Repeat(char c, int n) const { return n < 2 ? "" : Worked(kRepeat, c, n); }

const std::vector<std::string>& TerminalStrings::Keys() const {
  if (keysFound_ || entry_ == nullptr) return keys_;
  keysFound_ = true;
  const TERMTYPE* entry = reinterpret_cast<const TERMTYPE*>(entry_.get());
  // The entry's strings stand in the order of their names.
  for (int i = 0; strnames[i] != nullptr; ++i) {
    const char* name = strnames[i];
    if (name[0] != 'k' || name[1] == '\0' || std::string_view(name) == "kbs") continue;
    const char* key = CUR Strings[i];
    if (Present(key) && *key != '\0') keys_.emplace_back(key);
  }
  return keys_;
}

// The absolute move, or a move to the row (absolute or in steps) followed by one along it (to the
// column absolutely, in steps or tabs, or back to column 0 and then right), whichever is shortest.
std::string TerminalStrings::CheapestMove(int fromRow, int fromCol, int row, int col) const {
  if (fromRow == row && fromCol == col) return "";
  std::string best = MoveTo(row, col);
  if (fromRow < 0 || fromRow >= Screen::kRows || fromCol < 0 || fromCol >= Screen::kCols) return best;
  // Rightwards from a column: in steps, or by tabs to the last stop before the column and steps
  // from there.
  auto forward = [&](int from) -> std::string {
    std::string way = Steps(right1, Right(col - from), col - from);
    if (!nextTab.empty() && col / 8 > from / 8) {
      std::string tabs;
      for (int stop = (from / 8 + 1) * 8; stop <= col; stop += 8) tabs += nextTab;
      const int rest = col - col / 8 * 8;
      const std::string after = rest == 0 ? "" : Steps(right1, Right(rest), rest);
      if (rest == 0 || !after.empty()) KeepShorter(&way, tabs + after);
    }
    return way;
  };
  auto along = [&](int from) -> std::string {
    if (from == col) return "";
    std::string way = ToColumn(col);
    if (col > from) KeepShorter(&way, forward(from));
    if (col < from) KeepShorter(&way, Steps(left1, Left(from - col), from - col));
    if (!carriageReturn.empty()) {
      const std::string rest = col == 0 ? "" : forward(0);
      if (col == 0 || !rest.empty()) KeepShorter(&way, carriageReturn + rest);
    }
    return way.empty() ? MoveTo(row, col) : way;
  };
  std::string vertical;
  if (row != fromRow) {
    vertical = ToRow(row);
    if (row > fromRow) KeepShorter(&vertical, Steps(down1, Down(row - fromRow), row - fromRow));
    if (row < fromRow) KeepShorter(&vertical, Steps(up1, Up(fromRow - row), fromRow - row));
    if (vertical.empty()) return best;
  }
  KeepShorter(&best, vertical + along(fromCol));
  return best;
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
  // A new entry each time: one looked up before is left to whoever holds it.
  set_curterm(nullptr);
  if (setupterm(term, fd, &error) != 0) {
    set_curterm(nullptr);
    *why = "the terminal type TERM=" + named + " is not known here" + advice;
    return false;
  }
  // The new entry is the current one; it is taken from there and is current only while padding or
  // a sequence with numbers is worked out.
  TERMINAL* const current = set_curterm(nullptr);
  TerminalStrings found;
  found.entry_ = std::shared_ptr<::term>(current, [](::term* entry) { del_curterm(entry); });
  const TERMTYPE* entry = reinterpret_cast<const TERMTYPE*>(current);
  // The capabilities are read from the entry by their places, which term.h names: asking by
  // name would first build terminfo's tables of every name.
  found.flowControl_ = xon_xoff;
  set_curterm(current);  // padding is worked out for the current entry
  auto Capability = [&](const char* text) { return Expand(text, found.flowControl_); };
  if (!Present(cursor_address)) {
    set_curterm(nullptr);
    *why = "the terminal TERM=" + named + " cannot place the cursor, which this program needs" + advice;
    return false;
  }
  const char* const forms[TerminalStrings::kCountedKinds] = {
      cursor_address, parm_left_cursor, parm_right_cursor, parm_up_cursor, parm_down_cursor,
      column_address, row_address,      erase_chars,       change_scroll_region, repeat_char};
  for (int kind = 0; kind < TerminalStrings::kCountedKinds; ++kind) {
    const char* text = forms[kind];
    found.counted_[kind] = Present(text) ? text : nullptr;
    std::string probe;
    found.quick_[kind] = Present(text) && QuickForm(text, 1, 1, found.flowControl_, &probe);
  }
  found.enter = Capability(enter_ca_mode);
  found.leave = Capability(exit_ca_mode);
  found.alternateScreen = !found.enter.empty() && !found.leave.empty();
  if (!found.alternateScreen) {
    found.enter.clear();
    found.leave.clear();
  }
  found.clear = Capability(clear_screen);
  found.plain = Capability(exit_attribute_mode) + Capability(cursor_normal);
  found.ring = Capability(bell);
  found.eraseBelow = Capability(clr_eos);
  // Home and clear to the end is the same blank screen, in fewer bytes on some terminals.
  if (!found.eraseBelow.empty()) {
    const std::string home = Capability(cursor_home);
    KeepShorter(&found.clear, (home.empty() ? found.MoveTo(0, 0) : home) + found.eraseBelow);
  }
  found.eraseLine = Capability(clr_eol);
  found.carriageReturn = Capability(carriage_return);
  found.left1 = Capability(cursor_left);
  found.right1 = Capability(cursor_right);
  found.up1 = Capability(cursor_up);
  // The real terminal sends a line feed as it is (no carriage return added): as the step down it
  // keeps the column, and on the last row of the scrolling region it scrolls.
  found.down1 = Capability(cursor_down);
  if (found.down1.find('\r') != std::string::npos) found.down1.clear();
  found.scrollUp = Capability(scroll_forward);
  if (found.scrollUp.find('\r') != std::string::npos) found.scrollUp.clear();
  if (init_tabs == 8) found.nextTab = Capability(tab);
  set_curterm(nullptr);
  *strings = std::move(found);
  return true;
}

}  // namespace dosing
