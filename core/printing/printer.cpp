#include "core/printing/printer.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "core/printing/child_process.h"
#include "core/terminal/numbers.h"
#include "core/printing/pdf_request.h"
#include "core/printing/record_request.h"
#include "core/printing/report_file.h"
#include "core/terminal/screen.h"
#include "core/terminal/unique_fd.h"

namespace dosing {
namespace {

// A message stands on one row without reaching the last column.
constexpr size_t kMessageWidth = 79;

constexpr const char* kNotPrinted = "REPORT NOT PRINTED: ";
constexpr const char* kPartlyPrinted = "REPORT ONLY PARTLY PRINTED: ";

std::string Seconds(std::chrono::milliseconds time) {
  return std::to_string((time.count() + 999) / 1000) + " SECONDS";
}

// How many characters the UTF-8 text shows.
size_t Width(std::string_view text) {
  size_t width = 0;
  for (const char c : text) width += (static_cast<unsigned char>(c) & 0xc0) != 0x80;
  return width;
}

// The last `count` characters of the text, whole.
std::string LastCharacters(const std::string& text, size_t count) {
  size_t start = text.size();
  for (size_t kept = 0; start > 0 && kept < count;) {
    --start;
    kept += (static_cast<unsigned char>(text[start]) & 0xc0) != 0x80;
  }
  return text.substr(start);
}

// One line of the screen: the message must not wrap onto the next row, and what came from outside
// (a path, what lp said) brings no control code with it. Cut to `width` characters.
std::string OneLine(const std::string& text, size_t width = kMessageWidth) {
  std::string line = PrintableText(text);
  size_t end = 0;
  for (size_t shown = 0; end < line.size(); ++end) {
    if ((static_cast<unsigned char>(line[end]) & 0xc0) == 0x80) continue;
    if (shown++ == width) break;
  }
  line.resize(end);
  return line;
}

// A message about a path, on one line: a path too long for it loses its beginning, so the file name
// and the reason after it are read whole.
std::string AboutPath(const std::string& before, const std::string& path, const std::string& after) {
  const size_t room = kMessageWidth > before.size() + after.size()
                          ? kMessageWidth - before.size() - after.size()
                          : 0;
  std::string shown = PrintableText(path);
  if (Width(shown) > room) shown = room > 3 ? "..." + LastCharacters(shown, room - 3) : "";
  return OneLine(before + shown + after);
}

// While a destination or print queue keeps the program waiting, row 24 of the terminal says so.
// Only the terminal shows it: the console's own screen is not touched, so the line the report's
// end puts on row 24 simply takes its place.
void ShowWaiting(PrinterSession& s, const std::string& what) {
  Terminal* terminal = s.terminal;
  if (terminal == nullptr) return;
  Screen shown = s.screen;
  shown.Locate(24, 1);
  std::string line = OneLine(what + ", PLEASE WAIT (AT MOST " + Seconds(s.settings.printerTimeLimit) + ")");
  line.append(kMessageWidth - Width(line), ' ');
  shown.Write(line);
  terminal->Show(shown);
}

// Writes the bytes to a destination opened without blocking, waiting for it at most until the
// deadline. Returns 0, or the errno of the failure (ETIMEDOUT when the time ran out); *done says
// how much went.
int WriteAll(PrinterSession& s, int fd, const std::string& bytes, std::chrono::steady_clock::time_point deadline,
             const std::string& path, size_t* done) {
  bool told = false;
  while (*done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + *done, bytes.size() - *done);
    if (n > 0) {
      *done += static_cast<size_t>(n);
      continue;
    }
    if (n == 0) return EIO;
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return errno;
    // A printer that is slow to take it, or a reader of a FIFO that is not reading.
    if (!told) {
      ShowWaiting(s, AboutPath("PRINTING TO ", path, ""));
      told = true;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return ETIMEDOUT;
    pollfd ready{fd, POLLOUT, 0};
    if (poll(&ready, 1, static_cast<int>(std::min<long long>(left.count(), 1000))) < 0 &&
        errno != EINTR) {
      return errno;
    }
  }
  return 0;
}

constexpr int kOpenFlags = O_WRONLY | O_APPEND | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK;

// Takes the file's exclusive lock, which every program of the suite holds from the first byte of a
// report to the end of its cut-back, waiting for it at most until the deadline. True once it is
// held; false with the errno of the failure (ETIMEDOUT when the time ran out).
bool LockFile(PrinterSession& s, int fd, std::chrono::steady_clock::time_point deadline, const std::string& path,
              int* error) {
  bool told = false;
  while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) {
      *error = errno;
      return false;
    }
    // Another program of the suite is writing its report there.
    if (!told) {
      ShowWaiting(s, AboutPath("PRINTING TO ", path, ""));
      told = true;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      *error = ETIMEDOUT;
      return false;
    }
    usleep(20000);
  }
  return true;
}

