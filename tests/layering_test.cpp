// The dependencies point one way: a program folder uses levels/, clinical/ and core/, levels/ uses
// clinical/ and core/, and clinical/ and core/ use nothing else of ours. The formulas (each
// program's kinetics and the levels' steady-state kinetics) reach no screen, keyboard or printer:
// of ours they include, directly or through the headers they include, only the clinical formulas,
// numbers, outcomes and the steady-state kinetics. Checked on the include lines of the product code
// (unit tests beside it may use the shared test helpers in tests/).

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

const fs::path kSource = DOSING_SOURCE_DIR;

// The paths a file names in its #include "..." lines.
std::vector<std::string> IncludesOf(const fs::path& file) {
  std::vector<std::string> found;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    if (!line.starts_with("#include \"")) continue;
    const size_t end = line.find('"', 10);
    found.push_back(line.substr(10, end == std::string::npos ? std::string::npos : end - 10));
  }
  return found;
}

// Every folder of ours that a file in `folder` includes from, other than those allowed, as
// "file: include line".
std::string ForeignIncludes(const std::string& folder, const std::set<std::string>& allowed) {
  std::string found;
  for (const auto& entry : fs::directory_iterator(kSource / folder)) {
    const std::string name = entry.path().filename().string();
    if (name.ends_with("_test.cpp")) continue;
    if (!name.ends_with(".cpp") && !name.ends_with(".h")) continue;
    for (const std::string& path : IncludesOf(entry.path())) {
      const std::string top = path.substr(0, path.find('/'));
      if (path.find('/') == std::string::npos || !allowed.count(top)) {
        found += folder + "/" + name + ": #include \"" + path + "\"\n";
      }
    }
  }
  return found;
}

// aucdose's Bayesian estimate: its population models, solver and minimiser, formulas too.
bool AucEstimateFile(const std::string& path) {
  return path == "auc/bayes.h" || path == "auc/bayes.cpp" || path == "auc/population_model.h" ||
         path.starts_with("auc/model_") || path == "auc/minimiser.h" || path == "auc/minimiser.cpp";
}

// What of ours the formulas may include.
bool FormulaMayInclude(const std::string& path) {
  return path.starts_with("clinical/") || path == "core/numbers.h" || path == "core/outcome.h" ||
         path == "levels/steady_state.h" || path.ends_with("/kinetics.h") || AucEstimateFile(path);
}

// The formula files of the tree: every folder's kinetics.h and kinetics.cpp, and the steady-state
// kinetics of the level-based programs.
std::vector<std::string> FormulaFiles() {
  std::vector<std::string> files = {"levels/steady_state.h", "levels/steady_state.cpp", "auc/bayes.h",
                                    "auc/bayes.cpp", "auc/minimiser.cpp"};
  for (const auto& folder : fs::directory_iterator(kSource)) {
    for (const char* name : {"kinetics.h", "kinetics.cpp"}) {
      if (fs::exists(folder.path() / name)) {
        files.push_back(folder.path().filename().string() + "/" + name);
      }
    }
  }
  return files;
}

// Each include a formula file reaches, directly or through another header of ours, that it may not,
// as "file: path (through header)".
std::string ScreenIncludesOfFormulas() {
  std::string found;
  for (const std::string& file : FormulaFiles()) {
    std::vector<std::pair<std::string, std::string>> pending;  // path, the header naming it
    for (const std::string& path : IncludesOf(kSource / file)) pending.push_back({path, file});
    std::set<std::string> seen;
    while (!pending.empty()) {
      const auto [path, from] = pending.back();
      pending.pop_back();
      if (!seen.insert(path).second || !fs::exists(kSource / path)) continue;  // a system header
      if (!FormulaMayInclude(path)) {
        found += file + ": " + path + (from == file ? "" : " (through " + from + ")") + "\n";
        continue;
      }
      for (const std::string& next : IncludesOf(kSource / path)) pending.push_back({next, path});
    }
  }
  return found;
}

TEST(LayeringTest, CoreIncludesOnlyCore) { EXPECT_EQ(ForeignIncludes("core", {"core"}), ""); }

TEST(LayeringTest, ClinicalIncludesOnlyClinical) {
  EXPECT_EQ(ForeignIncludes("clinical", {"clinical"}), "");
}

TEST(LayeringTest, LevelsIncludeOnlyLevelsClinicalAndCore) {
  EXPECT_EQ(ForeignIncludes("levels", {"core", "clinical", "levels"}), "");
}

TEST(LayeringTest, FormulasReachNoScreenKeyboardOrPrinter) {
  // Every program's formulas are found, so the check cannot pass on an empty list.
  const std::vector<std::string> files = FormulaFiles();
  for (const char* folder : {"renal", "theophylline", "aminoglycoside", "vancomycin"}) {
    EXPECT_NE(std::find(files.begin(), files.end(), std::string(folder) + "/kinetics.cpp"),
              files.end())
        << folder;
  }
  EXPECT_EQ(ScreenIncludesOfFormulas(), "");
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
