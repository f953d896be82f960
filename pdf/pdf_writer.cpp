#include "pdf/pdf_writer.h"

#include <fcntl.h>
#include <hpdf.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/terminal/unique_fd.h"
#include "pdf/pdf_layout.h"

namespace dosing {
namespace {

using namespace pdf_layout;

// Courier's WinAnsi encoding holds ASCII and the Latin-1 letters; anything else is a question mark
// rather than a wrong letter.
std::string WinAnsi(const std::string& utf8) {
  const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
  if (utf8.size() == 1) return s[0] < 0x80 ? utf8 : "?";
  if (utf8.size() == 2 && (s[0] & 0xe0) == 0xc0 && (s[1] & 0xc0) == 0x80) {
    const unsigned code = ((s[0] & 0x1fu) << 6) | (s[1] & 0x3fu);
    if (code >= 0xa0 && code <= 0xff) return std::string(1, static_cast<char>(code));
  }
  return "?";
}

// A step of 1, 2 or 5 times a power of ten that cuts the range (above zero, at most
// kPlotValueLimit) into about `parts` parts.
float TickStep(float range, int parts) {
  const float rough = range / static_cast<float>(parts);
  const float power = std::pow(10.0f, std::floor(std::log10(rough)));
  for (const float m : {1.0f, 2.0f, 5.0f}) {
    if (m * power >= rough) return m * power;
  }
  return 10 * power;
}

// How many steps from 0 reach the top of the axis; a handful, whatever the numbers.
int Ticks(float top, float step) {
  const double count = std::floor(static_cast<double>(top) / static_cast<double>(step) * 1.0001);
  return count >= 0 && count <= 20 ? static_cast<int>(count) : 0;
}

std::string TickText(float value, float step) {
  char text[32];
  std::snprintf(text, sizeof text, step < 1 ? "%.1f" : "%.0f", static_cast<double>(value));
  return text;
}

void Text(HPDF_Page page, HPDF_Font font, float size, float x, float y, const std::string& text,
          float scaling = 100) {
  HPDF_Page_BeginText(page);
  HPDF_Page_SetFontAndSize(page, font, size);
  HPDF_Page_SetHorizontalScalling(page, scaling);
  HPDF_Page_TextOut(page, x, y, text.c_str());
  HPDF_Page_EndText(page);
}

void DrawLines(HPDF_Page page, HPDF_Font font, const PdfPage& lines) {
  for (size_t row = 0; row < lines.size(); ++row) {
    // Runs of characters of one width, blanks and all, each started at its own column, so the
    // columns stand where the printer puts them and a text reader finds the blanks the paper has.
    const auto& cells = lines[row].cells;
    int column = 0;
    for (size_t i = 0; i < cells.size();) {
      const bool wide = cells[i].wide;
      const int start = column;
      std::string run;
      for (; i < cells.size() && cells[i].wide == wide; ++i) {
        run += WinAnsi(cells[i].character);
        column += wide ? 2 : 1;
      }
      if (run.find_first_not_of(' ') == std::string::npos) continue;
      Text(page, font, kFontSize, kLeftMargin + static_cast<float>(start) * kColumnWidth,
           Baseline(row), run, wide ? 200 : 100);
    }
  }
}

void DrawPlot(HPDF_Page page, HPDF_Font font, const ReportPlot& plot, const PlotPlacement& p,
              float top) {
  const auto X = [&p](float x) { return p.left + x / p.xMax * p.width; };
  const auto Y = [&p](float y) { return p.bottom + y / p.yMax * p.height; };
  Text(page, font, 9, p.left, top - 12, plot.title);
  // The target band, shaded, under everything else.
  if (plot.bandHigh > plot.bandLow) {
    const float low = std::max(plot.bandLow, 0.0f);
    const float high = std::min(plot.bandHigh, p.yMax);
    HPDF_Page_SetGrayFill(page, 0.85f);
    HPDF_Page_Rectangle(page, p.left, Y(low), p.width, Y(high) - Y(low));
    HPDF_Page_Fill(page);
    HPDF_Page_SetGrayFill(page, 0);
    if (!plot.bandLabel.empty()) {
      Text(page, font, 7, p.left + p.width + 4, (Y(low) + Y(high)) / 2 - 2, plot.bandLabel);
    }
  }
  // The area under the curve over its hours, shaded under the curve and the axes, its label
  // inside it.
  if (plot.areaTo > plot.areaFrom && plot.curve.size() > 1) {
    const float from = std::max(plot.areaFrom, plot.curve.front().x);
    const float to = std::min(plot.areaTo, plot.curve.back().x);
    if (to > from) {
      HPDF_Page_SetGrayFill(page, 0.7f);
      HPDF_Page_MoveTo(page, X(from), Y(0));
      for (const auto& point : plot.curve) {
        if (point.x >= from && point.x <= to) HPDF_Page_LineTo(page, X(point.x), Y(point.y));
      }
      HPDF_Page_LineTo(page, X(to), Y(0));
      HPDF_Page_ClosePath(page);
      HPDF_Page_Fill(page);
      HPDF_Page_SetGrayFill(page, 0);
    }
  }
  // Axes, ticks and their numbers.
  HPDF_Page_SetGrayStroke(page, 0);
  HPDF_Page_SetLineWidth(page, 0.8f);
  HPDF_Page_MoveTo(page, p.left, p.bottom + p.height);
  HPDF_Page_LineTo(page, p.left, p.bottom);
  HPDF_Page_LineTo(page, p.left + p.width, p.bottom);
  HPDF_Page_Stroke(page);
  // The ticks are counted, not stepped to the end, so no range can keep the loop going.
  const float xStep = TickStep(p.xMax, 8);
  for (int i = 0; i <= Ticks(p.xMax, xStep); ++i) {
    const float x = static_cast<float>(i) * xStep;
    HPDF_Page_MoveTo(page, X(x), p.bottom);
    HPDF_Page_LineTo(page, X(x), p.bottom - 3);
    HPDF_Page_Stroke(page);
    const std::string t = TickText(x, xStep);
    Text(page, font, 7, X(x) - 2.1f * static_cast<float>(t.size()), p.bottom - 11, t);
  }
  const float yStep = TickStep(p.yMax, 5);
  for (int i = 0; i <= Ticks(p.yMax, yStep); ++i) {
    const float y = static_cast<float>(i) * yStep;
    HPDF_Page_MoveTo(page, p.left, Y(y));
    HPDF_Page_LineTo(page, p.left - 3, Y(y));
    HPDF_Page_Stroke(page);
    const std::string t = TickText(y, yStep);
    Text(page, font, 7, p.left - 6 - 4.2f * static_cast<float>(t.size()), Y(y) - 2, t);
  }
  Text(page, font, 8, p.left + p.width / 2 - 12, p.bottom - 22, plot.xLabel);
  Text(page, font, 8, p.left - 48, p.bottom + p.height + 6, plot.yLabel);
  // The curve.
  if (!plot.curve.empty()) {
    HPDF_Page_SetLineWidth(page, 1.5f);
    HPDF_Page_MoveTo(page, X(plot.curve.front().x), Y(plot.curve.front().y));
    for (const auto& point : plot.curve) HPDF_Page_LineTo(page, X(point.x), Y(point.y));
    HPDF_Page_Stroke(page);
  }
  // The marked points, then every label where PlotLabels puts it: inside the area, none on another.
  for (const auto& mark : plot.marks) {
    HPDF_Page_Circle(page, X(mark.at.x), Y(mark.at.y), 2.5f);
    HPDF_Page_Fill(page);
  }
  for (const LabelBox& label : PlotLabels(plot, p)) Text(page, font, 7, label.x, label.y, label.text);
}

void OnError(HPDF_STATUS error, HPDF_STATUS detail, void* data) {
  auto* first = static_cast<HPDF_STATUS*>(data);
  if (*first == 0) *first = error != 0 ? error : detail;
}

// A kept resource: the document, freed on every way out.
class Document {
 public:
  Document() : pdf_(HPDF_New(OnError, &error_)) {}
  ~Document() {
    if (pdf_ != nullptr) HPDF_Free(pdf_);
  }
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;
  HPDF_Doc get() const { return pdf_; }
  HPDF_STATUS error() const { return pdf_ == nullptr ? HPDF_FAILD_TO_ALLOC_MEM : error_; }

