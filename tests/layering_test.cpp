// The dependencies point one way: a program folder uses levels/ and core/, levels/ uses core/, and
// core/ uses nothing else of ours. Checked on the include lines of the product code (unit tests
// beside it may use the shared test helpers in tests/).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

// Every folder of ours that a file in `folder` includes from, other than those allowed, as
// "file: include line".
std::string ForeignIncludes(const std::string& folder, const std::set<std::string>& allowed) {
  std::string found;
  for (const auto& entry : fs::directory_iterator(fs::path(DOSING_SOURCE_DIR) / folder)) {
    const std::string name = entry.path().filename().string();
    if (name.ends_with("_test.cpp")) continue;
    if (!name.ends_with(".cpp") && !name.ends_with(".h")) continue;
    std::ifstream in(entry.path());
    for (std::string line; std::getline(in, line);) {
      if (!line.starts_with("#include \"")) continue;
      const std::string path = line.substr(10);
      const std::string top = path.substr(0, path.find('/'));
      if (path.find('/') == std::string::npos || !allowed.count(top)) {
        found += folder + "/" + name + ": " + line + "\n";
      }
    }
  }
  return found;
}

TEST(LayeringTest, CoreIncludesOnlyCore) { EXPECT_EQ(ForeignIncludes("core", {"core"}), ""); }

TEST(LayeringTest, LevelsIncludeOnlyLevelsAndCore) {
  EXPECT_EQ(ForeignIncludes("levels", {"core", "levels"}), "");
}

}  // namespace
