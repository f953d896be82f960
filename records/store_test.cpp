// The record store, the same table of tests for an SQLite file and for a real PostgreSQL server of
// the test's own (started once with initdb on a Unix socket, stopped at the end; the PostgreSQL
// cases are skipped, with the reason, where Debian's server package is not installed).

#include "records/store.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "records/report_text.h"
#include "records/tool.h"
#include "tests/support.h"

namespace records {
namespace {

namespace fs = std::filesystem;
using dosing::RecordRequest;
using dosing::testing::CommandOutput;
using dosing::testing::SavedSetting;
using dosing::testing::TempFolder;

// The PostgreSQL server, started the first time a case needs it.
class PostgresServer {
 public:
  static PostgresServer& Get() {
    static PostgresServer server;
    return server;
  }
  bool running() const { return !serviceFile_.empty(); }
  const std::string& why() const { return why_; }
  const std::string& serviceFile() const { return serviceFile_; }
  ~PostgresServer() {
    if (!folder_.empty()) {
      // A server that will not stop is left to the folder's removal.
      [[maybe_unused]] const int stopped = std::system((Script() + " stop " + folder_ + " >/dev/null 2>&1").c_str());
      std::error_code ignored;
      fs::remove_all(folder_, ignored);
    }
  }

 private:
  static std::string Script() { return std::string(DOSING_SOURCE_DIR) + "/tests/postgres_cluster.sh"; }
  PostgresServer() {
    char name[] = "/tmp/dosing-pg-XXXXXX";
    if (mkdtemp(name) == nullptr) {
      why_ = "no temporary folder";
      return;
    }
    folder_ = name;
    chmod(name, 0755);
    const std::string out = CommandOutput(Script() + " start " + folder_ + " 2>&1");
    // A start counts as good only if the output names the service file. Otherwise serviceFile_
    // stays empty, running() is false, and the output, error text included, becomes the reason the
    // PostgreSQL cases are skipped.
    if (out.find("pg_service.conf") == std::string::npos) {
      why_ = "PostgreSQL could not be started here: " + out;
      return;
    }
    serviceFile_ = folder_ + "/pg_service.conf";
  }
  std::string folder_;
  std::string serviceFile_;
  std::string why_;
};

// Runs each case once for each kind of store. SetUp puts the same location in location_, for cases
// that call OpenStore, and in DOSING_RECORDS, for those that go through the tool, so both look at
// one store.
class StoreTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    if (GetParam() == "sqlite") {
      // The file is made empty by whoever sets the store up; its table on first use.
      std::ofstream(temp_.path() + "/records.db");
      location_ = "sqlite:" + temp_.path() + "/records.db";
    } else {
      PostgresServer& server = PostgresServer::Get();
      if (!server.running()) GTEST_SKIP() << server.why();
      setenv("PGSERVICEFILE", server.serviceFile().c_str(), 1);
      location_ = "postgresql:dosingtest";
      // Each case starts from an empty store.
      CommandOutput("psql service=dosingtest -q -c 'DROP TABLE IF EXISTS dosing_reports, "
                    "dosing_schema' 2>&1");
    }
    setenv("DOSING_RECORDS", location_.c_str(), 1);
  }

  static RecordRequest Report(const std::string& key, std::time_t when, const std::string& patient) {
    RecordRequest r;
    r.key = key;
    r.when = when;
    r.program = "aminodose";
    r.calculation = "GENTAMICIN: INITIAL DOSE";
    r.admittingNumber = patient;
    r.patientName = "DOE, JOHN";
    r.roomNumber = "401";
    r.pharmacist = "SMITH";
    r.dose = 120;
    r.intervalHours = 8;
    r.printed = "\x0e  KVR HOSPITAL PHARMACY\r\n\r\nPATIENT: DOE, JOHN\r\n\x0c\r\n";
    r.deliveredTo = "REPORT WRITTEN TO dosing-reports.prn";
    return r;
  }

  // Calls the tool inside this process, so a StoreError it lets through reaches the case as an
  // exception and not as a status.
  int Tool(const std::vector<std::string>& args, std::string* out, std::string* err = nullptr,
           const std::string& in = "") {
    std::istringstream input(in);
    std::ostringstream output, error;
    const int status = RunTool(args, input, output, error);
    *out = output.str();
    if (err) *err = error.str();
    return status;
  }

