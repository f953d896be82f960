// The scripted backend: keys from standard input, one byte a key; a snapshot of the whole screen at
// every wait for input and at the end. This is how tests, benchmarks and a hospital's own
// installation check drive the programs.
//
// The snapshots go out in the order they were taken, byte for byte, but not each in a write of its
// own: while the keys that answer a screen are already at hand, nobody can be waiting for that
// screen before typing them, so its snapshot is held with those that follow. Whatever is held goes
// before the program could wait for a key, before it acts outside itself (a report delivered, a
// command file run) and at the end, and whenever a few screens' worth is held.
//
// The keys are read in blocks, yet a program takes from its input only the keys it used: what
// follows is left for whatever reads the same input next (TRIAGE after a chain, the script that
// started the program). A pipe is looked into without taking from it (tee) and only the keys used
// are taken; a file is read ahead and its offset put back at the end; anything else is read one
// byte at a time.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "core/terminal/process_signals.h"
#include "core/terminal/program_exit.h"
#include "core/terminal/screen_text.h"
#include "core/terminal/terminal.h"
#include "core/terminal/unique_fd.h"

namespace dosing {
namespace {

class ScriptedTerminal final : public Terminal {
 public:
  ScriptedTerminal(int inFd, std::FILE* out) : in_(inFd), out_(out) {
    struct stat info {};
    if (fstat(in_, &info) == 0) {
      if (S_ISREG(info.st_mode)) {
        source_ = Source::kFile;
      } else if (int peek[2]; S_ISFIFO(info.st_mode) && pipe2(peek, O_CLOEXEC) == 0) {
        peekOut_.Reset(peek[0]);
        peekIn_.Reset(peek[1]);
        source_ = Source::kPipe;
      }
    }
  }
  ~ScriptedTerminal() override {
    WriteHeld();
    LeaveTheRest();
  }

  void Show(const Screen&) override {}
  void AwaitingInput(const Screen& screen) override {
    Snapshot(screen);
    // With no key at hand the next one is waited for: the screen must be out first.
    if (next_ == have_ || held_.size() >= kHoldAtMost) WriteHeldOrEnd();
  }

  void Flush() override { WriteHeldOrEnd(); }

  int ReadKey() override {
    if (next_ == have_) {
      WriteHeldOrEnd();
      if (!Fill()) return kKeyInputEnded;
    }
    const auto byte = static_cast<unsigned char>(keys_[next_++]);
    if (byte == '\n' || byte == '\r') return kKeyEnter;
    if (byte == 8 || byte == 127) return kKeyBackspace;
    return byte;
  }

  void Tone(int, int) override {}

  void Finish(const Screen& screen) override {
    LeaveTheRest();
    if (!finished_) {
      finished_ = true;
      Snapshot(screen);
    }
    WriteHeld();
  }

 private:
  enum class Source { kOneByte, kFile, kPipe };
  static constexpr std::size_t kBlock = 65536;
  // About a consultation's screens go out in one write: a write for each screen was half the time
  // of a consultation.
  static constexpr std::size_t kHoldAtMost = 32768;

  // The next block of keys; false when the input has ended.
  bool Fill() {
    LeaveTheRest();
    // Not cleared first: only the bytes read are ever looked at.
    if (keys_ == nullptr) keys_ = std::make_unique_for_overwrite<char[]>(kBlock);
    std::size_t room = source_ == Source::kOneByte ? 1 : kBlock;
    for (;;) {
      ssize_t n = 0;
      if (source_ == Source::kPipe) {
        n = tee(in_, peekIn_.Get(), room, 0);
        if (n < 0 && errno == EINVAL) {
          source_ = Source::kOneByte;  // not a pipe tee can look into after all
          room = 1;
          continue;
        }
        if (n > 0 && !ReadWhole(peekOut_.Get(), n)) return false;
      } else {
        n = read(in_, keys_.get(), room);
      }
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      have_ = static_cast<std::size_t>(n);
      next_ = 0;
      return true;
    }
  }

  // The n bytes that tee put in the look-in pipe, into keys_.
  bool ReadWhole(int fd, ssize_t n) {
    std::size_t got = 0;
    while (got < static_cast<std::size_t>(n)) {
      const ssize_t part = read(fd, keys_.get() + got, static_cast<std::size_t>(n) - got);
      if (part < 0 && errno == EINTR) continue;
      if (part <= 0) return false;
      got += static_cast<std::size_t>(part);
    }
    return true;
  }

  // Take from the input exactly the keys used so far, leave the rest where it was.
  void LeaveTheRest() {
    if (source_ == Source::kPipe) {
      char scratch[4096];
      std::size_t left = next_;
      while (left > 0) {
        const ssize_t n = read(in_, scratch, std::min(left, sizeof scratch));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        left -= static_cast<std::size_t>(n);
      }
    } else if (source_ == Source::kFile && next_ < have_) {
      lseek(in_, -static_cast<off_t>(have_ - next_), SEEK_CUR);
    }
    have_ = 0;
    next_ = 0;
  }

  // The whole screen added to those held: a consultation writes dozens of screens, and the tests
  // and benchmarks read thousands.
  void Snapshot(const Screen& screen) { text_.AppendSnapshot(screen, held_); }

  // The screens held, written and let go; false when they could not be written.
  bool WriteHeld() {
    const bool written = held_.empty() || WriteAll(held_);
    held_.clear();
    return written;
  }

  void WriteHeldOrEnd() {
    // Nobody reads the screens any more (the reader of standard output has gone): going on would
    // answer questions no one sees, for as long as keys come.
    if (!WriteHeld()) {
      throw ProgramExit{2, "", "the screens cannot be written (standard output): " +
                                   std::string(std::strerror(errno))};
    }
  }

  bool WriteAll(const std::string& text) {
    // Whatever the stream still holds goes first, so everything reaches the reader in order.
    if (std::fflush(out_) != 0) return false;
    const int fd = fileno(out_);
    if (fd < 0) {  // a stream with no descriptor behind it (one in memory)
      const bool written = std::fwrite(text.data(), 1, text.size(), out_) == text.size();
      return std::fflush(out_) == 0 && written;
    }
    for (std::size_t done = 0; done < text.size();) {
      const ssize_t n = write(fd, text.data() + done, text.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        if (n == 0) errno = EIO;
        return false;
      }
      done += static_cast<std::size_t>(n);
    }
    return true;
  }

  int in_;
  std::FILE* out_;
  Source source_ = Source::kOneByte;
  // A pipe the keys are looked at through without taking them: tee puts them into peekIn_.
  UniqueFd peekOut_, peekIn_;
  std::unique_ptr<char[]> keys_;  // the block read or looked at: have_ keys, keys_[next_] the next
  std::size_t have_ = 0;
  std::size_t next_ = 0;
  // Whoever reads the screens may stop early; that must not end the program mid-consultation.
  SigpipeIgnored pipeIgnored_;
  bool finished_ = false;
  ScreenText text_;  // the last screen written, as text
  // The screens not yet written; room for as many as are held at most, and one more: 25 rows of at
  // most 80 characters of 4 bytes, their line ends and the form feed line.
  std::string held_ = [] {
    std::string room;
    room.reserve(kHoldAtMost + Screen::kRows * (Screen::kCols * 4 + 1) + 2);
    return room;
  }();
};

}  // namespace

std::unique_ptr<Terminal> MakeScriptedTerminal(int inFd, std::FILE* out) {
  return std::make_unique<ScriptedTerminal>(inFd, out);
}

}  // namespace dosing
