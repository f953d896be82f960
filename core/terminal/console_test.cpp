#include "core/terminal/console.h"

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "core/frame/dialogs.h"
#include "core/frame/menu.h"
#include "core/frame/program.h"
#include "core/frame/dialogs.h"
#include "core/terminal/terminal.h"

namespace dosing {
namespace {

using Snapshot = std::vector<std::string>;

// The console bound to the scripted backend: keys from a file of the test's own, snapshots into a
// temporary file that the test reads back.
class ConsoleTest : public ::testing::Test {
 protected:
  void TearDown() override {
    s.terminal = nullptr;
    terminal_.reset();
    if (in_ >= 0) close(in_);
    if (out_ != nullptr) std::fclose(out_);
    in_ = -1;
    out_ = nullptr;
  }

  void Start(std::string_view keys) {
    char path[] = "/tmp/dosing-console-keys-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    close(fd);
    in_ = open(path, O_RDONLY);
    unlink(path);
    ASSERT_GE(in_, 0);
    out_ = std::tmpfile();
    ASSERT_NE(out_, nullptr);
    terminal_ = MakeScriptedTerminal(in_, out_);
    s = Session(terminal_.get());
  }

  void Finish() { terminal_->Finish(s.screen); }

  // Every byte the backend wrote. Screens whose keys were at hand may still be held: they are
  // asked for first, as a reader waiting for them would have them.
  std::string Written() {
    if (terminal_) terminal_->Flush();
    std::fflush(out_);
    std::rewind(out_);
    std::string text;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, out_)) > 0) text.append(buffer, n);
    std::fseek(out_, 0, SEEK_END);
    return text;
  }

  // The snapshots, each checked to be exactly 25 lines closed by a form-feed line.
  std::vector<Snapshot> Snapshots() {
    const std::string text = Written();
    std::vector<Snapshot> screens;
    Snapshot screen;
    size_t start = 0;
    while (start < text.size()) {
      const size_t end = text.find('\n', start);
      if (end == std::string::npos) {
        ADD_FAILURE() << "output does not end with a line end";
        break;
      }
      const std::string line = text.substr(start, end - start);
      start = end + 1;
      if (line == "\f") {
        EXPECT_EQ(screen.size(), 25u) << "snapshot " << screens.size();
        screens.push_back(screen);
        screen.clear();
      } else {
        EXPECT_EQ(line.find('\f'), std::string::npos);
        EXPECT_TRUE(line.empty() || line.back() != ' ') << "trailing blank kept: [" << line << "]";
        EXPECT_LE(line.size(), 80u);
        screen.push_back(line);
      }
    }
    EXPECT_TRUE(screen.empty()) << "lines after the last form feed";
    return screens;
  }

  static std::string Row(const Snapshot& screen, int row) {
    std::string text = screen.at(row - 1);
    text.resize(80, ' ');
    return text;
  }

  std::string GridRow(int row) { return s.screen.RowText(row); }

  // The text placed at (row, col) on an otherwise blank row.
  static std::string RowWith(int col, std::string_view text) {
    std::string row(80, ' ');
    row.replace(col - 1, text.size(), text);
    return row;
  }

  int in_ = -1;
  std::FILE* out_ = nullptr;
  std::unique_ptr<Terminal> terminal_;
  Session s;
};

TEST_F(ConsoleTest, SnapshotIsTwentyFiveTrimmedRowsThenFormFeedLine) {
  Start("x");
  Locate(s, 3, 5);
  PrintText(s, "AB  ");
  Locate(s, 10, 1);
  PrintText(s, std::string(80, 'X'));
  Locate(s, 25, 1);
  PrintText(s, "LAST");
  WaitKey(s);

  std::string want;
  for (int row = 1; row <= 25; ++row) {
    if (row == 3) want += "    AB";
    if (row == 10) want += std::string(80, 'X');
    if (row == 25) want += "LAST";
    want += '\n';
  }
  want += "\f\n";
  EXPECT_EQ(Written(), want);
}

