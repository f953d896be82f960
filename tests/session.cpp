/*
 * Runs a program's flow inside the test process and turns what it wrote into data that tests can
 * compare. RunSession makes a private folder, feeds the keys through KeysFile, lets the flow run
 * to its end on a scripted terminal, and only then cuts the captured output into screens and reads
 * the printer file. FindScreen and TextAt look into those screens through RowAt, while Pad, Lines,
 * ReportHead and ReportFoot build the printer text to expect.
 */
#include "tests/session.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>

#include "core/terminal/console.h"
#include "core/frame/program.h"
#include "core/terminal/terminal.h"

namespace dosing::testing {

std::string SessionResult::Dump(size_t index) const {
  std::string text;
  for (const auto& row : screens.at(index)) text += row + "\n";
  return text;
}

int KeysFile(std::string_view keys) {
  // A memory file takes keys of a length that could block a pipe nobody is reading yet. The caller
  // owns the descriptor and closes it.
  const int fd = memfd_create("keys", MFD_CLOEXEC);
  if (fd < 0 || write(fd, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size()) ||
      lseek(fd, 0, SEEK_SET) != 0) {
    std::abort();
  }
  return fd;
}

SessionResult RunSession(void (*flow)(Session&), std::string_view keys,
                         const std::string& printerSetting,
                         std::chrono::milliseconds commandTimeLimit) {
  namespace fs = std::filesystem;
  // Six digits, as long as mkdtemp's six characters: the folder's name stands on row 24 in "REPORT
  // WRITTEN TO ...", and letters could spell a word the tests look for there (nan, inf).
  static std::mt19937 pick(static_cast<unsigned>(getpid()));
  fs::path dir;
  // Only a name already taken is tried again; another error leaves the loop and is caught by the
  // folder check below. A remainder of 42 gives 100042, so the number keeps six digits.
  do {
    dir = "/tmp/dosing-session-" + std::to_string(100000 + pick() % 900000);
  } while (mkdir(dir.c_str(), 0700) != 0 && errno == EEXIST);
  if (!fs::is_directory(dir)) std::abort();
  const fs::path printerFile = dir / "printer";

  Settings settings = Settings::FromEnvironment();
  settings.printer = printerSetting.empty() ? printerFile.string() : printerSetting;
  settings.commandTimeLimit = commandTimeLimit;

  const int in = KeysFile(keys);
  std::FILE* out = std::tmpfile();
  auto terminal = MakeScriptedTerminal(in, out);
  const ProgramExit exit = RunFlowOn(flow, *terminal, settings);
  SessionResult result;
  result.status = exit.status;
  result.chainTo = exit.chainTo;
  close(in);

  std::rewind(out);
  std::string text;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, out)) > 0) text.append(buffer, n);
  std::fclose(out);
  std::istringstream lines(text);
  std::string line;
  std::vector<std::string> screen;
  // A screen is stored only when its form-feed line arrives: "a\nb\n\f\nc\n" gives one screen of a
  // and b, and c is dropped.
  while (std::getline(lines, line)) {
    if (line == "\f") {
      result.screens.push_back(screen);
      screen.clear();
    } else {
      screen.push_back(line);
    }
  }
  // If nothing was printed the file does not open, and the text stays empty.
  std::ifstream printed(printerFile, std::ios::binary);
  result.printed.assign(std::istreambuf_iterator<char>(printed), {});

  std::error_code ignored;
  fs::remove_all(dir, ignored);
  return result;
}

std::vector<std::string> FindScreen(const SessionResult& result, int row, const std::string& text) {
  for (const auto& screen : result.screens) {
    if (RowAt(screen, row).find(text) != std::string::npos) return screen;
  }
  return {};
}

// Columns count from 1, so Pad("", 23) gives 22 blanks; column 0 would wrap around and throw.
std::string Pad(std::string text, size_t column) {
  text.resize(column - 1, ' ');
  return text;
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const auto& line : lines) bytes += line + "\r\n";
  return bytes;
}

std::vector<std::string> ReportHead(const std::string& drugName) {
  return {"",
          "",
          Pad("", 23) + "KVR HOSPITAL PHARMACY",
          "",
          Pad("", 25) + drugName + " DOSING CONSULTATION",
          "",
          Pad("    PATIENT: DOE, JOHN", 45) + "ADMITTING NUMBER: 12345",
          Pad("    ROOM NUMBER: 401", 45) + "DATE: " + TodayText()};
}

std::vector<std::string> ReportFoot() {
  return {"", "", "", "", "", "", "    CONSULTATION PROVIDED BY: SMITH, RPH", "\f"};
}

// A row outside the screen reads as 80 blanks, so the empty result of FindScreen can be passed on.
std::string RowAt(const std::vector<std::string>& screen, int row) {
  std::string text = row >= 1 && row <= static_cast<int>(screen.size()) ? screen[row - 1] : "";
  text.resize(80, ' ');
  return text;
}

std::string TextAt(const std::vector<std::string>& screen, int row, int col, int length) {
  return RowAt(screen, row).substr(col - 1, length);
}

}  // namespace dosing::testing
