// dosing-pdf FOLDER: writes the PDF copy of one report into FOLDER. The report, its time and its
// plots come on standard input (core/printing/pdf_request.h). On success it prints the file's path and ends
// with status 0; a second line, when there is one, says what the copy was written without
// ("WITHOUT ITS CURVE: THE VALUES ARE OUT OF RANGE"). When the copy cannot be written, two lines,
// what failed ("CANNOT OPEN FOLDER ") and why (": Permission denied"), and status 1; for input that
// is not one request, a report of more than kPdfPageLimit pages, or a wrong command line, a line
// saying so and status 2.
//
// It lives only as long as the program that started it: when that program ends, however it ends,
// the system ends the helper too.

#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "core/printing/pdf_request.h"
#include "pdf/pdf_report.h"
#include "pdf/pdf_writer.h"

namespace {

// A request is a report of a few pages and its plots; this is far more than any report takes.
constexpr size_t kRequestLimit = 4 << 20;

}  // namespace

int main(int argc, char** argv) {
  // The program that asked for the copy is its parent; should it be gone already, so is the copy.
  const pid_t parent = getppid();
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != parent) return 1;
  if (argc != 2 || argv[1][0] == '\0') {
    std::fputs("USAGE: dosing-pdf FOLDER < REQUEST\n", stdout);
    return 2;
  }
  std::string input;
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
    if (n > 0) {
      input.append(buffer, static_cast<size_t>(n));
      if (input.size() > kRequestLimit) {
        std::printf("MALFORMED INPUT: MORE THAN %zu BYTES\n", kRequestLimit);
        return 2;
      }
    } else if (n == 0) {
      break;
    } else if (errno != EINTR) {
      std::fputs("MALFORMED INPUT: CANNOT READ STANDARD INPUT\n", stdout);
      return 2;
    }
  }
  dosing::PdfRequest request;
  std::string problem;
  if (!dosing::DecodePdfRequest(input, &request, &problem)) {
    std::printf("MALFORMED INPUT: %s\n", problem.c_str());
    return 2;
  }
  if (const size_t pages = dosing::ReportPages(request.report).size();
      pages > dosing::kPdfPageLimit) {
    std::printf("REPORT TOO LONG: %zu PAGES, AT MOST %zu\n", pages, dosing::kPdfPageLimit);
    return 2;
  }
  std::string written;
  dosing::PdfWriteFailure failure;
  size_t leftOut = 0;
  if (!dosing::WritePdfCopy(argv[1], request.report, request.plots, request.when, &written,
                            &failure, &leftOut)) {
    std::printf("%s\n%s\n", failure.what.c_str(), failure.reason.c_str());
    return 1;
  }
  std::printf("%s\n", written.c_str());
  if (leftOut > 0) std::fputs("WITHOUT ITS CURVE: THE VALUES ARE OUT OF RANGE\n", stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}
