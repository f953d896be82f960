// The dependencies point one way: a program folder uses levels/, clinical/ and core/, levels/ uses
// clinical/ and core/, and clinical/ and core/ use nothing else of ours. Inside core/ its three
// libraries stand one above another, the terminal, the printer channel, the program frame, and
// none includes one that stands above it. The formulas (each
// program's kinetics and the levels' steady-state kinetics) reach no screen, keyboard or printer:
// of ours they include, directly or through the headers they include, only the clinical formulas,
// numbers, outcomes and the steady-state kinetics. Checked on the include lines of the product code
// (unit tests beside it may use the shared test helpers in tests/).

#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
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

// Whether the included path lies in one of the allowed folders ("core" allows "core/frame/...").
bool InFolders(const std::string& path, const std::set<std::string>& allowed) {
  for (const std::string& folder : allowed) {
    if (path.starts_with(folder + "/")) return true;
  }
  return false;
}

// Every include of ours in a file of `folder` (under `root`) that lies outside the allowed folders,
// as "file: include line".
std::string ForeignIncludes(const fs::path& root, const std::string& folder,
                            const std::set<std::string>& allowed) {
  std::string found;
  for (const auto& entry : fs::directory_iterator(root / folder)) {
    const std::string name = entry.path().filename().string();
    if (name.ends_with("_test.cpp")) continue;
    if (!name.ends_with(".cpp") && !name.ends_with(".h")) continue;
    for (const std::string& path : IncludesOf(entry.path())) {
      if (!InFolders(path, allowed)) found += folder + "/" + name + ": #include \"" + path + "\"\n";
    }
  }
  return found;
}

std::string ForeignIncludes(const std::string& folder, const std::set<std::string>& allowed) {
  return ForeignIncludes(kSource, folder, allowed);
}

// aucdose's Bayesian estimate: its population models, solver and minimiser, formulas too.
bool AucEstimateFile(const std::string& path) {
  return path == "auc/bayes.h" || path == "auc/bayes.cpp" || path == "auc/population_model.h" ||
         path.starts_with("auc/model_") || path == "auc/minimiser.h" || path == "auc/minimiser.cpp";
}

