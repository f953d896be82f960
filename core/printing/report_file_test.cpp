/*
 * Checks which files RefusalOf lets a report into, and that GroupIsUsersOwn turns down groups that
 * are not private. The first test fills stat records in memory, so owners, modes and devices can
 * be tried without creating files or being root. The second asks about ids through the machine's
 * own passwd and group files.
 */
#include "core/printing/report_file.h"

#include <gtest/gtest.h>

namespace dosing {
namespace {

TEST(ReportFileTest, OnlyFilesNoOtherUserCanReachTakeAReport) {
  constexpr uid_t kMe = 1000, kOther = 1001;
  struct Case {
    const char* what;
    mode_t type;
    mode_t mode;
    uid_t owner;
    bool groupIsMine;
    ReportFileRefusal expected;
  };
  using R = ReportFileRefusal;
  // For a regular file the owner decides first, then the read bits, then the write bits. For a
  // FIFO only the owner counts: root's passes with 0622, while user 1001's is refused even with
  // 0600.
  const Case cases[] = {
      {"my file, mine alone", S_IFREG, 0600, kMe, false, R::kNone},
      {"my file, no one may write", S_IFREG, 0400, kMe, false, R::kNone},
      {"another user's file", S_IFREG, 0600, kOther, false, R::kAnotherUsers},
      {"root's file", S_IFREG, 0600, 0, false, R::kAnotherUsers},
      {"group reads", S_IFREG, 0640, kMe, true, R::kOthersCanRead},
      {"others read", S_IFREG, 0604, kMe, false, R::kOthersCanRead},
      {"others write", S_IFREG, 0602, kMe, false, R::kOthersCanWrite},
      {"others write, my group", S_IFREG, 0602, kMe, true, R::kOthersCanWrite},
      {"a shared group writes", S_IFREG, 0620, kMe, false, R::kOthersCanWrite},
      {"my own group writes", S_IFREG, 0620, kMe, true, R::kNone},
      {"my FIFO", S_IFIFO, 0600, kMe, false, R::kNone},
      {"root's FIFO", S_IFIFO, 0622, 0, false, R::kNone},
      {"another user's FIFO", S_IFIFO, 0622, kOther, false, R::kAnotherUsers},
      {"another user's FIFO, mine alone to write", S_IFIFO, 0600, kOther, true, R::kAnotherUsers},
      {"root's printer", S_IFCHR, 0660, 0, false, R::kNone},
      {"lp's printer, open to all", S_IFCHR, 0666, 7, false, R::kNone},
  };
  for (const Case& c : cases) {
    struct stat file {};
    // File type and permissions share st_mode; with st_uid it is all that RefusalOf reads.
    file.st_mode = c.type | c.mode;
    file.st_uid = c.owner;
    EXPECT_EQ(RefusalOf(file, kMe, c.groupIsMine), c.expected) << c.what;
  }
  // Root is a user like any other here: another user's FIFO is still theirs.
  struct stat fifo {};
  fifo.st_mode = S_IFIFO | 0622;
  fifo.st_uid = kOther;
  EXPECT_EQ(RefusalOf(fifo, 0, false), R::kAnotherUsers);
}

TEST(ReportFileTest, AGroupOthersBelongToIsNotTheUsersOwn) {
  // nogroup is nobody's private group, and no user of the system is named after it.
  EXPECT_FALSE(GroupIsUsersOwn(65534, 0));
  // Without a passwd line for 65533 the name stays empty, which gives false before /etc/group is
  // read.
  EXPECT_FALSE(GroupIsUsersOwn(0, 65533)) << "a user the system does not know owns no group";
}

}  // namespace
}  // namespace dosing
