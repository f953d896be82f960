#pragma once
// The site's settings: one file of `key = value` lines (site.conf of the suite folder; installed,
// /etc/dosing-suite/site.conf), each line overridden by its environment variable. They are read
// once when a program starts; a file that cannot be read, a line that is not a known setting or a
// value that cannot be used stops the program before its first screen, with one line that names the
// file, the line and what is wrong: a misspelt printer line must never send reports elsewhere.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace dosing {

inline constexpr std::string_view kDefaultHospital = "KVR HOSPITAL PHARMACY";
inline constexpr const char* kSiteFileName = "site.conf";
// The hospital's name stands on row 23 after "(C) 2026 " from column 25 and must end before the
// last column; the reference author stands in reference 1's line of the renal report.
inline constexpr size_t kMaxHospitalLength = 46;
inline constexpr size_t kMaxAuthorLength = 30;

// Where consultations are recorded: nowhere, an SQLite file, or a PostgreSQL service (a name of the
// connection service file).
struct RecordStore {
  enum class Kind { kNone, kSqlite, kPostgresql };
  Kind kind = Kind::kNone;
  std::string target;  // the file's path or the service's name

  bool operator==(const RecordStore&) const = default;
};

struct SiteSettings {
  // DOSING_HOSPITAL: the reports' title line and the screens' notice
  std::string hospital = std::string(kDefaultHospital);
  // DOSING_REFERENCE_AUTHOR: "Surname, X.", or empty: reference 1 is cited without an author
  std::string referenceAuthor;
  std::string printer;          // DOSING_PRINTER: empty for the default report file
  std::string pdfFolder;        // DOSING_PDF_DIR: empty for no PDF copies
  std::string monographs;       // DOSING_MONOGRAPHS: empty for monographs/ of the suite folder
  RecordStore records;          // DOSING_RECORDS

  bool operator==(const SiteSettings&) const = default;
};

// A setting as written: "sqlite:PATH" or "postgresql:SERVICE". Returns an empty text, or what is
// wrong with it.
std::string ParseRecordStore(std::string_view text, RecordStore* store);

// Takes the lines of a site file into the settings. Returns an empty text, or the one line naming
// `file`, the first faulty line and what is wrong with it.
std::string ParseSiteFile(std::string_view text, const std::string& file, SiteSettings* settings);

// The monograph folder: the setting, or monographs/ of the suite folder.
std::filesystem::path MonographFolder(const SiteSettings& settings, const std::filesystem::path& suiteDir);

// The environment's value of a variable, or null when it is not set.
using EnvironmentLookup = std::function<const char*(const char*)>;
const char* ProcessEnvironment(const char* name);

// The site file, then each environment variable that is set and not empty in place of its line.
// A site file that does not exist sets nothing; one that exists and cannot be read is a fault.
// Returns an empty text, or the one line saying what is wrong.
std::string LoadSiteSettings(const std::filesystem::path& file, const EnvironmentLookup& environment,
                             SiteSettings* settings);

}  // namespace dosing
