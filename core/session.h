#pragma once
// One run of a program: the screen and the terminal it is shown on, the report being gathered for
// the printer and what is attached to it, the refusal standing on row 24, and the settings, read
// once when the run begins. Every console, printer and dialog operation takes the session it works
// on; nothing of a consultation outlives its session, so a new session is a fresh start.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/pdf_request.h"
#include "core/record_request.h"
#include "core/screen.h"
#include "core/settings.h"
#include "core/terminal.h"

namespace dosing {

class Session {
 public:
  // The terminal (not owned) may be null: then nothing is shown and no key ever comes. The grid
  // starts blank, the cursor at row 1, column 1.
  explicit Session(Terminal* terminal = nullptr, Settings settings = Settings::FromEnvironment())
      : settings(std::move(settings)), terminal(terminal) {}
  // Never copied, so no two runs share a report; a test starts afresh by assigning a new one.
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
  Session(Session&&) = default;
  Session& operator=(Session&&) = default;

  Settings settings;
  Terminal* terminal;
  Screen screen;

  // What follows is kept by the console, printer and dialog operations; a program reads and writes
  // it only through them.

  // Where the last character of the last prompt or typed line stands, and the scroll count then.
  struct LineEnd {
    int row = 1;
    std::uint64_t scrolls = 0;
  };
  LineEnd lastLineEnd;

  // The printer channel.
  struct Printer {
    std::string report;             // written since the last report was delivered
    std::vector<ReportPlot> plots;  // for the PDF copy of that report only
    int column = 1;
    int escapeLeft = 0;     // characters of an escape command still to come
    std::string delivered;  // where the last report went, empty when it went nowhere
    std::string followingLine;  // row 24's next line after the last delivery's, if any
    ReportSummary summary;  // what the report being written recommends, for the record store
    // This run's reports in the record store: the run's own key, the number of the last report
    // recorded and its bytes (the same bytes again are a reprint of it, counted on its record).
    std::string runKey;
    int reportNumber = 0;
    std::string lastRecorded;
  };
  Printer printer;

  // A refusal stands on row 24.
  bool refusalShown = false;
};

}  // namespace dosing
