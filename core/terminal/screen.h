#pragma once
// The 25x80 character grid the pharmacist sees, with its cursor. Pure: no terminal, no I/O.
// Rows and columns are numbered from 1, as the screens are laid out.
//
// Text is UTF-8. A cell holds one character that takes one column on a terminal: ASCII, and the
// letters beyond it (the ü of Müller, the ř of Dvořák). A cell never holds a control
// code: one written is shown as "?", as is a byte that is not UTF-8 and a character that would take
// no column or two (a combining accent, an East Asian ideograph), so nothing written on the screen
// can steer the terminal or shift the columns after it.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace dosing {

// A plain value: the cells, the cursor and how often the grid has scrolled, so two screens compare
// equal when they show the same thing and a copy costs what the grid does. Beside the cells each row
// bears a mark of its last change (see RowMark), which is not part of what the screen shows.
class Screen {
 public:
  static constexpr int kRows = 25;
  static constexpr int kCols = 80;
  using RowCells = std::array<char32_t, kCols>;

  Screen();

  // Blank every cell; cursor to row 1, column 1.
  void Clear();
  // Move the cursor; out-of-range values are clamped to the grid.
  void Locate(int row, int col);
  // Write one character at the cursor and move right. Writing in column 80 moves the cursor to
  // column 1 of the next row; doing so on row 25 scrolls the grid up one row.
  void PutChar(char32_t c);
  // PutChar for every character of the UTF-8 text; no control codes are interpreted.
  void Write(std::string_view text);
  // Cursor to column 1 of the next row; on row 25 the grid scrolls up and the cursor stays on row 25.
  void NewLine();
  // Spaces up to column n (n taken modulo 80, so 81 acts as 1); a line end first when the cursor is
  // already past n; nothing when it stands at n.
  void Tab(int column);
  // (count modulo 80) spaces, wrapping like any other characters.
  void Spaces(int count);
  // Output of a command file: line feed ends the line, carriage return goes to column 1, tab moves to
  // the next multiple of 8 plus one, backspace moves left; other control codes are dropped.
  void WriteStream(std::string_view bytes);

  char32_t CellAt(int row, int col) const;
  // A whole row's cells (row 1..kRows).
  const RowCells& Cells(int row) const { return cells_[static_cast<std::size_t>(row - 1)]; }
  // The row's 80 characters, in UTF-8.
  std::string RowText(int row) const;
  // The row's characters up to its last one that is not a blank, in UTF-8, added to out; gives how
  // many cells that was. Nothing is allocated when out already has room.
  int AppendRowText(std::string& out, int row) const;
  int Row() const { return row_; }
  int Col() const { return col_; }
  // How many times the grid has scrolled since it was made (lets line input follow its echo).
  std::uint64_t ScrollCount() const { return scrolls_; }
  // The row's mark (row 1..kRows). Rows bearing the same mark hold the same cells, on this grid or
  // any other, copied or not: a row written gets a mark no row has borne before (even when what is
  // written is what it held), a blanked row the mark kBlankRowMark, and a row keeps its mark when the
  // grid scrolls or is copied. So whoever keeps a row's text tells whether it still holds by the
  // mark alone, without comparing 80 cells.
  static constexpr std::uint64_t kBlankRowMark = 0;
  std::uint64_t RowMark(int row) const { return marks_[static_cast<std::size_t>(row - 1)]; }

  // What is shown: the marks are left out, so a row written again as it was leaves the screen equal.
  friend bool operator==(const Screen& a, const Screen& b) {
    return a.cells_ == b.cells_ && a.row_ == b.row_ && a.col_ == b.col_ && a.scrolls_ == b.scrolls_;
  }

 private:
  void Scroll();
  // n blanks from the cursor, as PutChar writes them.
  void Blanks(int n);
  // The cursor's row about to be written: it takes a new mark.
  void Marked();

  std::array<RowCells, kRows> cells_;
  std::array<std::uint64_t, kRows> marks_;
  int row_ = 1;
  int col_ = 1;
  std::uint64_t scrolls_ = 0;
};

// One character of UTF-8 text from text[*at], *at moved past it. A byte that does not start a
// whole, shortest-form sequence of a character gives kNotUtf8, *at moved past that byte only.
inline constexpr char32_t kNotUtf8 = 0xFFFFFFFF;
char32_t NextCharacter(std::string_view text, std::size_t* at);
// A character that may stand in a cell: printable, one column wide.
bool IsCellCharacter(char32_t c);
void AppendUtf8(std::string& out, char32_t c);
// Text from outside (a setting, a path, what another program said) made safe for a terminal or a
// line of standard error: every control code and every byte that is not UTF-8 becomes "?".
std::string PrintableText(std::string_view text);

}  // namespace dosing