TEST_F(ConsoleTest, WaitKeyTakesOneKeyWithoutEchoAfterOneSnapshot) {
  Start("ab\n");
  Locate(s, 5, 1);
  PrintText(s, "PRESS");
  WaitKey(s);
  EXPECT_EQ(GridRow(5), RowWith(1, "PRESS"));
  // The second key is still there for the next question.
  EXPECT_EQ(InputText(s, "", false), "b");
  const auto screens = Snapshots();
  ASSERT_EQ(screens.size(), 2u);
  EXPECT_EQ(Row(screens[0], 5), RowWith(1, "PRESS"));
}

TEST_F(ConsoleTest, AnswersAreTrimmedAndAnEmptyNumberIsZero) {
  struct Case {
    const char* keys;
    float value;
  };
  const Case cases[] = {{"\n", 0}, {" 7 \n", 7}, {"-2.5\n", -2.5f}, {"  +.5E1  \r", 5}};
  for (const auto& c : cases) {
    Start(c.keys);
    EXPECT_EQ(InputNumber(s, "DOSE", true), c.value) << c.keys;
    TearDown();
  }
  Start("  y \n");
  EXPECT_EQ(InputText(s, "CORRECT (Y OR N)", true), "y");
  TearDown();
  Start("   \n");
  EXPECT_EQ(InputText(s, "NAME= ", false), "");
}

TEST_F(ConsoleTest, PromptQuestionMarkAndEchoThenLineEnd) {
  Start("Smith\n");
  Locate(s, 4, 5);
  EXPECT_EQ(InputText(s, "ENTER PATIENT LAST NAME= ", false), "Smith");
  EXPECT_EQ(GridRow(4), RowWith(5, "ENTER PATIENT LAST NAME= Smith"));
  EXPECT_EQ(s.screen.Row(), 5);
  EXPECT_EQ(s.screen.Col(), 1);
  TearDown();

  Start("Y\n");
  Locate(s, 14, 5);
  InputText(s, "IS ABOVE CORRECT (Y OR N)", true);
  EXPECT_EQ(GridRow(14), RowWith(5, "IS ABOVE CORRECT (Y OR N)? Y"));
}

TEST_F(ConsoleTest, UnreadableNumberSaysRedoAndAsksOnTheNextRow) {
  Start("abc\n12\n");
  Locate(s, 5, 10);
  EXPECT_EQ(InputNumber(s, "WEIGHT", true), 12);
  EXPECT_EQ(GridRow(5), RowWith(10, "WEIGHT? abc"));
  EXPECT_EQ(GridRow(6), RowWith(1, "?Redo from start"));
  EXPECT_EQ(GridRow(7), RowWith(1, "WEIGHT? 12"));

  const auto screens = Snapshots();
  ASSERT_EQ(screens.size(), 2u);
  EXPECT_EQ(Row(screens[0], 5), RowWith(10, "WEIGHT?"));
  EXPECT_EQ(Row(screens[0], 6), std::string(80, ' '));
  EXPECT_EQ(Row(screens[1], 6), RowWith(1, "?Redo from start"));
  EXPECT_EQ(Row(screens[1], 7), RowWith(1, "WEIGHT?"));
}

TEST_F(ConsoleTest, NumberBeyondFloatRangeSaysOverflowAndAsksAgain) {
  for (const char* typed : {"1e39", "-1E39", "1D40"}) {
    Start(std::string(typed) + "\n3\n");
    Locate(s, 2, 1);
    EXPECT_EQ(InputNumber(s, "DOSE= ", false), 3) << typed;
    EXPECT_EQ(GridRow(2), RowWith(1, "DOSE= " + std::string(typed)));
    EXPECT_EQ(GridRow(3), RowWith(1, "?Overflow"));
    EXPECT_EQ(GridRow(4), RowWith(1, "DOSE= 3"));
    TearDown();
  }
}

