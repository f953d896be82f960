#pragma once
// The lines of a text file the pharmacy writes: ended by LF or CR LF, the last one perhaps by
// nothing. An empty text has no lines.

#include <string_view>
#include <vector>

namespace dosing {

inline std::vector<std::string_view> TextLines(std::string_view text) {
  std::vector<std::string_view> lines;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

}  // namespace dosing
