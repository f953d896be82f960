#pragma once
// renaldose's drug catalogue: 86 numbered drugs in five categories, each with its place on the list
// renaldose shows. The build writes the names out for the command files (catalogue.txt), and the
// pharmacy's monograph tool reads the same table.

#include <span>
#include <string_view>

namespace drugs {

struct DrugEntry {
  int number;              // 1 to 86
  int category;            // 1 to 5, in the order of renaldose's main menu
  std::string_view text;   // exactly as shown, the number included
  int row;
  int column;
};

// All 86 entries in number order.
std::span<const DrugEntry> Catalogue();

}  // namespace drugs