TEST_F(ConsoleTest, RedoOnTheLastRowScrollsAndAsksOnTheLastRow) {
  Start("x\n4\n");
  Locate(s, 24, 1);
  PrintText(s, "ABOVE");
  Locate(s, 25, 1);
  EXPECT_EQ(InputNumber(s, "AGE", true), 4);
  // Answer, "?Redo from start" and the new answer each ended a line on row 25.
  EXPECT_EQ(GridRow(21), RowWith(1, "ABOVE"));
  EXPECT_EQ(GridRow(22), RowWith(1, "AGE? x"));
  EXPECT_EQ(GridRow(23), RowWith(1, "?Redo from start"));
  EXPECT_EQ(GridRow(24), RowWith(1, "AGE? 4"));
  EXPECT_EQ(GridRow(25), std::string(80, ' '));
}

TEST_F(ConsoleTest, BackspaceTakesBackTheLastCharacterAndItsEcho) {
  struct Case {
    std::string keys;
    float value;
    const char* echo;
  };
  const Case cases[] = {
      {"12\b3\n", 13, "DOSE? 13"},
      {std::string("12\x7f") + "3\n", 13, "DOSE? 13"},
      {"1.55\b\b\b\n", 1, "DOSE? 1"},
      // Backspace on an empty answer leaves the prompt alone.
      {"\b\b\x7f" "5\n", 5, "DOSE? 5"},
      // An empty answer is 0, and shows it.
      {"9\b\b\n", 0, "DOSE? 0"},
      {"   \n", 0, "DOSE? 0"},
      {"\n", 0, "DOSE? 0"},
  };
  for (const auto& c : cases) {
    Start(c.keys);
    Locate(s, 8, 3);
    EXPECT_EQ(InputNumber(s, "DOSE", true), c.value) << c.echo;
    EXPECT_EQ(GridRow(8), RowWith(3, c.echo));
    TearDown();
  }
  Start("Jonez\b\bes\n");
  EXPECT_EQ(InputText(s, "NAME= ", false), "Jones");
  EXPECT_EQ(GridRow(1), RowWith(1, "NAME= Jones"));
}

// A letter beyond ASCII arrives as the bytes of its UTF-8 form (one key a byte in scripted mode):
// it is kept whole, echoed in one cell, and Backspace takes it back whole. A control key, a byte of
// a broken sequence and a character that cannot stand in one cell are each one "?", on the screen
// and in the answer, so that "i?nf" can never be read as "inf".
TEST_F(ConsoleTest, TypedNameKeepsEveryLetter) {
  struct Case {
    std::string keys;
    std::string answer;
    int cells;
  };
  const Case cases[] = {
      {"M\xc3\xbcller\n", "M\xc3\xbcller", 6},
      {"Dvo\xc5\x99\xc3\xa1k\n", "Dvo\xc5\x99\xc3\xa1k", 6},
      {"M\xc3\xbc\bu\n", "Mu", 2},
      {"A\x01\x1b\xc3" "B\xbf\xe2\x82" "C\xe2\x82\xac\xe6\xbc\xa2\xcc\x88\n", "A???B???C\xe2\x82\xac??",
       12},
      {"i\xe9nf\n", "i?nf", 4},
      {"n\x93" "an\n", "n?an", 4},
      {"in\xec" "f\n", "in?f", 4},
      {std::string("n\0a\0\0n\n", 7), "n?a??n", 6},
      {"\xe2\x82\n", "??", 2},
  };
  for (const auto& c : cases) {
    Start(c.keys);
    EXPECT_EQ(InputText(s, "NAME= ", false), c.answer);
    EXPECT_EQ(GridRow(1), "NAME= " + c.answer + std::string(80 - 6 - c.cells, ' ')) << c.answer;
    TearDown();
  }
}

// Counts the bells the console rings for keys it refuses, the rest as the scripted backend has it.
class BellCounter : public Terminal {
 public:
  explicit BellCounter(Terminal& inner) : inner_(inner) {}
  void Show(const Screen& screen) override { inner_.Show(screen); }
  void AwaitingInput(const Screen& screen) override { inner_.AwaitingInput(screen); }
  int ReadKey() override { return inner_.ReadKey(); }
  void Tone(int hertz, int ticks) override { bells += hertz == 0 && ticks == 0; }
  void Finish(const Screen& screen) override { inner_.Finish(screen); }
  int bells = 0;