// What of ours the formulas may include.
bool FormulaMayInclude(const std::string& path) {
  return path.starts_with("clinical/") || path == "core/terminal/numbers.h" || path == "core/frame/outcome.h" ||
         path == "core/terminal/shared_library.h" ||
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

// core/'s libraries from the bottom up: each may include itself and those below it.
const std::vector<std::string> kCoreLibraries = {"core/terminal", "core/printing", "core/frame"};

// What a file of each of core/'s libraries includes from above it, or from outside core/.
std::string CoreIncludesFromAbove(const fs::path& root) {
  std::string found;
  std::set<std::string> allowed;
  for (const std::string& library : kCoreLibraries) {
    allowed.insert(library);
    found += ForeignIncludes(root, library, allowed);
  }
  return found;
}

TEST(LayeringTest, CoreLibrariesIncludeNoneAboveThem) {
  // core/ holds the three libraries and nothing else of its own code.
  std::set<std::string> folders;
  for (const auto& entry : fs::directory_iterator(kSource / "core")) {
    if (entry.is_directory()) {
      folders.insert("core/" + entry.path().filename().string());
    } else {
      EXPECT_EQ(entry.path().filename(), "CMakeLists.txt");
    }
  }
  EXPECT_EQ(folders, std::set<std::string>(kCoreLibraries.begin(), kCoreLibraries.end()));
  EXPECT_EQ(CoreIncludesFromAbove(kSource), "");
}

// A planted include of a library above, or of a folder outside core/, is found and named.
TEST(LayeringTest, CoreIncludeFromAboveIsFound) {
  const fs::path root = fs::temp_directory_path() / ("layering_test_" + std::to_string(getpid()));
  for (const std::string& library : kCoreLibraries) fs::create_directories(root / library);
  std::ofstream(root / "core/terminal/console.cpp") << "#include \"core/terminal/screen.h\"\n";
  std::ofstream(root / "core/printing/printer.h") << "#include \"core/terminal/console.h\"\n"
                                                   << "#include \"core/frame/session.h\"\n";
  std::ofstream(root / "core/frame/menu.cpp") << "#include \"core/printing/printer.h\"\n"
                                               << "#include \"levels/level_report.h\"\n";
  // A unit test beside the code may use what it needs.
  std::ofstream(root / "core/terminal/console_test.cpp") << "#include \"core/frame/session.h\"\n";
  const std::string found = CoreIncludesFromAbove(root);
  fs::remove_all(root);
  EXPECT_EQ(found,
            "core/printing/printer.h: #include \"core/frame/session.h\"\n"
            "core/frame/menu.cpp: #include \"levels/level_report.h\"\n");
}

TEST(LayeringTest, ClinicalIncludesOnlyClinical) {
  EXPECT_EQ(ForeignIncludes("clinical", {"clinical"}), "");
}

TEST(LayeringTest, LevelsIncludeOnlyLevelsClinicalAndCore) {
  EXPECT_EQ(ForeignIncludes("levels", {"core", "clinical", "levels"}), "");
}

// The programs and their folders, from the registry of programs the build reads
// ("renaldose=renal,theodose=theophylline,...").
std::vector<std::pair<std::string, std::string>> Programs() {
  std::vector<std::pair<std::string, std::string>> programs;
  const std::string list = DOSING_PROGRAM_LIST;
  for (size_t start = 0; start < list.size();) {
    const size_t end = std::min(list.find(',', start), list.size());
    const std::string entry = list.substr(start, end - start);
    const size_t equals = entry.find('=');
    if (equals != std::string::npos) programs.push_back({entry.substr(0, equals), entry.substr(equals + 1)});
    start = end + 1;
  }
  return programs;
}

std::vector<std::string> ProgramFolders() {
  std::vector<std::string> folders;
  for (const auto& [name, folder] : Programs()) folders.push_back(folder);
  return folders;
}

TEST(LayeringTest, ProgramFoldersIncludeOnlyThemselvesAndWhatTheyStandOn) {
  const std::vector<std::string> folders = ProgramFolders();
  EXPECT_GE(folders.size(), 5u);
  for (const std::string& folder : folders) {
    EXPECT_EQ(ForeignIncludes(folder, {folder, "core", "clinical", "levels", "drugs"}), "");
  }
}

TEST(LayeringTest, FormulasReachNoScreenKeyboardOrPrinter) {
  // Every program's formulas are found, so the check cannot pass on an empty list.
  const std::vector<std::string> files = FormulaFiles();
  for (const std::string& folder : ProgramFolders()) {
    EXPECT_NE(std::find(files.begin(), files.end(), folder + "/kinetics.cpp"), files.end()) << folder;
  }
  EXPECT_EQ(ScreenIncludesOfFormulas(), "");
}

// The README names the programs that share dosinglevels: those whose folder includes levels/.
TEST(LayeringTest, ReadmeNamesTheProgramsOnLevels) {
  std::set<std::string> onLevels;
  for (const auto& [name, folder] : Programs()) {
    if (!ForeignIncludes(folder, {folder, "core", "clinical", "drugs"}).empty()) onLevels.insert(name);
  }
  EXPECT_FALSE(onLevels.empty());
  std::ifstream in(kSource / "README.md");
  std::string readme((std::istreambuf_iterator<char>(in)), {});
  for (char& c : readme) c = c == '\n' ? ' ' : c;
  const size_t end = readme.find(" also share `dosinglevels`");
  const size_t start = readme.rfind("the level-based programs ", end);
  ASSERT_NE(end, std::string::npos);
  ASSERT_NE(start, std::string::npos);
  std::set<std::string> named;
  const std::string sentence = readme.substr(start, end - start);
  for (size_t at = sentence.find('`'); at != std::string::npos; at = sentence.find('`', at)) {
    const size_t close = sentence.find('`', at + 1);
    named.insert(sentence.substr(at + 1, close - at - 1));
    at = close + 1;
  }
  EXPECT_EQ(named, onLevels) << sentence;
}

// renaldose's catalogue and monograph files are data for renaldose and the monograph tool alike.
TEST(LayeringTest, DrugsIncludeOnlyDrugsAndCore) {
  EXPECT_EQ(ForeignIncludes("drugs", {"drugs", "core"}), "");
}

// What runs around the programs reaches them through the registry, never into a program's folder.
TEST(LayeringTest, SuiteIncludesNoProgramFolder) {
  const std::vector<std::string> programs = ProgramFolders();
  const std::set<std::string> folders(programs.begin(), programs.end());
  std::string found;
  for (const auto& entry : fs::directory_iterator(kSource / "suite")) {
    const std::string name = entry.path().filename().string();
    if (!name.ends_with(".cpp") && !name.ends_with(".h")) continue;
    for (const std::string& path : IncludesOf(entry.path())) {
      if (InFolders(path, folders)) {
        found += "suite/" + name + ": #include \"" + path + "\"\n";
      }
    }
  }
  EXPECT_EQ(found, "");
}

// Which files of core/ each one uses, a header and its .cpp counted as one ("terminal/console" for
// core/terminal/console.h and console.cpp); unit tests left out.
std::map<std::string, std::set<std::string>> CoreUses() {
  std::map<std::string, std::set<std::string>> uses;
  const fs::path core = kSource / "core";
  for (const auto& entry : fs::recursive_directory_iterator(core)) {
    const std::string name = entry.path().filename().string();
    if (name.ends_with("_test.cpp")) continue;
    if (!name.ends_with(".cpp") && !name.ends_with(".h")) continue;
    const std::string stem = fs::relative(entry.path(), core).replace_extension().string();
    uses[stem];
    for (const std::string& path : IncludesOf(entry.path())) {
      if (!path.starts_with("core/") || !path.ends_with(".h")) continue;
      const std::string used = path.substr(5, path.size() - 5 - 2);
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
