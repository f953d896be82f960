#include "core/settings.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <system_error>

#include "core/text_lines.h"

namespace dosing {
namespace {

constexpr std::string_view kBlanks = " \t";

std::string_view Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// How many characters a UTF-8 text holds, or npos when it is not UTF-8 or holds a control
// character: a value is shown on the screen and printed as it stands.
size_t PrintableLength(std::string_view text) {
  constexpr size_t kNot = std::string_view::npos;
  size_t length = 0;
  for (size_t i = 0; i < text.size(); ++length) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x20 || lead == 0x7f) return kNot;
    const size_t more = lead < 0x80                   ? 0
                        : lead >= 0xc2 && lead <= 0xdf ? 1
                        : lead >= 0xe0 && lead <= 0xef ? 2
                        : lead >= 0xf0 && lead <= 0xf4 ? 3
                                                       : kNot;
    if (more == kNot || i + more >= text.size() + (more == 0 ? 1 : 0)) return kNot;
    for (size_t k = 1; k <= more; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xc0) != 0x80) return kNot;
    }
    // U+0080 to U+009F are control characters too.
    if (lead == 0xc2 && static_cast<unsigned char>(text[i + 1]) < 0xa0) return kNot;
    i += more + 1;
  }
  return length;
}

// What is wrong with a name shown and printed, or an empty text.
std::string NameFault(std::string_view value, size_t maxLength) {
  const size_t length = PrintableLength(value);
  if (length == std::string_view::npos) return "holds a control character or is not UTF-8 text";
  if (length > maxLength) {
    return "is " + std::to_string(length) + " characters long; at most " + std::to_string(maxLength) +
           " fit";
  }
  return "";
}

struct Key {
  std::string_view name;
  const char* environment;
};
constexpr Key kKeys[] = {
    {"hospital", "DOSING_HOSPITAL"}, {"reference-author", "DOSING_REFERENCE_AUTHOR"},
    {"printer", "DOSING_PRINTER"}, {"pdf-folder", "DOSING_PDF_DIR"},
    {"monographs", "DOSING_MONOGRAPHS"}, {"records", "DOSING_RECORDS"},
};

std::string KeyList() {
  std::string list;
  for (const Key& key : kKeys) list += (list.empty() ? "" : ", ") + std::string(key.name);
  return list;
}

// Sets one known setting; returns what is wrong with the value, or an empty text.
std::string Set(std::string_view key, std::string_view value, Settings* settings) {
  if (key == "hospital") {
    if (std::string fault = NameFault(value, kMaxHospitalLength); !fault.empty()) return fault;
    settings->hospital = value;
  } else if (key == "reference-author") {
    if (std::string fault = NameFault(value, kMaxAuthorLength); !fault.empty()) return fault;
    settings->referenceAuthor = value;
  } else if (key == "printer") {
    settings->printer = value;
  } else if (key == "pdf-folder") {
    settings->pdfFolder = value;
  } else if (key == "monographs") {
    settings->monographs = value;
  } else if (key == "records") {
    return ParseRecordStore(value, &settings->records);
  }
  return "";
}

bool Known(std::string_view key) {
  for (const Key& known : kKeys) {
    if (known.name == key) return true;
  }
  return false;
}

}  // namespace

std::string ParseRecordStore(std::string_view text, RecordStore* store) {
  constexpr std::string_view kSqlite = "sqlite:";
  constexpr std::string_view kPostgresql = "postgresql:";
  constexpr const char* kForm = "must be sqlite:PATH or postgresql:SERVICE";
  if (text.starts_with(kSqlite) && text.size() > kSqlite.size()) {
    *store = {RecordStore::Kind::kSqlite, std::string(text.substr(kSqlite.size()))};
    return "";
  }
  if (text.starts_with(kPostgresql) && text.size() > kPostgresql.size()) {
    const std::string_view service = text.substr(kPostgresql.size());
    // A service is a section name of the connection service file: a word, never a connection
    // string that could carry a password.
    if (service.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_.-") !=
        std::string_view::npos) {
      return "postgresql:SERVICE names a service of the connection service file: letters, digits, "
             "'_', '.', '-'";
    }
    *store = {RecordStore::Kind::kPostgresql, std::string(service)};
    return "";
  }
  return kForm;
}

