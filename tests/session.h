#pragma once
// Whole-program sessions in-process: a program's flow on the scripted backend, keys in, screens and
// printer bytes out.

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "core/frame/session.h"

namespace dosing::testing {

struct SessionResult {
  std::vector<std::vector<std::string>> screens;  // every snapshot: 25 rows, trailing blanks removed
  int status = 0;                                 // exit status the program ended with
  std::string chainTo;                            // program it asked to start in its place
  std::string printed;                            // every byte that reached the printer file
  const std::vector<std::string>& Last() const { return screens.back(); }
  // The snapshot rows as one text, rows joined by line feeds (for messages on failure).
  std::string Dump(size_t index) const;
};

// The keys in a file of memory, read from its start: standard input for the scripted backend.
int KeysFile(std::string_view keys);

// Runs the flow with these keys (one byte a key, "\n" is Enter), with the settings of the
// environment but for these. The printer goes to a fresh file of the session's own, or to
// printerSetting when one is given (then `printed` stays empty). The flow ends by EndProgram,
// ChainProgram or by running out of keys.
SessionResult RunSession(void (*flow)(Session&), std::string_view keys,
                         const std::string& printerSetting = "",
                         std::chrono::milliseconds commandTimeLimit = kCommandTimeLimit);

// The first snapshot whose row holds the text, or an empty one.
std::vector<std::string> FindScreen(const SessionResult& result, int row, const std::string& text);
// The text padded with blanks (or cut) so that what follows it starts at the given column.
std::string Pad(std::string text, size_t column);
// Printer lines joined with the printer's CR LF.
std::string Lines(const std::vector<std::string>& lines);
// The head every report starts with, for the patient DOE, JOHN, admitting number 12345, room 401,
// dated today, and the foot signed by SMITH.
std::vector<std::string> ReportHead(const std::string& drugName);
std::vector<std::string> ReportFoot();

// Row r (1-based) of a snapshot, padded with blanks to 80 columns, so columns can be checked.
std::string RowAt(const std::vector<std::string>& screen, int row);
// The text at (row, col) of that length, 1-based.
std::string TextAt(const std::vector<std::string>& screen, int row, int col, int length);

}  // namespace dosing::testing