// A file or a device, appended to. Opened without blocking, so a FIFO that nothing reads or a
// device that is not there is said at once; never through a symbolic link, which another user could
// have planted where the reports go. A report carries the patient's name and numbers: a new file is
// made readable by its owner only, whatever the umask; an existing one must pass RefusalOf, so no
// other user reads it, writes to it or reads it from a FIFO of theirs. Devices are left as the IT
// staff set them up. A file that took only part of the report is put back as it was, under the lock
// that keeps another program's report, written meanwhile, out of that cut-back.
std::string DeliverToFile(PrinterSession& s, const std::string& path, const std::string& report) {
  const auto deadline = std::chrono::steady_clock::now() + s.settings.printerTimeLimit;
  for (;;) {
    bool created = true;
    UniqueFd fd(open(path.c_str(), kOpenFlags | O_CREAT | O_EXCL, 0600));
    if (!fd.IsOpen() && errno == EEXIST) {
      created = false;
      fd.Reset(open(path.c_str(), kOpenFlags));
    }
    if (!fd.IsOpen()) {
      const int error = errno;
      if (error == ELOOP) return AboutPath(kNotPrinted, path, " IS A SYMBOLIC LINK");
      if (error == ENXIO) return AboutPath(kNotPrinted, path, " IS NOT READY (NO DEVICE OR NO READER)");
      return AboutPath(std::string(kNotPrinted) + "CANNOT OPEN ", path,
                       std::string(": ") + std::strerror(error));
    }
    struct stat info {};
    if (fstat(fd.Get(), &info) != 0) {
      const int error = errno;
      return AboutPath(std::string(kNotPrinted) + "CANNOT OPEN ", path,
                       std::string(": ") + std::strerror(error));
    }
    const bool regular = S_ISREG(info.st_mode);
    if (regular && created) {
      fchmod(fd.Get(), 0600);
    } else {
      const bool groupWrites = regular && (info.st_mode & S_IWGRP) != 0;
      switch (RefusalOf(info, geteuid(), groupWrites && GroupIsUsersOwn(info.st_gid, geteuid()))) {
        case ReportFileRefusal::kNone:
          break;
        case ReportFileRefusal::kAnotherUsers:
          return AboutPath(kNotPrinted, path, " BELONGS TO ANOTHER USER");
        case ReportFileRefusal::kOthersCanRead:
          return AboutPath(std::string(kNotPrinted) + "OTHER USERS CAN READ ", path, "");
        case ReportFileRefusal::kOthersCanWrite:
          return AboutPath(std::string(kNotPrinted) + "OTHER USERS CAN WRITE TO ", path, "");
      }
    }
    off_t before = 0;
    if (regular) {
      int error = 0;
      if (!LockFile(s, fd.Get(), deadline, path, &error)) {
        if (error == ETIMEDOUT) {
          return AboutPath(kNotPrinted, path,
                           " WAS IN USE BY ANOTHER PROGRAM FOR " + Seconds(s.settings.printerTimeLimit));
        }
        return AboutPath(std::string(kNotPrinted) + "CANNOT LOCK ", path,
                         std::string(": ") + std::strerror(error));
      }
      // Its length is taken under the lock, so the cut-back keeps every report written before.
      if (fstat(fd.Get(), &info) != 0) info.st_nlink = 0;
      if (info.st_nlink == 0) {
        // The program that made the file removed it again, its report failed: start anew.
        continue;
      }
      before = info.st_size;
    }
    // A FIFO whose reader goes away answers with an error, not by ending the program.
    const SigpipeIgnored whileWriting;
    size_t done = 0;
    int error = WriteAll(s, fd.Get(), report, deadline, path, &done);
    // A file says only now whether what it took is really kept.
    if (error == 0 && regular && fdatasync(fd.Get()) != 0 && errno != EINVAL) error = errno;
    if (error != 0 && regular) {
      if (ftruncate(fd.Get(), before) == 0) done = 0;
      // A file made for this report goes again, unless another program's report is in it.
      if (created && before == 0) unlink(path.c_str());
    }
    // Closing gives up the lock.
    if (fd.Close() != 0 && error == 0 && errno != EINTR) error = errno;
    if (error == 0) return "";
    const std::string head = done > 0 ? kPartlyPrinted : kNotPrinted;
    if (error == ETIMEDOUT) {
      return AboutPath(head, path, " TOOK NO MORE OF IT IN " + Seconds(s.settings.printerTimeLimit));
    }
    return AboutPath(head + "CANNOT WRITE ", path, std::string(": ") + std::strerror(error));
  }
}

