// dosing-monographs: the pharmacy's monographs of renaldose's 86 catalogue drugs, in the folder the
// site settings name. `list` shows each drug and whether its monograph is on file, `check` finds
// every fault of the files on file (or of the files named), `add N FILE` checks a file and puts it
// on file as drug N's monograph.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "core/frame/program.h"
#include "core/printing/settings.h"
#include "drugs/catalogue.h"
#include "drugs/monograph_file.h"

namespace {

namespace fs = std::filesystem;

constexpr int kUsage = 64;

int Usage(std::ostream& out, int status) {
  out << "usage: dosing-monographs list\n"
         "       dosing-monographs check [FILE...]\n"
         "       dosing-monographs add N FILE\n"
         "The monographs of renaldose's catalogue drugs, one file N.txt for drug N (1 to 86), in the\n"
         "folder the site settings name (monographs, DOSING_MONOGRAPHS). See dosing-monographs(1).\n";
  return status;
}

// The most a monograph can hold: its lines, each of its columns and a CR LF.
constexpr size_t kMaxMonographBytes = drugs::kMonographLines * (drugs::kMonographWidth + 2);

// The file's text, read once: what is checked is what is put on file. Says on standard output why
// it cannot be read (not a regular file, larger than any monograph) and returns false.
bool Read(const fs::path& file, std::string* text) {
  const std::string fault = dosing::ReadRegularFile(file, kMaxMonographBytes, text);
  if (fault.empty()) return true;
  std::cout << file.string() << ": cannot be read: " << fault << "\n";
  return false;
}

// The faults of a text read, each after the file's name; returns whether it has none.
bool Check(const fs::path& file, const std::string& text) {
  const std::vector<std::string> faults = drugs::MonographFaults(text);
  for (const std::string& fault : faults) std::cout << file.string() << ": " << fault << "\n";
  return faults.empty();
}

bool Check(const fs::path& file) {
  std::string text;
  return Read(file, &text) && Check(file, text);
}

int List(const fs::path& folder) {
  int onFile = 0;
  std::cout << "Monographs in " << folder.string() << ":\n";
  for (const drugs::DrugEntry& drug : drugs::Catalogue()) {
    std::error_code error;
    const bool there = fs::is_regular_file(drugs::MonographPath(folder, drug.number), error);
    onFile += there;
    char line[120];
    std::snprintf(line, sizeof line, "%3d  %-40s %s\n", drug.number,
                  std::string(drugs::DrugName(drug.number)).c_str(), there ? "on file" : "none");
    std::cout << line;
  }
  std::cout << onFile << " of " << drugs::Catalogue().size() << " drugs have a monograph on file.\n";
  return 0;
}

int CheckAll(const fs::path& folder, const std::vector<std::string>& files) {
  bool good = true;
  int checked = 0;
  if (!files.empty()) {
    for (const std::string& file : files) good = Check(file) && good;
    checked = static_cast<int>(files.size());
  } else {
    std::error_code error;
    if (!fs::is_directory(folder, error)) {
      std::cout << folder.string() << ": there is no such folder\n";
      return 1;
    }
    for (const drugs::DrugEntry& drug : drugs::Catalogue()) {
      const fs::path file = drugs::MonographPath(folder, drug.number);
      if (!fs::exists(fs::symlink_status(file, error))) continue;
      good = Check(file) && good;
      ++checked;
    }
    // A text the programs never look for is most likely a monograph put there under a wrong name
    // (a README or an editor's backup is left alone).
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
      const std::string stem = entry.path().stem().string();
      if (entry.path().extension() != ".txt" ||
          (drugs::DrugNumber(stem) != 0 && std::to_string(drugs::DrugNumber(stem)) == stem)) {
        continue;
      }
      std::cout << entry.path().string() << ": not a monograph of a drug: the files are 1.txt to "
                << drugs::Catalogue().size() << ".txt\n";
      good = false;
    }
  }
  std::cout << checked << (checked == 1 ? " file" : " files") << " checked: "
            << (good ? "no faults" : "faults found") << ".\n";
  return good ? 0 : 1;
}

int Add(const fs::path& folder, const std::string& numberText, const fs::path& file) {
  const int number = drugs::DrugNumber(numberText);
  if (number == 0) {
    std::cerr << "dosing-monographs: \"" << numberText << "\" is not a drug number from 1 to "
              << drugs::Catalogue().size() << "\n";
    return kUsage;
  }
  std::string text;
  if (!Read(file, &text) || !Check(file, text)) {
    std::cout << "Nothing was put on file.\n";
    return 1;
  }
  std::error_code error;
  if (!fs::is_directory(folder, error)) {
    std::cerr << "dosing-monographs: " << folder.string() << ": there is no such folder\n";
    return 1;
  }
  // Written beside its place and renamed into it, so renaldose never reads half a monograph. The
  // file written is made new here, by name no one could have planted, and given its mode by its
  // descriptor: another user who may write in the folder cannot lead the copy elsewhere.
  const fs::path target = drugs::MonographPath(folder, number);
  std::string partial = (folder / ("." + std::to_string(number) + ".txt.XXXXXX")).string();
  const bool replaces = fs::exists(target, error);
  const auto cannot = [&](const std::string& path) {
    std::cerr << "dosing-monographs: " << path << ": cannot be written: " << std::strerror(errno) << "\n";
    return 1;
  };
  const int fd = mkostemp(partial.data(), O_CLOEXEC);
  if (fd < 0) return cannot(partial);
  // Every user of the suite reads the monographs.
  bool written = fchmod(fd, 0644) == 0;
  for (size_t done = 0; written && done < text.size();) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    written = n > 0;
    if (written) done += static_cast<size_t>(n);
  }
  written = written && fsync(fd) == 0;
  const int writeError = errno;
  written = close(fd) == 0 && written;
  if (!written) {
    errno = writeError;
    cannot(partial);
    unlink(partial.c_str());
    return 1;
  }
  if (std::rename(partial.c_str(), target.c_str()) != 0) {
    cannot(target.string());
    unlink(partial.c_str());
    return 1;
  }
  std::cout << "Drug " << number << ", " << drugs::DrugName(number) << ": monograph "
            << (replaces ? "replaced" : "put on file") << " as " << target.string() << ".\n";
  return 0;
}

int Run(const std::vector<std::string>& args) {
  if (args.empty()) return Usage(std::cerr, kUsage);
  if (args[0] == "-h" || args[0] == "--help") return Usage(std::cout, 0);

  const std::optional<dosing::Settings> settings = dosing::StartingSettings();
  if (!settings) return 1;
  const fs::path folder = settings->monographs;
  if (args[0] == "list" && args.size() == 1) return List(folder);
  if (args[0] == "check") return CheckAll(folder, {args.begin() + 1, args.end()});
  if (args[0] == "add" && args.size() == 3) return Add(folder, args[1], args[2]);
  return Usage(std::cerr, kUsage);
}

}  // namespace

int main(int argc, char** argv) {
  // Whatever fails, the tool says it in one line and ends with status 1, never aborted.
  try {
    return Run({argv + 1, argv + argc});
  } catch (const std::exception& fault) {
    std::cout.flush();
    std::cerr << "dosing-monographs: internal fault: " << fault.what() << "\n";
  }
  return 1;
}