 private:
  Terminal& inner_;
};

TEST_F(ConsoleTest, AnAnswerStaysOnItsOwnRow) {
  // A dosage recommendation typed after a prompt of ten blanks: it may fill its row to column 80,
  // and each key that would go past it is refused with the bell, so the next row keeps what it had.
  const std::string typed =
      "GENTAMICIN 120 MG IV EVERY 12 HOURS. DRAW PEAK AND TROUGH AROUND THE FOURTH DOSE; RECHECK SCR";
  ASSERT_GT(typed.size(), 70u);
  Start(typed + "\n");
  BellCounter counter(*terminal_);
  s.terminal = &counter;
  Locate(s, 22, 1);
  PrintText(s, "NEXT QUESTION");
  Locate(s, 21, 1);
  EXPECT_EQ(InputText(s, "          ", false), typed.substr(0, 70));
  EXPECT_EQ(GridRow(21), std::string(10, ' ') + typed.substr(0, 70));
  EXPECT_EQ(GridRow(22), RowWith(1, "NEXT QUESTION"));
  EXPECT_EQ(counter.bells, static_cast<int>(typed.size()) - 70);
  TearDown();

  // Backspace still works at the end of the row, and a key is taken again once there is room.
  Start(typed.substr(0, 72) + "\b\bZ\n");
  Locate(s, 21, 1);
  EXPECT_EQ(InputText(s, "          ", false), typed.substr(0, 68) + "Z");
  EXPECT_EQ(GridRow(21), std::string(10, ' ') + typed.substr(0, 68) + "Z ");
  EXPECT_EQ(GridRow(22), std::string(80, ' '));
  TearDown();

}

TEST_F(ConsoleTest, OneSnapshotPerAnswerNotPerKey) {
  Start("1234\b5\nSmith\n\n");
  Locate(s, 3, 1);
  InputNumber(s, "A", true);
  Locate(s, 4, 1);
  InputText(s, "B= ", false);
  Locate(s, 5, 1);
  InputNumber(s, "C", true);
  // The end is written once, however often it is announced.
  Finish();
  Finish();
  const auto screens = Snapshots();
  ASSERT_EQ(screens.size(), 4u);
  // Each is taken with its prompt on the screen and before the first key of the answer.
  EXPECT_EQ(Row(screens[0], 3), RowWith(1, "A?"));
  EXPECT_EQ(Row(screens[1], 3), RowWith(1, "A? 1235"));
  EXPECT_EQ(Row(screens[1], 4), RowWith(1, "B="));
  EXPECT_EQ(Row(screens[2], 4), RowWith(1, "B= Smith"));
  EXPECT_EQ(Row(screens[2], 5), RowWith(1, "C?"));
  EXPECT_EQ(Row(screens[3], 5), RowWith(1, "C? 0"));
}

TEST_F(ConsoleTest, InputEndingWhileWaitingEndsTheProgramWithFailure) {
  struct Case {
    const char* keys;
    int what;  // 0 number, 1 text, 2 key
  };
  const Case cases[] = {{"", 0}, {"12", 0}, {"abc\n", 0}, {"Smi", 1}, {"", 2}};
  for (const auto& c : cases) {
    Start(c.keys);
    try {
      if (c.what == 0) InputNumber(s, "DOSE", true);
      if (c.what == 1) InputText(s, "NAME= ", false);
      if (c.what == 2) WaitKey(s);
      ADD_FAILURE() << "returned although the input ended: [" << c.keys << "]";
    } catch (const ProgramExit& exit) {
      EXPECT_NE(exit.status, 0) << c.keys;
      EXPECT_TRUE(exit.chainTo.empty()) << c.keys;
      EXPECT_FALSE(exit.message.empty()) << c.keys;
      EXPECT_EQ(exit.message.find('\n'), std::string::npos) << c.keys;
    }
    // The screen the program was waiting on was written before the input ran out.
    EXPECT_GE(Snapshots().size(), 1u) << c.keys;
    TearDown();
  }
}

