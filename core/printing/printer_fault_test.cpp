// Printers that fail, as they fail on a ward: a FIFO nobody reads, a reader that goes away, a reader
// that stops reading, a slow lp, an lp whose child keeps its output open, a full file system, a
// symbolic link planted where the reports go, a report file others can read or write, a FIFO of
// another user's, another program writing to the same file. Each must cost at most
// the time limit, say what happened in one line, leave the file as it was, and once the fault is
// cleared a reprint must give the whole report.

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/sysmacros.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "core/frame/session.h"
#include "core/terminal/console.h"
#include "core/printing/printer.h"
#include "tests/support.h"

namespace dosing {
namespace {

using dosing::testing::ReadAll;
using dosing::testing::SavedSetting;
using dosing::testing::WriteScript;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr auto kLimit = 1500ms;

// A report larger than a pipe holds, so a reader that does not read makes the writer wait.
std::string WriteBigReport(Session& s) {
  std::string expected;
  PrinterText(s, "KVR HOSPITAL PHARMACY");
  PrinterNewLine(s);
  expected += "KVR HOSPITAL PHARMACY\r\n";
  for (int line = 0; line < 2000; ++line) {
    const std::string text = "LINE " + std::to_string(line) + " " + std::string(64, 'R');
    PrinterText(s, text);
    PrinterNewLine(s);
    expected += text + "\r\n";
  }
  PrinterFormFeed(s);
  PrinterNewLine(s);
  return expected + "\x0c\r\n";
}

void ExpectOneLine(const std::string& message) {
  EXPECT_FALSE(message.empty());
  EXPECT_EQ(message.find_first_of("\r\n\x1b"), std::string::npos) << message;
  EXPECT_LE(message.size(), 79u) << message;
}

class PrinterFaultTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char folder[] = "/tmp/dosing-fault-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    dir_ = folder;
    // Paths relative to the test's folder, so each message can be checked whole.
    before_ = fs::current_path();
    fs::current_path(dir_);
    file_ = "report.prn";
    s.settings.printerTimeLimit = kLimit;
    bin_ = dir_ / "bin";  // absolute: it goes on the search path
    fs::create_directory(bin_);
    const char* path = std::getenv("PATH");
    setenv("PATH", (bin_.string() + ":" + (path ? path : "/usr/bin:/bin")).c_str(), 1);
  }
  void TearDown() override {
    fs::current_path(before_);
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  // The report written and delivered to the destination; what the printer said, and how long it
  // took.
  std::string Print(const std::string& destination, std::string* expected = nullptr,
                    std::chrono::milliseconds* took = nullptr) {
    s.settings.printer = destination;
    const std::string report = WriteBigReport(s);
    if (expected) *expected = report;
    const auto start = std::chrono::steady_clock::now();
    std::string said = PrinterEndReport(s);
    if (took) {
      *took = std::chrono::duration_cast<std::chrono::milliseconds>(
          std::chrono::steady_clock::now() - start);
    }
    return said;
  }

  // A reader of the FIFO, there before the report is written: it reads what one writer writes
  // (at most `want` bytes, or nothing at all), and closes when the writer has, or after `holdFor`.
  std::future<std::string> Reader(const fs::path& fifo, size_t want, std::chrono::milliseconds holdFor) {
    auto opened = std::make_shared<std::promise<void>>();
    auto ready = opened->get_future();
    auto result = std::async(std::launch::async, [fifo, want, holdFor, opened] {
      const int fd = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
      opened->set_value();
      std::string got;
      const auto until = std::chrono::steady_clock::now() + holdFor;
      while (fd >= 0 && got.size() < want && std::chrono::steady_clock::now() < until) {
        char buffer[8192];
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0) {
          got.append(buffer, static_cast<size_t>(n));
        } else if (n == 0 && !got.empty()) {
          break;  // the writer has closed
        } else {
          std::this_thread::sleep_for(2ms);
        }
      }
      if (want == 0) std::this_thread::sleep_until(until);
      if (fd >= 0) close(fd);
      return got;
    });
    ready.wait();
    return result;
  }

  SavedSetting savedPrinter_{"DOSING_PRINTER"};
  SavedSetting savedPath_{"PATH"};
  fs::path before_, dir_, file_, bin_;
  Session s;
};

TEST_F(PrinterFaultTest, FifoThatNothingReadsIsSaidAtOnce) {
  const fs::path fifo = "printer.fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::chrono::milliseconds took{};
  const std::string said = Print(fifo.string(), nullptr, &took);
  ExpectOneLine(said);
  EXPECT_EQ(said, "REPORT NOT PRINTED: " + fifo.string() + " IS NOT READY (NO DEVICE OR NO READER)");
  EXPECT_LT(took, 500ms);

  auto reader = Reader(fifo, 1 << 20, 10s);
  std::string whole;
  EXPECT_EQ(Print(fifo.string(), &whole), "");
  EXPECT_EQ(reader.get(), whole);
}

