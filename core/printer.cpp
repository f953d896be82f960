#include "core/printer.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/numbers.h"

extern char** environ;

namespace dosing {
namespace {

std::string g_report;  // what has been written since the last report was delivered
int g_column = 1;

std::string Destination() {
  const char* setting = std::getenv("DOSING_PRINTER");
  if (setting == nullptr || *setting == '\0') return kDefaultPrinterFile;
  return setting;
}

std::string Refusal(std::string text) {
  // One line of the screen: the message must not wrap onto the next row.
  if (text.size() > 79) text.resize(79);
  return text;
}

bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// A file or a device: appended to; a new file is readable by its owner only, since a report carries
// the patient's name and numbers.
std::string DeliverToFile(const std::string& path, const std::string& report) {
  const int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY, 0600);
  if (fd < 0) {
    return Refusal("REPORT NOT PRINTED: CANNOT OPEN " + path + ": " + std::strerror(errno));
  }
  const bool written = WriteAll(fd, report);
  const int writeError = errno;
  const bool closed = close(fd) == 0;
  if (!written || !closed) {
    return Refusal("REPORT NOT PRINTED: CANNOT WRITE " + path + ": " +
                   std::strerror(written ? errno : writeError));
  }
  return "";
}

// A print queue: the report is one raw job handed to lp on its standard input. The queue name is an
// argument of its own; no shell sees it.
std::string DeliverToQueue(const std::string& queue, const std::string& report) {
  std::vector<std::string> args = {"lp", "-s", "-o", "raw"};
  if (!queue.empty()) {
    args.push_back("-d");
    args.push_back(queue);
  }
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);

  int input[2], errors[2];
  if (pipe2(input, O_CLOEXEC) != 0) return Refusal("REPORT NOT PRINTED: " + std::string(std::strerror(errno)));
  if (pipe2(errors, O_CLOEXEC) != 0) {
    close(input[0]);
    close(input[1]);
    return Refusal("REPORT NOT PRINTED: " + std::string(std::strerror(errno)));
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input[0], 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, errors[1], 2);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, "lp", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(input[0]);
  close(errors[1]);
  if (spawned != 0) {
    close(input[1]);
    close(errors[0]);
    return Refusal("REPORT NOT PRINTED: CANNOT START lp: " + std::string(std::strerror(spawned)));
  }

  // A spooler that dies early must not kill the program with SIGPIPE.
  struct sigaction ignore {}, previous {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &previous);
  const bool written = WriteAll(input[1], report);
  close(input[1]);
  sigaction(SIGPIPE, &previous, nullptr);

  std::string complaint;
  char buffer[512];
  for (;;) {
    const ssize_t n = read(errors[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    complaint.append(buffer, static_cast<size_t>(n));
  }
  close(errors[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  const bool ok = written && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (ok) return "";
  complaint = complaint.substr(0, complaint.find('\n'));
  if (complaint.empty()) complaint = "THE PRINT QUEUE REFUSED THE REPORT";
  return Refusal("REPORT NOT PRINTED: " + complaint);
}

}  // namespace

void PrinterText(std::string_view text) {
  g_report.append(text);
  for (const char c : text) {
    // Control codes (form feed, double width) take no place on the line.
    if (static_cast<unsigned char>(c) >= 32) ++g_column;
  }
}

void PrinterNewLine() {
  g_report.append("\r\n");
  g_column = 1;
}

void PrinterTab(int column) {
  if (column < 1) column = 1;
  if (g_column > column) PrinterNewLine();
  while (g_column < column) PrinterText(" ");
}

void PrinterNumber(float value) { PrinterText(FreeFormNumber(value)); }
void PrinterPicture(std::string_view picture, float value) {
  PrinterText(PictureNumber(picture, value));
}
void PrinterWide() { PrinterText("\x0e"); }
int PrinterColumn() { return g_column; }

std::string PrinterEndReport() {
  std::string report;
  report.swap(g_report);
  g_column = 1;
  const std::string destination = Destination();
  if (destination.rfind("lp:", 0) == 0) return DeliverToQueue(destination.substr(3), report);
  return DeliverToFile(destination, report);
}

}  // namespace dosing
