/*
 * Prints one category's left-hand entries in table order, rescanning the whole table for each to
 * find its right-hand neighbour by row.
 */
#include "renal/catalogue.h"

#include "core/terminal/console.h"

namespace renal {
namespace {

constexpr int kRightColumn = 40;

}  // namespace

void ShowDrugList(dosing::Session& s, int category) {
  for (const DrugEntry& left : Catalogue()) {
    // Right-hand entries are skipped here because they print only beside a left entry with the
    // same row.
    if (left.category != category || left.column == kRightColumn) continue;
    dosing::Locate(s, left.row, left.column);
    dosing::PrintText(s, left.text);
    for (const DrugEntry& right : Catalogue()) {
      if (right.category == category && right.column == kRightColumn && right.row == left.row) {
        dosing::PrintTab(s, kRightColumn);
        dosing::PrintText(s, right.text);
      }
    }
    dosing::PrintNewLine(s);
  }
}

}  // namespace renal
