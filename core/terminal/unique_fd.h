#pragma once
// A file descriptor that is closed when its holder goes, on every way out.

#include <unistd.h>

#include <utility>

namespace dosing {

class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  ~UniqueFd() { Reset(); }
  UniqueFd(UniqueFd&& other) noexcept : fd_(other.Release()) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept {
    if (this != &other) {
      Reset();
      fd_ = other.Release();
    }
    return *this;
  }
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;

  int Get() const { return fd_; }
  bool IsOpen() const { return fd_ >= 0; }
  int Release() { return std::exchange(fd_, -1); }
  void Reset(int fd = -1) {
    if (fd_ >= 0) close(fd_);
    fd_ = fd;
  }
  // Closes it now and says how that went: 0, or -1 with errno set. A file's close can be the first
  // to tell that what it took was not kept.
  int Close() {
    const int fd = Release();
    return fd < 0 ? 0 : close(fd);
  }

 private:
  int fd_ = -1;
};

}  // namespace dosing
