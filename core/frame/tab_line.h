#pragma once
// A line of values at tab stops, written the same way to the screen and to the printer: the
// infusion-rate and dose tables, the report lines of label, number and unit.

#include <string>
#include <string_view>
#include <vector>

#include "core/frame/session.h"

namespace dosing {

// One piece of a line: first a tab to `tab` (0: no tab, right after what stands before), then a
// text, a free-form number or a number through a picture.
struct TabItem {
  enum class Kind { kText, kNumber, kPicture };
  int tab = 0;
  Kind kind = Kind::kText;
  std::string text;          // kText
  float value = 0;           // kNumber, kPicture
  std::string_view picture;  // kPicture
};

TabItem TabText(int tab, std::string_view text);
TabItem TabNumber(int tab, float value);
TabItem TabPicture(int tab, std::string_view picture, float value);
// The same, with no tab before them.
inline TabItem Text(std::string_view text) { return TabText(0, text); }
inline TabItem Number(float value) { return TabNumber(0, value); }
inline TabItem Picture(std::string_view picture, float value) { return TabPicture(0, picture, value); }

using TabLine = std::vector<TabItem>;

// PrintTab / PrintText / PrintNumber / PrintPicture for each item, then PrintNewLine.
void PrintTabLine(Session& s, const TabLine& line);
// PrinterTab / PrinterText / PrinterNumber / PrinterPicture for each item, then PrinterNewLine.
void PrinterTabLine(Session& s, const TabLine& line);

}  // namespace dosing
