#pragma once
// The drug catalogue shown one category a screen, so the pharmacist can read off a drug's number.
// Nothing is looked up here: the number goes, as typed, to the monograph command files.

#include "core/frame/session.h"
#include "drugs/catalogue.h"

namespace renal {

using drugs::Catalogue;
using drugs::DrugEntry;

// Draws one category (1 to 5) on a screen just cleared with its title: every row at its left
// entry's column, and the entry beside it from column 40 when the category has two columns.
void ShowDrugList(dosing::Session& s, int category);

}  // namespace renal
