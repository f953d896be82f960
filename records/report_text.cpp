#include "records/report_text.h"

#include "core/terminal/screen.h"

namespace records {

std::string ReportAsText(std::string_view printed) {
  std::string text;
  std::string line;
  for (size_t at = 0; at < printed.size(); ++at) {
    const char c = printed[at];
    if (c == '\x1b') {
      at += 2;  // an escape command is the escape and the two characters after it
    } else if (c == '\n') {
      text += dosing::PrintableText(line);
      text += '\n';
      line.clear();
    } else if (c != '\r' && c != '\x0c' && c != '\x0e') {
      line += c;
    }
  }
  if (!line.empty()) text += dosing::PrintableText(line) + "\n";
  return text;
}

}  // namespace records
