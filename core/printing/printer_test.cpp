#include "core/printing/printer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/frame/session.h"
#include "tests/support.h"

namespace dosing {
namespace {

using dosing::testing::ReadAll;
using dosing::testing::SavedSetting;
using dosing::testing::WriteScript;

namespace fs = std::filesystem;

// The printer goes to a file in a folder of the test's own.
// The last n characters of an ASCII text.
std::string LastOf(const std::string& text, size_t n) { return text.substr(text.size() - n); }

class PrinterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char folder[] = "/tmp/dosing-printer-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    dir_ = folder;
    file_ = dir_ / "report.prn";
    UseDestination(file_.string());
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  void UseDestination(const std::string& setting) { s.settings.printer = setting; }

  // One line for the screen: not empty, no line end, not wider than the screen leaves room for.
  static void ExpectOneLineMessage(const std::string& message) {
    EXPECT_FALSE(message.empty());
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    EXPECT_EQ(message.find('\r'), std::string::npos) << message;
    EXPECT_LE(message.size(), 79u) << message;
  }

  SavedSetting savedPrinter_{"DOSING_PRINTER"};
  fs::path dir_;
  fs::path file_;
  Session s;
};

TEST_F(PrinterTest, LinesEndInCarriageReturnLineFeed) {
  PrinterText(s, "KVR HOSPITAL PHARMACY");
  PrinterNewLine(s);
  PrinterNewLine(s);
  PrinterText(s, "X");
  EXPECT_EQ(PrinterColumn(s), 2);
  PrinterNewLine(s);
  EXPECT_EQ(PrinterColumn(s), 1);
  EXPECT_EQ(PrinterEndReport(s), "");
  EXPECT_EQ(ReadAll(file_), "KVR HOSPITAL PHARMACY\r\n\r\nX\r\n");
}

TEST_F(PrinterTest, TabWritesBlanksUpToTheColumnOrStartsANewLine) {
  struct Case {
    std::string before;
    int column;
    std::string want;
  };
  const Case cases[] = {
      {"", 45, std::string(44, ' ')},
      {"ABCD", 5, "ABCD"},
      {"ABCD", 8, "ABCD   "},
      {std::string(50, 'P'), 45, std::string(50, 'P') + "\r\n" + std::string(44, ' ')},
      {"ROOM NUMBER: 12", 5, "ROOM NUMBER: 12\r\n    "},
      // An escape command that still wants a character takes the first blank as it.
      {"AB\x1bI", 5, "AB\x1bI   "},
      {"\x0e" "AB", 5, "\x0e" "AB  "},
  };
  for (const auto& c : cases) {
    PrinterText(s, c.before);
    PrinterTab(s, c.column);
    PrinterText(s, "|");
    PrinterNewLine(s);
    EXPECT_EQ(PrinterEndReport(s), "");
    EXPECT_EQ(ReadAll(file_), c.want + "|\r\n") << c.before << " tab " << c.column;
    fs::remove(file_);
  }
}

TEST_F(PrinterTest, LetterBeyondAsciiIsPrintedInUtf8AndTakesOneColumn) {
  PrinterText(s, "M\xc3\x9cLLER, JOS\xc3\x89");
  EXPECT_EQ(PrinterColumn(s), 13);
  PrinterTab(s, 20);
  PrinterText(s, "|");
  PrinterNewLine(s);
  EXPECT_EQ(PrinterEndReport(s), "");
  EXPECT_EQ(ReadAll(file_), "M\xc3\x9cLLER, JOS\xc3\x89" + std::string(7, ' ') + "|\r\n");
}

TEST_F(PrinterTest, NumbersAndPicturesAsOnTheScreen) {
  PrinterNumber(s, 25);
  PrinterText(s, "|");
  PrinterNumber(s, -0.5f);
  PrinterText(s, "|");
  PrinterPicture(s, "###.##", 95.254f);
  PrinterText(s, "|");
  PrinterPicture(s, "###", 1234);
  PrinterNewLine(s);
  EXPECT_EQ(PrinterEndReport(s), "");
  EXPECT_EQ(ReadAll(file_), " 25 |-.5 | 95.25|%1234\r\n");
}

TEST_F(PrinterTest, ControlCharactersAreSentUnchanged) {
  PrinterText(s, "\x1b\x49\x31");
  PrinterWide(s);
  PrinterText(s, "TITLE");
  PrinterNewLine(s);
  PrinterText(s, "\x0c");
  PrinterNewLine(s);
  EXPECT_EQ(PrinterEndReport(s), "");
  EXPECT_EQ(ReadAll(file_), std::string("\x1b\x49\x31\x0eTITLE\r\n\x0c\r\n"));
}

TEST_F(PrinterTest, NewFileIsReadableByItsOwnerOnly) {
  const mode_t previous = umask(0);
  PrinterText(s, "PATIENT: DOE, JANE");
  PrinterNewLine(s);
  const std::string failure = PrinterEndReport(s);
  umask(previous);
  EXPECT_EQ(failure, "");
  struct stat info {};
  ASSERT_EQ(stat(file_.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0600u);
}

TEST_F(PrinterTest, WithoutASettingReportsGoToTheFileInTheWorkingDirectory) {
  const fs::path before = fs::current_path();
  fs::current_path(dir_);
  for (const bool empty : {false, true}) {
    if (empty) {
      setenv("DOSING_PRINTER", "", 1);
    } else {
      unsetenv("DOSING_PRINTER");
    }
    s.settings = Settings::FromEnvironment();
    PrinterText(s, empty ? "SECOND" : "FIRST");
    PrinterNewLine(s);
    EXPECT_EQ(PrinterEndReport(s), "");
  }
  fs::current_path(before);
  EXPECT_EQ(ReadAll(dir_ / kDefaultPrinterFile), "FIRST\r\nSECOND\r\n");
  EXPECT_EQ(std::string(kDefaultPrinterFile), "dosing-reports.prn");
  struct stat info {};
  ASSERT_EQ(stat((dir_ / kDefaultPrinterFile).c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 077, 0u);
}

// The destination is read when the session begins: a setting changed while it runs moves no
// report of that session, and the next session goes where the setting then says.
TEST_F(PrinterTest, TheDestinationIsTheOneSetWhenTheSessionBegan) {
  const fs::path later = dir_ / "later.prn";
  setenv("DOSING_PRINTER", file_.c_str(), 1);
  Session first;
  setenv("DOSING_PRINTER", later.c_str(), 1);
  PrinterText(first, "FIRST");
  PrinterNewLine(first);
  EXPECT_EQ(PrinterEndReport(first), "");
  Session second;
  PrinterText(second, "SECOND");
  PrinterNewLine(second);
  EXPECT_EQ(PrinterEndReport(second), "");
  EXPECT_EQ(ReadAll(file_), "FIRST\r\n");
  EXPECT_EQ(ReadAll(later), "SECOND\r\n");
}

TEST_F(PrinterTest, ExistingFileIsAppendedTo) {
  std::ofstream(file_, std::ios::binary) << "EARLIER REPORT\r\n\x0c\r\n";
  // A report file of the user's own that nobody else can read, as the printer makes them.
  fs::permissions(file_, fs::perms::owner_read | fs::perms::owner_write);
  PrinterText(s, "TODAY");
  PrinterNewLine(s);
  EXPECT_EQ(PrinterEndReport(s), "");
  EXPECT_EQ(ReadAll(file_), "EARLIER REPORT\r\n\x0c\r\nTODAY\r\n");
}

TEST_F(PrinterTest, ReportPrintedTwiceAppearsTwice) {
  const auto report = [this] {
    PrinterWide(s);
    PrinterText(s, "DOSING CONSULTATION");
    PrinterNewLine(s);
    PrinterTab(s, 45);
    PrinterNumber(s, 25);
    PrinterNewLine(s);
    PrinterText(s, "\x0c");
    PrinterNewLine(s);
  };
  report();
  EXPECT_EQ(PrinterEndReport(s), "");
  report();
  EXPECT_EQ(PrinterEndReport(s), "");
  const std::string once = "\x0e" "DOSING CONSULTATION\r\n" + std::string(44, ' ') + " 25 \r\n\x0c\r\n";
  EXPECT_EQ(ReadAll(file_), once + once);
}

TEST_F(PrinterTest, DestinationThatCannotBeOpenedIsSaidInOneLine) {
  fs::create_directory(dir_ / "a-folder");
  const std::string cases[] = {
      (dir_ / "missing" / "report.prn").string(),
      (dir_ / std::string(150, 'm') / "report.prn").string(),
      (dir_ / "a-folder").string(),
  };
  for (const auto& path : cases) {
    UseDestination(path);
    PrinterText(s, "LOST");
    PrinterTab(s, 30);
    PrinterText(s, "HALF A LINE");
    const std::string failure = PrinterEndReport(s);
    ExpectOneLineMessage(failure);

    // Once the destination is right again the next report goes, and only it.
    UseDestination(file_.string());
    PrinterTab(s, 5);
    PrinterText(s, "NEXT");
    PrinterNewLine(s);
    EXPECT_EQ(PrinterEndReport(s), "") << path;
    EXPECT_EQ(ReadAll(file_), "    NEXT\r\n") << path;
    fs::remove(file_);
  }
  EXPECT_FALSE(fs::exists(dir_ / "missing"));
}

TEST_F(PrinterTest, RowTwentyFourSaysWhichFileTheReportWentTo) {
  PrinterText(s, "R");
  EXPECT_EQ(PrinterEndReport(s), "");
  EXPECT_EQ(PrinterDeliveredText(s), "REPORT WRITTEN TO " + file_.string());

  const fs::path before = fs::current_path();
  fs::current_path(dir_);
  UseDestination("reports.prn");
  PrinterText(s, "R");
  EXPECT_EQ(PrinterEndReport(s), "");
  fs::current_path(before);
  EXPECT_EQ(PrinterDeliveredText(s), "REPORT WRITTEN TO reports.prn");

  // A path too long for the row keeps its end, the file's own name.
  fs::create_directories(dir_ / std::string(100, 'd'));
  const fs::path deep = dir_ / std::string(100, 'd') / "ward-7.prn";
  UseDestination(deep.string());
  PrinterText(s, "R");
  EXPECT_EQ(PrinterEndReport(s), "");
  const std::string said = PrinterDeliveredText(s);
  ExpectOneLineMessage(said);
  EXPECT_EQ(said.substr(0, 21), "REPORT WRITTEN TO ...");
  EXPECT_EQ(said.substr(said.size() - 11), "/ward-7.prn");
}

// A report that went without a part of it: what went wrong first, then where the report went, on
// one row. A long pair gives up the file's folders first, then the end of the first message, never
// the file's own name.
TEST_F(PrinterTest, RowTwentyFourSaysThePartMissingAndWhereTheReportWent) {
  const std::string notStarted = "MONOLIST.BAT COULD NOT BE STARTED";
  const std::string timedOut = "MONOLIST.BAT DID NOT END IN 30 SECONDS AND WAS STOPPED";
  fs::create_directories(dir_ / std::string(60, 'd'));
  const std::string deep = (dir_ / std::string(60, 'd') / "ward-7.prn").string();
  const struct {
    std::string destination, first, said;
  } cases[] = {
      {"dosing-reports.prn", notStarted, notStarted + "; REPORT WRITTEN TO dosing-reports.prn"},
      {"dosing-reports.prn", timedOut,
       "MONOLIST.BAT DID NOT END IN 30 SECONDS...; REPORT WRITTEN TO dosing-reports.prn"},
      {deep, notStarted,
       notStarted + "; REPORT WRITTEN TO ..." + LastOf(deep, 79 - 33 - 2 - 18 - 3)},
      {deep, timedOut, "MONOLIST.BAT DID NOT END IN 30 SECONDS AND...; REPORT WRITTEN TO .../ward-7.prn"},
  };
  const fs::path before = fs::current_path();
  fs::current_path(dir_);
  for (const auto& c : cases) {
    UseDestination(c.destination);
    PrinterText(s, "R");
    EXPECT_EQ(PrinterEndReport(s), "");
    const std::string said = PrinterDeliveredAfter(s, c.first);
    EXPECT_EQ(said, c.said) << c.destination;
    EXPECT_LE(said.size(), 79u);
  }
  // A report that went nowhere says only what went wrong with it.
  UseDestination((dir_ / "missing" / "report.prn").string());
  PrinterText(s, "R");
  EXPECT_NE(PrinterEndReport(s), "");
  fs::current_path(before);
  EXPECT_EQ(PrinterDeliveredAfter(s, notStarted), notStarted);
}

TEST_F(PrinterTest, FailureKeepsItsReasonWholeAndSaysNothingWasSent) {
  const fs::path missing = dir_ / std::string(120, 'm') / "report.prn";
  UseDestination(missing.string());
  PrinterText(s, "LOST");
  const std::string failure = PrinterEndReport(s);
  ExpectOneLineMessage(failure);
  EXPECT_EQ(failure.substr(0, 35), "REPORT NOT PRINTED: CANNOT OPEN ...");
  const std::string reason = "/report.prn: " + std::string(std::strerror(ENOENT));
  EXPECT_EQ(failure.substr(failure.size() - reason.size()), reason);
  EXPECT_EQ(PrinterDeliveredText(s), "");
}

TEST_F(PrinterTest, BareLpIsRefusedAndNamesTheQueueForm) {
  const fs::path before = fs::current_path();
  fs::current_path(dir_);
  UseDestination("lp");
  PrinterText(s, "PATIENT: DOE, JANE");
  PrinterNewLine(s);
  const std::string failure = PrinterEndReport(s);
  fs::current_path(before);
  ExpectOneLineMessage(failure);
  EXPECT_NE(failure.find("lp:"), std::string::npos) << failure;
  EXPECT_FALSE(fs::exists(dir_ / "lp"));
  EXPECT_EQ(PrinterDeliveredText(s), "");
  // Set right, the next report goes, and only it.
  UseDestination(file_.string());
  PrinterText(s, "NEXT");
  EXPECT_EQ(PrinterEndReport(s), "");
  EXPECT_EQ(ReadAll(file_), "NEXT");
}

// The print queue: a fake lp of the test's own stands first on the search path and records what it
// was given.
class PrinterQueueTest : public PrinterTest {
 protected:
  void SetUp() override {
    PrinterTest::SetUp();
    bin_ = dir_ / "bin";
    fs::create_directory(bin_);
    const char* path = std::getenv("PATH");
    setenv("PATH", (bin_.string() + ":" + (path ? path : "/usr/bin:/bin")).c_str(), 1);
  }

  void RecordingLp() {
    WriteScript(bin_ / "lp",
                "d=\"${0%/*}\"\n"
                "for a in \"$@\"; do printf '%s\\n' \"$a\"; done >> \"$d/args\"\n"
                "echo '--' >> \"$d/args\"\n"
                "cat >> \"$d/input\"\n"
                "echo job >> \"$d/jobs\"\n"
                "echo 'request id is ward-1 (1 file(s))'\n");
  }

  // The arguments of each job, in order.
  std::vector<std::vector<std::string>> Jobs() {
    std::vector<std::vector<std::string>> jobs(1);
    std::ifstream in(bin_ / "args");
    std::string line;
    while (std::getline(in, line)) {
      if (line == "--") {
        jobs.emplace_back();
      } else {
        jobs.back().push_back(line);
      }
    }
    jobs.pop_back();
    return jobs;
  }

  static std::string QueueOf(const std::vector<std::string>& args) {
    std::string queue = "(default)";
    for (size_t i = 0; i < args.size(); ++i) {
      if (args[i] == "-d") {
        EXPECT_LT(i + 1, args.size());
        if (i + 1 < args.size()) queue = args[i + 1];
      }
    }
    return queue;
  }

  static bool IsRaw(const std::vector<std::string>& args) {
    for (size_t i = 0; i + 1 < args.size(); ++i) {
      if (args[i] == "-o" && args[i + 1] == "raw") return true;
    }
    return false;
  }

  void PrintSmallReport() {
    PrinterText(s, "PATIENT: DOE, JANE");
    PrinterTab(s, 45);
    PrinterNumber(s, 25);
    PrinterNewLine(s);
    PrinterWide(s);
    PrinterText(s, "DOSING CONSULTATION");
    PrinterNewLine(s);
    PrinterText(s, "\x0c");
    PrinterNewLine(s);
  }
  const std::string kSmallReport = "PATIENT: DOE, JANE" + std::string(26, ' ') +
                                   " 25 \r\n\x0e" "DOSING CONSULTATION\r\n\x0c\r\n";

  SavedSetting savedPath_{"PATH"};
  fs::path bin_;
};

TEST_F(PrinterQueueTest, EachReportIsOneRawJobOnStandardInput) {
  RecordingLp();
  UseDestination("lp:");
  PrintSmallReport();
  EXPECT_EQ(PrinterEndReport(s), "");
  PrintSmallReport();
  EXPECT_EQ(PrinterEndReport(s), "");

  EXPECT_EQ(ReadAll(bin_ / "jobs"), "job\njob\n");
  EXPECT_EQ(ReadAll(bin_ / "input"), kSmallReport + kSmallReport);
  const auto jobs = Jobs();
  ASSERT_EQ(jobs.size(), 2u);
  for (const auto& args : jobs) {
    EXPECT_EQ(QueueOf(args), "(default)");
    EXPECT_TRUE(IsRaw(args));
  }
  EXPECT_FALSE(fs::exists(file_));
}

TEST_F(PrinterQueueTest, QueueNameIsOneArgumentThatNoShellReads) {
  RecordingLp();
  const fs::path planted = dir_ / "planted";
  const std::string queues[] = {
      "PHARMACY",
      "ward;touch " + planted.string(),
      "$(touch " + planted.string() + ")",
      "`touch " + planted.string() + "`",
      "q && touch " + planted.string(),
      "q | tee " + planted.string(),
      "q > " + planted.string(),
      "two words 'quoted' \"too\"",
  };
  for (const auto& queue : queues) {
    fs::remove(bin_ / "args");
    fs::remove(bin_ / "input");
    UseDestination("lp:" + queue);
    PrintSmallReport();
    EXPECT_EQ(PrinterEndReport(s), "") << queue;
    const auto jobs = Jobs();
    ASSERT_EQ(jobs.size(), 1u) << queue;
    EXPECT_EQ(QueueOf(jobs[0]), queue);
    EXPECT_TRUE(IsRaw(jobs[0])) << queue;
    EXPECT_EQ(ReadAll(bin_ / "input"), kSmallReport) << queue;
    EXPECT_FALSE(fs::exists(planted)) << queue;
  }
}

TEST_F(PrinterQueueTest, WhatLpSaysOnItsOutputStaysOffTheScreen) {
  // In scripted mode standard output carries the screens; lp's request id must not land there.
  RecordingLp();
  UseDestination("lp:PHARMACY");
  std::FILE* capture = std::tmpfile();
  ASSERT_NE(capture, nullptr);
  std::fflush(stdout);
  const int saved = dup(1);
  dup2(fileno(capture), 1);
  PrintSmallReport();
  const std::string failure = PrinterEndReport(s);
  std::fflush(stdout);
  dup2(saved, 1);
  close(saved);
  EXPECT_EQ(failure, "");
  EXPECT_EQ(std::ftell(capture), 0L);
  std::fseek(capture, 0, SEEK_END);
  EXPECT_EQ(std::ftell(capture), 0L);
  std::fclose(capture);
}

TEST_F(PrinterQueueTest, RefusedJobIsSaidInOneLine) {
  struct Case {
    const char* name;
    std::string lp;  // empty: no lp anywhere on the search path
  };
  const Case cases[] = {
      {"complains", "cat > /dev/null\necho 'lp: The printer or class does not exist.' >&2\nexit 1\n"},
      {"silent", "cat > /dev/null\nexit 2\n"},
      {"long complaint", "cat > /dev/null\necho \"lp: $(printf '%0200d' 0)\" >&2\necho second >&2\nexit 1\n"},
      // Gone before the report is written: the program must survive the broken pipe.
      {"exits at once", "exit 1\n"},
      {"killed", "kill -9 $$\n"},
      {"missing", ""},
  };
  for (const auto& c : cases) {
    fs::remove(bin_ / "lp");
    if (c.lp.empty()) {
      setenv("PATH", bin_.c_str(), 1);
    } else {
      WriteScript(bin_ / "lp", c.lp);
    }
    UseDestination("lp:PHARMACY");
    // Large enough that a spooler that never reads fills the pipe.
    for (int line = 0; line < 4000; ++line) {
      PrinterText(s, std::string(70, 'R'));
      PrinterNewLine(s);
    }
    const std::string failure = PrinterEndReport(s);
    SCOPED_TRACE(c.name);
    ExpectOneLineMessage(failure);
  }
}

TEST_F(PrinterQueueTest, RowTwentyFourNamesTheQueue) {
  RecordingLp();
  const struct {
    std::string setting;
    std::string said;
  } cases[] = {
      {"lp:LASER2", "REPORT SENT TO PRINTER QUEUE LASER2"},
      {"lp:", "REPORT SENT TO THE DEFAULT PRINTER QUEUE"},
  };
  for (const auto& c : cases) {
    UseDestination(c.setting);
    PrintSmallReport();
    EXPECT_EQ(PrinterEndReport(s), "");
    EXPECT_EQ(PrinterDeliveredText(s), c.said);
    EXPECT_EQ(PrinterDeliveredAfter(s, "MONOLIST.BAT COULD NOT BE STARTED"),
              "MONOLIST.BAT COULD NOT BE STARTED; " + c.said);
  }
  // Refused by the queue: nothing is said to have been sent.
  WriteScript(bin_ / "lp", "cat > /dev/null\necho 'lp: Unable to connect to server' >&2\nexit 1\n");
  UseDestination("lp:LASER2");
  PrintSmallReport();
  EXPECT_EQ(PrinterEndReport(s), "REPORT NOT PRINTED: lp: Unable to connect to server");
  EXPECT_EQ(PrinterDeliveredText(s), "");
}

// A store is set but its helper cannot be reached (here: a suite folder without dosing-records):
// the paper report is delivered whole all the same, and the row says where it went, then why it
// was not recorded, for a file and for a print queue alike. A report that reached no printer is
// not recorded, so nothing more is said of it.
TEST_F(PrinterTest, AReportNotRecordedIsDeliveredWholeAndTheRowSaysBoth) {
  s.settings.suiteDir = dir_;
  s.settings.records = {RecordStore::Kind::kSqlite, (dir_ / "records.db").string()};
  PrinterText(s, "REPORT");
  PrinterNewLine(s);
  const std::string said = PrinterEndReport(s);
  EXPECT_EQ(ReadAll(file_), "REPORT\r\n");
  EXPECT_EQ(said.rfind("REPORT WRITTEN TO ", 0), 0u) << said;
  EXPECT_NE(said.find("/report.prn; REPORT NOT RECORDED: dosing-records MISSING"), std::string::npos)
      << said;
  ExpectOneLineMessage(said);

  WriteScript(dir_ / "lp", "#!/bin/sh\ncat >/dev/null\n");
  SavedSetting savedPath("PATH");
  const char* path = std::getenv("PATH");
  setenv("PATH", (dir_.string() + ":" + (path ? path : "/usr/bin:/bin")).c_str(), 1);
  UseDestination("lp:LASER2");
  PrinterText(s, "REPORT");
  // The queue's line whole, and the reason whole after it, said shorter to fit.
  EXPECT_EQ(PrinterEndReport(s), "REPORT SENT TO PRINTER QUEUE LASER2; NOT RECORDED: dosing-records MISSING");

  UseDestination((dir_ / "no-such-folder" / "report.prn").string());
  PrinterText(s, "REPORT");
  const std::string failed = PrinterEndReport(s);
  EXPECT_EQ(failed.rfind("REPORT NOT PRINTED: ", 0), 0u) << failed;
  EXPECT_EQ(failed.find("NOT RECORDED"), std::string::npos) << failed;
}

// What dosing-records says of a store it cannot write is long; row 24 reads its short reason
// whole beside the report file's own name, and the whole line stays dosing-records' own.
TEST_F(PrinterTest, ANotRecordedReportSaysItsShortReasonWholeBesideTheFilesName) {
  s.settings.suiteDir = dir_;
  s.settings.records = {RecordStore::Kind::kPostgresql, "records"};
  const struct {
    std::string helperSays;
    std::string file;
    std::string row;  // after the file's path
  } cases[] = {
      {"SERVICE NOT FOUND: definition of service \"records\" not found", "reports.prn",
       "/reports.prn; REPORT NOT RECORDED: SERVICE NOT FOUND"},
      {"SERVER DOWN: connection to server on socket \"/var/run/postgresql/.s.PGSQL.5432\" failed: No such "
       "file or directory",
       "r.prn", "/r.prn; REPORT NOT RECORDED: SERVER DOWN"},
      {"NO PERMISSION: /var/lib/dosing-suite/records.db: Permission denied", "reports.prn",
       "/reports.prn; REPORT NOT RECORDED: NO PERMISSION"},
      {"STORE LOCKED: database is locked", "reports.prn", "/reports.prn; REPORT NOT RECORDED: STORE LOCKED"},
      // A long file name keeps its place: the reason is said shorter, still in whole words.
      {"SERVICE NOT FOUND: definition of service \"records\" not found", "dosing-consultations.prn",
       "/dosing-consultations.prn; NOT RECORDED: SERVICE NOT FOUND"},
  };
  for (const auto& c : cases) {
    WriteScript(dir_ / "dosing-records", "cat >/dev/null\necho 'dosing-records: " + c.helperSays + "' >&2\nexit 1\n");
    UseDestination((dir_ / c.file).string());
    PrinterText(s, "REPORT");
    const std::string said = PrinterEndReport(s);
    ExpectOneLineMessage(said);
    EXPECT_EQ(said.rfind("REPORT WRITTEN TO ", 0), 0u) << said;
    EXPECT_EQ(said.substr(said.size() - std::min(said.size(), c.row.size())), c.row) << said;
    EXPECT_EQ(PrinterFollowingLine(s), "");
  }
}

// The PDF copy failed as well: both are said in whole words, on one row when they fit, or the
// copy first and the record after a key.
TEST_F(PrinterTest, APdfFaultAndANotRecordedReportAreBothSaidWhole) {
  s.settings.suiteDir = dir_;
  s.settings.records = {RecordStore::Kind::kPostgresql, "records"};
  s.settings.pdfFolder = (dir_ / "pdf").string();
  WriteScript(dir_ / "dosing-records",
              "cat >/dev/null\necho 'dosing-records: SERVER DOWN: connection to server failed' >&2\nexit 1\n");
  WriteScript(dir_ / "dosing-pdf", "cat >/dev/null\nprintf 'CANNOT OPEN FOLDER \\n: Permission denied\\n'\nexit 1\n");
  PrinterText(s, "REPORT");
  const std::string first = PrinterEndReport(s);
  ExpectOneLineMessage(first);
  EXPECT_EQ(first.rfind("PDF NOT WRITTEN: CANNOT OPEN FOLDER ", 0), 0u) << first;
  EXPECT_EQ(LastOf(first, 23), "/pdf: Permission denied") << first;
  const std::string second = PrinterFollowingLine(s);
  ExpectOneLineMessage(second);
  EXPECT_EQ(second.rfind("REPORT WRITTEN TO ", 0), 0u) << second;
  EXPECT_EQ(LastOf(second, 45), "/report.prn; REPORT NOT RECORDED: SERVER DOWN") << second;
  EXPECT_EQ(PrinterFollowingLine(s), "") << "said once";

  WriteScript(dir_ / "dosing-pdf", "cat >/dev/null\necho 'REPORT TOO LONG'\nexit 2\n");
  PrinterText(s, "REPORT");
  EXPECT_EQ(PrinterEndReport(s), "PDF NOT WRITTEN: REPORT TOO LONG; REPORT NOT RECORDED: SERVER DOWN");
  EXPECT_EQ(PrinterFollowingLine(s), "");
}

}  // namespace
}  // namespace dosing