 private:
  HPDF_STATUS error_ = 0;
  HPDF_Doc pdf_;
};

std::string Reason(int error) { return std::string(": ") + std::strerror(error); }

}  // namespace

std::string PdfOfReport(std::string_view report, const std::vector<ReportPlot>& plots,
                        std::string* problem, size_t* plotsLeftOut) {
  std::vector<ReportPlot> drawn;
  for (const auto& plot : plots) {
    if (PlotIsDrawable(plot)) drawn.push_back(plot);
  }
  if (plotsLeftOut != nullptr) *plotsLeftOut = plots.size() - drawn.size();
  const Layout layout = LayOut(report, drawn);
  if (layout.pages.size() > kPdfPageLimit) {
    *problem = "MORE THAN " + std::to_string(kPdfPageLimit) + " PAGES";
    return "";
  }
  Document document;
  HPDF_Doc pdf = document.get();
  const auto failed = [&document, problem] {
    char code[32];
    std::snprintf(code, sizeof code, "PDF LIBRARY ERROR %#lx",
                  static_cast<unsigned long>(document.error()));
    *problem = code;
    return std::string();
  };
  if (pdf == nullptr) {
    *problem = "OUT OF MEMORY";
    return "";
  }
  // Every call of the library reports its failure to OnError, which keeps the first; what it
  // hands back is used only while none has come.
  HPDF_SetCompressionMode(pdf, HPDF_COMP_ALL);
  HPDF_Font font = HPDF_GetFont(pdf, "Courier", "WinAnsiEncoding");
  if (font == nullptr || document.error() != 0) return failed();
  std::vector<HPDF_Page> pages;
  for (const auto& lines : layout.pages) {
    HPDF_Page page = HPDF_AddPage(pdf);
    if (page == nullptr || document.error() != 0) return failed();
    HPDF_Page_SetWidth(page, kPdfPageWidth);
    HPDF_Page_SetHeight(page, kPdfPageHeight);
    DrawLines(page, font, lines);
    if (document.error() != 0) return failed();
    pages.push_back(page);
  }
  for (size_t i = 0; i < drawn.size(); ++i) {
    DrawPlot(pages[static_cast<size_t>(layout.plots[i].page)], font, drawn[i], layout.plots[i],
             layout.plotTops[i]);
    if (document.error() != 0) return failed();
  }
  if (HPDF_SaveToStream(pdf) != HPDF_OK || document.error() != 0) return failed();
  std::string bytes(HPDF_GetStreamSize(pdf), '\0');
  HPDF_UINT32 size = static_cast<HPDF_UINT32>(bytes.size());
  const HPDF_STATUS read =
      HPDF_ReadFromStream(pdf, reinterpret_cast<HPDF_BYTE*>(bytes.data()), &size);
  // The whole stream in one read ends it: that is the library's success here.
  if ((read != HPDF_OK && read != HPDF_STREAM_EOF) || size == 0 || size > bytes.size()) {
    return failed();
  }
  bytes.resize(size);
  return bytes;
}

bool WritePdfCopy(const std::string& folder, std::string_view report,
                  const std::vector<ReportPlot>& plots, std::time_t when, std::string* written,
                  PdfWriteFailure* failure, size_t* plotsLeftOut) {
  std::string problem;
  const std::string pdf = PdfOfReport(report, plots, &problem, plotsLeftOut);
  if (pdf.empty()) {
    *failure = {"PDF NOT MADE FOR ", ": " + problem};
    return false;
  }
  const UniqueFd dir(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dir.IsOpen()) {
    *failure = {"CANNOT OPEN FOLDER ", Reason(errno)};
    return false;
  }
  // A new file, never one that is there already nor a link planted in the folder; the patient's
  // record is readable by its owner only, whatever the umask.
  const std::string name = PdfFileName(report, when);
  const std::string stem = name.substr(0, name.size() - 4);
  std::string chosen = name;
  UniqueFd fd;
  for (int copy = 1; copy <= 100; ++copy) {
    chosen = copy == 1 ? name : stem + "-" + std::to_string(copy) + ".pdf";
    fd.Reset(openat(dir.Get(), chosen.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                    0600));
    if (fd.IsOpen() || errno != EEXIST) break;
  }
  if (!fd.IsOpen()) {
    const int error = errno;
    *failure = {"CANNOT WRITE IN ", Reason(error)};
    return false;
  }
  fchmod(fd.Get(), 0600);
  int error = 0;
  for (size_t done = 0; done < pdf.size() && error == 0;) {
    const ssize_t n = write(fd.Get(), pdf.data() + done, pdf.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
    } else if (n < 0 && errno != EINTR) {
      error = errno;
    } else if (n == 0) {
      error = EIO;
    }
  }
  if (error == 0 && fdatasync(fd.Get()) != 0 && errno != EINVAL) error = errno;
  if (fd.Close() != 0 && error == 0 && errno != EINTR) error = errno;
  // Half a PDF is no record: it goes.
  if (error != 0) unlinkat(dir.Get(), chosen.c_str(), 0);
  if (error != 0) {
    *failure = {"CANNOT WRITE IN ", Reason(error)};
    return false;
  }
  *written = folder + "/" + chosen;
  return true;
}

}  // namespace dosing
