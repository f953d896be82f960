#include "core/printing/settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <system_error>

#include "core/printing/text_lines.h"

namespace dosing {
namespace {

constexpr std::string_view kBlanks = " \t";

std::string_view Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// The characters of a value one by one, or kNotText for bytes that are not UTF-8 (an overlong
// form, a surrogate, beyond U+10FFFF, a sequence cut short).
constexpr char32_t kNotText = 0xffffffff;
char32_t NextCharacter(std::string_view text, size_t* at) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(*at);
  const size_t more = lead < 0x80 ? 0 : lead >= 0xc2 && lead <= 0xdf ? 1 : lead >= 0xe0 && lead <= 0xef ? 2
                      : lead >= 0xf0 && lead <= 0xf4 ? 3 : 4;
  if (more == 4 || *at + more >= text.size() + (more == 0 ? 1 : 0)) return kNotText;
  char32_t c = more == 0 ? lead : lead & (0x3f >> more);
  for (size_t k = 1; k <= more; ++k) {
    if ((byte(*at + k) & 0xc0) != 0x80) return kNotText;
    c = (c << 6) | (byte(*at + k) & 0x3f);
  }
  constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
  if (c < kLeast[more] || c > 0x10ffff || (c >= 0xd800 && c <= 0xdfff)) return kNotText;
  *at += more + 1;
  return c;
}

// Characters that take no place or turn the direction of the text after them: on the screen they
// show as '?', on paper they would hide or reorder what the pharmacist reads.
bool Invisible(char32_t c) {
  return c == 0xad || c == 0x34f || c == 0x61c || c == 0x180e || (c >= 0x200b && c <= 0x200f) ||
         (c >= 0x2028 && c <= 0x202e) || (c >= 0x2060 && c <= 0x206f) || c == 0xfeff ||
         (c >= 0xfff9 && c <= 0xfffb) || (c >= 0xe0000 && c <= 0xe007f);
}

// What is wrong with a value as text, or an empty text; its length in characters in `length`. A
// value is shown on the screen and printed as it stands.
std::string TextFault(std::string_view text, size_t* length) {
  *length = 0;
  for (size_t i = 0; i < text.size(); ++*length) {
    const char32_t c = NextCharacter(text, &i);
    // U+0080 to U+009F are control characters too.
    if (c == kNotText || c < 0x20 || (c >= 0x7f && c < 0xa0)) {
      return "holds a control character or is not UTF-8 text";
    }
    if (Invisible(c)) {
      char code[16];
      std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
      return std::string("holds an invisible or direction-changing character (") + code + ")";
    }
  }
  return "";
}

// What is wrong with a name shown and printed, or an empty text.
std::string NameFault(std::string_view value, size_t maxLength) {
  size_t length = 0;
  if (std::string fault = TextFault(value, &length); !fault.empty()) return fault;
  if (length > maxLength) {
    return "is " + std::to_string(length) + " characters long; at most " + std::to_string(maxLength) +
           " fit";
  }
  return "";
}

// What is wrong with where reports go, as written, or an empty text.
std::string PrinterFault(std::string_view value) {
  // Almost certainly a print queue with the colon forgotten, not a file to be named "lp".
  if (value == "lp") return "must be lp: or lp:NAME for a print queue, not lp";
  if (value.starts_with("lp:")) {
    if (value.find_first_of(" \t/\\", 3) != std::string_view::npos) {
      return "names a print queue with a blank or a slash, which no queue has";
    }
  } else if (value.ends_with('/')) {
    return "names a folder; give the report file's name";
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
  size_t length = 0;
  if (std::string fault = TextFault(value, &length); !fault.empty()) return fault;
  if (key == "hospital") {
    if (std::string fault = NameFault(value, kMaxHospitalLength); !fault.empty()) return fault;
    settings->hospital = value;
  } else if (key == "reference-author") {
    if (std::string fault = NameFault(value, kMaxAuthorLength); !fault.empty()) return fault;
    settings->referenceAuthor = value;
  } else if (key == "printer") {
    if (std::string fault = PrinterFault(value); !fault.empty()) return fault;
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

std::string ReadRegularFile(const std::filesystem::path& file, size_t limit, std::string* text) {
  text->clear();
  const auto larger = [limit] {
    return "it is larger than " +
           (limit % 1024 == 0 ? std::to_string(limit / 1024) + " KB" : std::to_string(limit) + " bytes");
  };
  // Without blocking: a FIFO with no writer must not hold the program.
  const int fd = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return std::strerror(errno);
  struct stat about {};
  std::string fault;
  if (fstat(fd, &about) != 0) {
    fault = std::strerror(errno);
  } else if (S_ISDIR(about.st_mode)) {
    fault = "it is a folder";
  } else if (!S_ISREG(about.st_mode)) {
    fault = "it is not a regular file";
  } else if (static_cast<unsigned long long>(about.st_size) > limit) {
    fault = larger();
  } else {
    // Read to its end, or to one byte more than may be held, which tells a file that grew since
    // it was measured.
    char chunk[8192];
    while (fault.empty()) {
      const ssize_t n = read(fd, chunk, sizeof chunk);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) fault = std::strerror(errno);
      if (n <= 0) break;
      text->append(chunk, static_cast<size_t>(n));
      if (text->size() > limit) fault = larger();
    }
  }
  close(fd);
  if (!fault.empty()) text->clear();
  return fault;
}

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
  // An editor's byte-order mark is not part of the first key.
  if (text.starts_with("\xef\xbb\xbf")) text.remove_prefix(3);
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
    std::string text;
    if (std::string fault = ReadRegularFile(file, kMaxSiteFileBytes, &text); !fault.empty()) {
      return file.string() + ": cannot be read: " + fault;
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