// Menus and checked numbers.

class ConsoleDialogTest : public ConsoleTest {};

TEST_F(ConsoleDialogTest, ChoiceOutOfRangeOrFractionalIsAskedAgainInPlace) {
  Start("0\n5\n2.5\n3\n");
  Locate(s, 8, 14);
  PrintText(s, " 1.  FIRST");
  EXPECT_EQ(AskChoice(s, 20, 25, " ENTER NUMBER OF OPTION", true, 1, 4), 3);
  const auto screens = Snapshots();
  ASSERT_EQ(screens.size(), 4u);
  for (size_t i = 0; i < screens.size(); ++i) {
    EXPECT_EQ(Row(screens[i], 20).substr(0, 49), RowWith(25, " ENTER NUMBER OF OPTION? ").substr(0, 49))
        << i;
    for (int row = 21; row <= 25; ++row) EXPECT_EQ(Row(screens[i], row), std::string(80, ' ')) << i;
    EXPECT_EQ(Row(screens[i], 8), RowWith(14, " 1.  FIRST")) << i;
  }
  // The answers before the accepted one were blanked where they stood, without a word.
  for (size_t i = 1; i < screens.size(); ++i) {
    EXPECT_EQ(Row(screens[i], 20), RowWith(25, " ENTER NUMBER OF OPTION?")) << i;
    EXPECT_EQ(Row(screens[i], 24), std::string(80, ' ')) << i;
  }
  EXPECT_EQ(GridRow(20), RowWith(25, " ENTER NUMBER OF OPTION? 3"));
}

TEST_F(ConsoleDialogTest, ChoiceAcceptsEachEntryOfTheMenu) {
  for (int choice = 1; choice <= 4; ++choice) {
    Start(std::to_string(choice) + "\n");
    EXPECT_EQ(AskChoice(s, 20, 25, "", true, 1, 4), choice);
    TearDown();
  }
  Start("-1\n1.0\n");
  EXPECT_EQ(AskChoice(s, 18, 20, "", true, 1, 3), 1);
}

TEST_F(ConsoleDialogTest, RefusedNumberShowsWhyBlanksTheAnswerAndAsksInPlace) {
  Start("0.000\n0\n8\n");
  Locate(s, 12, 5);
  PrintText(s, "BELOW THE QUESTION");
  const float value =
      AskNumber(s, 10, 5, "ENTER DOSING INTERVAL= ", false, MustNotBeZero("DOSING INTERVAL"));
  EXPECT_EQ(value, 8);

  const auto screens = Snapshots();
  ASSERT_EQ(screens.size(), 3u);
  EXPECT_EQ(Row(screens[0], 24), std::string(80, ' '));
  for (size_t i = 1; i < screens.size(); ++i) {
    EXPECT_EQ(Row(screens[i], 24), RowWith(1, "DOSING INTERVAL MUST NOT BE ZERO")) << i;
    // No digit of the refused answer is left beside the question.
    EXPECT_EQ(Row(screens[i], 10), RowWith(5, "ENTER DOSING INTERVAL=")) << i;
    EXPECT_EQ(Row(screens[i], 11), std::string(80, ' ')) << i;
    EXPECT_EQ(Row(screens[i], 12), RowWith(5, "BELOW THE QUESTION")) << i;
  }
  // Accepted: the answer stands and the reason is gone.
  EXPECT_EQ(GridRow(10), RowWith(5, "ENTER DOSING INTERVAL= 8"));
  EXPECT_EQ(GridRow(24), std::string(80, ' '));
  EXPECT_EQ(GridRow(12), RowWith(5, "BELOW THE QUESTION"));
}