// A print queue: the report is one raw job handed to lp on its standard input. The queue name is an
// argument of its own; no shell sees it.
std::string DeliverToQueue(PrinterSession& s, const std::string& queue, const std::string& report) {
  std::vector<std::string> args = {"lp", "-s", "-o", "raw"};
  if (!queue.empty()) {
    args.push_back("-d");
    args.push_back(queue);
  }
  ShowWaiting(s, queue.empty() ? "PRINTING TO THE DEFAULT PRINTER QUEUE"
                            : "PRINTING TO PRINTER QUEUE " + queue);
  ChildProcess lp(args, report);
  const ChildOutcome outcome = lp.Wait(s.settings.printerTimeLimit, kMessageOutputLimit);
  if (outcome.Succeeded()) return "";
  // lp says why in its first line; failing that, how it ended.
  std::string complaint = outcome.output.substr(0, outcome.output.find('\n'));
  if (outcome.kind == ChildOutcome::Kind::kTimedOut) {
    complaint = "lp DID NOT FINISH IN " + Seconds(s.settings.printerTimeLimit) + "; IT WAS STOPPED";
  } else if (outcome.kind != ChildOutcome::Kind::kExited) {
    complaint = DescribeFailure(outcome, "lp");
  } else if (complaint.empty()) {
    complaint = "THE PRINT QUEUE REFUSED THE REPORT";
  }
  return OneLine(std::string(kNotPrinted) + complaint);
}

// The PDF copy of the report in the folder of DOSING_PDF_DIR, when it is set: an empty text, or the
// line saying why there is none. The helper dosing-pdf of the suite folder draws and writes it,
// so the programs need not load the PDF library; it answers with the file's path, or with what
// failed and why on two lines. A copy written without its curve (values no plot can show) is said
// too, since the record then lacks it; a report the helper refuses (too long) is said in its words.
std::string WritePdf(PrinterSession& s, const std::string& report, const std::vector<ReportPlot>& plots,
                     std::string* written) {
  const std::string& folder = s.settings.pdfFolder;
  if (folder.empty()) return "";
  constexpr const char* kNotWritten = "PDF NOT WRITTEN: ";
  const std::string helper = (s.settings.suiteDir / "dosing-pdf").string();
  ChildProcess child({helper, folder}, EncodePdfRequest({report, std::time(nullptr), plots}));
  const ChildOutcome outcome = child.Wait(s.settings.printerTimeLimit, kMessageOutputLimit);
  const size_t firstEnd = outcome.output.find('\n');
  const std::string secondLine =
      firstEnd == std::string::npos
          ? ""
          : outcome.output.substr(firstEnd + 1, outcome.output.find('\n', firstEnd + 1) - firstEnd - 1);
  if (outcome.Succeeded()) {
    if (firstEnd != std::string::npos) *written = outcome.output.substr(0, firstEnd);
    return secondLine.empty() ? "" : OneLine("PDF WRITTEN " + secondLine);
  }
  if (outcome.kind == ChildOutcome::Kind::kExited && outcome.status == 2 && firstEnd != 0 &&
      firstEnd != std::string::npos) {
    return OneLine(kNotWritten + outcome.output.substr(0, firstEnd));
  }
  if (outcome.kind == ChildOutcome::Kind::kExited && outcome.status == 1) {
    const size_t end = outcome.output.find('\n');
    const size_t second = end == std::string::npos ? end : outcome.output.find('\n', end + 1);
    if (second != std::string::npos) {
      return AboutPath(kNotWritten + outcome.output.substr(0, end), folder,
                       outcome.output.substr(end + 1, second - end - 1));
    }
  }
  if (outcome.kind == ChildOutcome::Kind::kTimedOut) {
    return OneLine(kNotWritten + std::string("dosing-pdf DID NOT FINISH IN ") +
                   Seconds(s.settings.printerTimeLimit) + "; IT WAS STOPPED");
  }
  return OneLine(kNotWritten + DescribeFailure(outcome, "dosing-pdf"));
}

