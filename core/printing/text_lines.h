#pragma once
// The lines of a text file the pharmacy writes: ended by LF or CR LF, the last one perhaps by
// nothing. An empty text has no lines.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>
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

// The whole of the file at `path`, read with the C library alone (the C++ streams would bring
// their locale machinery into every program, a third of its file). False, with errno, when it
// cannot be opened or read.
inline bool ReadWholeFile(const char* path, std::string* text) {
  text->clear();
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char chunk[8192];
  for (;;) {
    const ssize_t n = read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int error = errno;
      close(fd);
      errno = error;
      return false;
    }
    if (n == 0) break;
    text->append(chunk, static_cast<std::size_t>(n));
  }
  close(fd);
  return true;
}

}  // namespace dosing
