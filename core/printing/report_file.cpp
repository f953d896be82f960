#include "core/printing/report_file.h"

#include <string>
#include <string_view>
#include <vector>

#include "core/printing/settings.h"
#include "core/printing/text_lines.h"

namespace dosing {
namespace {

// The pieces of `line` between separators; an empty line has none.
std::vector<std::string> Fields(std::string_view line, char separator) {
  std::vector<std::string> fields;
  for (std::size_t start = 0; start <= line.size() && !line.empty();) {
    std::size_t end = line.find(separator, start);
    if (end == std::string_view::npos) end = line.size();
    fields.emplace_back(line.substr(start, end - start));
    start = end + 1;
  }
  return fields;
}

// The most a passwd or group file is read of: far more than any hospital's.
constexpr std::size_t kMaxSystemFileBytes = 16 * 1024 * 1024;

// The lines of a system file (passwd, group), each ended by a line feed; none when it cannot be
// read, is no regular file or is larger than any such file.
std::vector<std::string> SystemFileLines(const char* path) {
  std::string text;
  std::vector<std::string> lines;
  if (!ReadRegularFile(path, kMaxSystemFileBytes, &text).empty()) return lines;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

}  // namespace

ReportFileRefusal RefusalOf(const struct stat& file, uid_t user, bool groupIsUsersOwn) {
  if (S_ISFIFO(file.st_mode)) {
    return file.st_uid == user || file.st_uid == 0 ? ReportFileRefusal::kNone
                                                   : ReportFileRefusal::kAnotherUsers;
  }
  if (!S_ISREG(file.st_mode)) return ReportFileRefusal::kNone;
  if (file.st_uid != user) return ReportFileRefusal::kAnotherUsers;
  if ((file.st_mode & (S_IRGRP | S_IROTH)) != 0) return ReportFileRefusal::kOthersCanRead;
  if ((file.st_mode & S_IWOTH) != 0 || ((file.st_mode & S_IWGRP) != 0 && !groupIsUsersOwn)) {
    return ReportFileRefusal::kOthersCanWrite;
  }
  return ReportFileRefusal::kNone;
}

bool GroupIsUsersOwn(gid_t group, uid_t user) {
  // passwd: name:password:uid:gid:...   group: name:password:gid:member,member,...
  std::string name;
  bool someoneElsesGroup = false;
  for (const std::string& line : SystemFileLines("/etc/passwd")) {
    const auto f = Fields(line, ':');
    if (f.size() < 4) continue;
    const bool isUser = f[2] == std::to_string(user);
    if (isUser && name.empty()) name = f[0];
    if (!isUser && f[3] == std::to_string(group)) someoneElsesGroup = true;
  }
  if (name.empty() || someoneElsesGroup) return false;
  for (const std::string& line : SystemFileLines("/etc/group")) {
    const auto f = Fields(line, ':');
    if (f.size() < 4 || f[2] != std::to_string(group)) continue;
    if (f[0] != name) return false;
    for (const auto& member : Fields(f[3], ',')) {
      if (!member.empty() && member != name) return false;
    }
    return true;
  }
  return false;
}

}  // namespace dosing