TEST_F(PrinterFaultTest, ReaderThatGoesAwayIsAFailureNotTheEndOfTheProgram) {
  // SIGPIPE is not ignored in this test process: were it raised, the test would die here.
  const fs::path fifo = "printer.fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const auto holdFor : {0ms, 200ms}) {
    auto reader = Reader(fifo, 0, holdFor);
    std::chrono::milliseconds took{};
    const std::string said = Print(fifo.string(), nullptr, &took);
    reader.get();
    SCOPED_TRACE(holdFor.count());
    ExpectOneLine(said);
    // Gone before the open, or after part of the report went into the pipe.
    EXPECT_TRUE(said.starts_with("REPORT NOT PRINTED: ") ||
                said.starts_with("REPORT ONLY PARTLY PRINTED: "))
        << said;
    EXPECT_LT(took, kLimit);
  }
  auto reader = Reader(fifo, 1 << 20, 10s);
  std::string whole;
  EXPECT_EQ(Print(fifo.string(), &whole), "");
  EXPECT_EQ(reader.get(), whole);
}

TEST_F(PrinterFaultTest, ReaderThatStopsReadingIsGivenUpAtTheTimeLimit) {
  const fs::path fifo = "printer.fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  auto stalled = Reader(fifo, 0, kLimit + 500ms);
  std::chrono::milliseconds took{};
  const std::string said = Print(fifo.string(), nullptr, &took);
  ExpectOneLine(said);
  EXPECT_EQ(said, "REPORT ONLY PARTLY PRINTED: " + fifo.string() + " TOOK NO MORE OF IT IN 2 SECONDS");
  EXPECT_GE(took, kLimit - 50ms);
  EXPECT_LT(took, kLimit + 1s);
  stalled.get();

  auto reader = Reader(fifo, 1 << 20, 10s);
  std::string whole;
  EXPECT_EQ(Print(fifo.string(), &whole), "");
  EXPECT_EQ(reader.get(), whole);
}

TEST_F(PrinterFaultTest, SlowLpIsStoppedAtTheTimeLimit) {
  WriteScript(bin_ / "lp", "cat > /dev/null\nsleep 30\n");
  std::chrono::milliseconds took{};
  const std::string said = Print("lp:LASER2", nullptr, &took);
  EXPECT_EQ(said, "REPORT NOT PRINTED: lp DID NOT FINISH IN 2 SECONDS; IT WAS STOPPED");
  EXPECT_GE(took, kLimit - 50ms);
  EXPECT_LT(took, kLimit + 3s);  // SIGTERM to the group, and at most a short grace

  WriteScript(bin_ / "lp", "cat > \"${0%/*}/input\"\n");
  std::string whole;
  EXPECT_EQ(Print("lp:LASER2", &whole), "");
  EXPECT_EQ(ReadAll(bin_ / "input"), whole);
}

TEST_F(PrinterFaultTest, LpWhoseChildKeepsItsOutputOpenDoesNotHoldTheProgram) {
  WriteScript(bin_ / "lp",
              "d=\"${0%/*}\"\n"
              "cat > \"$d/input\"\n"
              "sleep 30 &\n"
              "echo $! > \"$d/child\"\n"
              "echo 'request id is LASER2-7 (1 file(s))' >&2\n");
  std::chrono::milliseconds took{};
  std::string whole;
  EXPECT_EQ(Print("lp:LASER2", &whole, &took), "");
  EXPECT_LT(took, 1s);
  EXPECT_EQ(ReadAll(bin_ / "input"), whole);
  const std::string child = ReadAll(bin_ / "child");
  if (!child.empty()) kill(std::atoi(child.c_str()), SIGKILL);
}

