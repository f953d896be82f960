#include "core/terminal/terminal_render.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace dosing {
namespace {

constexpr int kRows = Screen::kRows;
constexpr int kCols = Screen::kCols;
using Row = std::array<char32_t, kCols>;

std::size_t Utf8Bytes(char32_t c) { return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4; }

bool SameRow(const Row& a, const Row& b) { return std::memcmp(a.data(), b.data(), sizeof a) == 0; }

bool BlankFrom(const Row& row, int col) {
  for (int c = col; c < kCols; ++c) {
    if (row[c] != U' ') return false;
  }
  return true;
}

// One way of bringing the terminal up to date, written into its own buffer.
class Drawing {
 public:
  Drawing(const TerminalStrings& strings, TerminalGrid have, Pen pen, std::string out)
      : s_(&strings), have_(have), pen_(pen), out_(std::move(out)) {}

  // The cells of rows fromRow.. that differ, row by row; from `eraseBelow` on (a cell of the
  // screen, row-major, kRows * kCols for none) the screen is cleared to its end instead.
  void Rows(const TerminalGrid& want, int eraseBelow) {
    const int stopRow = eraseBelow / kCols;
    for (int row = 0; row < kRows && row <= stopRow; ++row) {
      const int end = row == stopRow ? eraseBelow % kCols : kCols;
      RowCells(row, want[row], end, row != stopRow);
    }
    if (eraseBelow < kRows * kCols) {
      Move(stopRow, eraseBelow % kCols);
      out_ += s_->eraseBelow;
      for (int cell = eraseBelow; cell < kRows * kCols; ++cell) have_[cell / kCols][cell % kCols] = U' ';
    }
  }

  // The screen scrolled up `count` rows, the new rows at the bottom blank.
  void Scroll(int count, int terminalRows) {
    const bool wholeScreen = terminalRows == kRows;
    if (wholeScreen) {
      out_ += s_->CheapestMove(pen_.row, pen_.col, kRows - 1, 0);
    } else {
      out_ += s_->ScrollRegion(0, kRows - 1);
      out_ += s_->MoveTo(kRows - 1, 0);
    }
    for (int i = 0; i < count; ++i) out_ += s_->scrollUp;
    if (!wholeScreen) out_ += s_->ScrollRegion(0, terminalRows - 1);
    // Setting the scrolling region leaves the cursor where the terminal likes.
    pen_ = wholeScreen ? Pen{kRows - 1, 0} : Pen{};
    std::move(have_.begin() + count, have_.end(), have_.begin());
    for (int row = kRows - count; row < kRows; ++row) have_[row].fill(U' ');
  }

  void Cursor(int row, int col) { Move(row, col); }

  std::string& out() { return out_; }
  TerminalGrid& have() { return have_; }
  Pen pen() const { return pen_; }

 private:
  // Cells pen.col..col of the cursor's row written again as they are, when all are known and it
  // is shorter than `limit` bytes; gives the bytes, 0 when it is not.
  std::size_t OverBytes(int row, int from, int col, std::size_t limit) const {
    std::size_t bytes = 0;
    for (int c = from; c < col; ++c) {
      const char32_t cell = have_[row][c];
      if (cell == 0) return 0;
      bytes += Utf8Bytes(cell);
      if (bytes >= limit) return 0;
    }
    return bytes;
  }

  void WriteOver(int row, int from, int col) {
    for (int c = from; c < col; ++c) AppendUtf8(out_, have_[row][c]);
  }

  // The cursor to a cell: the terminal's cheapest move, or the cells up to it written again as
  // they stand, from where the cursor is or from column 0 after a carriage return (either after a
  // move to the row, in the cursor's column).
  void Move(int row, int col) {
    if (pen_.row == row && pen_.col == col) return;
    std::string best = s_->CheapestMove(pen_.row, pen_.col, row, col);
    const bool known = pen_.row >= 0 && pen_.col >= 0 && pen_.col < kCols;
    // Each cell written again is a byte at least.
    if (known && col < static_cast<int>(best.size()) + pen_.col) {
      const std::string vertical = pen_.row == row ? "" : s_->CheapestMove(pen_.row, pen_.col, row, pen_.col);
      std::size_t over = 0;
      if (col > pen_.col && vertical.size() + 1 < best.size()) {
        over = OverBytes(row, pen_.col, col, best.size() - vertical.size());
      }
      if (over > 0) {
        out_ += vertical;
        WriteOver(row, pen_.col, col);
        pen_ = {row, col};
        return;
      }
      const std::size_t fixed = vertical.size() + s_->carriageReturn.size();
      if (!s_->carriageReturn.empty() && col > 0 && fixed + 1 < best.size()) {
        over = OverBytes(row, 0, col, best.size() - fixed);
      }
      if (over > 0) {
        out_ += vertical;
        out_ += s_->carriageReturn;
        WriteOver(row, 0, col);
        pen_ = {row, col};
        return;
      }
    }
    out_ += best;
    pen_ = {row, col};
  }

