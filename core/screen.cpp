#include "core/screen.h"

#include <algorithm>

namespace dosing {

namespace {
constexpr int kTabStop = 8;
}

Screen::Screen() { Clear(); }

void Screen::Clear() {
  for (auto& row : cells_) row.fill(' ');
  row_ = 1;
  col_ = 1;
}

void Screen::Locate(int row, int col) {
  row_ = std::clamp(row, 1, kRows);
  col_ = std::clamp(col, 1, kCols);
}

void Screen::PutChar(char c) {
  cells_[row_ - 1][col_ - 1] = c;
  if (col_ < kCols) {
    ++col_;
  } else {
    // The cursor never rests past the last column: it goes straight to the next row.
    NewLine();
  }
}

void Screen::Write(std::string_view text) {
  for (char c : text) PutChar(c);
}

void Screen::NewLine() {
  col_ = 1;
  if (row_ < kRows) {
    ++row_;
  } else {
    Scroll();
  }
}

void Screen::Tab(int column) {
  // Columns wrap round the line width, so 81 is column 1 again; 80 itself stays the last column.
  // Anything below 1 is taken as column 1.
  const int target = column < 1 ? 1 : (column - 1) % kCols + 1;
  if (col_ == target) return;
  if (col_ > target) NewLine();
  while (col_ < target) PutChar(' ');
}

void Screen::Spaces(int count) {
  // A negative count writes nothing.
  const int n = count < 0 ? 0 : count % kCols;
  for (int i = 0; i < n; ++i) PutChar(' ');
}

void Screen::WriteStream(std::string_view bytes) {
  for (char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '\n':
        NewLine();
        break;
      case '\r':
        col_ = 1;
        break;
      case '\t': {
        // A tab moves over what is there without blanking it; a stop past the last column is the
        // start of the next row, as if the line had been filled.
        const int next = (col_ - 1) / kTabStop * kTabStop + kTabStop + 1;
        if (next > kCols) {
          NewLine();
        } else {
          col_ = next;
        }
        break;
      }
      case '\b':
        if (col_ > 1) --col_;
        break;
      default:
        if (c >= 0x20 && c != 0x7f) PutChar(ch);
        break;
    }
  }
}

char Screen::CellAt(int row, int col) const {
  if (row < 1 || row > kRows || col < 1 || col > kCols) return ' ';
  return cells_[row - 1][col - 1];
}

std::string Screen::RowText(int row) const {
  if (row < 1 || row > kRows) return std::string(kCols, ' ');
  const auto& cells = cells_[row - 1];
  return std::string(cells.begin(), cells.end());
}

void Screen::Scroll() {
  std::move(cells_.begin() + 1, cells_.end(), cells_.begin());
  cells_.back().fill(' ');
  ++scrolls_;
}

}  // namespace dosing