TEST_F(ConsoleDialogTest, AcceptedAtOnceLeavesRowTwentyFourAlone) {
  Start("5\n");
  Locate(s, 24, 1);
  PrintText(s, "FOOTNOTE");
  EXPECT_EQ(AskNumber(s, 10, 5, "DOSE= ", false, MustNotBeZero("DOSE")), 5);
  EXPECT_EQ(GridRow(24), RowWith(1, "FOOTNOTE"));
}

TEST(MenuRoundingTest, HalvesGoToTheEvenNeighbour) {
  const struct {
    float typed;
    float whole;
  } cases[] = {{5.7f, 6}, {2.5f, 2}, {3.5f, 4}, {1.4f, 1}, {0.5f, 0}, {4.5f, 4},
               {5.5f, 6}, {1.5f, 2}, {6, 6},     {-2.5f, -2}, {2.4999998f, 2}};
  for (const auto& c : cases) EXPECT_EQ(RoundHalfEven(c.typed), c.whole) << c.typed;
}

class ConsoleMenuTest : public ConsoleTest {};

TEST_F(ConsoleMenuTest, EntriesStandWhereTheListPutsThem) {
  Start("");
  const MenuEntry entries[] = {{6, 20, "1.  PRINT OUT RECOMMENDATIONS"}, {8, 20, "2.  NEW DRUG"},
                               {23, 25, "(C) NOTICE"}};
  DrawMenu(s, entries);
  EXPECT_EQ(GridRow(6), RowWith(20, "1.  PRINT OUT RECOMMENDATIONS"));
  EXPECT_EQ(GridRow(7), std::string(80, ' '));
  EXPECT_EQ(GridRow(8), RowWith(20, "2.  NEW DRUG"));
  EXPECT_EQ(GridRow(23), RowWith(25, "(C) NOTICE"));
  EXPECT_EQ(s.screen.Row(), 24);
  EXPECT_EQ(s.screen.Col(), 1);
}

// The typed answers and the bounds, and the entry the menu gives back: a number out of range and a
// fraction, which names no entry, are asked again.
TEST_F(ConsoleMenuTest, AnswerPolicies) {
  const struct {
    const char* keys;
    int low, high;
    int choice;
    size_t asked;  // how many times the question was put
  } cases[] = {
      {"2.5\n0.999\n3.0\n", 1, 4, 3, 3},
      {"5\n-1\n4\n", 1, 4, 4, 3},
      {"0\n7\n-1\n6.01\n5.7\n6\n", 1, 6, 6, 6},
      {"\n1\n", 1, 4, 1, 2},  // empty is 0: out of range
  };
  for (const auto& c : cases) {
    Start(c.keys);
    EXPECT_EQ(AskChoice(s, 18, 25, "ENTER OPTION: ", false, c.low, c.high), c.choice) << c.keys;
    EXPECT_EQ(Snapshots().size(), c.asked) << c.keys;
    TearDown();
  }
}

TEST_F(ConsoleMenuTest, RefusedAnswerIsBlankedAndAskedAtItsOwnPlace) {
  Start("1234567\n0.5\n2\n");
  Locate(s, 12, 20);
  PrintText(s, "4.  RETURN TO MENU");
  Locate(s, 18, 70);
  PrintText(s, "KEEP");  // beyond where the answers reach: the blanking takes the rest of the row
  EXPECT_EQ(AskChoice(s, 18, 25, "ENTER OPTION: ", false, 1, 4), 2);
  const auto screens = Snapshots();
  ASSERT_EQ(screens.size(), 3u);
  EXPECT_EQ(Row(screens[0], 18), RowWith(25, "ENTER OPTION:") .replace(69, 4, "KEEP"));
  for (size_t i = 1; i < screens.size(); ++i) {
    EXPECT_EQ(Row(screens[i], 18), RowWith(25, "ENTER OPTION:")) << i;
    EXPECT_EQ(Row(screens[i], 19), std::string(80, ' ')) << i;
    EXPECT_EQ(Row(screens[i], 12), RowWith(20, "4.  RETURN TO MENU")) << i;
  }
  EXPECT_EQ(GridRow(18), RowWith(25, "ENTER OPTION: 2"));
}

