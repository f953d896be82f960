#pragma once
// A screen's whole text as the scripted backend writes it, kept from one screen to the next: a
// consultation shows dozens of whole screens, and between two of them most rows stay as they were,
// so only the rows written since (told by their marks, Screen::RowMark) are made into text again.

#include <array>
#include <cstdint>
#include <string>

#include "core/terminal/screen.h"

namespace dosing {

class ScreenText {
 public:
  // The whole grid as one text added to out: each row as Screen::AppendRowText gives it and a line
  // end, then a line holding a form feed.
  void AppendSnapshot(const Screen& screen, std::string& out);

 private:
  // The marks of the rows the kept text was made from, the text, and where each row (and the form
  // feed line after them) starts in it.
  std::array<std::uint64_t, Screen::kRows> marks_{};
  bool made_ = false;
  std::string text_;
  std::string spare_;  // where the next one is put together
  std::array<std::uint16_t, Screen::kRows + 1> at_{};
};

}  // namespace dosing