TEST_F(PrinterFaultTest, FullFileSystemLeavesTheFileAsItWas) {
  const fs::path small = "small";
  fs::create_directory(small);
  if (mount("tmpfs", small.c_str(), "tmpfs", 0, "size=256k") != 0) {
    GTEST_SKIP() << "no tiny file system can be made here (mount: " << std::strerror(errno)
                 << "); it takes root and a kernel that lets this process mount";
  }
  const fs::path file = small / "report.prn";
  {
    std::ofstream(file, std::ios::binary) << "EARLIER REPORT\r\n\x0c\r\n";
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    // Everything else the file system holds, but 16 KB.
    const int filler = open((small / "filler").c_str(), O_WRONLY | O_CREAT, 0600);
    const std::string block(4096, 'F');
    while (write(filler, block.data(), block.size()) > 0) {
    }
    EXPECT_EQ(ftruncate(filler, lseek(filler, 0, SEEK_END) - 16 * 1024), 0);
    close(filler);
  }
  const std::string said = Print(file.string());
  ExpectOneLine(said);
  EXPECT_EQ(said, "REPORT NOT PRINTED: CANNOT WRITE " + file.string() + ": " + std::strerror(ENOSPC));
  EXPECT_EQ(ReadAll(file), "EARLIER REPORT\r\n\x0c\r\n");

  fs::remove(small / "filler");
  std::string whole;
  EXPECT_EQ(Print(file.string(), &whole), "");
  EXPECT_EQ(ReadAll(file), "EARLIER REPORT\r\n\x0c\r\n" + whole);
  umount2(small.c_str(), MNT_DETACH);
}

TEST_F(PrinterFaultTest, SymbolicLinkWhereTheReportGoesIsNotFollowed) {
  const fs::path victim = "someone-elses-notes";
  std::ofstream(victim) << "MINE\n";
  fs::permissions(victim, fs::perms::owner_read | fs::perms::owner_write);
  for (const fs::path& target : {victim, fs::path("not-there-yet")}) {
    fs::create_symlink(target, file_);
    const std::string said = Print(file_.string());
    ExpectOneLine(said);
    EXPECT_EQ(said, "REPORT NOT PRINTED: " + file_.string() + " IS A SYMBOLIC LINK");
    EXPECT_EQ(ReadAll(victim), "MINE\n");
    EXPECT_FALSE(fs::exists(fs::path("not-there-yet")));
    EXPECT_TRUE(fs::is_symlink(file_));
    fs::remove(file_);
  }
  std::string whole;
  EXPECT_EQ(Print(file_.string(), &whole), "");
  EXPECT_EQ(ReadAll(file_), whole);
  EXPECT_EQ(fs::status(file_).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(PrinterFaultTest, ExistingReportFileOthersCanReadIsRefused) {
  const auto mine = fs::perms::owner_read | fs::perms::owner_write;
  for (const auto others : {fs::perms::group_read, fs::perms::others_read}) {
    std::ofstream(file_, std::ios::binary) << "EARLIER\r\n";
    fs::permissions(file_, mine | others);
    const std::string said = Print(file_.string());
    ExpectOneLine(said);
    EXPECT_EQ(said, "REPORT NOT PRINTED: OTHER USERS CAN READ " + file_.string());
    EXPECT_EQ(ReadAll(file_), "EARLIER\r\n");
    EXPECT_EQ(fs::status(file_).permissions(), mine | others) << "left as it is";
  }
  fs::permissions(file_, mine);
  std::string whole;
  EXPECT_EQ(Print(file_.string(), &whole), "");
  EXPECT_EQ(ReadAll(file_), "EARLIER\r\n" + whole);
}

TEST_F(PrinterFaultTest, ExistingReportFileOfAnotherUserIsRefused) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user here";
  std::ofstream(file_, std::ios::binary) << "EARLIER\r\n";
  fs::permissions(file_, fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_EQ(chown(file_.c_str(), 65534, 65534), 0);
  const std::string said = Print(file_.string());
  EXPECT_EQ(said, "REPORT NOT PRINTED: " + file_.string() + " BELONGS TO ANOTHER USER");
  EXPECT_EQ(ReadAll(file_), "EARLIER\r\n");
}

TEST_F(PrinterFaultTest, FifoOfAnotherUserGetsNothingOfTheReport) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can give a FIFO to another user here";
  // Another user in a shared folder: mkfifo -m 622 dosing-reports.prn; cat dosing-reports.prn.
  const fs::path fifo = kDefaultPrinterFile;
  ASSERT_EQ(mkfifo(fifo.c_str(), 0622), 0);
  ASSERT_EQ(chown(fifo.c_str(), 65534, 65534), 0);
  auto reader = Reader(fifo, 1 << 20, 500ms);
  const std::string said = Print(fifo.string());
  EXPECT_EQ(said, "REPORT NOT PRINTED: " + fifo.string() + " BELONGS TO ANOTHER USER");
  EXPECT_EQ(reader.get(), "");
  // A device of another user's is the IT staff's printer, and takes the report.
  const fs::path device = "printer.dev";
  ASSERT_EQ(mknod(device.c_str(), S_IFCHR | 0620, makedev(1, 3)), 0);  // the null device
  ASSERT_EQ(chown(device.c_str(), 65534, 65534), 0);
  EXPECT_EQ(Print(device.string()), "");
}

TEST_F(PrinterFaultTest, ExistingReportFileOthersCanWriteToIsRefused) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can give a file to a group not its own here";
  // 0620 with a group others are in (nogroup), and 0602.
  for (const mode_t mode : {0620, 0602}) {
    std::ofstream(file_, std::ios::binary) << "EARLIER\r\n";
    ASSERT_EQ(chown(file_.c_str(), 0, 65534), 0);
    ASSERT_EQ(chmod(file_.c_str(), mode), 0);
    const std::string said = Print(file_.string());
    EXPECT_EQ(said, "REPORT NOT PRINTED: OTHER USERS CAN WRITE TO " + file_.string()) << mode;
    EXPECT_EQ(ReadAll(file_), "EARLIER\r\n");
    fs::remove(file_);
  }
}

