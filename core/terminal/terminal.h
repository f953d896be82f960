#pragma once
// The backends that show the Screen and deliver keys: the real terminal and the scripted one.
// A program never learns which one it runs on.

#include <cstdio>
#include <memory>
#include <string>

#include "core/terminal/screen.h"

namespace dosing {

// Keys as the console sees them. Keys without a character (arrows, function keys) never arrive.
constexpr int kKeyEnter = '\r';
constexpr int kKeyBackspace = 8;
constexpr int kKeyInputEnded = -1;

class Terminal {
 public:
  virtual ~Terminal() = default;
  // Bring the terminal up to date with the grid (the real terminal sends only what changed).
  virtual void Show(const Screen& screen) = 0;
  // The program is about to take input: the prompt stands on the screen. Called once per answer,
  // before the first key of it. The scripted backend writes its snapshot here.
  virtual void AwaitingInput(const Screen& screen) = 0;
  // The next key, or kKeyInputEnded when no more input will ever come.
  virtual int ReadKey() = 0;
  // A short tone; never blocks the program.
  virtual void Tone(int hertz, int ticks) = 0;
  // The program ends (or chains): the scripted backend writes its last snapshot, the real terminal
  // gives the terminal back as it found it. Safe to call more than once.
  virtual void Finish(const Screen& screen) = 0;
  // The program is about to act outside itself (deliver a report, run a command file): what the
  // backend still holds for its reader goes first. The scripted backend throws ProgramExit when
  // nobody reads its screens any more, as it does at a wait for input.
  virtual void Flush() {}
  // Around a command file that runs while the program waits for it.
  virtual void Suspend() {}
  virtual void Resume(const Screen& /*screen*/) {}
};

// The terminal given back for as long as this lives (a command file runs meanwhile) and taken again
// when it goes, however the wait for the command ends. What the backend holds for its reader goes
// first. Nothing is done without a terminal.
class SuspendedTerminal {
 public:
  SuspendedTerminal(Terminal* terminal, const Screen& screen)
      : terminal_(terminal), screen_(screen) {
    if (terminal_ == nullptr) return;
    terminal_->Flush();
    terminal_->Suspend();
  }
  ~SuspendedTerminal() {
    if (terminal_ != nullptr) terminal_->Resume(screen_);
  }
  SuspendedTerminal(const SuspendedTerminal&) = delete;
  SuspendedTerminal& operator=(const SuspendedTerminal&) = delete;

 private:
  Terminal* terminal_;
  const Screen& screen_;
};

// Keys from inFd, one byte a key; snapshots to out: 25 lines with trailing blanks removed, then a
// line holding a single form feed.
std::unique_ptr<Terminal> MakeScriptedTerminal(int inFd, std::FILE* out);

// The real terminal on inFd/outFd (raw keys, no echo, the grid in the top-left 80x25). Returns null
// and sets *why when the terminal cannot be used.
std::unique_ptr<Terminal> MakeRealTerminal(int inFd, int outFd, std::string* why);

}  // namespace dosing
