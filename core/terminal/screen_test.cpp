#include "core/terminal/screen.h"
#include "core/terminal/screen_text.h"

#include <string>
#include <type_traits>

#include <gtest/gtest.h>

namespace dosing {
namespace {

// Each row filled with its own letter, so a scroll shows which row went where.
Screen LetteredScreen() {
  Screen s;
  for (int r = 1; r <= Screen::kRows; ++r) {
    s.Locate(r, 1);
    for (int c = 1; c < Screen::kCols; ++c) s.PutChar(static_cast<char>('A' + r - 1));
  }
  return s;
}

TEST(ScreenTest, StartsBlankWithCursorHome) {
  Screen s;
  EXPECT_EQ(s.Row(), 1);
  EXPECT_EQ(s.Col(), 1);
  for (int r = 1; r <= Screen::kRows; ++r) EXPECT_EQ(s.RowText(r), std::string(80, ' '));
  EXPECT_EQ(s.ScrollCount(), 0u);
}

TEST(ScreenTest, ClearBlanksEveryCellAndHomesCursor) {
  Screen s = LetteredScreen();
  s.Locate(12, 30);
  s.Clear();
  EXPECT_EQ(s.Row(), 1);
  EXPECT_EQ(s.Col(), 1);
  for (int r = 1; r <= Screen::kRows; ++r) EXPECT_EQ(s.RowText(r), std::string(80, ' ')) << r;
}

TEST(ScreenTest, LocateClampsToTheGrid) {
  struct Case { int row, col, wantRow, wantCol; };
  const Case cases[] = {{5, 7, 5, 7}, {0, 0, 1, 1}, {26, 81, 25, 80}, {-3, 99, 1, 80}, {40, -1, 25, 1}};
  for (const auto& c : cases) {
    Screen s;
    s.Locate(c.row, c.col);
    EXPECT_EQ(s.Row(), c.wantRow) << c.row << "," << c.col;
    EXPECT_EQ(s.Col(), c.wantCol) << c.row << "," << c.col;
  }
}

TEST(ScreenTest, WritePlacesTextAtCursor) {
  Screen s;
  s.Locate(3, 10);
  s.Write("DOSE= ");
  EXPECT_EQ(s.RowText(3).substr(9, 6), "DOSE= ");
  EXPECT_EQ(s.CellAt(3, 9), ' ');
  EXPECT_EQ(s.Col(), 16);
  EXPECT_EQ(s.Row(), 3);
}

TEST(ScreenTest, CharacterInColumn80MovesToNextRowAtOnce) {
  Screen s;
  s.Locate(4, 79);
  s.PutChar('x');
  EXPECT_EQ(s.Col(), 80);
  s.PutChar('y');
  EXPECT_EQ(s.CellAt(4, 80), 'y');
  EXPECT_EQ(s.Row(), 5);
  EXPECT_EQ(s.Col(), 1);
  s.Write("z");
  EXPECT_EQ(s.CellAt(5, 1), 'z');
}

TEST(ScreenTest, LongTextWrapsOntoFollowingRows) {
  Screen s;
  s.Locate(1, 71);
  s.Write(std::string(10, 'a') + std::string(80, 'b') + "c");
  EXPECT_EQ(s.RowText(1).substr(70), std::string(10, 'a'));
  EXPECT_EQ(s.RowText(2), std::string(80, 'b'));
  EXPECT_EQ(s.CellAt(3, 1), 'c');
  EXPECT_EQ(s.Row(), 3);
  EXPECT_EQ(s.Col(), 2);
  EXPECT_EQ(s.ScrollCount(), 0u);
}

TEST(ScreenTest, CharacterInLastCellScrollsAtOnce) {
  Screen s = LetteredScreen();
  s.Locate(25, 80);
  s.PutChar('!');
  EXPECT_EQ(s.Row(), 25);
  EXPECT_EQ(s.Col(), 1);
  EXPECT_EQ(s.ScrollCount(), 1u);
  EXPECT_EQ(s.RowText(24), std::string(79, 'Y') + "!");
  EXPECT_EQ(s.RowText(25), std::string(80, ' '));
  EXPECT_EQ(s.RowText(1).substr(0, 79), std::string(79, 'B'));
}

TEST(ScreenTest, NewLineMovesToColumnOneOfNextRow) {
  Screen s;
  s.Locate(7, 33);
  s.NewLine();
  EXPECT_EQ(s.Row(), 8);
  EXPECT_EQ(s.Col(), 1);
  EXPECT_EQ(s.ScrollCount(), 0u);
}

TEST(ScreenTest, NewLineOnLastRowScrollsEveryRowUp) {
  Screen s = LetteredScreen();
  s.Locate(25, 40);
  s.NewLine();
  EXPECT_EQ(s.Row(), 25);
  EXPECT_EQ(s.Col(), 1);
  EXPECT_EQ(s.ScrollCount(), 1u);
  for (int r = 1; r < Screen::kRows; ++r) {
    EXPECT_EQ(s.RowText(r), std::string(79, static_cast<char>('A' + r)) + " ") << r;
  }
  EXPECT_EQ(s.RowText(25), std::string(80, ' '));
  s.NewLine();
  s.NewLine();
  EXPECT_EQ(s.ScrollCount(), 3u);
  EXPECT_EQ(s.RowText(1).substr(0, 79), std::string(79, 'D'));
}

TEST(ScreenTest, TabMovesToColumn) {
  struct Case {
    int startCol, column, wantRowStep, wantCol;
  };
  const Case cases[] = {
      {1, 10, 0, 10},   // spaces up to the column
      {10, 10, 0, 10},  // already there: nothing
      {45, 40, 1, 40},  // past it: line end, then 39 blanks
      {1, 80, 0, 80},   // the last column is a column like any other
      {1, 81, 0, 1},    // 81 is column 1 again
      {5, 81, 1, 1},    // ... so from column 5 it ends the line
      {3, 85, 0, 5},
      {1, 0, 0, 1},
  };
  for (const auto& c : cases) {
    Screen s;
    s.Locate(5, c.startCol);
    s.Tab(c.column);
    EXPECT_EQ(s.Row(), 5 + c.wantRowStep) << "Tab(" << c.column << ") from column " << c.startCol;
    EXPECT_EQ(s.Col(), c.wantCol) << "Tab(" << c.column << ") from column " << c.startCol;
  }
}

TEST(ScreenTest, TabBlanksTheCellsItPasses) {
  Screen s = LetteredScreen();
  s.Locate(3, 45);
  s.Tab(40);
  EXPECT_EQ(s.Row(), 4);
  EXPECT_EQ(s.Col(), 40);
  EXPECT_EQ(s.RowText(4), std::string(39, ' ') + std::string(40, 'D') + " ");
  EXPECT_EQ(s.RowText(3), std::string(79, 'C') + " ");  // the line end itself blanks nothing
}

TEST(ScreenTest, SpacesCountModuloLineWidthAndWrap) {
  struct Case {
    int startCol, count, wantRowStep, wantCol;
  };
  const Case cases[] = {
      {1, 3, 0, 4}, {1, 0, 0, 1}, {1, 80, 0, 1}, {1, 81, 0, 2}, {79, 3, 1, 2}, {10, -4, 0, 10},
  };
  for (const auto& c : cases) {
    Screen s = LetteredScreen();
    s.Locate(5, c.startCol);
    s.Spaces(c.count);
    EXPECT_EQ(s.Row(), 5 + c.wantRowStep) << "Spaces(" << c.count << ") from " << c.startCol;
    EXPECT_EQ(s.Col(), c.wantCol) << "Spaces(" << c.count << ") from " << c.startCol;
  }
  Screen s = LetteredScreen();
  s.Locate(5, 79);
  s.Spaces(3);
  EXPECT_EQ(s.RowText(5).substr(76), "EE  ");
  EXPECT_EQ(s.CellAt(6, 1), ' ');
  EXPECT_EQ(s.CellAt(6, 2), 'F');
}

TEST(ScreenTest, WriteStreamInterpretsLineControls) {
  Screen s;
  s.WriteStream("AB\r\nCD\rX\nA\tB\tC\n12\b3\x07\x1b\x7f" "4");
  EXPECT_EQ(s.RowText(1).substr(0, 3), "AB ");
  EXPECT_EQ(s.RowText(2).substr(0, 3), "XD ");
  EXPECT_EQ(s.RowText(3).substr(0, 18), "A       B       C ");
  EXPECT_EQ(s.RowText(4).substr(0, 4), "134 ");
  EXPECT_EQ(s.Row(), 4);
  EXPECT_EQ(s.Col(), 4);
}

TEST(ScreenTest, WriteStreamTabAndBackspaceAtLineEdges) {
  Screen s;
  s.Locate(2, 9);
  s.WriteStream("\t");
  EXPECT_EQ(s.Col(), 17);
  s.Locate(2, 73);
  s.WriteStream("\t");  // no stop left on the row
  EXPECT_EQ(s.Row(), 3);
  EXPECT_EQ(s.Col(), 1);
  s.WriteStream("\b\b");  // never backs onto the row above
  EXPECT_EQ(s.Row(), 3);
  EXPECT_EQ(s.Col(), 1);
}

TEST(ScreenTest, WriteStreamWrapsAndScrollsLikeOtherOutput) {
  Screen s;
  std::string text;
  for (int i = 0; i < 30; ++i) text += "LINE " + std::to_string(i) + "\n";
  s.WriteStream(text);
  EXPECT_EQ(s.ScrollCount(), 6u);
  EXPECT_EQ(s.RowText(1).substr(0, 8), "LINE 6  ");
  EXPECT_EQ(s.RowText(24).substr(0, 8), "LINE 29 ");
  EXPECT_EQ(s.Row(), 25);
  s.WriteStream(std::string(85, 'w'));
  EXPECT_EQ(s.ScrollCount(), 7u);
  EXPECT_EQ(s.RowText(24), std::string(80, 'w'));
  EXPECT_EQ(s.RowText(25).substr(0, 6), "wwwww ");
}

TEST(ScreenTest, CellsOutsideTheGridReadBlank) {
  Screen s = LetteredScreen();
  EXPECT_EQ(s.CellAt(0, 1), ' ');
  EXPECT_EQ(s.CellAt(1, 81), ' ');
  EXPECT_EQ(s.RowText(26), std::string(80, ' '));
}

// A cell holds one character one column wide: letters beyond ASCII are kept, in UTF-8; what would
// steer the terminal or take other than one column is shown as "?".
TEST(ScreenTest, CellsHoldOneColumnCharactersAndNeverAControlCode) {
  struct Case {
    const char* name;
    std::string written;
    std::u32string cells;
  };
  const Case cases[] = {
      {"letters beyond ASCII", "M\xc3\xbcller Dvo\xc5\x99\xc3\xa1k \xe2\x82\xac", U"Müller Dvořák €"},
      {"control codes", "A\x1b[2J\x07\x9b" "B\x7f", U"A?[2J??B?"},
      {"C1 control in UTF-8", "A\xc2\x9b" "B", U"A?B"},
      {"bytes that are not UTF-8", "\xff\xc3(\xe2\x82\xc0\x80", U"?" "?(????"},
      {"too wide or no width", "\xe6\xbc\xa2" "e\xcc\x81", U"?e?"},
  };
  for (const auto& c : cases) {
    Screen s;
    s.Locate(3, 5);
    s.Write(c.written);
    SCOPED_TRACE(c.name);
    EXPECT_EQ(s.Col(), 5 + static_cast<int>(c.cells.size()));
    for (size_t i = 0; i < c.cells.size(); ++i) EXPECT_EQ(s.CellAt(3, 5 + int(i)), c.cells[i]) << i;
    EXPECT_EQ(s.CellAt(3, 5 + int(c.cells.size())), U' ');
  }
  // The row as text is UTF-8, 80 characters.
  Screen s;
  s.Write("M\xc3\xbcller");
  EXPECT_EQ(s.RowText(1), "M\xc3\xbcller" + std::string(74, ' '));
  // Command output is read the same way; its line controls keep their meaning.
  s.WriteStream("\nJos\xc3\xa9\x1b[31m\xc2\x85!");
  EXPECT_EQ(s.RowText(2).substr(0, 12), "Jos\xc3\xa9[31m!  ");
}

// A row added to text already there: up to its last character that is not a blank, in UTF-8,
// with the count of cells it took.
TEST(ScreenTest, AppendRowTextTrimsTrailingBlanksOnly) {
  struct Case {
    const char* name;
    int col;
    std::string written;
    std::string text;
    int cells;
  };
  const Case cases[] = {
      {"blank row", 1, "", "", 0},
      {"leading and inner blanks kept", 3, "A  B   ", "  A  B", 6},
      {"letters beyond ASCII", 1, "M\xc3\xbcller  ", "M\xc3\xbcller", 6},
      {"beyond ASCII in the last column", 79, "x\xc3\xa9", std::string(78, ' ') + "x\xc3\xa9", 80},
      {"the whole row", 1, std::string(80, 'z'), std::string(80, 'z'), 80},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Screen s;
    s.Locate(2, c.col);
    s.Write(c.written);
    std::string out = "before|";
    EXPECT_EQ(s.AppendRowText(out, 2), c.cells);
    EXPECT_EQ(out, "before|" + c.text);
  }
  std::string out = "kept";
  EXPECT_EQ(Screen().AppendRowText(out, 26), 0);
  EXPECT_EQ(out, "kept");
}

// The ways of changing a grid, for the tests of what it reads as after them.
struct Change {
  const char* name;
  void (*apply)(Screen&);
};
const Change kChanges[] = {
    {"write in place", [](Screen& s) { s.Locate(3, 10); s.Write("DOSE"); }},
    {"write up to the last column", [](Screen& s) { s.Locate(4, 75); s.Write("ABCDEFGH"); }},
    {"write beyond ASCII", [](Screen& s) { s.Locate(5, 1); s.Write("M\xc3\xbcller"); }},
    {"write a control code", [](Screen& s) { s.Locate(6, 2); s.Write("a\x1b" "b"); }},
    {"one character", [](Screen& s) { s.Locate(7, 80); s.PutChar(U'z'); }},
    {"tab and spaces", [](Screen& s) { s.Locate(8, 1); s.Write("x"); s.Tab(40); s.Spaces(3); s.Write("y"); }},
    {"blank over text", [](Screen& s) { s.Locate(1, 1); s.Spaces(79); }},
    {"command output", [](Screen& s) { s.Locate(9, 1); s.WriteStream("ab\rc\td\n\be"); }},
    {"scroll", [](Screen& s) { s.Locate(25, 1); s.NewLine(); }},
    {"scroll by writing the last cell", [](Screen& s) { s.Locate(25, 79); s.Write("qr"); }},
    {"clear", [](Screen& s) { s.Clear(); }},
    {"clear twice, then a row left blank written",
     [](Screen& s) { s.Clear(); s.Clear(); s.Locate(20, 3); s.Write("X"); }},
    {"a row written again as it was", [](Screen& s) { s.Locate(3, 1); s.Write("C"); }},
};

// What every row reads as, from the cells themselves, as the scripted backend writes a screen.
std::string FromCells(const Screen& s) {
  std::string all;
  for (int r = 1; r <= Screen::kRows; ++r) {
    std::string row;
    for (int c = 1; c <= Screen::kCols; ++c) AppendUtf8(row, s.CellAt(r, c));
    all += row.substr(0, row.find_last_not_of(' ') + 1) + "\n";
  }
  return all + "\f\n";
}

std::string Snapshot(ScreenText& text, const Screen& s) {
  std::string all = "before|";
  text.AppendSnapshot(s, all);
  return all;
}

// The screen's text is kept from one snapshot to the next and made again only for the rows that
// changed: every way of changing the grid must show in the next snapshot, on the rows it changed
// and on no others, and a kept text serves whatever screen comes next.
TEST(ScreenTest, SnapshotFollowsEveryChange) {
  for (const auto& change : kChanges) {
    SCOPED_TRACE(change.name);
    const Screen original = LetteredScreen();
    Screen s = original;
    ScreenText text;
    ASSERT_EQ(Snapshot(text, s), "before|" + FromCells(s));
    change.apply(s);
    EXPECT_EQ(Snapshot(text, s), "before|" + FromCells(s));
    EXPECT_EQ(Snapshot(text, s), "before|" + FromCells(s)) << "taken again with nothing changed";
    std::string rows;
    for (int r = 1; r <= Screen::kRows; ++r) {
      s.AppendRowText(rows, r);
      rows += "\n";
    }
    EXPECT_EQ(rows + "\f\n", FromCells(s));
    // Another screen after it, the one it was copied from (most rows alike, and bearing the same
    // marks), and the first one again.
    const Screen other = LetteredScreen();
    EXPECT_EQ(Snapshot(text, other), "before|" + FromCells(other));
    EXPECT_EQ(Snapshot(text, s), "before|" + FromCells(s));
    EXPECT_EQ(Snapshot(text, original), "before|" + FromCells(original));
    EXPECT_EQ(Snapshot(text, s), "before|" + FromCells(s));
    // A row whose cells differ never bears the mark it bore, whatever changed it, and one bearing
    // the blank mark is blank.
    for (int r = 1; r <= Screen::kRows; ++r) {
      if (s.Cells(r) != original.Cells(r)) {
        EXPECT_NE(s.RowMark(r), original.RowMark(r)) << "row " << r;
      }
      if (s.RowMark(r) == Screen::kBlankRowMark) {
        EXPECT_EQ(s.RowText(r), std::string(Screen::kCols, ' ')) << "row " << r;
      }
    }
  }
}

// The kept text is told a row's change by its mark alone, so copies of one grid, each written on
// the same row as many times, must still each show their own cells; and a row changed and changed
// back between two snapshots shows what it holds at each.
TEST(ScreenTest, SnapshotOfCopiesAndOfARowChangedBack) {
  const Screen first = LetteredScreen();
  ScreenText text;
  ASSERT_EQ(Snapshot(text, first), "before|" + FromCells(first));
  Screen a = first;
  Screen b = first;
  a.Locate(2, 1);
  a.Write("AAA");
  b.Locate(2, 1);
  b.Write("BBB");
  EXPECT_EQ(Snapshot(text, a), "before|" + FromCells(a));
  EXPECT_EQ(Snapshot(text, b), "before|" + FromCells(b));
  a = b;  // assigned: the same cells, and their text is kept
  EXPECT_EQ(Snapshot(text, a), "before|" + FromCells(b));
  EXPECT_EQ(Snapshot(text, first), "before|" + FromCells(first));

  Screen s = first;
  s.Locate(4, 1);
  s.Write("X");
  EXPECT_EQ(Snapshot(text, s), "before|" + FromCells(s));
  s.Locate(4, 1);
  s.Write("D");  // as it was
  EXPECT_EQ(Snapshot(text, s), "before|" + FromCells(first));
  // Blanked by a clear and by a scroll, as the kept text of another blank grid has it.
  const Screen blank;
  EXPECT_EQ(Snapshot(text, blank), "before|" + FromCells(blank));
  s.Clear();
  EXPECT_EQ(Snapshot(text, s), "before|" + FromCells(blank));
  for (int r = 1; r <= Screen::kRows; ++r) {
    s.Locate(r, 1);
    s.Write("row");
  }
  EXPECT_EQ(Snapshot(text, s), "before|" + FromCells(s));
  for (int r = 1; r <= Screen::kRows; ++r) s.NewLine();
  EXPECT_EQ(Snapshot(text, s), "before|" + FromCells(blank));
}

// A screen is a plain value: a copy is equal to what it was copied from and goes its own way after;
// two screens are equal exactly when their cells, cursor and scrolls are.
TEST(ScreenTest, ScreensAreValuesComparedWhole) {
  static_assert(std::is_trivially_copyable_v<Screen>);
  for (const auto& change : kChanges) {
    SCOPED_TRACE(change.name);
    const Screen before = LetteredScreen();
    Screen s = before;
    EXPECT_TRUE(s == before);
    change.apply(s);
    // Every change moves a cell or the cursor, even the row written again as it was.
    EXPECT_FALSE(s == before);
    const std::string row2 = s.RowText(2);
    Screen copy = s;
    EXPECT_TRUE(copy == s);
    copy.Locate(2, 2);
    copy.Write("COPY");
    EXPECT_FALSE(copy == s);
    EXPECT_EQ(s.RowText(2), row2) << "the copy's writing left its original alone";
  }
  // The row marks are not part of it: a row written again as it was, the cursor put back, leaves
  // the screen equal, and two screens written alike are equal.
  {
    const Screen before = LetteredScreen();
    Screen s = before;
    s.Locate(3, 1);
    s.Write("C");
    s.Locate(before.Row(), before.Col());
    EXPECT_NE(s.RowMark(3), before.RowMark(3));
    EXPECT_TRUE(s == before);
    EXPECT_TRUE(LetteredScreen() == before);
  }
  // Each part of the value counts: a cell, the cursor, the scroll count.
  Screen a, b;
  EXPECT_TRUE(a == b);
  b.PutChar(U'x');
  EXPECT_FALSE(a == b);
  a.PutChar(U'y');
  EXPECT_FALSE(a == b);
  a = b;
  b.Locate(3, 3);
  EXPECT_FALSE(a == b);
  a.Locate(3, 3);
  EXPECT_TRUE(a == b);
  Screen scrolled, blank;
  scrolled.Locate(25, 1);
  scrolled.NewLine();
  blank.Locate(25, 1);
  EXPECT_EQ(FromCells(scrolled), FromCells(blank));
  EXPECT_FALSE(scrolled == blank);
}

TEST(ScreenTest, PrintableTextMarksEveryControlCode) {
  EXPECT_EQ(PrintableText("/srv/ward\x1b]0;owned\x07\x1b[2J/M\xc3\xbcller\xff\n"),
            "/srv/ward?]0;owned??[2J/M\xc3\xbcller??");
  EXPECT_EQ(PrintableText("plain"), "plain");
}

}  // namespace
}  // namespace dosing