constexpr const char* kNotRecorded = "REPORT NOT RECORDED: ";
// The record store's helper has this long to keep a report; a store it finds busy is waited for
// a little less, so the reason reaches row 24 in time.
constexpr std::chrono::seconds kRecordTimeLimit{5};

// This run's own key in the record store: the machine, the process and the moment of its first
// record, so that no two runs anywhere share one.
std::string RunKey() {
  char host[256] = "";
  gethostname(host, sizeof host - 1);
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return std::string(host) + ":" + std::to_string(getpid()) + ":" + std::to_string(now.tv_sec) + "." +
         std::to_string(now.tv_nsec);
}

// Where the report went, as its record keeps it: a print queue as set, a file by its whole path.
std::string RecordedDestination(const std::string& destination) {
  if (destination.rfind("lp:", 0) == 0) return destination;
  std::error_code error;
  const std::filesystem::path whole = std::filesystem::absolute(destination, error);
  return error ? destination : whole.string();
}

// Keeps the delivered report in the record store of the settings, when one is set. The helper
// dosing-records of the suite folder does it, so the programs need not load the database
// libraries; it says why it could not in one line, "dosing-records: ", a short reason in whole
// words ("STORE LOCKED", "SERVICE NOT FOUND", "SERVER DOWN", "NO PERMISSION"), then, after ": ",
// what the database or the system said. Returns an empty text, or that short reason: the whole
// line is dosing-records' own to say.
std::string RecordReport(PrinterSession& s, const std::string& report, const std::string& pdfFile) {
  const RecordStore& store = s.settings.records;
  if (store.kind == RecordStore::Kind::kNone) return "";
  PrinterSession::Printer& p = s.printer;
  if (p.runKey.empty()) p.runKey = RunKey();
  // The same bytes again, in the same run, are that report printed again: the same key, so the
  // store counts it on the report's record instead of keeping it twice.
  if (p.reportNumber == 0 || report != p.lastRecorded) {
    ++p.reportNumber;
    p.lastRecorded = report;
  }
  RecordRequest request;
  static_cast<ReportSummary&>(request) = p.summary;
  request.key = p.runKey + ":" + std::to_string(p.reportNumber);
  request.when = std::time(nullptr);
  request.printed = report;
  request.deliveredTo = RecordedDestination(s.settings.printer);
  request.pdfFile = pdfFile;
  const std::string helper = (s.settings.suiteDir / "dosing-records").string();
  const std::string location =
      (store.kind == RecordStore::Kind::kSqlite ? "sqlite:" : "postgresql:") + store.target;
  // The helper reads the settings as the program does; the store is the one this run was given.
  ChildProcess child({helper, "record"}, EncodeRecordRequest(request), {"DOSING_RECORDS=" + location});
  const ChildOutcome outcome = child.Wait(kRecordTimeLimit, kMessageOutputLimit);
  if (outcome.Succeeded()) return "";
  switch (outcome.kind) {
    case ChildOutcome::Kind::kTimedOut: return "NO ANSWER IN " + Seconds(kRecordTimeLimit);
    case ChildOutcome::Kind::kCouldNotStart:
      return outcome.status == ENOENT ? "dosing-records MISSING" : "dosing-records NOT STARTED";
    case ChildOutcome::Kind::kSignalled: return "dosing-records STOPPED";
    case ChildOutcome::Kind::kExited: break;
  }
  constexpr std::string_view kPrefix = "dosing-records: ";
  std::string said = outcome.output.substr(0, outcome.output.find('\n'));
  if (said.rfind(kPrefix, 0) != 0 || said.size() == kPrefix.size()) return "dosing-records FAILED";
  said.erase(0, kPrefix.size());
  return said.substr(0, said.find(": "));
}

