#include "core/terminal/screen_text.h"

#include <algorithm>
#include <bit>

namespace dosing {

void ScreenText::AppendSnapshot(const Screen& screen, std::string& out) {
  constexpr int kRows = Screen::kRows;
  // The rows that may not hold the cells the kept text was made from: those not bearing the same
  // mark. A row written with what it held is made again, to the same text. Found without a branch
  // for each row: which rows changed differs at every answer, and a wrong guess costs more than
  // the comparison.
  static_assert(kRows < 32);
  std::uint32_t differs = (1u << kRows) - 1;
  if (made_) {
    differs = 0;
    for (int row = 0; row < kRows; ++row) {
      const bool changed = screen.RowMark(row + 1) != marks_[static_cast<std::size_t>(row)];
      differs |= static_cast<std::uint32_t>(changed) << row;
    }
  }
  if (differs != 0) {
    // Put together anew: the rows that differ from their text, each stretch of rows between them
    // copied whole from the kept text.
    spare_.clear();
    std::array<std::uint16_t, kRows + 1> at{};
    for (int row = 0; row < kRows;) {
      if ((differs & (1u << row)) != 0) {
        at[static_cast<std::size_t>(row)] = static_cast<std::uint16_t>(spare_.size());
        // A row bearing the blank mark has nothing to narrow: a third of the rows made again are
        // those a clear or a scroll blanked.
        if (screen.RowMark(row + 1) != Screen::kBlankRowMark) screen.AppendRowText(spare_, row + 1);
        spare_ += '\n';
        marks_[static_cast<std::size_t>(row)] = screen.RowMark(row + 1);
        ++row;
        continue;
      }
      // Up to the next row that differs, or to the end.
      const int end = std::min(kRows, row + std::countr_zero(differs >> row));
      const std::size_t from = at_[static_cast<std::size_t>(row)];
      const std::size_t to = at_[static_cast<std::size_t>(end)];
      for (int r = row; r < end; ++r) {
        at[static_cast<std::size_t>(r)] =
            static_cast<std::uint16_t>(spare_.size() + at_[static_cast<std::size_t>(r)] - from);
      }
      spare_.append(text_, from, to - from);
      row = end;
    }
    at[kRows] = static_cast<std::uint16_t>(spare_.size());
    spare_ += "\f\n";
    text_.swap(spare_);
    at_ = at;
    made_ = true;
  }
  out += text_;
}

}  // namespace dosing
