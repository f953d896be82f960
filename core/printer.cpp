#include "core/printer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/child_process.h"
#include "core/numbers.h"

namespace dosing {
namespace {

std::string g_report;  // what has been written since the last report was delivered
int g_column = 1;
int g_escapeLeft = 0;  // characters of an escape command still to come
std::string g_delivered;  // where the last report went, empty when it went nowhere
// A message stands on one row without reaching the last column.
constexpr size_t kMessageWidth = 79;

std::string Destination() {
  const char* setting = std::getenv("DOSING_PRINTER");
  if (setting == nullptr || *setting == '\0') return kDefaultPrinterFile;
  return setting;
}

constexpr const char* kNotPrinted = "REPORT NOT PRINTED: ";
// A print queue that does not answer in this time is given up, so the consultation goes on.
constexpr std::chrono::seconds kQueueTimeLimit{60};

// One line of the screen: the message must not wrap onto the next row.
std::string OneLine(std::string text) {
  if (text.size() > kMessageWidth) text.resize(kMessageWidth);
  return text;
}

// A message about a path, on one line: a path too long for it loses its beginning, so the file name
// and the reason after it are read whole.
std::string AboutPath(const std::string& before, const std::string& path, const std::string& after) {
  const size_t room = kMessageWidth > before.size() + after.size()
                          ? kMessageWidth - before.size() - after.size()
                          : 0;
  std::string shown = path;
  if (shown.size() > room) shown = room > 3 ? "..." + path.substr(path.size() - (room - 3)) : "";
  return OneLine(before + shown + after);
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
    return AboutPath(std::string(kNotPrinted) + "CANNOT OPEN ", path,
                     std::string(": ") + std::strerror(errno));
  }
  const bool written = WriteAll(fd, report);
  const int writeError = errno;
  const bool closed = close(fd) == 0;
  if (!written || !closed) {
    return AboutPath(std::string(kNotPrinted) + "CANNOT WRITE ", path,
                     std::string(": ") + std::strerror(written ? errno : writeError));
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
  ChildProcess lp(args, report);
  const ChildOutcome outcome = lp.Wait(kQueueTimeLimit);
  if (outcome.Succeeded()) return "";
  // lp says why in its first line; failing that, how it ended.
  std::string complaint = outcome.output.substr(0, outcome.output.find('\n'));
  if (outcome.kind != ChildOutcome::Kind::kExited) {
    complaint = DescribeFailure(outcome, "lp");
  } else if (complaint.empty()) {
    complaint = "THE PRINT QUEUE REFUSED THE REPORT";
  }
  return OneLine(std::string(kNotPrinted) + complaint);
}

}  // namespace

void PrinterText(std::string_view text) {
  g_report.append(text);
  for (const char c : text) {
    // Control codes (form feed, double width) take no place on the line, nor does an escape
    // command: the escape and the two characters after it (codes 27, 73, 49).
    if (g_escapeLeft > 0) {
      --g_escapeLeft;
    } else if (c == '\x1b') {
      g_escapeLeft = 2;
    } else if (static_cast<unsigned char>(c) >= 32) {
      ++g_column;
    }
  }
}

void PrinterNewLine() {
  g_report.append("\r\n");
  g_column = 1;
  g_escapeLeft = 0;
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
void PrinterWide() { PrinterText(kDoubleWidth); }
void PrinterFormFeed() { PrinterText(kFormFeed); }
void PrinterSetUp() { PrinterText(kPrinterSetUp); }
int PrinterColumn() { return g_column; }

std::string PrinterEndReport() {
  std::string report;
  report.swap(g_report);
  g_column = 1;
  g_escapeLeft = 0;
  const std::string destination = Destination();
  g_delivered.clear();
  std::string failure;
  if (destination == "lp") {
    // Almost certainly a print queue with the colon forgotten, not a file to be named "lp".
    failure = OneLine(std::string(kNotPrinted) + "SET DOSING_PRINTER TO lp: OR lp:NAME, NOT lp");
  } else if (destination.rfind("lp:", 0) == 0) {
    const std::string queue = destination.substr(3);
    failure = DeliverToQueue(queue, report);
    g_delivered = queue.empty() ? "REPORT SENT TO THE DEFAULT PRINTER QUEUE"
                                : OneLine("REPORT SENT TO PRINTER QUEUE " + queue);
  } else {
    failure = DeliverToFile(destination, report);
    g_delivered = AboutPath("REPORT WRITTEN TO ", destination, "");
  }
  if (!failure.empty()) g_delivered.clear();
  return failure;
}

std::string PrinterDeliveredText() { return g_delivered; }

}  // namespace dosing