std::string ParseSiteFile(std::string_view text, const std::string& file, Settings* settings) {
  int seenOn[std::size(kKeys)] = {};
  int number = 0;
  for (std::string_view line : TextLines(text)) {
    ++number;
    const std::string where = file + ", line " + std::to_string(number) + ": ";
    for (const char c : line) {
      if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7f) {
        return where + "holds a control character";
      }
    }
    // '#' begins a comment at the start of a line or after a blank, so a '#' inside a value stays.
    for (size_t hash = line.find('#'); hash != std::string_view::npos; hash = line.find('#', hash + 1)) {
      if (hash == 0 || line[hash - 1] == ' ' || line[hash - 1] == '\t') {
        line = line.substr(0, hash);
        break;
      }
    }
    if (Trimmed(line).empty()) continue;
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
      return where + "\"" + std::string(Trimmed(line)) + "\" is not a setting: write key = value";
    }
    const std::string_view key = Trimmed(line.substr(0, equals));
    const std::string_view value = Trimmed(line.substr(equals + 1));
    if (!Known(key)) {
      return where + "\"" + std::string(key) + "\" is not a setting; the settings are " + KeyList();
    }
    size_t index = 0;
    while (kKeys[index].name != key) ++index;
    if (seenOn[index] != 0) {
      return where + std::string(key) + " is set again (first on line " + std::to_string(seenOn[index]) +
             ")";
    }
    seenOn[index] = number;
    if (value.empty()) {
      return where + std::string(key) + " has no value: give one, or make the line a comment";
    }
    if (std::string fault = Set(key, value, settings); !fault.empty()) {
      return where + std::string(key) + " " + fault;
    }
  }
  return "";
}

const char* ProcessEnvironment(const char* name) { return std::getenv(name); }

std::string LoadSiteSettings(const std::filesystem::path& file, const EnvironmentLookup& environment,
                             Settings* settings) {
  // A site file that is not there sets nothing; a name that is there but leads nowhere (a link to a
  // file removed) is a fault, as is anything else that cannot be read.
  std::error_code error;
  if (std::filesystem::symlink_status(file, error).type() != std::filesystem::file_type::not_found) {
    if (std::filesystem::is_directory(file, error)) return file.string() + ": cannot be read: it is a folder";
    errno = 0;
    std::string text;
    if (!ReadWholeFile(file.c_str(), &text)) {
      return file.string() + ": cannot be read: " + std::strerror(errno != 0 ? errno : EIO);
    }
    if (std::string fault = ParseSiteFile(text, file.string(), settings); !fault.empty()) {
      return fault;
    }
  }
  for (const Key& key : kKeys) {
    const char* value = environment(key.environment);
    if (value == nullptr || *value == '\0') continue;
    if (std::string fault = Set(key.name, value, settings); !fault.empty()) {
      return std::string(key.environment) + " " + fault;
    }
  }
  return "";
}

std::string LoadSettings(const EnvironmentLookup& environment, Settings* settings) {
  if (const char* suite = environment("DOSING_SUITE_DIR"); suite != nullptr && *suite != '\0') {
    settings->suiteDir = suite;
  } else {
    std::error_code error;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    settings->suiteDir = !error ? self.parent_path() : std::filesystem::current_path(error);
  }
  // A site file named for the run (one to be tried before it is put in place, or an installation
  // that is not in /) must be there; the suite folder's may be missing.
  std::filesystem::path file = settings->suiteDir / kSiteFileName;
  if (const char* named = environment("DOSING_SITE_FILE"); named != nullptr && *named != '\0') {
    file = named;
    std::error_code error;
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, error))) {
      return file.string() + ": cannot be read: No such file or directory (DOSING_SITE_FILE)";
    }
  }
  // The package's suite folder holds a link to /etc/dosing-suite/site.conf: a fault names the file
  // that is edited, not the link.
  std::error_code error;
  if (std::filesystem::is_symlink(file, error)) {
    const std::filesystem::path target = std::filesystem::read_symlink(file, error);
    if (!error) file = target.is_absolute() ? target : file.parent_path() / target;
    // A link to a file that was removed leaves the site without its settings: that is a fault.
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, error))) {
      return file.string() + ": cannot be read: No such file or directory";
    }
  }
  std::string fault = LoadSiteSettings(file, environment, settings);
  if (settings->monographs.empty()) settings->monographs = settings->suiteDir / "monographs";
  return fault;
}

Settings Settings::FromEnvironment() {
  Settings settings;
  if (std::string fault = LoadSettings(ProcessEnvironment, &settings); !fault.empty()) {
    throw std::runtime_error(fault);
  }
  return settings;
}

}  // namespace dosing
