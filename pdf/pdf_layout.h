#pragma once
// How a report's PDF copy is laid out on its pages: shared by the pages' reckoning here and the
// writer that draws them (pdf/pdf_writer.cpp).

#include <string_view>
#include <vector>

#include "pdf/pdf_report.h"

namespace dosing::pdf_layout {

constexpr float kFontSize = 10;
constexpr float kColumnWidth = 6;  // Courier's advance at 10 points
constexpr float kLinePitch = 11;
constexpr float kTopMargin = 33;
constexpr float kLeftMargin = 66;
// The plot's block: its title, the plotting area, the tick numbers and the axis names.
constexpr float kPlotBlockHeight = 220;
constexpr float kPlotAreaHeight = 150;
constexpr float kPlotAreaWidth = 400;
constexpr float kPlotAreaLeft = kLeftMargin + 54;
constexpr float kBottomMargin = 33;

// The page's baseline of line `index` (0-based).
inline float Baseline(size_t index) {
  return kPdfPageHeight - kTopMargin - kFontSize - static_cast<float>(index) * kLinePitch;
}

// Pages laid out: the text pages, then where each plot goes (under the text of the last page when
// it fits there, otherwise on a page of its own).
struct Layout {
  std::vector<PdfPage> pages;
  std::vector<PlotPlacement> plots;
  std::vector<float> plotTops;  // the top of each plot's block
};

Layout LayOut(std::string_view report, const std::vector<ReportPlot>& plots);

}  // namespace dosing::pdf_layout
