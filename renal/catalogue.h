#pragma once
// The drug catalogue: 86 numbered drugs in five categories, shown one category a screen so the
// pharmacist can read off a drug's number. Nothing is looked up here: the number goes, as typed, to
// the monograph command files.

#include <span>
#include <string_view>

#include "core/frame/session.h"

namespace renal {

struct DrugEntry {
  int number;              // 1 to 86
  int category;            // 1 to 5, in the order of the main menu
  std::string_view text;   // exactly as shown, the number included
  int row;
  int column;
};

// All 86 entries in number order.
std::span<const DrugEntry> Catalogue();

// Draws one category (1 to 5) on a screen just cleared with its title: every row at its left
// entry's column, and the entry beside it from column 40 when the category has two columns.
void ShowDrugList(dosing::Session& s, int category);

}  // namespace renal
