// Any stream of keys through one program of the suite, in-process on the scripted backend. The build
// makes one such target for each program of the suite's list, naming it in DOSING_FUZZ_PROGRAM.
// Whatever is typed: no crash, no sanitizer finding, no leak (each run starts and ends with the
// program's state as new), no "nan" or "inf" on any screen or printer line, the cursor always inside
// the 25x80 grid, and the program ends only by running out of keys or by its last main-menu entry.

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/terminal/console.h"
#include "core/terminal/numbers.h"
#include "core/frame/program.h"
#include "core/terminal/screen.h"
#include "core/terminal/terminal.h"
#include "dosing_programs.h"
#include "tests/session.h"

namespace {

using namespace dosing;

void (*g_flow)(dosing::Session&) = nullptr;
std::string g_folder;
std::string g_printerFile;
std::FILE* g_snapshots = nullptr;

[[noreturn]] void Finding(const std::string& what) {
  std::fprintf(stderr, "%s: %s\n", DOSING_FUZZ_PROGRAM, what.c_str());
  std::abort();
}

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// "nan" or "inf" as a word of its own, in either case (an infusion is no infinity); empty if none.
std::string NotANumberWord(std::string_view text) {
  const std::string lower = Lower(text);
  for (const char* word : {"nan", "inf"}) {
    for (size_t at = lower.find(word); at != std::string::npos; at = lower.find(word, at + 1)) {
      const bool before = at > 0 && std::isalpha(static_cast<unsigned char>(lower[at - 1]));
      const bool after = at + 3 < lower.size() && std::isalpha(static_cast<unsigned char>(lower[at + 3]));
      if (!before && !after) return word;
    }
  }
  return "";
}

// The scripted backend, with every screen the program shows checked on its way. Each answer is kept
// as the console echoed it (the cells from where the answer began to the cursor, at the last screen
// before its Enter), so that a name typed as "Nan" is not taken for a computed number: a word
// passes only where an answer that was echoed stands, holding it. Nothing here redoes the console's
// rules for keys (refused past column 80, Backspace, bytes shown as "?").
class CheckingTerminal final : public Terminal {
 public:
  explicit CheckingTerminal(std::unique_ptr<Terminal> scripted) : scripted_(std::move(scripted)) {}

  void Show(const Screen& screen) override {
    CheckCursor(screen);
    if (answering_) Echoed(screen);
    scripted_->Show(screen);
  }
  // Whatever a screen shows stands there when the program next waits for an answer, or ends.
  void AwaitingInput(const Screen& screen) override {
    Check(screen);
    answering_ = true;
    startRow_ = screen.Row();
    startCol_ = screen.Col();
    current_.clear();
    scripted_->AwaitingInput(screen);
  }
  int ReadKey() override {
    const int key = scripted_->ReadKey();
    if (key == kKeyEnter && answering_) {
      if (current_.find_first_not_of(' ') != std::string::npos) typed_.push_back(Lower(current_));
      current_.clear();
      answering_ = false;
    }
    return key;
  }
  void Tone(int hertz, int ticks) override { scripted_->Tone(hertz, ticks); }
  void Finish(const Screen& screen) override {
    Check(screen);
    scripted_->Finish(screen);
  }

  // Whether the word in this text is one that was typed: an echoed answer holding it stands in the
  // text (the answer being typed included).
  bool Typed(const std::string& word, std::string_view text) const {
    const std::string lower = Lower(text);
    const auto standsHere = [&](const std::string& answer) {
      const size_t first = answer.find_first_not_of(' ');
      if (first == std::string::npos) return false;
      const std::string trimmed = answer.substr(first, answer.find_last_not_of(' ') - first + 1);
      return trimmed.find(word) != std::string::npos && lower.find(trimmed) != std::string::npos;
    };
    if (answering_ && standsHere(Lower(current_))) return true;
    for (const std::string& answer : typed_) {
      if (standsHere(answer)) return true;
    }
    return false;
  }

 private:
  // The answer as it stands: its row's cells from where it began to the cursor (to column 80 when
  // it filled the row and the cursor went on to the next).
  void Echoed(const Screen& screen) {
    int end = 0;
    if (screen.Row() == startRow_ && screen.Col() >= startCol_) {
      end = screen.Col() - 1;
    } else if (screen.Row() == startRow_ + 1 && screen.Col() == 1) {
      end = Screen::kCols;
    } else {
      return;
    }
    current_.clear();
    for (int col = startCol_; col <= end; ++col) AppendUtf8(current_, screen.CellAt(startRow_, col));
  }

  static void CheckCursor(const Screen& screen) {
    if (screen.Row() < 1 || screen.Row() > Screen::kRows || screen.Col() < 1 ||
        screen.Col() > Screen::kCols) {
      Finding("cursor outside the grid at row " + std::to_string(screen.Row()) + ", column " +
              std::to_string(screen.Col()));
    }
  }
  void Check(const Screen& screen) const {
    CheckCursor(screen);
    for (int row = 1; row <= Screen::kRows; ++row) {
      const std::string text = screen.RowText(row);
      const std::string word = NotANumberWord(text);
      if (!word.empty() && !Typed(word, text)) {
        Finding("row " + std::to_string(row) + " shows: " + text);
      }
    }
  }

  std::unique_ptr<Terminal> scripted_;
  std::vector<std::string> typed_;  // the answers given, lower case
  std::string current_;             // the answer being typed, as echoed so far
  bool answering_ = false;
  int startRow_ = 1;
  int startCol_ = 1;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  for (const auto& program : dosing::testing::kPrograms) {
    if (std::strcmp(program.name, DOSING_FUZZ_PROGRAM) == 0) g_flow = program.run;
  }
  if (g_flow == nullptr) Finding("not in the suite's list of programs");
  // The program runs the command files shipped in the build's suite folder; its reports go to a
  // file of this run's own.
  setenv("DOSING_SUITE_DIR", DOSING_SUITE_BUILD_DIR, 1);
  char folder[] = "/tmp/dosing-fuzz-XXXXXX";
  if (mkdtemp(folder) == nullptr) Finding("no folder for the printer file");
  g_folder = folder;
  g_printerFile = g_folder + "/printer";
  setenv("DOSING_PRINTER", g_printerFile.c_str(), 1);
  std::atexit([] {
    unlink(g_printerFile.c_str());
    rmdir(g_folder.c_str());
  });
  g_snapshots = std::fopen("/dev/null", "w");
  if (g_snapshots == nullptr) Finding("no /dev/null for the snapshots");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const int keys = dosing::testing::KeysFile(std::string_view(reinterpret_cast<const char*>(data), size));
  unlink(g_printerFile.c_str());
  const int shownBefore = NonFiniteValuesShown();
  CheckingTerminal terminal(MakeScriptedTerminal(keys, g_snapshots));
  const ProgramExit exit = RunFlowOn(g_flow, terminal);
  close(keys);

  if (NonFiniteValuesShown() != shownBefore) Finding("a value that is not finite was formatted");
  // Input ran out (status 2), or the last main-menu entry left for TRIAGE or ended the program.
  const bool left = exit.chainTo == "TRIAGE" || (exit.status == 0 && exit.chainTo.empty());
  if (exit.status != 2 && !left) {
    Finding("ended with status " + std::to_string(exit.status) + " for '" + exit.chainTo + "': " +
            exit.message);
  }
  std::ifstream printed(g_printerFile, std::ios::binary);
  std::string line;
  while (std::getline(printed, line)) {
    const std::string word = NotANumberWord(line);
    if (!word.empty() && !terminal.Typed(word, line)) Finding("the printer got: " + line);
  }
  return 0;
}
