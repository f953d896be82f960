/*
 * Builds the items of a tabbed line and writes them to the console or the printer through one
 * loop, WriteTabLine, which takes its output functions from a Channel table so that both outputs
 * follow the same steps.
 */
#include "core/frame/tab_line.h"

#include "core/terminal/console.h"
#include "core/printing/printer.h"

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
  // Only a view is kept, unlike the copied text of TabText, so the picture's characters must
  // outlive the item; a literal does.
  item.picture = picture;
  return item;
}

namespace {

// The channel a line is written to: the console or the printer.
template <class Part>
struct Channel {
  void (*tab)(Part&, int);
  void (*text)(Part&, std::string_view);
  void (*number)(Part&, float);
  void (*picture)(Part&, std::string_view, float);
  void (*newLine)(Part&);
};

template <class Part>
void WriteTabLine(Part& s, const TabLine& line, const Channel<Part>& to) {
  for (const TabItem& item : line) {
    if (item.tab > 0) to.tab(s, item.tab);
    switch (item.kind) {
      case TabItem::Kind::kText: to.text(s, item.text); break;
      case TabItem::Kind::kNumber: to.number(s, item.value); break;
      case TabItem::Kind::kPicture: to.picture(s, item.picture, item.value); break;
    }
  }
  to.newLine(s);
}

}  // namespace

void PrintTabLine(Session& s, const TabLine& line) {
  // Part is named because it would otherwise be deduced as Session, and functions taking a
  // Console& do not convert to pointers taking a Session&.
  WriteTabLine<Console>(s, line, {PrintTab, PrintText, PrintNumber, PrintPicture, PrintNewLine});
}

void PrinterTabLine(Session& s, const TabLine& line) {
  WriteTabLine<PrinterSession>(s, line, {PrinterTab, PrinterText, PrinterNumber, PrinterPicture, PrinterNewLine});
}

}  // namespace dosing