// "?Redo from start" and "?Overflow" stand on row 24 while the menu asks again in its place, and go
// with the accepted answer.
TEST_F(ConsoleMenuTest, UnreadableAnswerIsAskedAgainInPlace) {
  Start("x\n1e39\n9\n3\n");
  EXPECT_EQ(AskChoice(s, 18, 25, "ENTER OPTION: ", false, 1, 4), 3);
  const auto screens = Snapshots();
  ASSERT_EQ(screens.size(), 4u);
  EXPECT_EQ(Row(screens[1], 24), RowWith(1, "?Redo from start"));
  EXPECT_EQ(Row(screens[2], 24), RowWith(1, "?Overflow"));
  EXPECT_EQ(Row(screens[3], 24), RowWith(1, "?Overflow"));  // until an answer is taken
  for (size_t i = 1; i < screens.size(); ++i) {
    EXPECT_EQ(Row(screens[i], 18), RowWith(25, "ENTER OPTION:")) << i;
    EXPECT_EQ(Row(screens[i], 19), std::string(80, ' ')) << i;
  }
  EXPECT_EQ(GridRow(24), std::string(80, ' '));
  EXPECT_EQ(GridRow(18), RowWith(25, "ENTER OPTION: 3"));
}

class ConsoleQuestionTest : public ConsoleTest {};

// A refused or unreadable answer, and one outside the accepted list, are blanked before the question
// is asked again at its place, so what stands there at the end is only the answer taken.
TEST_F(ConsoleQuestionTest, ReAskedAnswersLeaveNothingBehind) {
  Start("male\nM\n154,5\n1e40\n-5\n154\n");
  Locate(s, 7, 10);
  PrintText(s, "BELOW");
  const std::string sex = AskSex(s, 5, 10);
  const float weight = AskNumber(s, 6, 10, "WEIGHT IN POUNDS ", false, MustNotBeNegative("WEIGHT"));
  EXPECT_EQ(sex, "M");
  EXPECT_EQ(weight, 154);
  const auto screens = Snapshots();
  ASSERT_EQ(screens.size(), 6u);
  EXPECT_EQ(Row(screens[1], 5), RowWith(10, "SEX (M OR F)"));  // no message for a listed answer
  EXPECT_EQ(Row(screens[1], 24), std::string(80, ' '));
  const char* const reasons[] = {"", "", "", "?Redo from start", "?Overflow",
                                 "WEIGHT MUST NOT BE NEGATIVE"};
  for (size_t i = 3; i < screens.size(); ++i) {
    EXPECT_EQ(Row(screens[i], 6), RowWith(10, "WEIGHT IN POUNDS")) << i;
    EXPECT_EQ(Row(screens[i], 7), RowWith(10, "BELOW")) << i;
    EXPECT_EQ(Row(screens[i], 24), RowWith(1, reasons[i])) << i;
  }
  EXPECT_EQ(GridRow(5), RowWith(10, "SEX (M OR F) M"));
  EXPECT_EQ(GridRow(6), RowWith(10, "WEIGHT IN POUNDS 154"));
  EXPECT_EQ(GridRow(7), RowWith(10, "BELOW"));
  EXPECT_EQ(GridRow(24), std::string(80, ' '));
}

// An answer that wrapped onto the next rows is blanked there too; one that ended exactly at column
// 80 leaves the row under it alone.
TEST_F(ConsoleQuestionTest, WrappedAnswerIsBlankedWhole) {
  Start(std::string(150, 'x') + "\nF\n" + std::string(80 - 9 - 13, 'y') + "\nm\n");
  AskSex(s, 10, 10);
  Locate(s, 21, 1);
  PrintText(s, "KEEP");
  AskSex(s, 20, 10);
  const auto screens = Snapshots();
  ASSERT_EQ(screens.size(), 4u);
  EXPECT_EQ(Row(screens[1], 10), RowWith(10, "SEX (M OR F)"));
  EXPECT_EQ(Row(screens[1], 11), std::string(80, ' '));
  EXPECT_EQ(Row(screens[1], 12), std::string(80, ' '));
  EXPECT_EQ(GridRow(10), RowWith(10, "SEX (M OR F) F"));
  EXPECT_EQ(Row(screens[3], 20), RowWith(10, "SEX (M OR F)"));
  EXPECT_EQ(Row(screens[3], 21), RowWith(1, "KEEP"));
}

