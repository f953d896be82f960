#include "core/tab_line.h"

#include "core/console.h"
#include "core/printer.h"

namespace dosing {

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

void PrintTabLine(const TabLine& line) {
  for (const TabItem& item : line) {
    if (item.tab > 0) PrintTab(item.tab);
    switch (item.kind) {
      case TabItem::Kind::kText: PrintText(item.text); break;
      case TabItem::Kind::kNumber: PrintNumber(item.value); break;
      case TabItem::Kind::kPicture: PrintPicture(item.picture, item.value); break;
    }
  }
  PrintNewLine();
}

void PrinterTabLine(const TabLine& line) {
  for (const TabItem& item : line) {
    if (item.tab > 0) PrinterTab(item.tab);
    switch (item.kind) {
      case TabItem::Kind::kText: PrinterText(item.text); break;
      case TabItem::Kind::kNumber: PrinterNumber(item.value); break;
      case TabItem::Kind::kPicture: PrinterPicture(item.picture, item.value); break;
    }
  }
  PrinterNewLine();
}

}  // namespace dosing
