#pragma once
// Whether a file found where the reports go may take one. A report carries the patient's name and
// numbers: it goes only where no other user can read it, nor write to it (another user who can
// write can also cut it short or forge a report), and never into a FIFO another user set up to
// read it from.

#include <sys/stat.h>
#include <sys/types.h>

namespace dosing {

enum class ReportFileRefusal {
  kNone,            // the file may take the report
  kAnotherUsers,    // a regular file or FIFO that belongs to another user
  kOthersCanRead,   // a regular file its group or other users can read
  kOthersCanWrite,  // a regular file other users can write to
};

// The decision for a file the user `user` opened. A character device is taken as the IT staff set
// it up (printers belong to root or lp), and so is a FIFO of root's; a FIFO or regular file of
// anyone else's is refused. A regular file its group can write to is refused unless that group is
// the user's own (`groupIsUsersOwn`).
ReportFileRefusal RefusalOf(const struct stat& file, uid_t user, bool groupIsUsersOwn);

// Whether the group is the user's own private group: /etc/group gives it the user's name and lists
// nobody else in it, and /etc/passwd gives it to no other user as theirs. A group that the files do
// not show is not taken for the user's own.
bool GroupIsUsersOwn(gid_t group, uid_t user);

}  // namespace dosing
