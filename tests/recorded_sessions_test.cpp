// Recorded sessions: a few hundred scripted sessions per program, from seeded key streams, each
// kept as a digest of everything it showed and printed. Replaying them after a change to the code
// shows that no screen, no printed byte and no way out has moved.
//
// Each program's digests are in tests/data/recorded_sessions/<program>.txt. For a new program, or
// after a change that is meant to alter what a program shows or prints, record them again:
//   dosing_tests --gtest_also_run_disabled_tests --gtest_filter='RecordedSessionsTest.DISABLED_Record'

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <random>
#include <regex>
#include <string>

#include "core/program.h"
#include "dosing_programs.h"
#include "tests/session.h"
#include "tests/support.h"

namespace {

using dosing::testing::RunSession;
using dosing::testing::SessionResult;

constexpr int kSessionsPerProgram = 300;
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

// FNV-1a over every screen row, the printed bytes and how the session ended. Today's date and the
// session's own printer file (its folder is made afresh for every session) are taken out.
std::string Digest(const SessionResult& r) {
  std::string all;
  for (const auto& screen : r.screens) {
    for (const auto& row : screen) all += row + "\n";
    all += "\f\n";
  }
  all += "printed:" + r.printed;
  all += "status:" + std::to_string(r.status) + " chain:" + r.chainTo;
  const std::string today = dosing::TodayText();
  for (size_t at = all.find(today); at != std::string::npos; at = all.find(today, at)) {
    all.replace(at, today.size(), "<TODAY>");
  }
  all = std::regex_replace(all, std::regex("/tmp/dosing-session-[A-Za-z0-9]{6}/printer"), "<PRINTER>");
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(Fnv1a(all)));
  return text;
}

// The command files are the ones shipped in the build's suite folder, whatever the environment says.
class ShippedCommandFiles {
 public:
  ShippedCommandFiles() { setenv("DOSING_SUITE_DIR", DOSING_SUITE_BUILD_DIR, 1); }

 private:
  dosing::testing::SavedSetting saved_{"DOSING_SUITE_DIR"};
};

TEST(RecordedSessionsTest, EveryProgramReplaysAsRecorded) {
  const ShippedCommandFiles commandFiles;
  for (const auto& p : dosing::testing::kPrograms) {
    std::ifstream in(FixtureOf(p.name));
    std::map<int, std::string> recorded;
    int session;
    std::string digest;
    while (in >> session >> digest) recorded[session] = digest;
    for (int s = 0; s < kSessionsPerProgram; ++s) {
      const auto found = recorded.find(s);
      ASSERT_NE(found, recorded.end())
          << "no recording of " << p.name << " session " << s << " in " << FixtureOf(p.name)
          << "; record them as the head of this file says";
      const std::string keys = SessionKeys(p.name, s);
      EXPECT_EQ(Digest(RunSession(p.run, keys)), found->second)
          << p.name << " session " << s << " keys:\n"
          << keys;
    }
  }
}

TEST(RecordedSessionsTest, DISABLED_Record) {
  const ShippedCommandFiles commandFiles;
  for (const auto& p : dosing::testing::kPrograms) {
    std::ofstream out(FixtureOf(p.name));
    ASSERT_TRUE(out) << FixtureOf(p.name);
    for (int s = 0; s < kSessionsPerProgram; ++s) {
      out << s << " " << Digest(RunSession(p.run, SessionKeys(p.name, s))) << "\n";
    }
  }
}

}  // namespace