  // Cells col..end of the row written as the grid wants them, each repeat of a character said once
  // where the terminal can repeat and blanks erased where that is shorter; the cursor ends after
  // them, or on the erased blanks at their end.
  void Write(int row, const Row& want, int col, int end) {
    Row& have = have_[row];
    while (col < end) {
      const char32_t c = want[col];
      int same = col + 1;
      while (same < end && want[same] == c) ++same;
      const int count = same - col;
      std::size_t plain = count * Utf8Bytes(c);
      if (count >= 4 && c < 0x7f) {
        const std::string erase = c == U' ' ? s_->EraseCells(count) : "";
        if (!erase.empty()) {
          const std::string after = same == end ? "" : s_->CheapestMove(row, col, row, same);
          if ((same == end || !after.empty()) && erase.size() + after.size() < plain) {
            out_ += erase;
            out_ += after;
            std::fill(have.begin() + col, have.begin() + same, U' ');
            pen_ = {row, same == end ? col : same};
            col = same;
            continue;
          }
        }
        const std::string repeated = s_->Repeat(static_cast<char>(c), count);
        if (!repeated.empty() && repeated.size() < plain) {
          out_ += repeated;
          std::fill(have.begin() + col, have.begin() + same, c);
          col = same;
          pen_ = {row, col};
          continue;
        }
      }
      for (; col < same; ++col) AppendUtf8(out_, c);
      std::fill(have.begin() + (same - count), have.begin() + same, c);
      pen_ = {row, col};
    }
  }

  // The changed cells of columns 0..end of a row in runs, a stretch of unchanged cells between two
  // changes sent again when that is shorter than the move over it; when the row may be erased
  // to its end (canErase) and ends in blanks it did not have, those erased where that is shorter.
  void RowCells(int row, const Row& w, int end, bool canErase) {
    Row& h = have_[row];
    int first = 0;
    while (first < end && w[first] == h[first]) ++first;
    if (first == end) return;
    int last = end - 1;
    while (w[last] == h[last]) --last;
    int eraseAt = end;
    if (canErase && !s_->eraseLine.empty()) {
      int blankFrom = kCols;
      while (blankFrom > 0 && w[blankFrom - 1] == U' ') --blankFrom;
      if (last >= blankFrom) {
        int at = std::max(first, blankFrom);
        while (w[at] == h[at]) ++at;
        if (s_->eraseLine.size() < static_cast<std::size_t>(last - at + 1)) eraseAt = at;
      }
    }
    int col = first;
    while (col < eraseAt) {
      if (w[col] == h[col]) {
        ++col;
        continue;
      }
      int runEnd = col;
      while (runEnd < eraseAt) {
        if (w[runEnd] != h[runEnd]) {
          ++runEnd;
          continue;
        }
        int next = runEnd;
        std::size_t gap = 0;
        while (next < eraseAt && w[next] == h[next]) gap += Utf8Bytes(w[next++]);
        if (next == eraseAt) break;
        // No move is shorter than one byte.
        if (gap > 1 && (gap > s_->MoveTo(row, next).size() || gap > s_->CheapestMove(row, runEnd, row, next).size())) {
          break;
        }
        runEnd = next;
      }
      Move(row, col);
      Write(row, w, col, runEnd);
      col = runEnd;
    }
    if (eraseAt < end) {
      Move(row, eraseAt);
      out_ += s_->eraseLine;
      std::fill(h.begin() + eraseAt, h.end(), U' ');
    }
  }

