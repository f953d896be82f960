#pragma once
// One run of a program: the screen and the terminal it is shown on, the report being gathered for
// the printer and what is attached to it, the refusal standing on row 24, and the settings, read
// once when the run begins. Every console, printer and dialog operation takes the session it works
// on; nothing of a consultation outlives its session, so a new session is a fresh start.

#include <utility>

#include "core/printing/printer.h"
#include "core/printing/settings.h"
#include "core/terminal/console.h"
#include "core/terminal/terminal.h"

namespace dosing {

// The console's part (the screen, the terminal, where the last typed line ended) and the printer
// channel's (the settings, the report being gathered) come from the libraries beneath; the
// dialogs' refusal row is kept here.
class Session : public PrinterSession {
 public:
  // The terminal (not owned) may be null: then nothing is shown and no key ever comes. The grid
  // starts blank, the cursor at row 1, column 1.
  explicit Session(Terminal* terminal = nullptr, Settings settings = Settings::FromEnvironment())
      : PrinterSession(terminal, std::move(settings)) {}
  // Never copied, so no two runs share a report; a test starts afresh by assigning a new one.
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
  Session(Session&&) = default;
  Session& operator=(Session&&) = default;

  // A refusal stands on row 24.
  bool refusalShown = false;
};

}  // namespace dosing
