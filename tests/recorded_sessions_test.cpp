// Recorded sessions: a few hundred scripted sessions per program, from seeded key streams, each
// kept whole: its keys, every screen it showed, every byte it printed and how it ended. Replaying
// them after a change to the code shows that no screen, no printed byte and no way out has moved,
// and a failure names the first screen and row that moved.
//
// Each program's sessions are in tests/data/recorded_sessions/<program>.txt, one block a session:
//   session N
//   keys <the keys, \n for Enter, other control keys as \b, \x7f, \x1b ...>
//   screen K         then each row that differs from screen K-1 (the first from a blank screen),
//   RR|text          as its row number and its text; a row that became blank has no text
//   p|text           a printed line, its CR LF taken off (q|text: printed bytes no CR LF ends)
//   end status S chain PROGRAM
// Today's date reads <TODAY> and the session's own printer file <PRINTER>. For a new program, or
// after a change that is meant to alter what a program shows or prints, record them again and
// review the diff of the files:
//   dosing_tests --gtest_also_run_disabled_tests --gtest_filter='*RecordedSessionsTest.DISABLED_Record/*'
// (or .../aminodose for one program's).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/frame/program.h"
#include "dosing_programs.h"
#include "tests/session.h"
#include "tests/support.h"

namespace {

using dosing::testing::RunSession;
using dosing::testing::SessionResult;

constexpr int kSessionsPerProgram = 300;
constexpr int kRows = 25;
std::string FixtureOf(const std::string& program) {
  return DOSING_TEST_DATA_DIR "/recorded_sessions/" + program + ".txt";
}

// Answers good and bad, with the menus' own choices more often, so streams reach the deeper screens.
const char* const kAnswers[] = {
    "1",   "2",    "3",     "4",     "1",    "2",    "3",     "0",   "-1",  "2.5", "y",  "n",
    "Y",   "N",    "m",     "F",     "",     "0.5",  "8",     "30",  "120", "70",  "154", "40",
    "1.5", "6",    "1e30",  "-1e30", "3e38", "1e-30", "abc",  ".",   "1e39", "0.001", "200", "-8",
    "1000", "60",  "0.2",   "24",    "10",   " 7 ",  "99999", "1D2", "y",   "n",   "0",  "160",
    "DOE", "SMITH"};

// Some sessions start along a path through every screen and report, cut at a random answer, so the
// random part begins deep inside a consultation.
const char* const kPathAnswers[] = {
    "1", "m", "154", "70", "40", "n", "n", "1.0", "2", "1", "n", "y", "n", "140", " 8", "130",
    "2", "DOE", "J", "1", "2", "S", "y", " n", "3", "3", "1", "n", "n", "0", "y", "120", "8",
    "30", "1", "6", "y", " ", "8", "100", "2", "A", "B", "1", "2", "S", "y", "y", "n", "1",
    "1750", "1000", "12", "3", "2", "n", "n", "8", "30", "y", "1000", "30", "60", "10", "10",
    "y", " 12", "900", "2", "A", "B", "1", "2", "S", "y", " y", " n"};

uint64_t Fnv1a(const std::string& bytes) {
  uint64_t hash = 14695981039346656037ull;
  for (const unsigned char byte : bytes) {
    hash ^= byte;
    hash *= 1099511628211ull;
  }
  return hash;
}

// The keys of one session of a program. Only the generator's raw output is used (its sequence is
// fixed by the language), so every build makes the same streams.
std::string SessionKeys(const std::string& program, int session) {
  std::mt19937 random(static_cast<uint32_t>(Fnv1a(program)) + static_cast<uint32_t>(session));
  std::string keys;
  if (random() % 2 == 0) {
    const uint32_t cut = random() % std::size(kPathAnswers);
    for (uint32_t i = 0; i < cut; ++i) keys += std::string(kPathAnswers[i]) + "\n";
  }
  const uint32_t answers = 20 + random() % 100;
  for (uint32_t i = 0; i < answers; ++i) {
    keys += kAnswers[random() % std::size(kAnswers)];
    const uint32_t noise = random() % 40;
    if (noise == 0) keys += '\b';
    if (noise == 1) keys += "\x1b[A";
    if (noise == 2) keys += '\x7f';
    keys += '\n';
  }
  return keys;
}

// What a session showed and did, as it is recorded: every screen of 25 rows, the printed bytes and
// how it ended, with today's date and the session's own printer file (its folder is made afresh
// for every session) taken out.
struct Recording {
  std::string keys;
  std::vector<std::vector<std::string>> screens;
  std::string printed;
  std::string end;
};

std::string Generalised(std::string text, const std::string& today) {
  for (size_t at = text.find(today); at != std::string::npos; at = text.find(today, at)) {
    text.replace(at, today.size(), "<TODAY>");
  }
  if (text.find("/tmp/dosing-session-") == std::string::npos) return text;
  static const std::regex printer("/tmp/dosing-session-[A-Za-z0-9]{6}/printer");
  return std::regex_replace(text, printer, "<PRINTER>");
}

Recording Record(void (*run)(dosing::Session&), const std::string& keys) {
  const SessionResult r = RunSession(run, keys);
  const std::string today = dosing::TodayText();
  Recording recording{keys, {}, Generalised(r.printed, today),
                      "status " + std::to_string(r.status) + " chain " + r.chainTo};
  for (const auto& screen : r.screens) {
    std::vector<std::string> rows(kRows);
    for (size_t i = 0; i < screen.size() && i < rows.size(); ++i) rows[i] = Generalised(screen[i], today);
    recording.screens.push_back(rows);
  }
  return recording;
}

// Text on one line of the file: backslash and control bytes escaped, everything else as it is.
constexpr std::pair<char, char> kEscapes[] = {{'\\', '\\'}, {'\n', 'n'}, {'\b', 'b'}, {'\f', 'f'}, {'\r', 'r'}};

std::string Escaped(const std::string& text) {
  std::string out;
  for (const unsigned char c : text) {
    const auto* escape = std::find_if(std::begin(kEscapes), std::end(kEscapes),
                                      [c](const auto& e) { return e.first == static_cast<char>(c); });
    if (escape != std::end(kEscapes)) {
      out += {'\\', escape->second};
    } else if (c < 0x20 || c == 0x7f) {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

std::string Unescaped(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    const char c = text[++i];
    const auto* escape = std::find_if(std::begin(kEscapes), std::end(kEscapes),
                                      [c](const auto& e) { return e.second == c; });
    if (escape != std::end(kEscapes)) {
      out += escape->first;
    } else if (c == 'x' && i + 2 < text.size()) {
      out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

void Write(std::ostream& out, int session, const Recording& r) {
  out << "session " << session << "\nkeys " << Escaped(r.keys) << "\n";
  std::vector<std::string> shown(kRows);
  for (size_t k = 0; k < r.screens.size(); ++k) {
    out << "screen " << k + 1 << "\n";
    for (int row = 0; row < kRows; ++row) {
      if (r.screens[k][row] == shown[row]) continue;
      char number[4];
      std::snprintf(number, sizeof number, "%02d", row + 1);
      out << number << "|" << Escaped(r.screens[k][row]) << "\n";
    }
    shown = r.screens[k];
  }
  size_t from = 0;
  for (size_t end; (end = r.printed.find("\r\n", from)) != std::string::npos; from = end + 2) {
    out << "p|" << Escaped(r.printed.substr(from, end - from)) << "\n";
  }
  if (from < r.printed.size()) out << "q|" << Escaped(r.printed.substr(from)) << "\n";
  out << "end " << r.end << "\n";
}

// Every session of a program's file, by number.
std::map<int, Recording> ReadRecordings(const std::string& path) {
  std::map<int, Recording> sessions;
  std::ifstream in(path);
  Recording* r = nullptr;
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("session ")) {
      r = &sessions[std::stoi(line.substr(8))];
    } else if (r == nullptr) {
      continue;
    } else if (line.starts_with("keys ")) {
      r->keys = Unescaped(line.substr(5));
    } else if (line.starts_with("screen ")) {
      r->screens.push_back(r->screens.empty() ? std::vector<std::string>(kRows) : r->screens.back());
    } else if (line.size() >= 3 && line[2] == '|' && !r->screens.empty()) {
      const int row = std::stoi(line.substr(0, 2));
      if (row >= 1 && row <= kRows) r->screens.back()[row - 1] = Unescaped(line.substr(3));
    } else if (line.starts_with("p|")) {
      r->printed += Unescaped(line.substr(2)) + "\r\n";
    } else if (line.starts_with("q|")) {
      r->printed += Unescaped(line.substr(2));
    } else if (line.starts_with("end ")) {
      r->end = line.substr(4);
    }
  }
  return sessions;
}

std::string ScreenText(const std::vector<std::string>& screen) {
  std::string text;
  for (int row = 0; row < kRows; ++row) {
    char number[4];
    std::snprintf(number, sizeof number, "%02d", row + 1);
    text += std::string(number) + "|" + screen[row] + "\n";
  }
  return text;
}

// Where the replay first left the recording, in words, with the screen as it is now; empty when it
// did not.
std::string FirstDifference(const Recording& recorded, const Recording& now) {
  const size_t common = std::min(recorded.screens.size(), now.screens.size());
  for (size_t k = 0; k < common; ++k) {
    for (int row = 0; row < kRows; ++row) {
      if (recorded.screens[k][row] == now.screens[k][row]) continue;
      return "screen " + std::to_string(k + 1) + " row " + std::to_string(row + 1) + " was\n  \"" +
             recorded.screens[k][row] + "\"\nand is now\n  \"" + now.screens[k][row] +
             "\"\nthe screen now:\n" + ScreenText(now.screens[k]);
    }
  }
  if (recorded.screens.size() != now.screens.size()) {
    return "screens 1 to " + std::to_string(common) + " are as recorded, but there were " +
           std::to_string(recorded.screens.size()) + " screens and now there are " +
           std::to_string(now.screens.size()) + "; the last screen now:\n" +
           (now.screens.empty() ? std::string("(none)\n") : ScreenText(now.screens.back()));
  }
  if (recorded.printed != now.printed) {
    size_t at = 0;
    while (at < recorded.printed.size() && at < now.printed.size() && recorded.printed[at] == now.printed[at]) ++at;
    const size_t line = std::count(now.printed.begin(), now.printed.begin() + at, '\n') + 1;
    const size_t start = now.printed.rfind('\n', at == 0 ? 0 : at - 1);
    const size_t from = start == std::string::npos ? 0 : start + 1;
    auto lineAt = [from](const std::string& text) {
      return Escaped(text.substr(from, text.find('\n', from) - from));
    };
    return "printed line " + std::to_string(line) + " was\n  \"" + lineAt(recorded.printed) +
           "\"\nand is now\n  \"" + lineAt(now.printed) + "\"\n";
  }
  if (recorded.end != now.end) return "it ended with " + recorded.end + " and now ends with " + now.end + "\n";
  return "";
}

// The command files are the ones shipped in the build's suite folder, whatever the environment says.
class ShippedCommandFiles {
 public:
  ShippedCommandFiles() { setenv("DOSING_SUITE_DIR", DOSING_SUITE_BUILD_DIR, 1); }

 private:
  dosing::testing::SavedSetting saved_{"DOSING_SUITE_DIR"};
};

class RecordedSessionsTest : public ::testing::TestWithParam<dosing::testing::Program> {};

TEST_P(RecordedSessionsTest, ReplaysAsRecorded) {
  const ShippedCommandFiles commandFiles;
  const auto& p = GetParam();
  const std::map<int, Recording> recorded = ReadRecordings(FixtureOf(p.name));
  int differing = 0;
  for (int s = 0; s < kSessionsPerProgram; ++s) {
    const auto found = recorded.find(s);
    ASSERT_NE(found, recorded.end())
        << "no recording of " << p.name << " session " << s << " in " << FixtureOf(p.name)
        << "; record them as the head of this file says";
    const std::string keys = SessionKeys(p.name, s);
    ASSERT_EQ(Escaped(found->second.keys), Escaped(keys))
        << p.name << " session " << s << " was recorded with other keys than the test now types";
    const std::string difference = FirstDifference(found->second, Record(p.run, keys));
    if (difference.empty()) continue;
    // A change that moves every session is told by its first few.
    if (++differing <= 3) {
      ADD_FAILURE() << p.name << " session " << s << " (keys " << Escaped(keys) << "):\n" << difference;
    }
  }
  EXPECT_EQ(differing, 0) << "of " << kSessionsPerProgram << " sessions of " << p.name
                          << " differ from their recording";
}

// The file format itself: what is written is read back whole, awkward bytes and blank rows too, and
// a change in one row is named by its screen and row.
TEST(RecordedSessionsFormatTest, WrittenIsReadBackAndDifferencesAreNamed) {
  Recording r{"1\n\b\x1b[A\x7f\\x\n", {std::vector<std::string>(kRows), std::vector<std::string>(kRows)},
              "HEAD\r\n\f\r\n\\tail\x01", "status 0 chain TRIAGE"};
  r.screens[0][0] = "FIRST  ROW";
  r.screens[0][24] = "LAST \\ ROW";
  r.screens[1][0] = "";
  r.screens[1][11] = "M\xc3\xbcller";
  const dosing::testing::TempFolder folder;
  const std::string path = folder.path() + "/sessions.txt";
  {
    std::ofstream out(path);
    Write(out, 7, r);
  }
  const auto read = ReadRecordings(path);
  ASSERT_EQ(read.count(7), 1u);
  const Recording& back = read.at(7);
  EXPECT_EQ(back.keys, r.keys);
  EXPECT_EQ(back.screens, r.screens);
  EXPECT_EQ(back.printed, r.printed);
  EXPECT_EQ(back.end, r.end);
  EXPECT_EQ(FirstDifference(r, back), "");

  Recording moved = r;
  moved.screens[1][11] = "MULLER";
  EXPECT_TRUE(FirstDifference(r, moved).starts_with("screen 2 row 12 was\n  \"M\xc3\xbcller\"\nand is now\n  \"MULLER\""))
      << FirstDifference(r, moved);
  moved = r;
  moved.screens.pop_back();
  EXPECT_TRUE(FirstDifference(r, moved).starts_with("screens 1 to 1 are as recorded, but there were 2"));
  moved = r;
  moved.printed = "HEAD\r\nFOOT\r\n";
  EXPECT_TRUE(FirstDifference(r, moved).starts_with("printed line 2 was\n  \"\\f\\r\"\nand is now\n  \"FOOT\\r\""))
      << FirstDifference(r, moved);
  moved = r;
  moved.end = "status 1 chain ";
  EXPECT_EQ(FirstDifference(r, moved), "it ended with status 0 chain TRIAGE and now ends with status 1 chain \n");
}

TEST_P(RecordedSessionsTest, DISABLED_Record) {
  const ShippedCommandFiles commandFiles;
  const auto& p = GetParam();
  std::ofstream out(FixtureOf(p.name));
  ASSERT_TRUE(out) << FixtureOf(p.name);
  for (int s = 0; s < kSessionsPerProgram; ++s) Write(out, s, Record(p.run, SessionKeys(p.name, s)));
}

INSTANTIATE_TEST_SUITE_P(EveryProgram, RecordedSessionsTest, ::testing::ValuesIn(dosing::testing::kPrograms),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
