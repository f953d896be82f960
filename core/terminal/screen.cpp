#include "core/terminal/screen.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>

#include "core/terminal/character_widths.h"

namespace dosing {

namespace {
constexpr int kTabStop = 8;

bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7f && c < 0xa0); }

// One count for every grid of the process, so no two writes to any rows bear the same mark. It
// starts past the blank row's mark.
std::atomic<std::uint64_t> lastRowMark{Screen::kBlankRowMark};

}  // namespace

char32_t NextCharacter(std::string_view text, std::size_t* at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const std::size_t start = *at;
  const unsigned lead = byte(start);
  *at = start + 1;
  if (lead < 0x80) return lead;
  int more = 0;
  char32_t c = 0;
  if (lead >= 0xc2 && lead <= 0xdf) {
    more = 1;
    c = lead & 0x1f;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    more = 2;
    c = lead & 0x0f;
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    more = 3;
    c = lead & 0x07;
  } else {
    return kNotUtf8;
  }
  if (start + more >= text.size()) return kNotUtf8;
  for (int i = 1; i <= more; ++i) {
    const unsigned next = byte(start + i);
    if ((next & 0xc0) != 0x80) return kNotUtf8;
    c = (c << 6) | (next & 0x3f);
  }
  // Only the shortest form of a character, and no surrogate halves or values past U+10FFFF.
  const char32_t least[] = {0, 0x80, 0x800, 0x10000};
  if (c < least[more] || c > 0x10ffff || (c >= 0xd800 && c <= 0xdfff)) return kNotUtf8;
  *at = start + 1 + more;
  return c;
}

bool IsCellCharacter(char32_t c) {
  if (c == kNotUtf8 || IsControl(c)) return false;
  return c < 0x80 || TakesOneColumn(c);
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xc0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3f));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xe0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (c & 0x3f));
  } else {
    out += static_cast<char>(0xf0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3f));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (c & 0x3f));
  }
}

std::string PrintableText(std::string_view text) {
  std::string out;
  for (std::size_t at = 0; at < text.size();) {
    const char32_t c = NextCharacter(text, &at);
    if (c == kNotUtf8 || IsControl(c)) {
      out += '?';
    } else {
      AppendUtf8(out, c);
    }
  }
  return out;
}

Screen::Screen() { Clear(); }

namespace {
constexpr Screen::RowCells kBlankRow = [] {
  Screen::RowCells row{};
  row.fill(U' ');
  return row;
}();
}  // namespace

void Screen::Clear() {
  for (RowCells& row : cells_) std::memcpy(row.data(), kBlankRow.data(), sizeof row);
  marks_.fill(kBlankRowMark);
  row_ = 1;
  col_ = 1;
}

void Screen::Locate(int row, int col) {
  row_ = std::clamp(row, 1, kRows);
  col_ = std::clamp(col, 1, kCols);
}

void Screen::Marked() {
  marks_[static_cast<std::size_t>(row_ - 1)] = lastRowMark.fetch_add(1, std::memory_order_relaxed) + 1;
}

void Screen::PutChar(char32_t c) {
  Marked();
  cells_[row_ - 1][col_ - 1] = IsCellCharacter(c) ? c : U'?';
  if (col_ < kCols) {
    ++col_;
  } else {
    // The cursor never rests past the last column: it goes straight to the next row.
    NewLine();
  }
}

void Screen::Write(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    // Printable ASCII, nearly all that is written, goes straight into the row up to its last
    // column; the last column (which moves the cursor on to the next row) and everything else go
    // through PutChar.
    if (col_ < kCols) {
      // The printable ASCII copied in as far as it goes, in one pass.
      const std::size_t room = std::min(text.size() - at, static_cast<std::size_t>(kCols - col_));
      const char* from = text.data() + at;
      char32_t* cells = cells_[row_ - 1].data() + (col_ - 1);
      std::size_t n = 0;
      for (; n < room; ++n) {
        const auto c = static_cast<unsigned char>(from[n]);
        if (static_cast<unsigned char>(c - 0x20) >= 0x5f) break;
        cells[n] = c;
      }
      if (n > 0) {
        Marked();
        col_ += static_cast<int>(n);
        at += n;
      }
      if (at == text.size()) break;
    }
    PutChar(NextCharacter(text, &at));
  }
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
  Blanks(target - col_);
}

void Screen::Spaces(int count) {
  // A negative count writes nothing.
  const int n = count < 0 ? 0 : count % kCols;
  Blanks(n);
}

void Screen::Blanks(int n) {
  // Those short of the last column go in at once; one that reaches it moves the cursor on, as
  // PutChar does.
  const int along = std::min(n, kCols - col_);
  if (along > 0) {
    Marked();
    std::fill_n(cells_[row_ - 1].begin() + (col_ - 1), along, U' ');
    col_ += along;
  }
  for (int i = along; i < n; ++i) PutChar(' ');
}

void Screen::WriteStream(std::string_view bytes) {
  for (std::size_t at = 0; at < bytes.size();) {
    const char32_t c = NextCharacter(bytes, &at);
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
        if (!IsControl(c)) PutChar(c);
        break;
    }
  }
}

char32_t Screen::CellAt(int row, int col) const {
  if (row < 1 || row > kRows || col < 1 || col > kCols) return ' ';
  return cells_[row - 1][col - 1];
}

std::string Screen::RowText(int row) const {
  std::string text;
  text.reserve(kCols);
  const int cells = AppendRowText(text, row);
  text.append(static_cast<std::size_t>(kCols - cells), ' ');
  return text;
}

int Screen::AppendRowText(std::string& out, int row) const {
  if (row < 1 || row > kRows) return 0;
  const RowCells& cells = cells_[static_cast<std::size_t>(row - 1)];
  // Nearly every row is ASCII: one byte a cell, the whole row narrowed in one plain loop the
  // compiler does many cells at a time, its trailing blanks then passed over eight bytes at a time.
  char bytes[kCols];
  char32_t all = 0;
  for (int col = 0; col < kCols; ++col) {
    all |= cells[static_cast<std::size_t>(col)];
    bytes[col] = static_cast<char>(cells[static_cast<std::size_t>(col)]);
  }
  static_assert(kCols % 8 == 0);
  int used = kCols;
  if (all < 0x80) {
    constexpr std::uint64_t kEightBlanks = 0x2020202020202020u;
    for (std::uint64_t eight = 0; used > 0; used -= 8) {
      std::memcpy(&eight, bytes + used - 8, sizeof eight);
      if (eight != kEightBlanks) {
        // The blanks that end these eight, counted at once: the later columns are the higher bytes.
        used -= std::countl_zero(eight ^ kEightBlanks) / 8;
        break;
      }
    }
    out.append(bytes, static_cast<std::size_t>(used));
    return used;
  }
  while (used > 0 && cells[static_cast<std::size_t>(used - 1)] == U' ') --used;
  for (int col = 0; col < used; ++col) AppendUtf8(out, cells[static_cast<std::size_t>(col)]);
  return used;
}

void Screen::Scroll() {
  std::move(cells_.begin() + 1, cells_.end(), cells_.begin());
  std::memcpy(cells_.back().data(), kBlankRow.data(), sizeof kBlankRow);
  std::move(marks_.begin() + 1, marks_.end(), marks_.begin());
  marks_.back() = kBlankRowMark;
  ++scrolls_;
}

}  // namespace dosing
