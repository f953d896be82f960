/*
 * Checks how a site file's text, the environment and the suite folder combine into one Settings,
 * and the wording of each fault expected here. The first tests parse text in memory; a fixture
 * then adds real files, links and a FIFO in a temporary folder, and the last test runs the whole
 * load from the suite folder on. The environment is handed in as a lookup over a map, so the
 * process's own variables play no part in the results. Rewording a message in the settings code
 * means changing it here too.
 */
#include "core/printing/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <string>

#include "tests/support.h"

namespace dosing {
namespace {

using Kind = RecordStore::Kind;

// A site file's text and the whole Settings it must give. As all fields are compared, a line that
// also changed a setting it does not name would fail.
struct GoodFile {
  const char* text;
  Settings want;
};

// Starts from the defaults, so a case states only what differs from them. The parameter is a plain
// function pointer, which a lambda converts to only while it captures nothing.
Settings With(void (*change)(Settings&)) {
  Settings settings;
  change(settings);
  return settings;
}

TEST(SiteFile, GoodFilesGiveTheirSettings) {
  // In "lp:WARD#2   # the ward's queue" the first '#' follows a 'D' and stays; the second follows
  // a blank, so the line is cut there and the blanks left at its end are trimmed.
  const GoodFile cases[] = {
      {"", Settings{}},
      {"# nothing set\n\n   \t\n", Settings{}},
      {"hospital = ST MARY'S PHARMACY\n", With([](Settings& s) { s.hospital = "ST MARY'S PHARMACY"; })},
      // Blanks around the key and value go; those inside the value stay; CR LF lines are read.
      {"  hospital=  A   B  \r\nreference-author =Smith, J.\r\n",
       With([](Settings& s) { s.hospital = "A   B"; s.referenceAuthor = "Smith, J."; })},
      // '#' starts a comment at a line's start or after a blank, not inside a value.
      {"printer = lp:WARD#2   # the ward's queue\n", With([](Settings& s) { s.printer = "lp:WARD#2"; })},
      {"pdf-folder = /srv/pdf\nmonographs = /etc/dosing-suite/monographs\n",
       With([](Settings& s) { s.pdfFolder = "/srv/pdf"; s.monographs = "/etc/dosing-suite/monographs"; })},
      {"records = sqlite:/var/lib/dosing-suite/records.db",
       With([](Settings& s) { s.records = {Kind::kSqlite, "/var/lib/dosing-suite/records.db"}; })},
      {"records = postgresql:pharmacy_records", With([](Settings& s) {
         // The prefix picks the kind; only what follows the colon is kept as the target.
         s.records = {Kind::kPostgresql, "pharmacy_records"};
       })},
      // An editor's byte-order mark before the first line is not part of its key.
      {"\xef\xbb\xbfhospital = WARD\n", With([](Settings& s) { s.hospital = "WARD"; })},
      // A name of 46 characters in UTF-8 fits the notice line.
      {"hospital = H\xc3\x94PITAL 3456789012345678901234567890123456789\n",
       With([](Settings& s) { s.hospital = "H\xc3\x94PITAL 3456789012345678901234567890123456789"; })},
  };
  for (const GoodFile& c : cases) {
    // A new Settings for each case, as the parser changes only the settings its text names and
    // would leave an earlier case's values standing.
    Settings got;
    EXPECT_EQ(ParseSiteFile(c.text, "site.conf", &got), "") << c.text;
    EXPECT_EQ(got, c.want) << c.text;
  }
}

// The wording shows which step refused the line. A byte such as 0x01 is caught before the line is
// split, so that message names no setting, while a fault in a value's text comes after the
// setting's name. Comments are cut before the value is taken, so "printer = # later" has no value.
// A line is split at its first '=', so "host=db password=x" reaches the service check whole and
// fails on its '='.
TEST(SiteFile, BadFilesNameTheFileTheLineAndTheFault) {
  // The bytes each break a different rule: E9 before 'T' lacks its following bytes, ED A0 80 would
  // be the surrogate U+D800, C0 AE is an overlong form, F4 90 80 80 would be U+110000, and C2 85
  // is the control character U+0085. Some literals are split, as in "\x01" "B", because a hex
  // escape takes in every hex digit after it and would swallow the B.
  const std::pair<const char*, const char*> cases[] = {
      {"printr = lp:LASER2\n",
       "/etc/site.conf, line 1: \"printr\" is not a setting; the settings are hospital, "
       "reference-author, printer, pdf-folder, monographs, records"},
      {"# the ward\n\nprinter lp:LASER2\n",
       "/etc/site.conf, line 3: \"printer lp:LASER2\" is not a setting: write key = value"},
      {"printer = lp:A\nprinter = lp:B\n", "/etc/site.conf, line 2: printer is set again (first on line 1)"},
      {"printer =\n", "/etc/site.conf, line 1: printer has no value: give one, or make the line a comment"},
      {"printer = # later\n",
       "/etc/site.conf, line 1: printer has no value: give one, or make the line a comment"},
      {"hospital = A\x01" "B\n", "/etc/site.conf, line 1: holds a control character"},
      {"hospital = \xe9T\xe9\n",
       "/etc/site.conf, line 1: hospital holds a control character or is not UTF-8 text"},
      {"hospital = 12345678901234567890123456789012345678901234567\n",
       "/etc/site.conf, line 1: hospital is 47 characters long; at most 46 fit"},
      {"reference-author = 1234567890123456789012345678901\n",
       "/etc/site.conf, line 1: reference-author is 31 characters long; at most 30 fit"},
      {"records = sqlite:\n", "/etc/site.conf, line 1: records must be sqlite:PATH or postgresql:SERVICE"},
      {"records = mysql:records\n", "/etc/site.conf, line 1: records must be sqlite:PATH or postgresql:SERVICE"},
      {"records = postgresql:host=db password=x\n",
       "/etc/site.conf, line 1: records postgresql:SERVICE names a service of the connection service "
       "file: letters, digits, '_', '.', '-'"},
      // Every value is whole UTF-8 text without characters that hide or turn what follows them.
      {"hospital = A\xed\xa0\x80" "B\n",
       "/etc/site.conf, line 1: hospital holds a control character or is not UTF-8 text"},
      {"reference-author = Smith\xc0\xae\n",
       "/etc/site.conf, line 1: reference-author holds a control character or is not UTF-8 text"},
      {"hospital = A\xe2\x80\xae" "B\n",
       "/etc/site.conf, line 1: hospital holds an invisible or direction-changing character (U+202E)"},
      {"# x\nreference-author = A\xe2\x80\x8b" "B\n",
       "/etc/site.conf, line 2: reference-author holds an invisible or direction-changing character (U+200B)"},
      {"printer = /srv/a\xe2\x80\xa8" "b.prn\n",
       "/etc/site.conf, line 1: printer holds an invisible or direction-changing character (U+2028)"},
      {"pdf-folder = /srv/\xf4\x90\x80\x80\n",
       "/etc/site.conf, line 1: pdf-folder holds a control character or is not UTF-8 text"},
      {"monographs = /srv/\xc2\x85m\n",
       "/etc/site.conf, line 1: monographs holds a control character or is not UTF-8 text"},
      // A byte-order mark anywhere but at the start is an invisible character like any other.
      {"hospital = \xef\xbb\xbfWARD\n",
       "/etc/site.conf, line 1: hospital holds an invisible or direction-changing character (U+FEFF)"},
      // Where reports go is checked before any report is written.
      {"printer = lp\n", "/etc/site.conf, line 1: printer must be lp: or lp:NAME for a print queue, not lp"},
      {"printer = lp:WARD 2\n",
       "/etc/site.conf, line 1: printer names a print queue with a blank or a slash, which no queue has"},
      {"printer = /srv/reports/\n",
       "/etc/site.conf, line 1: printer names a folder; give the report file's name"},
      // Settings keep their own names; the environment's names are not lines of the file.
      {"DOSING_PRINTER = lp:\n",
       "/etc/site.conf, line 1: \"DOSING_PRINTER\" is not a setting; the settings are hospital, "
       "reference-author, printer, pdf-folder, monographs, records"},
  };
  for (const auto& [text, want] : cases) {
    // Only the message is compared: lines before the faulty one have already been taken into the
    // settings when parsing stops.
    Settings got;
    EXPECT_EQ(ParseSiteFile(text, "/etc/site.conf", &got), want) << text;
  }
}

// Gives each test a folder and an environment of its own: googletest builds a new fixture object
// per test, so files and variables set in one are not seen in the next.
class SiteFileOnDisk : public ::testing::Test {
 protected:
  std::filesystem::path Folder() const { return folder_.path(); }
  // The file name is fixed, so a second call replaces the first text and returns the same path.
  std::filesystem::path Write(const std::string& text) {
    const auto path = Folder() / kSiteFileName;
    // The unnamed stream closes at the end of this statement, so the text is in the file before a
    // test loads it.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  std::string Load(const std::filesystem::path& file, Settings* settings) {
    // Answers as getenv does, null for a name that is not in the map. The pointer leads into the
    // map's own string, so the map must not change while a load runs.
    return LoadSiteSettings(file, [this](const char* name) -> const char* {
      const auto found = environment_.find(name);
      return found == environment_.end() ? nullptr : found->second.c_str();
    }, settings);
  }
  dosing::testing::TempFolder folder_;
  std::map<std::string, std::string> environment_;
};

TEST_F(SiteFileOnDisk, EachEnvironmentVariableWinsOverItsLine) {
  const auto file = Write("printer = lp:LASER2\npdf-folder = /srv/pdf\nmonographs = /srv/mono\n"
                          "records = sqlite:/srv/r.db\nhospital = WARD\n");
  // Covers the three cases: variables that replace a line, an empty one that is passed over, and
  // DOSING_REFERENCE_AUTHOR, which has no line in the file to replace.
  environment_ = {{"DOSING_PRINTER", "/dev/null"}, {"DOSING_PDF_DIR", ""},
                  {"DOSING_MONOGRAPHS", "/tmp/mono"}, {"DOSING_RECORDS", "postgresql:ward"},
                  {"DOSING_REFERENCE_AUTHOR", "Smith, J."}};
  Settings got;
  ASSERT_EQ(Load(file, &got), "");
  EXPECT_EQ(got.printer, "/dev/null");
  EXPECT_EQ(got.pdfFolder, "/srv/pdf") << "an empty variable leaves the line as it is";
  EXPECT_EQ(got.monographs, "/tmp/mono");
  EXPECT_EQ(got.records, (RecordStore{Kind::kPostgresql, "ward"}));
  EXPECT_EQ(got.hospital, "WARD");
  EXPECT_EQ(got.referenceAuthor, "Smith, J.");

  // A variable's value is checked as its line's would be.
  environment_ = {{"DOSING_RECORDS", "sqlite"}};
  EXPECT_EQ(Load(file, &got), "DOSING_RECORDS must be sqlite:PATH or postgresql:SERVICE");
  // A tab may stand in a line of the file, as a blank around key or value, but inside a value it
  // is below 0x20 and so refused as a control character.
  environment_ = {{"DOSING_HOSPITAL", "A\tB"}};
  EXPECT_EQ(Load(file, &got), "DOSING_HOSPITAL holds a control character or is not UTF-8 text");
  environment_ = {{"DOSING_PRINTER", "lp"}};
  EXPECT_EQ(Load(file, &got), "DOSING_PRINTER must be lp: or lp:NAME for a print queue, not lp");
  environment_ = {{"DOSING_PDF_DIR", "/srv/\xe2\x80\xae"}};
  EXPECT_EQ(Load(file, &got), "DOSING_PDF_DIR holds an invisible or direction-changing character (U+202E)");
}

TEST_F(SiteFileOnDisk, AMissingFileSetsNothingAndAnUnreadableOneStops) {
  Settings got;
  EXPECT_EQ(Load(Folder() / "none.conf", &got), "");
  EXPECT_EQ(got, Settings{});

  // A folder can be opened for reading, so it is the file type, looked up after opening, that
  // gives this message rather than a system error.
  EXPECT_EQ(Load(Folder(), &got), Folder().string() + ": cannot be read: it is a folder");

  const auto dangling = Folder() / "gone.conf";
  // The link itself exists although its target does not. The check for a missing file does not
  // follow links, so the load goes on to open it and fails, instead of setting nothing.
  std::filesystem::create_symlink(Folder() / "removed.conf", dangling);
  EXPECT_EQ(Load(dangling, &got), dangling.string() + ": cannot be read: No such file or directory");

  const auto file = Write("hospital = WARD\n");
  chmod(file.c_str(), 0);
  if (geteuid() != 0) {  // root reads it all the same
    EXPECT_EQ(Load(file, &got), file.string() + ": cannot be read: Permission denied");
  }
  // Write needs the permission back: without it an ordinary user's stream could not open the file,
  // and the old text would stay without any error.
  chmod(file.c_str(), 0600);
  Write("hospital = WARD\nprinter: lp:\n");
  EXPECT_EQ(Load(file, &got), file.string() + ", line 2: \"printer: lp:\" is not a setting: write key = value");
}

TEST_F(SiteFileOnDisk, OnlyARegularFileOfAFewLinesIsRead) {
  Settings got;
  // Neither a device nor a FIFO with no writer is read (nor waited for).
  EXPECT_EQ(Load("/dev/zero", &got), "/dev/zero: cannot be read: it is not a regular file");
  const auto fifo = Folder() / "fifo.conf";
  // Opening a FIFO to read normally waits for a writer. None ever comes here, so if the load
  // opened it without O_NONBLOCK this test would hang rather than fail.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(Load(fifo, &got), fifo.string() + ": cannot be read: it is not a regular file");
  // A file of 64 KB is read; one byte more is no site file (a sparse one takes no disk).
  const auto big = Write("hospital = WARD\n" + std::string(kMaxSiteFileBytes - 16, '#'));
  // The first line is 16 bytes, so the '#' fill brings the file to exactly 65536, which the limit
  // still admits. The fill is one long comment and sets nothing.
  ASSERT_EQ(Load(big, &got), "");
  EXPECT_EQ(got.hospital, "WARD");
  // At 1 GiB the file is refused by the size fstat reports, before any of it is read.
  ASSERT_EQ(truncate(big.c_str(), 1L << 30), 0);
  EXPECT_EQ(Load(big, &got), big.string() + ": cannot be read: it is larger than 64 KB");
}

}  // namespace
}  // namespace dosing

