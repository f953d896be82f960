#pragma once
// How many columns a character takes on a terminal, from a table of our own: the same on every
// machine, whatever locale it has or lacks.

namespace dosing {

// Whether the character beyond ASCII takes exactly one column: not a combining mark, not a wide
// (East Asian or emoji) character, not a format or unassigned code point, not a control.
bool TakesOneColumn(char32_t c);

}  // namespace dosing
