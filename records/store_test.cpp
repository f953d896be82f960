// The record store, the same table of tests for an SQLite file and for a real PostgreSQL server of
// the test's own (started once with initdb on a Unix socket, stopped at the end; the PostgreSQL
// cases are skipped, with the reason, where Debian's server package is not installed).

#include "records/store.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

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
  ASSERT_EQ(Tool({"show", "4"}, &shown), 0);
  // As the printer takes it: an escape and the two characters after it are one printer command.
  EXPECT_EQ(shown, "J;TITLE?\n");
}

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
  ASSERT_EQ(Tool({"export", "--csv"}, &csv), 0);
  EXPECT_EQ(csv.substr(0, csv.find("\r\n")),
            "id,recorded_at,program,calculation,admitting_number,patient_name,room_number,"
            "pharmacist,dose,interval_hours,rate,recommendation,delivered_to,pdf_file,reprints");
  EXPECT_NE(csv.find(",\"aminodose\",\"GENTAMICIN: INITIAL DOSE\",\"A\"\"B,C\nD\",\"DOE, JOHN\","
                     "\"401\",\"SMITH\",120,8,0.5,\"\",\"REPORT WRITTEN TO dosing-reports.prn\",\"\",0\r\n"),
            std::string::npos)
      << csv;
}

TEST_P(StoreTest, TheSchemaCarriesItsVersionAndAnOlderStoreIsBroughtUpToDate) {
  {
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

TEST_P(StoreTest, EightProgramsRecordingAThousandReportsAtOnceLoseNone) {
  OpenStore(location_, true);
  const std::string tool = std::string(DOSING_SUITE_BUILD_DIR) + "/dosing-records";
  std::vector<pid_t> children;
  for (int program = 0; program < 8; ++program) {
    const pid_t pid = fork();
    if (pid == 0) {
      int failures = 0;
      for (int n = 0; n < 125; ++n) {
        const std::string request = dosing::EncodeRecordRequest(
            Report("p" + std::to_string(program) + "-" + std::to_string(n), 1000 + n, "1"));
        FILE* pipe = popen((tool + " record >/dev/null").c_str(), "w");
        fwrite(request.data(), 1, request.size(), pipe);
        failures += pclose(pipe) != 0;
      }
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
  // Nothing recorded yet: no store to read, and reading makes none.
  EXPECT_THROW(Tool({"list"}, &out, &err), StoreError);
  OpenStore(location_, true);
  EXPECT_EQ(Tool({"show", "7"}, &out, &err), 2);
  EXPECT_EQ(err, "dosing-records: NO RECORD 7\n");
  EXPECT_EQ(Tool({"show", "x"}, &out, &err), 2);
  EXPECT_EQ(Tool({"record"}, &out, &err, "NOT A REQUEST"), 2);
  EXPECT_NE(err.find("NOT A RECORD REQUEST"), std::string::npos);
  EXPECT_EQ(Tool({"frobnicate"}, &out, &err), 2);
  EXPECT_THROW(OpenStore("mysql:x", true), StoreError);
}

INSTANTIATE_TEST_SUITE_P(EveryKindOfStore, StoreTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

TEST(ReportAsTextTest, ThePrintersControlsAreLeftOutAndLinesEndInALineFeed) {
  EXPECT_EQ(ReportAsText("\x1bI1\x0e  TITLE\r\nA\tB\r\n\x0c\r\n"), "  TITLE\nA?B\n\n");
  EXPECT_EQ(ReportAsText("no end"), "no end\n");
}

}  // namespace
}  // namespace records