// The first `count` characters of the text, whole.
std::string FirstCharacters(const std::string& text, size_t count) {
  size_t end = 0;
  for (size_t kept = 0; end < text.size(); ++end) {
    if ((static_cast<unsigned char>(text[end]) & 0xc0) == 0x80) continue;
    if (kept++ == count) break;
  }
  return text.substr(0, end);
}

// Where the report went, then "; REPORT NOT RECORDED: " and the short reason, whole. A report
// file's path is shortened from its beginning as everywhere, down to the file's own name, which
// is read whole, as a print queue's line is: where they and the reason do not fit so, it is "NOT
// RECORDED: " and the reason. Only a name too long for even that is cut, from its beginning.
std::string DeliveredNotRecorded(PrinterSession& s, const std::string& reason) {
  const std::string& destination = s.settings.printer;
  const bool toFile = destination.rfind("lp:", 0) != 0;
  constexpr const char* kWritten = "REPORT WRITTEN TO ";
  const std::string name = PrintableText(std::filesystem::path(destination).filename().string());
  const std::string delivered = OneLine(s.printer.delivered);
  const size_t least = toFile ? Width(kWritten) + Width(name) + (name.size() < destination.size() ? 3 : 0)
                              : Width(delivered);
  std::string after;
  for (const char* lead : {kNotRecorded, "NOT RECORDED: "}) {
    after = OneLine(std::string("; ") + lead + reason);
    if (least + Width(after) <= kMessageWidth) break;
  }
  if (toFile) return AboutPath(kWritten, destination, after);
  return FirstCharacters(delivered, kMessageWidth - std::min(Width(after), kMessageWidth)) + after;
}

// Row 24 after a report that went but was not recorded: where it went, "; ", then "REPORT NOT
// RECORDED: " and the short reason. When its PDF copy failed too, what became of the copy comes
// first, and the not recorded after it on the same row when both fit whole; otherwise the row says
// the copy, and where the report went and that it was not recorded is the row's next line, shown
// after a key (PrinterFollowingLine).
std::string WithNotRecorded(PrinterSession& s, const std::string& pdfSaid, const std::string& reason) {
  if (pdfSaid.empty()) return DeliveredNotRecorded(s, reason);
  const std::string both = pdfSaid + "; " + OneLine(kNotRecorded + reason);
  if (Width(both) <= kMessageWidth) return both;
  s.printer.followingLine = DeliveredNotRecorded(s, reason);
  return pdfSaid;
}

}  // namespace

void PrinterText(PrinterSession& s, std::string_view text) {
  s.printer.report.append(text);
  for (const char c : text) {
    // Control codes (form feed, double width) take no place on the line, nor does an escape
    // command: the escape and the two characters after it (codes 27, 73, 49). Text is UTF-8.
    if (s.printer.escapeLeft > 0) {
      --s.printer.escapeLeft;
    } else if (c == '\x1b') {
      s.printer.escapeLeft = 2;
    } else if (const auto u = static_cast<unsigned char>(c); u >= 32 && (u & 0xc0) != 0x80) {
      // A letter beyond ASCII is one printed character, however many bytes its UTF-8 form takes.
      ++s.printer.column;
    }
  }
}

void PrinterNewLine(PrinterSession& s) {
  s.printer.report.append("\r\n");
  s.printer.column = 1;
  s.printer.escapeLeft = 0;
}

void PrinterTab(PrinterSession& s, int column) {
  if (column < 1) column = 1;
  if (s.printer.column > column) PrinterNewLine(s);
  // An escape command still open takes the first blanks as its own characters, as any text would.
  while (s.printer.escapeLeft > 0 && s.printer.column < column) PrinterText(s, " ");
  if (s.printer.column < column) {
    s.printer.report.append(static_cast<std::size_t>(column - s.printer.column), ' ');
    s.printer.column = column;
  }
}

