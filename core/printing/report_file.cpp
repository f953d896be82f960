#include "core/printing/report_file.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace dosing {
namespace {

std::vector<std::string> Fields(const std::string& line, char separator) {
  std::vector<std::string> fields;
  std::istringstream in(line);
  for (std::string field; std::getline(in, field, separator);) fields.push_back(field);
  if (!line.empty() && line.back() == separator) fields.emplace_back();
  return fields;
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
  std::ifstream passwd("/etc/passwd");
  for (std::string line; std::getline(passwd, line);) {
    const auto f = Fields(line, ':');
    if (f.size() < 4) continue;
    const bool isUser = f[2] == std::to_string(user);
    if (isUser && name.empty()) name = f[0];
    if (!isUser && f[3] == std::to_string(group)) someoneElsesGroup = true;
  }
  if (name.empty() || someoneElsesGroup) return false;
  std::ifstream groups("/etc/group");
  for (std::string line; std::getline(groups, line);) {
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
