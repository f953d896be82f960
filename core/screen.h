#pragma once
// The 25x80 character grid the pharmacist sees, with its cursor. Pure: no terminal, no I/O.
// Rows and columns are numbered from 1, as the screens are laid out.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace dosing {

class Screen {
 public:
  static constexpr int kRows = 25;
  static constexpr int kCols = 80;

  Screen();

  // Blank every cell; cursor to row 1, column 1.
  void Clear();
  // Move the cursor; out-of-range values are clamped to the grid.
  void Locate(int row, int col);
  // Write one character at the cursor and move right. Writing in column 80 moves the cursor to
  // column 1 of the next row; doing so on row 25 scrolls the grid up one row.
  void PutChar(char c);
  // PutChar for every character of the text (the text is printable; no control codes are interpreted).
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

  char CellAt(int row, int col) const;
  // The row's 80 characters.
  std::string RowText(int row) const;
  int Row() const { return row_; }
  int Col() const { return col_; }
  // How many times the grid has scrolled since it was made (lets line input follow its echo).
  std::uint64_t ScrollCount() const { return scrolls_; }

 private:
  void Scroll();
  std::array<std::array<char, kCols>, kRows> cells_;
  int row_ = 1;
  int col_ = 1;
  std::uint64_t scrolls_ = 0;
};

}  // namespace dosing