// An answer on the last row scrolls the screen with its line end; refused, it is blanked where it
// now stands. (It stops at column 80: the 1 and 74 zeros are beyond the range of a number.)
TEST_F(ConsoleQuestionTest, AnswerThatScrolledIsBlankedWhereItNowStands) {
  Start("1" + std::string(90, '0') + "x\n5\n");
  EXPECT_EQ(AskNumber(s, 25, 1, "DOSE ", false), 5);
  const auto screens = Snapshots();
  ASSERT_EQ(screens.size(), 2u);
  EXPECT_EQ(Row(screens[1], 23), RowWith(1, "DOSE"));
  EXPECT_EQ(Row(screens[1], 24), RowWith(1, "?Overflow"));
  EXPECT_EQ(Row(screens[1], 25), std::string(80, ' '));
}

// A refusal the screen stands under (a set of values refused at its confirmation) stays while
// questions are answered at once, and goes with the one that replaces it.
TEST_F(ConsoleQuestionTest, ARefusalStandsUntilItsQuestionIsAnswered) {
  Start("8\n-1\n2\n");
  ShowRefusal(s, "LEVELS MUST NOT BOTH BE ZERO");
  AskNumber(s, 4, 5, "LEVEL ", false, MustNotBeNegative("LEVEL"));
  EXPECT_EQ(GridRow(24), RowWith(1, "LEVELS MUST NOT BOTH BE ZERO"));
  AskNumber(s, 5, 5, "LEVEL ", false, MustNotBeNegative("LEVEL"));
  EXPECT_EQ(GridRow(24), std::string(80, ' '));
}

// A menu number with a rule of its own: refused ones are blanked without a word.
TEST_F(ConsoleQuestionTest, NumberUntilTheRuleHolds) {
  Start("7\n3\n4\n");
  const float even =
      AskNumberUntil(s, 3, 5, "EVEN", true, [](float v) { return v > 0 && std::fmod(v, 2) == 0; });
  EXPECT_EQ(even, 4);
  const auto screens = Snapshots();
  ASSERT_EQ(screens.size(), 3u);
  for (size_t i = 1; i < 3; ++i) {
    EXPECT_EQ(Row(screens[i], 3), RowWith(5, "EVEN?")) << i;
    EXPECT_EQ(Row(screens[i], 24), std::string(80, ' ')) << i;
  }
}

// The checks in order: the first reason given is the one shown.
TEST(NumberCheckTest, AllOfGivesTheFirstReason) {
  const NumberCheck check = AllOf({MustNotBeZero("TIME"), MustNotBeNegative("TIME")});
  EXPECT_EQ(check(0), "TIME MUST NOT BE ZERO");
  EXPECT_EQ(check(-0.5f), "TIME MUST NOT BE NEGATIVE");
  EXPECT_EQ(check(0.5f), "");
  EXPECT_EQ(check(1e30f), "");
}

// On a screen that scrolls, the reason takes the next row and the question the one after.
TEST_F(ConsoleQuestionTest, BelowTheLastAnswer) {
  Start("-300\n300\n");
  Locate(s, 10, 1);
  EXPECT_EQ(AskNumberBelow(s, "  DOSE ", false, MustNotBeNegative("DOSE")), 300);
  EXPECT_EQ(GridRow(10), RowWith(1, "  DOSE -300"));
  EXPECT_EQ(GridRow(11), RowWith(1, "DOSE MUST NOT BE NEGATIVE"));
  EXPECT_EQ(GridRow(12), RowWith(1, "  DOSE 300"));
}

}  // namespace
}  // namespace dosing
