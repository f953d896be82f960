// The dependencies point one way: a program folder uses levels/ and core/, levels/ uses core/, and
// core/ uses nothing else of ours. Checked on the include lines of the product code (unit tests
// beside it may use the shared test helpers in tests/).

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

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

// Which files of core/ each one uses, a header and its .cpp counted as one ("console" for
// console.h and console.cpp); unit tests left out.
std::map<std::string, std::set<std::string>> CoreUses() {
  std::map<std::string, std::set<std::string>> uses;
  for (const auto& entry : fs::directory_iterator(fs::path(DOSING_SOURCE_DIR) / "core")) {
    const std::string name = entry.path().filename().string();
    if (name.ends_with("_test.cpp")) continue;
    if (!name.ends_with(".cpp") && !name.ends_with(".h")) continue;
    const std::string stem = entry.path().stem().string();
    uses[stem];
    std::ifstream in(entry.path());
    for (std::string line; std::getline(in, line);) {
      if (!line.starts_with("#include \"core/") || !line.ends_with(".h\"")) continue;
      const std::string used = line.substr(15, line.size() - 15 - 3);
      if (used != stem) uses[stem].insert(used);
    }
  }
  return uses;
}

// The first cycle of files that use one another, as "a -> b -> a", or an empty text.
std::string FirstCycle(const std::map<std::string, std::set<std::string>>& uses) {
  std::map<std::string, int> state;  // 1 while on the path, 2 once all below it is done
  std::vector<std::string> path;
  std::string cycle;
  const std::function<void(const std::string&)> visit = [&](const std::string& file) {
    state[file] = 1;
    path.push_back(file);
    const auto found = uses.find(file);
    for (const std::string& used : found == uses.end() ? std::set<std::string>{} : found->second) {
      if (!cycle.empty()) break;
      if (state[used] == 1) {
        for (auto at = std::find(path.begin(), path.end(), used); at != path.end(); ++at) {
          cycle += *at + " -> ";
        }
        cycle += used;
      } else if (state[used] == 0) {
        visit(used);
      }
    }
    path.pop_back();
    state[file] = 2;
  };
  for (const auto& [file, used] : uses) {
    if (cycle.empty() && state[file] == 0) visit(file);
  }
  return cycle;
}

TEST(LayeringTest, CoreFilesUseOneAnotherWithoutACycle) {
  EXPECT_EQ(FirstCycle({{"a", {"b"}}, {"b", {"c"}}, {"c", {"a"}}}), "a -> b -> c -> a");
  EXPECT_EQ(FirstCycle({{"a", {"b", "c"}}, {"b", {"c"}}, {"c", {}}}), "");
  EXPECT_EQ(FirstCycle(CoreUses()), "");
}

}  // namespace
