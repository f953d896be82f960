#pragma once
// The site's settings: one file of `key = value` lines (site.conf of the suite folder; installed,
// /etc/dosing-suite/site.conf), each line overridden by its environment variable. They are read
// once when a program starts; a file that cannot be read (or is not a regular file of at most
// 64 KB), a line that is not a known setting or a
// value that cannot be used stops the program before its first screen, with one line that names the
// file, the line and what is wrong: a misspelt printer line must never send reports elsewhere.

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace dosing {

inline constexpr const char* kDefaultPrinterFile = "dosing-reports.prn";
// A destination or print queue that has not taken the whole report in this time is given up, so
// the consultation goes on.
inline constexpr std::chrono::seconds kPrinterTimeLimit{20};
// The time the programs give a command file before it is stopped.
inline constexpr std::chrono::seconds kCommandTimeLimit{30};
inline constexpr std::string_view kDefaultHospital = "KVR HOSPITAL PHARMACY";
inline constexpr const char* kSiteFileName = "site.conf";
// The hospital's name stands on row 23 after "(C) 2026 " from column 25 and must end before the
// last column; the reference author stands in reference 1's line of the renal report.
inline constexpr size_t kMaxHospitalLength = 46;
inline constexpr size_t kMaxAuthorLength = 30;
// A site file is a few lines; anything larger is not one.
inline constexpr size_t kMaxSiteFileBytes = 64 * 1024;

// Where consultations are recorded: nowhere, an SQLite file, or a PostgreSQL service (a name of the
// connection service file).
struct RecordStore {
  enum class Kind { kNone, kSqlite, kPostgresql };
  Kind kind = Kind::kNone;
  std::string target;  // the file's path or the service's name

  bool operator==(const RecordStore&) const = default;
};

struct Settings {
  // DOSING_PRINTER (printer): where reports go (see core/printer.h).
  std::string printer = kDefaultPrinterFile;
  // DOSING_PDF_DIR (pdf-folder): the folder for each report's PDF copy; empty for none.
  std::string pdfFolder;
  // DOSING_SUITE_DIR: the suite folder, by default the folder of the running program. Its site.conf
  // holds the site's lines.
  std::filesystem::path suiteDir;
  // DOSING_MONOGRAPHS (monographs): renaldose's monograph folder, by default monographs/ of the
  // suite folder. The command files are told it.
  std::filesystem::path monographs;
  // DOSING_HOSPITAL (hospital): the reports' title line and the screens' notice.
  std::string hospital = std::string(kDefaultHospital);
  // DOSING_REFERENCE_AUTHOR (reference-author): "Surname, X.", or empty: the renal report cites its
  // first reference without an author.
  std::string referenceAuthor;
  // DOSING_RECORDS (records): where consultations are recorded.
  RecordStore records;
  std::chrono::milliseconds printerTimeLimit = kPrinterTimeLimit;
  std::chrono::milliseconds commandTimeLimit = kCommandTimeLimit;

  bool operator==(const Settings&) const = default;

  // The settings of a run: the site file of the suite folder and the environment, as
  // LoadSettings reads them; a fault there is thrown (std::runtime_error, its one line).
  static Settings FromEnvironment();
};

// A setting as written: "sqlite:PATH" or "postgresql:SERVICE". Returns an empty text, or what is
// wrong with it.
std::string ParseRecordStore(std::string_view text, RecordStore* store);

// Takes the lines of a site file into the settings. Returns an empty text, or the one line naming
// `file`, the first faulty line and what is wrong with it.
std::string ParseSiteFile(std::string_view text, const std::string& file, Settings* settings);

// A file of the site's, read once, whole, from what was opened: only a regular file of at most
// `limit` bytes, so a device, a FIFO or a huge file is said at once rather than read without end.
// Returns an empty text (the file's bytes in `text`), or what is wrong ("it is not a regular
// file", "it is larger than 64 KB", the system's message).
std::string ReadRegularFile(const std::filesystem::path& file, size_t limit, std::string* text);

// The environment's value of a variable, or null when it is not set.
using EnvironmentLookup = std::function<const char*(const char*)>;
const char* ProcessEnvironment(const char* name);

// The site file, then each environment variable that is set and not empty in place of its line.
// A site file that does not exist sets nothing; one that exists and cannot be read is a fault.
// Returns an empty text, or the one line saying what is wrong.
std::string LoadSiteSettings(const std::filesystem::path& file, const EnvironmentLookup& environment,
                             Settings* settings);

// All the settings of a run: the suite folder (DOSING_SUITE_DIR, else the running program's), its
// site file (or the file DOSING_SITE_FILE names, which must be there) and the environment, the
// monograph folder's default. Returns an empty text, or the one
// line saying what is wrong.
std::string LoadSettings(const EnvironmentLookup& environment, Settings* settings);

}  // namespace dosing