  SavedSetting records_{"DOSING_RECORDS"};
  SavedSetting service_{"PGSERVICEFILE"};
  TempFolder temp_;
  std::string location_;
};

TEST_P(StoreTest, HostileTextInEveryFieldIsKeptExactlyAndShownHarmlessly) {
  // Eight texts go through the text fields and must come back byte for byte. The one with a NUL is
  // given its length, 10, because a plain literal would end at the NUL and test only its first 3
  // bytes.
  const std::string hostile[] = {
      "O'BRIEN \"JR\"",
      "'; DROP TABLE dosing_reports; --",
      std::string("NUL\0INSIDE", 10),
      "\x1b[2J\x1b]0;TITLE\x07",
      std::string(100000, 'W'),
      "M\xc3\xbcLLER D\xc5\x99\xc3\x81K",
      "\xff\xfe not UTF-8",
      "$1 ?1 %s %n",
  };
  auto store = OpenStore(location_, true);
  long long n = 0;
  for (const std::string& text : hostile) {
    ++n;
    // Each text needs a key of its own: a repeated one would count as a reprint, and Get would
    // return the first text.
    RecordRequest r = Report("key-" + std::to_string(n), 1000 + n, text);
    r.calculation = r.patientName = r.roomNumber = r.pharmacist = r.recommendation = r.pdfFile =
        r.deliveredTo = text;
    r.printed = text + "\r\n";
    const long long id = store->Record(r);
    const auto back = store->Get(id);
    ASSERT_TRUE(back.has_value());
    for (const auto& [kept, sent] :
         {std::pair{back->admittingNumber, r.admittingNumber}, {back->patientName, r.patientName},
          {back->calculation, r.calculation}, {back->roomNumber, r.roomNumber},
          {back->pharmacist, r.pharmacist}, {back->recommendation, r.recommendation},
          {back->printed, r.printed}, {back->pdfFile, r.pdfFile},
          {back->deliveredTo, r.deliveredTo}}) {
      EXPECT_EQ(kept, sent) << "record " << n;
    }
  }
  // The table is still whole, and what the tool shows holds no control code.
  std::string listed;
  ASSERT_EQ(Tool({"list"}, &listed), 0);
  EXPECT_EQ(std::count(listed.begin(), listed.end(), '\n'), static_cast<long>(std::size(hostile)));
  for (const char c : listed) {
    EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 32) << int(c);
  }
  std::string shown;
  // Ids start at 1 in a new table, so record 4 is the text with escapes. ESC [ 2 goes and J stays,
  // ESC ] 0 goes and ;TITLE stays, the byte 07 turns into a question mark, and the carriage return
  // is dropped.
  ASSERT_EQ(Tool({"show", "4"}, &shown), 0);
  // As the printer takes it: an escape and the two characters after it are one printer command.
  EXPECT_EQ(shown, "J;TITLE?\n");
}

// The same key comes at 100, 160 and 170: one row, its id unchanged, two reprints, and the time
// still that of the first.
TEST_P(StoreTest, AReprintIsCountedOnItsRecordNotStoredAgain) {
  auto store = OpenStore(location_, true);
  const long long first = store->Record(Report("one", 100, "12345"));
  EXPECT_EQ(store->Record(Report("one", 160, "12345")), first);
  EXPECT_EQ(store->Record(Report("one", 170, "12345")), first);
  const auto all = store->List({});
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].reprints, 2);
  EXPECT_EQ(all[0].when, 100);
  std::string listed;
  ASSERT_EQ(Tool({"list"}, &listed), 0);
  EXPECT_NE(listed.find("(REPRINTED 2)"), std::string::npos) << listed;
}