  const TerminalStrings* s_;
  TerminalGrid have_;
  Pen pen_;
  std::string out_;
};

// Where the blank end of the wanted screen starts (row-major), when clearing from there changes
// something the rows alone would erase one by one; kRows * kCols when there is no such place.
int EraseBelowFrom(const TerminalGrid& have, const TerminalGrid& want) {
  int cell = kRows * kCols;
  while (cell > 0 && want[(cell - 1) / kCols][(cell - 1) % kCols] == U' ') --cell;
  // Worth trying only when rows below the one it starts on still hold something.
  for (int row = cell / kCols + 1; row < kRows; ++row) {
    if (!BlankFrom(have[row], 0)) return cell;
  }
  return kRows * kCols;
}

std::uint64_t RowHash(const Row& row) {
  std::uint64_t hash = 1469598103934665603u;
  for (char32_t c : row) hash = (hash ^ c) * 1099511628211u;
  return hash;
}

// How far the grid scrolled since `have`, as far as the rows show it: the shift under which the
// most rows that are not blank are found again, more than stay in place; 0 when there is none.
int ScrolledBy(const TerminalGrid& have, const TerminalGrid& want) {
  static const std::uint64_t blank = [] {
    Row row;
    row.fill(U' ');
    return RowHash(row);
  }();
  std::uint64_t was[kRows], now[kRows];
  int inPlace = 0;
  for (int row = 0; row < kRows; ++row) {
    was[row] = RowHash(have[row]);
    now[row] = RowHash(want[row]);
    if (was[row] == now[row] && now[row] != blank) ++inPlace;
  }
  if (inPlace > kRows - 2) return 0;
  int best = 0, bestRows = inPlace;
  for (int shift = 1; shift < kRows - bestRows; ++shift) {
    int rows = 0;
    for (int row = 0; row + shift < kRows; ++row) {
      if (now[row] == was[row + shift] && now[row] != blank && SameRow(want[row], have[row + shift])) ++rows;
    }
    if (rows > bestRows) {
      best = shift;
      bestRows = rows;
    }
  }
  return best;
}

}  // namespace

void Render(const TerminalStrings& strings, int terminalRows, TerminalGrid& have, Pen& pen,
            const TerminalGrid& want, int row, int col, std::string& out) {
  auto finish = [&](Drawing& way) {
    way.Cursor(row, col);
    return way.out().size();
  };
  const bool canEraseBelow = !strings.eraseBelow.empty();
  Drawing best(strings, have, pen, "");
  best.Rows(want, kRows * kCols);
  std::size_t bestSize = finish(best);
  auto consider = [&](Drawing& way) {
    const std::size_t size = finish(way);
    if (size < bestSize) {
      bestSize = size;
      std::swap(best, way);
    }
  };
  if (bestSize == 0) return;
  if (canEraseBelow) {
    const int from = EraseBelowFrom(have, want);
    if (from < kRows * kCols) {
      Drawing way(strings, have, pen, "");
      way.Rows(want, from);
      consider(way);
    }
  }
  // From a blank screen, clearing it again gains nothing.
  const bool blankNow = std::all_of(have.begin(), have.end(), [](const Row& r) { return BlankFrom(r, 0); });
  if (!strings.clear.empty() && bestSize > strings.clear.size() && !blankNow) {
    TerminalGrid blank;
    for (auto& r : blank) r.fill(U' ');
    Drawing way(strings, blank, Pen{0, 0}, strings.clear);
    way.Rows(want, kRows * kCols);
    consider(way);
  }
  const bool canScroll = !strings.scrollUp.empty() &&
                         (terminalRows == kRows || (terminalRows > kRows && !strings.ScrollRegion(0, 0).empty()));
  if (canScroll && !blankNow) {
    const int shift = ScrolledBy(have, want);
    if (shift > 0) {
      for (bool eraseBelow : {false, true}) {
        if (eraseBelow && !canEraseBelow) continue;
        Drawing way(strings, have, pen, "");
        way.Scroll(shift, terminalRows);
        way.Rows(want, eraseBelow ? EraseBelowFrom(way.have(), want) : kRows * kCols);
        consider(way);
      }
    }
  }
  out += best.out();
  have = best.have();
  pen = best.pen();
}

}  // namespace dosing
