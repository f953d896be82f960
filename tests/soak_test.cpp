// A long day at the pharmacy: 10,000 complete consultations, each with its report printed, through
// each program in one process, and the memory the process holds grows by less than 1 MB. The
// programs run the command files shipped in the build's suite folder.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "core/frame/program.h"
#include "dosing_programs.h"
#include "tests/session.h"
#include "tests/support.h"

namespace {

using namespace dosing;
using namespace dosing::testing;

// One whole consultation from the main menu back to it, the report printed, and the main-menu
// answer that leaves the program: the program's own (its program.cmake).
struct Day {
  std::string consultation;
  std::string leave;
};

Day DayOf(const Program& program) {
  return {std::string(program.consultation) + program.again, program.leave};
}

constexpr int kConsultations = 10000;
// Consultations run (in a run of their own) before the memory is measured: what a first run sets up once (buffers, the
// locale, the command files' pages in the cache) is not growth.
constexpr int kWarmUp = 100;

// The resident memory of this process now, and the most it has held, in kB.
long StatusKb(const std::string& field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
  }
  return -1;
}

// One run of the program: `count` consultations, then the way out. The keys wait in a file of
// memory, which the process does not hold; screens and reports go nowhere.
ProgramExit RunConsultations(void (*flow)(Session&), const Day& day, int count) {
  const int in = KeysFile("");
  for (int i = 0; i < count; ++i) {
    if (write(in, day.consultation.data(), day.consultation.size()) !=
        static_cast<ssize_t>(day.consultation.size())) {
      return {-1, "", "the keys cannot be written"};
    }
  }
  if (write(in, day.leave.data(), day.leave.size()) != static_cast<ssize_t>(day.leave.size()) ||
      lseek(in, 0, SEEK_SET) != 0) {
    return {-1, "", "the keys cannot be written"};
  }
  std::FILE* screens = std::fopen("/dev/null", "w");
  auto terminal = MakeScriptedTerminal(in, screens);
  ProgramExit exit = RunFlowOn(flow, *terminal);
  terminal.reset();
  // The scripted backend leaves the input just after the last key it took: every key was used,
  // so every consultation ran to its end and the way out came last.
  const off_t used = lseek(in, 0, SEEK_CUR), size = lseek(in, 0, SEEK_END);
  if (exit.status == 0 && used != size) {
    exit = {-1, "", "the program left after " + std::to_string(used) + " of " + std::to_string(size) + " keys"};
  }
  std::fclose(screens);
  close(in);
  return exit;
}

class SoakTest : public ::testing::TestWithParam<Program> {
 protected:
  void SetUp() override { setenv("DOSING_SUITE_DIR", DOSING_SUITE_BUILD_DIR, 1); }
  SavedSetting savedSuite_{"DOSING_SUITE_DIR"};
  SavedSetting savedPrinter_{"DOSING_PRINTER"};
};

TEST_P(SoakTest, TenThousandConsultationsInOneProcessInConstantMemory) {
  const Program program = GetParam();
  const Day day = DayOf(program);

  // The day's consultation is whole: two of them print two reports and leave the program.
  const SessionResult check = RunSession(program.run, day.consultation + day.consultation + day.leave);
  ASSERT_TRUE(check.status == 0 && (check.chainTo.empty() || check.chainTo == "TRIAGE"))
      << check.status << " " << check.Dump(check.screens.size() - 1);
  size_t reports = 0;
  for (const char c : check.printed) reports += c == '\f';
  ASSERT_EQ(reports, 2u);

  setenv("DOSING_PRINTER", "/dev/null", 1);
  ASSERT_EQ(RunConsultations(program.run, day, kWarmUp).status, 0);
  // From here the peak is measured afresh: it starts at what the process holds now.
  std::ofstream("/proc/self/clear_refs") << "5";
  const long before = StatusKb("VmRSS");
  ASSERT_GT(before, 0);
  const ProgramExit exit = RunConsultations(program.run, day, kConsultations - kWarmUp);
  ASSERT_EQ(exit.status, 0) << exit.message;
  const long peak = StatusKb("VmHWM");
#if defined(__SANITIZE_ADDRESS__)
  // AddressSanitizer holds freed memory back to catch a use after it is freed, so the process grows
  // by design there; the consultations ran, and the build as shipped keeps the memory bound.
  GTEST_SKIP() << "built with AddressSanitizer: the memory bound is not measured (peak " << peak << " kB)";
#endif
  EXPECT_LT(peak - before, 1024) << "peak " << peak << " kB, " << before << " kB before";
}

INSTANTIATE_TEST_SUITE_P(EveryProgram, SoakTest, ::testing::ValuesIn(kPrograms),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