// b is 600 seconds after a, and c a day after a. Using b's own time as since and then as until
// tests the edges: since keeps b, until leaves it out.
TEST_P(StoreTest, ListFiltersAndPutsTheNewestFirst) {
  auto store = OpenStore(location_, true);
  RecordRequest a = Report("a", 1'800'000'000, "111");
  RecordRequest b = Report("b", 1'800'000'600, "222");
  b.program = "vancodose";
  b.pharmacist = "JONES";
  RecordRequest c = Report("c", 1'800'086'400, "111");
  for (const auto* r : {&a, &b, &c}) store->Record(*r);
  const auto with = [](auto set) {
    Filter f;
    set(f);
    return f;
  };
  struct Case {
    Filter filter;
    std::vector<std::string> keys;
  } cases[] = {
      {Filter(), {"c", "b", "a"}},
      {with([](Filter& f) { f.admittingNumber = "111"; }), {"c", "a"}},
      {with([](Filter& f) { f.program = "vancodose"; }), {"b"}},
      {with([](Filter& f) { f.pharmacist = "SMITH"; }), {"c", "a"}},
      {with([](Filter& f) { f.since = 1'800'000'600; }), {"c", "b"}},
      {with([](Filter& f) { f.until = 1'800'000'600; }), {"a"}},
      {with([](Filter& f) { f.admittingNumber = "999"; }), {}},
  };
  for (const Case& k : cases) {
    std::vector<std::string> keys;
    for (const auto& r : store->List(k.filter)) keys.push_back(r.key);
    EXPECT_EQ(keys, k.keys);
  }
  std::string out, err;
  EXPECT_EQ(Tool({"list", "--since", "yesterday"}, &out, &err), 2);
  EXPECT_NE(err.find("YYYY-MM-DD"), std::string::npos);
  EXPECT_EQ(Tool({"list", "--colour", "red"}, &out, &err), 2);
}

TEST_P(StoreTest, ExportIsOneQuotedCsvRowAReport) {
  auto store = OpenStore(location_, true);
  RecordRequest r = Report("k", 1'800'000'000, "A\"B,C\nD");
  r.rate = 0.5;
  store->Record(r);
  std::string csv;
  ASSERT_EQ(Tool({"export", "--csv", "--exact"}, &csv), 0);
  EXPECT_EQ(csv.substr(0, csv.find("\r\n")),
            "id,recorded_at,program,calculation,admitting_number,patient_name,room_number,"
            "pharmacist,dose,interval_hours,rate,recommendation,delivered_to,pdf_file,reprints");
  EXPECT_NE(csv.find(",\"aminodose\",\"GENTAMICIN: INITIAL DOSE\",\"A\"\"B,C\nD\",\"DOE, JOHN\","
                     "\"401\",\"SMITH\",120,8,0.5,\"\",\"REPORT WRITTEN TO dosing-reports.prn\",\"\",0\r\n"),
            std::string::npos)
      << csv;
}

// By default a typed text cannot become a spreadsheet's formula nor a terminal's command; --exact
// gives the bytes as stored, for an audit.
TEST_P(StoreTest, ExportIsSafeInASpreadsheetAndAtATerminalUnlessExactIsAsked) {
  const struct {
    std::string typed;
    std::string safe;
  } cases[] = {
      {"=HYPERLINK(\"http://x.example/?\"&A1,\"CLICK\")", "'=HYPERLINK(\"\"http://x.example/?\"\"&A1,\"\"CLICK\"\")"},
      {"=1+1", "'=1+1"},
      {"+12345", "'+12345"},
      {"-2+3", "'-2+3"},
      {"@SUM(A1)", "'@SUM(A1)"},
      {"\tTAB", "'?TAB"},
      {"\rCR", "'?CR"},
      {"\x1b]0;PWNED\x07\x1b[2J", "?]0;PWNED??[2J"},
      {"DOE=1", "DOE=1"},
      {"M\xc3\xbcLLER", "M\xc3\xbcLLER"},
  };
  auto store = OpenStore(location_, true);
  int n = 0;
  for (const auto& c : cases) {
    ++n;
    RecordRequest r = Report("k" + std::to_string(n), 1'800'000'000 + n, "1");
    r.patientName = c.typed;
    store->Record(r);
  }
  std::string safe, exact;
  ASSERT_EQ(Tool({"export", "--csv"}, &safe), 0);
  ASSERT_EQ(Tool({"export", "--csv", "--exact"}, &exact), 0);
  for (const auto& c : cases) {
    std::string quoted;
    for (const char ch : c.typed) quoted += ch == '"' ? std::string("\"\"") : std::string(1, ch);
    EXPECT_NE(safe.find(",\"" + c.safe + "\","), std::string::npos) << c.safe << " in\n" << safe;
    EXPECT_NE(exact.find(",\"" + quoted + "\","), std::string::npos) << quoted;
  }
  for (const char ch : safe) EXPECT_TRUE(ch == '\r' || ch == '\n' || static_cast<unsigned char>(ch) >= 32) << int(ch);
  std::string out, err;
  EXPECT_EQ(Tool({"export", "--csv", "--raw"}, &out, &err), 2);
}

TEST_P(StoreTest, TheSchemaCarriesItsVersionAndAnOlderStoreIsBroughtUpToDate) {
  {
    // The block closes the first store, so what follows has to find the table and its version in
    // the store itself.
    auto store = OpenStore(location_, true);
    EXPECT_EQ(store->SchemaVersion(), kSchemaVersion);
  }
  // Opening again changes nothing and keeps what is there.
  OpenStore(location_, true)->Record(Report("x", 5, "1"));
  EXPECT_EQ(OpenStore(location_, true)->List({}).size(), 1u);
  // A file that is not there is never made, neither by reading nor by recording: it was removed,
  // or its share is not mounted.
  if (GetParam() == "sqlite") {
    for (const bool create : {false, true}) {
      try {
        OpenStore("sqlite:" + temp_.path() + "/none.db", create);
        ADD_FAILURE() << "a missing store opened";
      } catch (const StoreError& e) {
        EXPECT_EQ(std::string(e.what()), "STORE MISSING: " + temp_.path() + "/none.db");
      }
      EXPECT_FALSE(fs::exists(temp_.path() + "/none.db"));
    }
  }
}

// Each recording is a connection of its own that leaves the journal in place: the journal must
// still be emptied now and then, or it grows by every report and each recording, which reads it
// whole first, costs more than the one before.
TEST_P(StoreTest, TheJournalStaysSmallOverManyRecordings) {
  if (GetParam() != "sqlite") GTEST_SKIP() << "the journal is SQLite's";
  const std::string journal = temp_.path() + "/records.db-wal";
  std::uintmax_t largest = 0;
  for (int n = 0; n < 400; ++n) {
    OpenStore(location_, true)->Record(Report("j" + std::to_string(n), 1000 + n, "1"));
    std::error_code error;
    const std::uintmax_t size = fs::file_size(journal, error);
    if (!error) largest = std::max(largest, size);
  }
  EXPECT_EQ(OpenStore(location_, false)->Count({}), 400);
  EXPECT_LT(largest, 1'000'000u) << "the journal grew to " << largest << " bytes";
}

TEST_P(StoreTest, EightProgramsRecordingAThousandReportsAtOnceLoseNone) {
  // Makes the table before the fork. The store it returns is closed at once, so no child inherits
  // that connection; SQLite does not allow one to be carried across a fork.
  OpenStore(location_, true);
  const std::string tool = std::string(DOSING_SUITE_BUILD_DIR) + "/dosing-records";
  std::vector<pid_t> children;
  for (int program = 0; program < 8; ++program) {
    const pid_t pid = fork();
    if (pid == 0) {
      int failures = 0;
      for (int n = 0; n < 125; ++n) {
        // Keys run from p0-0 to p7-124, all different, so 8 times 125 gives 1000 records and none
        // is taken for a reprint.
        const std::string request = dosing::EncodeRecordRequest(
            Report("p" + std::to_string(program) + "-" + std::to_string(n), 1000 + n, "1"));
        // Each report gets a tool process of its own, which finds the store through the inherited
        // DOSING_RECORDS.
        FILE* pipe = popen((tool + " record >/dev/null").c_str(), "w");
        fwrite(request.data(), 1, request.size(), pipe);
        failures += pclose(pipe) != 0;
      }
      // _exit skips the destructors of static objects; a plain exit in a child would run
      // PostgresServer's and stop the server under the others.
      _exit(failures == 0 ? 0 : 1);
    }
    children.push_back(pid);
  }
  for (const pid_t pid : children) {
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  EXPECT_EQ(OpenStore(location_, false)->List({}).size(), 1000u);
}

TEST_P(StoreTest, WhatTheToolCannotDoIsOneLineAndANonZeroStatus) {
  std::string out, err;
  // Nothing recorded yet: an empty store, no fault; reading it makes nothing.
  EXPECT_EQ(Tool({"list"}, &out, &err), 0);
  EXPECT_EQ(out + err, "");
  EXPECT_EQ(Tool({"export", "--csv"}, &out, &err), 0);
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
  EXPECT_EQ(Tool({"show", "7"}, &out, &err), 2);
  EXPECT_EQ(err, "dosing-records: NO RECORD 7\n");
  EXPECT_EQ(OpenStore(location_, false)->SchemaVersion(), 0);
  OpenStore(location_, true);
  EXPECT_EQ(Tool({"show", "7"}, &out, &err), 2);
  EXPECT_EQ(err, "dosing-records: NO RECORD 7\n");
  EXPECT_EQ(Tool({"show", "x"}, &out, &err), 2);
  EXPECT_EQ(Tool({"record"}, &out, &err, "NOT A REQUEST"), 2);
  EXPECT_NE(err.find("NOT A RECORD REQUEST"), std::string::npos);
  EXPECT_EQ(Tool({"frobnicate"}, &out, &err), 2);
  EXPECT_THROW(OpenStore("mysql:x", true), StoreError);
  // An empty filter would list every patient.
  for (const char* option : {"--patient", "--program", "--pharmacist"}) {
    EXPECT_EQ(Tool({"list", option, ""}, &out, &err), 2) << option;
    EXPECT_NE(err.find("NEEDS A VALUE"), std::string::npos) << err;
    EXPECT_EQ(out, "");
  }
}

// Without a filter, the newest 100, and how many more there are; --all and any filter list every
// report they keep.
TEST_P(StoreTest, ListWithoutAFilterShowsTheNewestHundredAndSaysHowManyMore) {
  auto store = OpenStore(location_, true);
  for (int n = 1; n <= 103; ++n) store->Record(Report("k" + std::to_string(n), 1'800'000'000 + n, "1"));
  std::string out;
  ASSERT_EQ(Tool({"list"}, &out), 0);
  std::vector<std::string> lines;
  for (std::istringstream in(out); std::getline(in, lines.emplace_back());) {
  }
  lines.pop_back();
  ASSERT_EQ(lines.size(), 101u) << out;
  EXPECT_EQ(lines[0].rfind("103  ", 0), 0u);
  EXPECT_EQ(lines[99].rfind("4  ", 0), 0u);
  EXPECT_NE(lines[100].find("3 MORE"), std::string::npos) << lines[100];
  EXPECT_NE(lines[100].find("--all"), std::string::npos) << lines[100];
  ASSERT_EQ(Tool({"list", "--all"}, &out), 0);
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 103);
  ASSERT_EQ(Tool({"list", "--patient", "1"}, &out), 0);
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 103);
  EXPECT_EQ(store->Count({}), 103);
}

// A copy of the store's first record, `count` times over, each its own patient and moment.
void CopyFirstRecord(const std::string& kind, const std::string& location, int count) {
  const std::string n = std::to_string(count);
  if (kind == "sqlite") {
    ASSERT_EQ(std::system(("sqlite3 " + location.substr(7) +
                           " \"WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < " + n +
                           ") INSERT INTO dosing_reports (report_key, recorded_at, program, calculation, "
                           "admitting_number, patient_name, room_number, pharmacist, dose, interval_hours, "
                           "rate, recommendation, printed, delivered_to, pdf_file) SELECT CAST(report_key || n "
                           "AS BLOB), recorded_at + n, program, calculation, CAST(admitting_number || n AS BLOB), "
                           "patient_name, room_number, pharmacist, dose, interval_hours, rate, recommendation, "
                           "printed, delivered_to, pdf_file FROM dosing_reports, c WHERE id = 1\"")
                              .c_str()),
              0);
  } else {
    ASSERT_EQ(std::system(("psql service=dosingtest -q -c \"INSERT INTO dosing_reports (report_key, "
                           "recorded_at, program, calculation, admitting_number, patient_name, room_number, "
                           "pharmacist, dose, interval_hours, rate, recommendation, printed, delivered_to, "
                           "pdf_file) SELECT report_key || convert_to(n::text, 'UTF8'), recorded_at + n, "
                           "program, calculation, admitting_number || convert_to(n::text, 'UTF8'), "
                           "patient_name, room_number, pharmacist, dose, interval_hours, rate, recommendation, "
                           "printed, delivered_to, pdf_file FROM dosing_reports, generate_series(1, " + n +
                           ") n WHERE id = 1\"")
                              .c_str()),
              0);
  }
}

// dosing-records with the arguments, its output thrown away: its exit status and its peak memory.
std::pair<int, long> RunMeasured(const std::vector<std::string>& args) {
  const std::string tool = std::string(DOSING_SUITE_BUILD_DIR) + "/dosing-records";
  const pid_t pid = fork();
  if (pid == 0) {
    if (std::freopen("/dev/null", "w", stdout) == nullptr) _exit(127);
    std::vector<char*> argv{const_cast<char*>(tool.c_str())};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(tool.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, usage.ru_maxrss};
}

// list and export hand each report on as it is read: their memory does not grow with the store.
TEST_P(StoreTest, ListAndExportOfALargeStoreTakeLittleMemory) {
  if (GetParam() == "sqlite" && std::system("command -v sqlite3 >/dev/null") != 0) {
    GTEST_SKIP() << "sqlite3 (package sqlite3) is not installed";
  }
  RecordRequest r = Report("large", 1'800'000'000, "P");
  r.printed = std::string(3000, 'R');
  r.recommendation = std::string(200, 'T');
  OpenStore(location_, true)->Record(r);
  CopyFirstRecord(GetParam(), location_, 60'000);
  EXPECT_EQ(OpenStore(location_, false)->Count({}), 60'001);
  for (const auto& args : {std::vector<std::string>{"export", "--csv"}, {"list", "--all"}}) {
    const auto [status, peakKb] = RunMeasured(args);
    EXPECT_EQ(status, 0) << args[0];
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer holds freed memory back to catch a use after it is freed, so the tool grows
    // by design there; the build as shipped keeps the memory bound.
    continue;
#endif
    EXPECT_LT(peakKb, 20'000) << args[0] << ": " << peakKb << " kB";
  }
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "built with AddressSanitizer: the memory bound is not measured";
#endif
}

// Each filter is served by its index: the statement holds only the conditions of the filters
// given, so SQLite's plan searches the index instead of reading the whole table.
TEST(ListStatementTest, EachFilterIsServedByAnIndex) {
  if (std::system("command -v sqlite3 >/dev/null") != 0) GTEST_SKIP() << "sqlite3 is not installed";
  TempFolder temp;
  const std::string file = temp.path() + "/records.db";
  std::ofstream{file};
  OpenStore("sqlite:" + file, true);
  Filter patient, patientSince, newest, since;
  patient.admittingNumber = patientSince.admittingNumber = "12345";
  patientSince.since = since.since = 1'800'000'000;
  const struct {
    Filter filter;
    std::optional<size_t> limit;
    const char* index;
  } cases[] = {
      {patient, std::nullopt, "dosing_reports_patient"},
      {patientSince, std::nullopt, "dosing_reports_patient"},
      {newest, 100, "dosing_reports_time"},
      {since, std::nullopt, "dosing_reports_time"},
  };
  for (const auto& c : cases) {
    const std::string plan =
        CommandOutput("sqlite3 " + file + " 'EXPLAIN QUERY PLAN " + ListStatement(c.filter, c.limit) + "'");
    EXPECT_NE(plan.find(c.index), std::string::npos) << plan;
    EXPECT_EQ(plan.find("TEMP B-TREE"), std::string::npos) << "sorted apart: " << plan;
    EXPECT_EQ(plan.find("SCAN dosing_reports\n"), std::string::npos) << plan;
  }
}

// A new store, its schema not made yet, with 16 programs recording at once: making the schema and
// switching the journal waits its turn as any write does, and every report is kept.
TEST_P(StoreTest, SixteenRecordingAtOnceOnANewStoreKeepEveryReport) {
  const std::string tool = std::string(DOSING_SUITE_BUILD_DIR) + "/dosing-records";
  for (int round = 0; round < 12; ++round) {
    if (GetParam() == "sqlite") {
      for (const char* end : {"", "-wal", "-shm"}) fs::remove(temp_.path() + "/records.db" + end);
      std::ofstream(temp_.path() + "/records.db");
    } else {
      CommandOutput("psql service=dosingtest -q -c 'DROP TABLE IF EXISTS dosing_reports, dosing_schema' 2>&1");
    }
    // All sixteen started, each held before it runs until its report is handed to it through a
    // FIFO; the reports then handed to them at once, so that they open the new store together.
    std::vector<pid_t> children;
    for (int n = 0; n < 16; ++n) {
      const std::string fifo = temp_.path() + "/report" + std::to_string(n);
      fs::remove(fifo);
      ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
      const pid_t pid = fork();
      if (pid == 0) {
        const int input = open(fifo.c_str(), O_RDONLY);
        dup2(input, 0);
        if (std::freopen("/dev/null", "w", stdout) == nullptr) _exit(127);
        execl(tool.c_str(), tool.c_str(), "record", static_cast<char*>(nullptr));
        _exit(127);
      }
      children.push_back(pid);
    }
    std::vector<std::thread> handing;
    for (int n = 0; n < 16; ++n) {
      handing.emplace_back([&, n] {
        const std::string request = dosing::EncodeRecordRequest(Report("r" + std::to_string(n), 1000, "1"));
        std::ofstream(temp_.path() + "/report" + std::to_string(n)) << request;
      });
    }
    for (auto& t : handing) t.join();
    int failed = 0;
    for (const pid_t pid : children) {
      int status = 0;
      waitpid(pid, &status, 0);
      failed += !WIFEXITED(status) || WEXITSTATUS(status) != 0;
    }
    EXPECT_EQ(failed, 0) << "round " << round;
    EXPECT_EQ(OpenStore(location_, false)->Count({}), 16) << "round " << round;
  }
}

// Only a store with no schema yet is empty; a store that cannot be read is said as what it is,
// never as a store without records.
TEST(StoreFaultTest, ADamagedStoreIsSaidAsSuchNotAsEmpty) {
  if (std::system("command -v sqlite3 >/dev/null") != 0) GTEST_SKIP() << "sqlite3 is not installed";
  TempFolder temp;
  SavedSetting records("DOSING_RECORDS");
  const std::string file = temp.path() + "/records.db";
  setenv("DOSING_RECORDS", ("sqlite:" + file).c_str(), 1);
  const auto spoil = [&](const std::string& how) {
    fs::remove(file);
    std::ofstream{file};
    {
      auto store = OpenStore("sqlite:" + file, true);
      for (int n = 0; n < 50; ++n) {
        RecordRequest r;
        r.key = "k" + std::to_string(n);
        r.program = "aminodose";
        r.printed = std::string(2000, 'R');
        store->Record(r);
      }
    }
    // Its journal copied into it first, so that what is spoiled is what is read.
    ASSERT_EQ(std::system(("sqlite3 " + file + " 'PRAGMA wal_checkpoint(TRUNCATE)' >/dev/null").c_str()), 0);
    const auto size = fs::file_size(file);
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    if (how == "header") {
      f.write("NOT A DATABASE!", 15);
    } else if (how == "page 2") {
      // The schema's own table, the first made, is the store's second page.
      f.seekp(4096);
      f.write(std::string(4096, '\x5a').data(), 4096);
    } else if (how == "truncated") {
      f.close();
      fs::resize_file(file, size / 3);
    } else {
      std::string noise(size, 0);
      for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 2654435761u) >> 13);
      f.write(noise.data(), static_cast<std::streamsize>(noise.size()));
    }
  };
  for (const std::string how : {"header", "page 2", "truncated", "random bytes"}) {
    spoil(how);
    for (const auto& args : {std::vector<std::string>{"list"}, {"show", "1"}, {"export", "--csv"},
                             {"reprint", "1", "--printer", temp.path() + "/copy.prn"}}) {
      std::istringstream in;
      std::ostringstream out, err;
      try {
        RunTool(args, in, out, err);
        ADD_FAILURE() << how << ": " << args[0] << " read the store: " << out.str() << err.str();
      } catch (const StoreError& e) {
        const std::string said = e.what();
        EXPECT_TRUE(said.rfind("NOT A RECORD STORE: ", 0) == 0 || said.rfind("STORE DAMAGED: ", 0) == 0)
            << how << ": " << args[0] << ": " << said;
      }
    }
  }
}

// The parameter becomes the end of each case's name, where GoogleTest takes only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(EveryKindOfStore, StoreTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

// ESC I 1 and the double-width code vanish, the tab becomes a question mark, and the last CR LF
// leaves an empty line once the form feed before it is dropped. Text without a final line feed is
// given one.
TEST(ReportAsTextTest, ThePrintersControlsAreLeftOutAndLinesEndInALineFeed) {
  EXPECT_EQ(ReportAsText("\x1bI1\x0e  TITLE\r\nA\tB\r\n\x0c\r\n"), "  TITLE\nA?B\n\n");
  EXPECT_EQ(ReportAsText("no end"), "no end\n");
}

}  // namespace
}  // namespace records
