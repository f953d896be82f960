#pragma once
// The PDF copy of a report drawn and written with libharu. Only the helper program dosing-pdf
// links this, so the programs load no PDF library: they hand it the report (core/printing/pdf_request.h).

#include <cstddef>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "pdf/pdf_report.h"

namespace dosing {

// The PDF document of the report, with the plots under its text; a plot that cannot be drawn
// (PlotIsDrawable) is left out, and *plotsLeftOut counts those. Empty when the report is longer than
// kPdfPageLimit pages or the PDF library failed; then *problem says which.
std::string PdfOfReport(std::string_view report, const std::vector<ReportPlot>& plots,
                        std::string* problem, size_t* plotsLeftOut = nullptr);

// Writes the PDF copy into the folder as a new file (never over an existing one: a second report in
// the same second gets "-2", "-3", ... before ".pdf"). True with the file's path in *written;
// false with *failure saying why, which the caller puts around the folder's name:
// "CANNOT WRITE IN " + folder + ": Permission denied".
struct PdfWriteFailure {
  std::string what;    // "CANNOT OPEN FOLDER ", "CANNOT WRITE IN ", "PDF NOT MADE FOR "
  std::string reason;  // ": Permission denied"
};
bool WritePdfCopy(const std::string& folder, std::string_view report,
                  const std::vector<ReportPlot>& plots, std::time_t when, std::string* written,
                  PdfWriteFailure* failure, size_t* plotsLeftOut = nullptr);

}  // namespace dosing