namespace dosing {
namespace {

TEST(RunSettings, TheSuiteFoldersSiteFileOrTheOneNamedAndTheMonographFolder) {
  dosing::testing::TempFolder suite;
  std::map<std::string, std::string> environment = {{"DOSING_SUITE_DIR", suite.path()}};
  // Holds the map by reference, so variables added or erased further down are seen by the same
  // lookup.
  const auto lookup = [&environment](const char* name) -> const char* {
    const auto found = environment.find(name);
    return found == environment.end() ? nullptr : found->second.c_str();
  };
  Settings got;
  ASSERT_EQ(LoadSettings(lookup, &got), "");
  EXPECT_EQ(got.suiteDir, suite.path());
  // The default folder is filled in only when neither the file nor the environment has set one.
  EXPECT_EQ(got.monographs, std::filesystem::path(suite.path()) / "monographs");
  EXPECT_EQ(got.printer, kDefaultPrinterFile);

  std::ofstream(std::filesystem::path(suite.path()) / kSiteFileName) << "hospital = WARD\n";
  const std::string tried = suite.path() + "/new.conf";
  std::ofstream(tried) << "monographs = /srv/mono\n";
  got = {};
  ASSERT_EQ(LoadSettings(lookup, &got), "");
  EXPECT_EQ(got.hospital, "WARD");

  // A file named for the run is read in place of the suite folder's, and must be there.
  environment["DOSING_SITE_FILE"] = tried;
  // Without this reset WARD would remain from the load before, since the named file has no
  // hospital line, and the check for the default name would fail.
  got = {};
  ASSERT_EQ(LoadSettings(lookup, &got), "");
  EXPECT_EQ(got.hospital, kDefaultHospital);
  EXPECT_EQ(got.monographs, "/srv/mono");
  // The suite folder's site file may be a link, as the package's is: a fault names its target.
  environment.erase("DOSING_SITE_FILE");
  const std::filesystem::path link = std::filesystem::path(suite.path()) / kSiteFileName;
  // The plain file written earlier has to go first: create_symlink does not replace an existing
  // name.
  std::filesystem::remove(link);
  std::filesystem::create_symlink(tried, link);
  std::ofstream(tried) << "printr = lp:\n";
  // Searching backwards from position 0 can match only at the very start, so this compares the
  // message's beginning and leaves out the list of settings after it.
  EXPECT_EQ(LoadSettings(lookup, &got).rfind(tried + ", line 1: \"printr\" is not a setting", 0), 0u);
  std::filesystem::remove(tried);
  // The link now leads nowhere. Its target is still read from the link, so the fault names the
  // removed file instead of passing for a suite folder without a site file.
  EXPECT_EQ(LoadSettings(lookup, &got), tried + ": cannot be read: No such file or directory");

  // A missing file is a fault here, unlike the suite folder's, and the variable's name in the
  // message tells which of the two was asked for.
  environment["DOSING_SITE_FILE"] = suite.path() + "/none.conf";
  EXPECT_EQ(LoadSettings(lookup, &got),
            suite.path() + "/none.conf: cannot be read: No such file or directory (DOSING_SITE_FILE)");
}

}  // namespace
}  // namespace dosing
