#pragma once
// Screens both level-based programs show in the same way.

namespace dosing {

// The options menu that ends a calculation, drawn on rows 18 to 21 over whatever the screen shows;
// the answer at row 18, column 20. Returns 1, 2 or 3.
int AskOption();

}  // namespace dosing