void PrinterNumber(PrinterSession& s, float value) { PrinterText(s, FreeFormNumber(value)); }
void PrinterPicture(PrinterSession& s, std::string_view picture, float value) {
  PrinterText(s, PictureNumber(picture, value));
}
void PrinterWide(PrinterSession& s) { PrinterText(s, kDoubleWidth); }
void PrinterFormFeed(PrinterSession& s) { PrinterText(s, kFormFeed); }
void PrinterSetUp(PrinterSession& s) { PrinterText(s, kPrinterSetUp); }
int PrinterColumn(PrinterSession& s) { return s.printer.column; }
void PrinterAttachPlot(PrinterSession& s, const ReportPlot& plot) { s.printer.plots.push_back(plot); }
void PrinterDescribeReport(PrinterSession& s, const ReportSummary& summary) { s.printer.summary = summary; }

bool PrinterMakesPdfCopy(const PrinterSession& s) { return !s.settings.pdfFolder.empty(); }

std::string PrinterEndReport(PrinterSession& s) {
  // The screens that led to this report reach their reader before the report leaves.
  if (s.terminal) s.terminal->Flush();
  std::string report;
  report.swap(s.printer.report);
  std::vector<ReportPlot> plots;
  plots.swap(s.printer.plots);
  s.printer.column = 1;
  s.printer.escapeLeft = 0;
  const std::string destination = s.settings.printer;
  s.printer.delivered.clear();
  s.printer.followingLine.clear();
  std::string failure;
  if (destination == "lp") {
    // Almost certainly a print queue with the colon forgotten, not a file to be named "lp".
    failure = OneLine(std::string(kNotPrinted) + "SET DOSING_PRINTER TO lp: OR lp:NAME, NOT lp");
  } else if (destination.rfind("lp:", 0) == 0) {
    const std::string queue = destination.substr(3);
    failure = DeliverToQueue(s, queue, report);
    s.printer.delivered = queue.empty() ? "REPORT SENT TO THE DEFAULT PRINTER QUEUE"
                                : OneLine("REPORT SENT TO PRINTER QUEUE " + queue);
  } else {
    failure = DeliverToFile(s, destination, report);
    s.printer.delivered = AboutPath("REPORT WRITTEN TO ", destination, "");
  }
  if (!failure.empty()) s.printer.delivered.clear();
  std::string pdfFile;
  const std::string pdfFailure = WritePdf(s, report, plots, &pdfFile);
  // Only a report that reached its printer is recorded; one that did not is printed again.
  const std::string notRecorded = failure.empty() ? RecordReport(s, report, pdfFile) : "";
  s.printer.summary = {};
  if (!failure.empty()) return failure;
  return notRecorded.empty() ? pdfFailure : WithNotRecorded(s, pdfFailure, notRecorded);
}

std::string PrinterDeliveredText(PrinterSession& s) { return s.printer.delivered; }

std::string PrinterFollowingLine(PrinterSession& s) {
  std::string line;
  line.swap(s.printer.followingLine);
  return line;
}

std::string PrinterDeliveredAfter(PrinterSession& s, const std::string& first) {
  const std::string& delivered = s.printer.delivered;
  if (delivered.empty()) return OneLine(first);
  const std::string& destination = s.settings.printer;
  const bool toFile = destination.rfind("lp:", 0) != 0;
  constexpr const char* kWritten = "REPORT WRITTEN TO ";
  // The least the delivery is read by: a report file by its own name (after ".../" when it stands
  // in a folder), a print queue by its whole line. The first message gives way to it, cut at its
  // end, and what is left of the row goes to the file's folders, from their end.
  const std::string name = PrintableText(std::filesystem::path(destination).filename().string());
  const size_t least =
      toFile ? Width(kWritten) + Width(name) + (name.size() < destination.size() ? 4 : 0)
             : Width(delivered);
  constexpr size_t kFirstAtLeast = 20;
  const size_t room = kMessageWidth > least + 2 + kFirstAtLeast ? kMessageWidth - least - 2
                                                                : kFirstAtLeast;
  std::string said = OneLine(first);
  if (Width(said) > room) said = OneLine(said, room - 3) + "...";
  if (toFile) return AboutPath(said + "; " + kWritten, destination, "");
  return OneLine(said + "; " + delivered);
}

}  // namespace dosing
