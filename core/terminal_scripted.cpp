// The scripted backend: keys from standard input, one byte a key; a snapshot of the whole screen at
// every wait for input and at the end. This is how tests, benchmarks and a hospital's own
// installation check drive the programs.

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>

#include "core/terminal.h"

namespace dosing {
namespace {

class ScriptedTerminal final : public Terminal {
 public:
  ScriptedTerminal(int inFd, std::FILE* out) : in_(inFd), out_(out) {}

  void Show(const Screen&) override {}
  void AwaitingInput(const Screen& screen) override { Snapshot(screen); }

  int ReadKey() override {
    for (;;) {
      unsigned char byte = 0;
      const ssize_t n = read(in_, &byte, 1);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return kKeyInputEnded;
      if (byte == '\n' || byte == '\r') return kKeyEnter;
      if (byte == 8 || byte == 127) return kKeyBackspace;
      return byte;
    }
  }

  void Tone(int, int) override {}

  void Finish(const Screen& screen) override {
    if (finished_) return;
    finished_ = true;
    Snapshot(screen);
  }

 private:
  void Snapshot(const Screen& screen) {
    std::string text;
    for (int row = 1; row <= Screen::kRows; ++row) {
      std::string line = screen.RowText(row);
      line.erase(line.find_last_not_of(' ') + 1);
      text += line;
      text += '\n';
    }
    text += "\f\n";
    std::fwrite(text.data(), 1, text.size(), out_);
    std::fflush(out_);
  }

  int in_;
  std::FILE* out_;
  bool finished_ = false;
};

}  // namespace

std::unique_ptr<Terminal> MakeScriptedTerminal(int inFd, std::FILE* out) {
  return std::make_unique<ScriptedTerminal>(inFd, out);
}

}  // namespace dosing
