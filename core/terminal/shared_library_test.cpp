#include "core/terminal/shared_library.h"

#include <unistd.h>

#include <gtest/gtest.h>

namespace dosing {
namespace {

TEST(SharedLibraryTest, TakesWhatTheLibraryHasAndSaysWhatItLacks) {
  SharedLibrary libc("libc.so.6");
  pid_t (*ownPid)() = nullptr;
  libc.Find(ownPid, "getpid");
  ASSERT_TRUE(libc.ok()) << libc.fault();
  ASSERT_NE(ownPid, nullptr);
  EXPECT_EQ(ownPid(), getpid());

  // A name the library lacks is its fault, and the first fault is the one kept.
  int (*none)() = reinterpret_cast<int (*)()>(1);
  libc.Find(none, "dosing_no_such_function");
  libc.Find(ownPid, "dosing_nor_this_one");
  EXPECT_EQ(none, nullptr);
  EXPECT_FALSE(libc.ok());
  EXPECT_NE(libc.fault().find("dosing_no_such_function"), std::string::npos) << libc.fault();

  // A library that is not there: every name null, the loader's words kept.
  SharedLibrary missing("libdosing-not-there.so.9");
  ownPid = getpid;
  missing.Find(ownPid, "getpid");
  EXPECT_EQ(ownPid, nullptr);
  EXPECT_FALSE(missing.ok());
  EXPECT_NE(missing.fault().find("libdosing-not-there.so.9"), std::string::npos) << missing.fault();
}

}  // namespace
}  // namespace dosing