// Another program of the suite in the middle of its report to the same file holds its lock: this
// report waits for it, so a cut-back of either never takes the other's report with it.
TEST_F(PrinterFaultTest, ReportWaitsForTheLockOfAnotherProgramWritingToTheFile) {
  std::ofstream(file_, std::ios::binary) << "EARLIER\r\n";
  fs::permissions(file_, fs::perms::owner_read | fs::perms::owner_write);
  const int other = open(file_.c_str(), O_WRONLY | O_APPEND);
  ASSERT_GE(other, 0);
  ASSERT_EQ(flock(other, LOCK_EX), 0);
  auto release = std::async(std::launch::async, [other] {
    std::this_thread::sleep_for(400ms);
    // The other program's report goes in before it lets go.
    EXPECT_EQ(write(other, "OTHER\r\n", 7), 7);
    close(other);
  });
  std::string whole;
  std::chrono::milliseconds took{};
  EXPECT_EQ(Print(file_.string(), &whole, &took), "");
  release.get();
  EXPECT_GE(took, 350ms);
  EXPECT_EQ(ReadAll(file_), "EARLIER\r\nOTHER\r\n" + whole);

  // A lock that is never let go costs the time limit and leaves the file alone.
  const int stuck = open(file_.c_str(), O_WRONLY | O_APPEND);
  ASSERT_EQ(flock(stuck, LOCK_EX), 0);
  const std::string said = Print(file_.string(), nullptr, &took);
  close(stuck);
  ExpectOneLine(said);
  EXPECT_EQ(said,
            "REPORT NOT PRINTED: " + file_.string() + " WAS IN USE BY ANOTHER PROGRAM FOR 2 SECONDS");
  EXPECT_GE(took, kLimit - 50ms);
  EXPECT_LT(took, kLimit + 1s);
  EXPECT_EQ(ReadAll(file_), "EARLIER\r\nOTHER\r\n" + whole);
}

TEST_F(PrinterFaultTest, NewReportFileIsTheOwnersOnlyWhateverTheUmask) {
  const mode_t previous = umask(0777);
  std::string whole;
  const std::string said = Print(file_.string(), &whole);
  umask(previous);
  EXPECT_EQ(said, "");
  EXPECT_EQ(fs::status(file_).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(ReadAll(file_), whole);
}

// A terminal that keeps what it was last shown.
class RecordingTerminal final : public Terminal {
 public:
  void Show(const Screen& screen) override { shown.push_back(screen.RowText(24)); }
  void AwaitingInput(const Screen&) override {}
  int ReadKey() override { return kKeyInputEnded; }
  void Tone(int, int) override {}
  void Finish(const Screen&) override {}
  std::vector<std::string> shown;
};

TEST_F(PrinterFaultTest, WaitingForTheQueueIsSaidOnRowTwentyFourOfTheTerminalOnly) {
  WriteScript(bin_ / "lp", "cat > /dev/null\n");
  RecordingTerminal terminal;
  s.terminal = &terminal;
  Locate(s, 24, 1);
  PrintText(s, "EARLIER LINE");
  EXPECT_EQ(Print("lp:LASER2"), "");
  const std::string row24 = s.screen.RowText(24);
  s.terminal = nullptr;
  ASSERT_EQ(terminal.shown.size(), 1u);
  const std::string notice = "PRINTING TO PRINTER QUEUE LASER2, PLEASE WAIT (AT MOST 2 SECONDS)";
  EXPECT_EQ(terminal.shown[0], notice + std::string(80 - notice.size(), ' '));
  EXPECT_EQ(row24, "EARLIER LINE" + std::string(68, ' ')) << "the console's screen is untouched";
}

}  // namespace
}  // namespace dosing
