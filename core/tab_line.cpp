/*
 * Builds a report line from items, each a text, a number or a pictured number with a tab, and
 * writes it through a table of functions, so the screen and the printer share one loop.
 */
#include "core/tab_line.h"

#include "core/console.h"
#include "core/printer.h"

namespace dosing {

// The kind is not set here, so the item counts as text only while TabItem's default kind is kText.
TabItem TabText(int tab, std::string_view text) {
  TabItem item;
  item.tab = tab;
  item.text = std::string(text);
  return item;
}

TabItem TabNumber(int tab, float value) {
  TabItem item;
  item.tab = tab;
  item.kind = TabItem::Kind::kNumber;
  item.value = value;
  return item;
}

TabItem TabPicture(int tab, std::string_view picture, float value) {
  TabItem item;
  item.tab = tab;
  item.kind = TabItem::Kind::kPicture;
  item.value = value;
  item.picture = picture;
  return item;
}

namespace {

// The channel a line is written to: the console or the printer.
struct Channel {
  void (*tab)(int);
  void (*text)(std::string_view);
  void (*number)(float);
  void (*picture)(std::string_view, float);
  void (*newLine)();
};

void WriteTabLine(const TabLine& line, const Channel& to) {
  for (const TabItem& item : line) {
    // A tab of 0 or less moves nothing: the item follows directly where the previous one ended.
    if (item.tab > 0) to.tab(item.tab);
    switch (item.kind) {
      case TabItem::Kind::kText: to.text(item.text); break;
      case TabItem::Kind::kNumber: to.number(item.value); break;
      case TabItem::Kind::kPicture: to.picture(item.picture, item.value); break;
    }
  }
  // Written even when the line has no items, which gives an empty line.
  to.newLine();
}

}  // namespace

void PrintTabLine(const TabLine& line) {
  WriteTabLine(line, {PrintTab, PrintText, PrintNumber, PrintPicture, PrintNewLine});
}

// The entries go by position, in the order of Channel's fields.
void PrinterTabLine(const TabLine& line) {
  WriteTabLine(line, {PrinterTab, PrinterText, PrinterNumber, PrinterPicture, PrinterNewLine});
}

}  // namespace dosing
