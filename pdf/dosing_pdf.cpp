// dosing-pdf FOLDER: writes the PDF copy of one report into FOLDER. The report, its time and its
// plots come on standard input (core/pdf_request.h). On success it prints the file's path and ends
// with status 0; when the copy cannot be written, two lines, what failed ("CANNOT OPEN FOLDER ")
// and why (": Permission denied"), and status 1; for input that is not one request, or a wrong
// command line, a line saying so and status 2.

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "core/pdf_request.h"
#include "pdf/pdf_writer.h"

int main(int argc, char** argv) {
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
  std::string written;
  dosing::PdfWriteFailure failure;
  if (!dosing::WritePdfCopy(argv[1], request.report, request.plots, request.when, &written,
                            &failure)) {
    std::printf("%s\n%s\n", failure.what.c_str(), failure.reason.c_str());
    return 1;
  }
  std::printf("%s\n", written.c_str());
  return std::fflush(stdout) == 0 ? 0 : 1;
}
