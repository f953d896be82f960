#pragma once
// The PDF copy of a printed report, for the patient record. It is made from the very bytes the
// printer channel gathered, so it carries the same lines as the paper: a monospaced font, a line
// after code 14 double width from there to its end, a new page at each form feed (code 12), the
// escape command (codes 27, 73, 49) taking no place. A report may carry plots (a projected level
// curve) that only the PDF copy draws, under its text; the paper never sees them.
//
// Setting DOSING_PDF_DIR: when set, each report is also written there as one new file, readable by
// its owner only, named by the date, the time and the admitting number the report prints. Only the
// helper dosing-pdf lays out and draws it (pdf/pdf_writer.h); the programs hand it the report and
// its plots (core/printing/pdf_request.h) and load no PDF library.

#include <cstddef>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "core/printing/pdf_request.h"

namespace dosing {

// One line of a page: its characters (UTF-8), each one or two columns wide.
struct PdfLine {
  struct Cell {
    std::string character;
    bool wide;
  };
  std::vector<Cell> cells;
  // The line's text as it reads, without the width.
  std::string Text() const;
};
using PdfPage = std::vector<PdfLine>;

// A page holds at most this many lines (6 lines an inch on an 11-inch sheet); a longer one goes
// on to the next sheet as continuous paper would.
inline constexpr int kPdfLinesPerPage = 66;

// The printer bytes as pages of lines: CR LF ends a line, code 14 makes the rest of its line double
// width, code 12 ends the page, an escape and the two characters after it are dropped, other codes
// below 32 take no place. Empty pages at the end (after the last form feed) are dropped.
std::vector<PdfPage> ReportPages(std::string_view report);

// A report's PDF copy has at most this many pages; a longer one is refused whole. The reports run to
// a few pages: a request for more comes from a fault.
inline constexpr size_t kPdfPageLimit = 100;

// The file name of a report's PDF copy: "YYYYMMDD-HHMMSS-<admitting number>.pdf" in local time, the
// admitting number (the text after "ADMITTING NUMBER: " on its line) reduced to ASCII letters,
// digits and '-' and to its first kPdfNameNumberLength of them, so that the name stays well within
// what a file system takes; without a number left, "YYYYMMDD-HHMMSS.pdf".
inline constexpr size_t kPdfNameNumberLength = 64;
std::string PdfFileName(std::string_view report, std::time_t when);

// Whether a plot can be drawn: every value of its curve, marks and band a number from 0 to
// kPlotValueLimit. A curve from anything else (not a number, infinite, a level of 1E+38) would
// say nothing true, so the copy is written without it.
inline constexpr float kPlotValueLimit = 1e6f;
bool PlotIsDrawable(const ReportPlot& plot);

// Where a plot's point lands on its page, in PDF points from the bottom left (for tests that look
// at a rendered page).
struct PlotPlacement {
  int page;                           // 0-based
  float left, bottom, width, height;  // the plotting area
  float xMax, yMax;                   // what its right and top edges stand for
};
std::vector<PlotPlacement> PlotPlacements(std::string_view report,
                                          const std::vector<ReportPlot>& plots);

// Where a plot's labels stand (the marks' and the area's), in 7-point Courier: every box inside the
// plotting area and clear of the others. A mark's label goes above or below its point, nudged up
// while it would cover another; the area's label rises from the foot of the area the same way.
struct LabelBox {
  std::string text;
  float x, y;           // the baseline's start
  float width, height;  // the box from 2 points under the baseline to the letters' top
  float Bottom() const { return y - 2; }
};
std::vector<LabelBox> PlotLabels(const ReportPlot& plot, const PlotPlacement& placement);

// Page geometry, in PDF points: US letter, Courier at 10 points, 6 characters a column.
inline constexpr float kPdfPageWidth = 612;
inline constexpr float kPdfPageHeight = 792;

}  // namespace dosing
