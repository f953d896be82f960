/*
 * Splits a report's printer text into pages of character cells and works out where its plots and
 * their labels go. ReportPages does the splitting; LayOut builds on its pages, stacking plots
 * below the last text and adding pages as needed. PlotLabels then needs the placement LayOut made
 * for the same plot, since its scales turn values into page points. The file name and the test of
 * a plot's values stand apart from this path and keep no state.
 */
#include "pdf/pdf_report.h"

#include <algorithm>
#include <ctime>

#include "pdf/pdf_layout.h"

namespace dosing {
namespace {

// An empty line counts as blank, because all_of is true for no cells.
bool IsBlank(const PdfLine& line) {
  return std::all_of(line.cells.begin(), line.cells.end(),
                     [](const PdfLine::Cell& c) { return c.character == " "; });
}

bool IsBlank(const PdfPage& page) {
  return std::all_of(page.begin(), page.end(), [](const PdfLine& l) { return IsBlank(l); });
}

// The lines of the page from the first to the last that is not blank; the count of lines down to
// the last written one.
size_t UsedLines(const PdfPage& page) {
  // Blank lines between written ones still count: five lines with the last two blank give 3.
  size_t used = page.size();
  while (used > 0 && IsBlank(page[used - 1])) --used;
  return used;
}

}  // namespace

namespace pdf_layout {

Layout LayOut(std::string_view report, const std::vector<ReportPlot>& plots) {
  Layout layout;
  layout.pages = ReportPages(report);
  // A blank report comes back with no pages, and the page index and back() below need one.
  if (layout.pages.empty()) layout.pages.emplace_back();
  int page = static_cast<int>(layout.pages.size()) - 1;
  // Leaves one empty line between the text and the first plot.
  float top = Baseline(UsedLines(layout.pages.back())) + kFontSize - kLinePitch;
  for (size_t i = 0; i < plots.size(); ++i) {
    // A block needs its 220 points above the 33 point margin, so a top below 253 starts a new
    // page.
    if (top - kPlotBlockHeight < kBottomMargin) {
      layout.pages.emplace_back();
      ++page;
      top = kPdfPageHeight - kTopMargin;
    }
    PlotPlacement p{};
    p.page = page;
    p.left = kPlotAreaLeft;
    p.width = kPlotAreaWidth;
    p.height = kPlotAreaHeight;
    // The 28 points above the area are for the title; 42 of the block's 220 remain under it for
    // tick numbers and axis names.
    p.bottom = top - 28 - kPlotAreaHeight;
    float xMax = 0;
    // Starts from the band so that its upper edge fits even above the curve: a band to 40 over a
    // curve to 30 scales the axis to 46.
    float yMax = std::max(plots[i].bandHigh, 0.0f);
    for (const auto& point : plots[i].curve) {
      xMax = std::max(xMax, point.x);
      yMax = std::max(yMax, point.y);
    }
    // The fallback of 1 keeps PlotLabels from dividing by zero for an empty or all-zero curve.
    p.xMax = xMax > 0 ? xMax : 1;
    // Room above the highest point for its label.
    p.yMax = yMax > 0 ? yMax * 1.15f : 1;
    layout.plots.push_back(p);
    layout.plotTops.push_back(top);
    top -= kPlotBlockHeight;
  }
  return layout;
}

}  // namespace pdf_layout

// Places labels greedily: marks go in order and the area label last, each avoiding the boxes
// already placed, so changing the order can move labels.
std::vector<LabelBox> PlotLabels(const ReportPlot& plot, const PlotPlacement& p) {
  constexpr float kAdvance = 4.2f;  // Courier at 7 points
  constexpr float kHeight = 9;      // 2 under the baseline, 7 above it
  constexpr float kInset = 2;
  const auto X = [&p](float x) { return p.left + x / p.xMax * p.width; };
  const auto Y = [&p](float y) { return p.bottom + y / p.yMax * p.height; };
  std::vector<LabelBox> placed;
  const auto fits = [&](const LabelBox& b) {
    if (b.x < p.left + kInset || b.x + b.width > p.left + p.width - kInset) return false;
    if (b.Bottom() < p.bottom + kInset || b.Bottom() + b.height > p.bottom + p.height - kInset) {
      return false;
    }
    for (const LabelBox& o : placed) {
      // Boxes that just touch count as apart.
      const bool apart = b.x + b.width <= o.x || o.x + o.width <= b.x ||
                         b.Bottom() + b.height <= o.Bottom() || o.Bottom() + o.height <= b.Bottom();
      if (!apart) return false;
    }
    return true;
  };
  // The first of the wanted baselines, then each 10 points higher, then lower, that fits; when none
  // does, the first, moved inside the area.
  const auto place = [&](const std::string& text, float x, std::vector<float> baselines) {
    LabelBox b{text, 0, 0, kAdvance * static_cast<float>(text.size()), kHeight};
    // The inner max keeps the upper limit from dropping below the lower, which std::clamp
    // requires; a label too wide for the area starts at its left inset.
    b.x = std::clamp(x, p.left + kInset, std::max(p.left + kInset, p.left + p.width - kInset - b.width));
    const float first = baselines.front();
    // Thirty steps reach 300 points either way, twice the area's height.
    for (int step = 1; step <= 30; ++step) {
      baselines.push_back(first + 10.0f * static_cast<float>(step));
      baselines.push_back(first - 10.0f * static_cast<float>(step));
    }
    for (const float y : baselines) {
      b.y = y;
      if (fits(b)) return placed.push_back(b);
    }
    // The 2 is the part of the box below the baseline. This last resort may cover another label.
    b.y = std::clamp(first, p.bottom + kInset + 2, p.bottom + p.height - kInset - kHeight + 2);
    placed.push_back(b);
  };
  for (const auto& mark : plot.marks) {
    const float width = kAdvance * static_cast<float>(mark.label.size());
    // Both offsets leave 3 points between the mark and the text box, which spans 2 below to 7
    // above its baseline.
    const float above = Y(mark.at.y) + 5, below = Y(mark.at.y) - 10;
    place(mark.label, X(mark.at.x) - width / 2,
          mark.below ? std::vector<float>{below, above} : std::vector<float>{above, below});
  }
  // The curve must have a point, since its first x bounds where the label starts.
  if (plot.areaTo > plot.areaFrom && !plot.areaLabel.empty() && !plot.curve.empty()) {
    place(plot.areaLabel, X(std::max(plot.areaFrom, plot.curve.front().x)) + 4, {p.bottom + 6});
  }
  return placed;
}

std::string PdfLine::Text() const {
  std::string text;
  for (const auto& c : cells) text += c.character;
  return text;
}

// Reads byte by byte; wide and escapeLeft carry over between bytes until endLine resets them.
std::vector<PdfPage> ReportPages(std::string_view report) {
  std::vector<PdfPage> pages(1);
  PdfLine line;
  bool wide = false;
  int escapeLeft = 0;
  const auto endLine = [&] {
    // A new page opens only when a further line arrives, so a report that exactly fills a page
    // adds no empty one.
    if (static_cast<int>(pages.back().size()) == kPdfLinesPerPage) pages.emplace_back();
    pages.back().push_back(line);
    line = {};
    wide = false;
    escapeLeft = 0;
  };
  for (size_t i = 0; i < report.size(); ++i) {
    const auto c = static_cast<unsigned char>(report[i]);
    if (escapeLeft > 0) {
      // Tested first, so the two bytes after an escape are dropped even if they look like a line
      // end or text.
      --escapeLeft;
    } else if (c == '\r' && i + 1 < report.size() && report[i + 1] == '\n') {
      // The pair ends one line; a carriage return on its own matches no branch and is dropped.
      ++i;
      endLine();
    } else if (c == '\n') {
      endLine();
    } else if (c == 0x1b) {
      escapeLeft = 2;
    } else if (c == 0x0e) {
      wide = true;
    } else if (c == 0x0c) {
      // The rest of the line goes on to the new page.
      if (!line.cells.empty()) endLine();
      pages.emplace_back();
    } else if (c >= 32) {
      std::string character(1, static_cast<char>(c));
      // Gathers a UTF-8 lead byte and its continuation bytes into one cell, so an accented letter
      // takes one column.
      while (c >= 0xc0 && i + 1 < report.size() &&
             (static_cast<unsigned char>(report[i + 1]) & 0xc0) == 0x80) {
        character += report[++i];
      }
      line.cells.push_back({character, wide});
    }
  }
  if (!line.cells.empty()) endLine();
  while (!pages.empty() && IsBlank(pages.back())) pages.pop_back();
  // Trailing blank pages are gone, such as one opened by a closing form feed; those between
  // written pages stay.
  return pages;
}

// Joins the local time and, when the report has one, the admitting number; without usable
// characters the time stands alone.
std::string PdfFileName(std::string_view report, std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::string name = stamp;
  constexpr std::string_view kLabel = "ADMITTING NUMBER: ";
  const size_t at = report.find(kLabel);
  if (at != std::string_view::npos) {
    std::string number;
    for (size_t i = at + kLabel.size(); i < report.size() && report[i] != '\r' && report[i] != '\n';
         ++i) {
      const char c = report[i];
      if (number.size() == kPdfNameNumberLength) break;
      // Other characters are skipped rather than ending the number, so "A 12/3" becomes "A123" and
      // no slash or dot reaches the name.
      if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-') {
        number += c;
      }
    }
    if (!number.empty()) name += "-" + number;
  }
  return name + ".pdf";
}

bool PlotIsDrawable(const ReportPlot& plot) {
  // NaN fails both comparisons and infinity exceeds the limit, so neither gets through.
  const auto sane = [](float value) { return value >= 0 && value <= kPlotValueLimit; };
  for (const auto& point : plot.curve) {
    if (!sane(point.x) || !sane(point.y)) return false;
  }
  for (const auto& mark : plot.marks) {
    if (!sane(mark.at.x) || !sane(mark.at.y)) return false;
  }
  return sane(plot.bandLow) && sane(plot.bandHigh) && sane(plot.areaFrom) && sane(plot.areaTo);
}

std::vector<PlotPlacement> PlotPlacements(std::string_view report,
                                          const std::vector<ReportPlot>& plots) {
  // Repeats the whole layout, so the result holds one placement per plot, in the order given.
  return pdf_layout::LayOut(report, plots).plots;
}

}  // namespace dosing
