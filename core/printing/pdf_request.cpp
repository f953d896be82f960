/*
 * Turns a PdfRequest into text and reads that text back. Fields carry no names, so their order is
 * the format: DecodePdfRequest and ReadPlot must read in exactly the order EncodePdfRequest
 * writes. Reader adds floats to what RequestReader reads, and reading stops at the first field
 * that fails. A change of fields needs both directions changed together, and a new number in
 * kHeader, so that a program and a helper that differ refuse each other.
 */
#include "core/printing/pdf_request.h"

#include <charconv>
#include <cstdint>

#include "core/printing/request_text.h"

namespace dosing {
namespace {

constexpr std::string_view kHeader = "DOSING-PDF 2\n";
constexpr std::string_view kEnd = "END\n";
// More than any report draws; a count beyond it is garbage, not a list to allocate.
constexpr long long kMostItems = 100000;

// Without a precision, to_chars gives the shortest text that from_chars turns back into the same
// float, whatever the locale. That text fits 32 bytes for any float, so the error code is not
// looked at.
void PutFloat(std::string& out, float value) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  out.append(text, end);
  out += '\n';
}

class Reader : public RequestReader {
 public:
  using RequestReader::RequestReader;

  bool Float(float* value, const char* what) {
    std::string_view line;
    if (!Line(&line, what)) return false;
    const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), *value);
    // The number must fill the line: "1.5x" stops at the x and " 1.5" fails on its blank. The
    // words inf and nan do parse, so a decoded value need not be finite.
    if (line.empty() || error != std::errc() || end != line.data() + line.size()) return Fail(what);
    return true;
  }
};

bool ReadPlot(Reader& r, ReportPlot* plot) {
  long long count = 0;
  if (!r.String(&plot->title, "PLOT TITLE") || !r.String(&plot->xLabel, "PLOT X LABEL") ||
      !r.String(&plot->yLabel, "PLOT Y LABEL") || !r.Float(&plot->bandLow, "BAND LOW") ||
      !r.Float(&plot->bandHigh, "BAND HIGH") || !r.String(&plot->bandLabel, "BAND LABEL") ||
      !r.Float(&plot->areaFrom, "AREA FROM") || !r.Float(&plot->areaTo, "AREA TO") ||
      !r.String(&plot->areaLabel, "AREA LABEL") ||
      !r.Integer(&count, 0, kMostItems, "CURVE COUNT")) {
    return false;
  }
  // The count is already held to 0..kMostItems here, so the cast cannot wrap and a bad count
  // allocates nothing.
  plot->curve.resize(static_cast<size_t>(count));
  for (auto& point : plot->curve) {
    if (!r.Float(&point.x, "CURVE X") || !r.Float(&point.y, "CURVE Y")) return false;
  }
  if (!r.Integer(&count, 0, kMostItems, "MARK COUNT")) return false;
  plot->marks.resize(static_cast<size_t>(count));
  for (auto& mark : plot->marks) {
    long long below = 0;
    if (!r.Float(&mark.at.x, "MARK X") || !r.Float(&mark.at.y, "MARK Y") ||
        !r.Integer(&below, 0, 1, "MARK BELOW") || !r.String(&mark.label, "MARK LABEL")) {
      return false;
    }
    mark.below = below == 1;
  }
  return true;
}

}  // namespace

std::string EncodePdfRequest(const PdfRequest& request) {
  std::string out(kHeader);
  PutString(out, request.report);
  PutInteger(out, static_cast<long long>(request.when));
  PutInteger(out, static_cast<long long>(request.plots.size()));
  for (const auto& plot : request.plots) {
    PutString(out, plot.title);
    PutString(out, plot.xLabel);
    PutString(out, plot.yLabel);
    PutFloat(out, plot.bandLow);
    PutFloat(out, plot.bandHigh);
    PutString(out, plot.bandLabel);
    PutFloat(out, plot.areaFrom);
    PutFloat(out, plot.areaTo);
    PutString(out, plot.areaLabel);
    PutInteger(out, static_cast<long long>(plot.curve.size()));
    for (const auto& point : plot.curve) {
      PutFloat(out, point.x);
      PutFloat(out, point.y);
    }
    PutInteger(out, static_cast<long long>(plot.marks.size()));
    for (const auto& mark : plot.marks) {
      PutFloat(out, mark.at.x);
      PutFloat(out, mark.at.y);
      PutInteger(out, mark.below ? 1 : 0);
      PutString(out, mark.label);
    }
  }
  out += kEnd;
  return out;
}

bool DecodePdfRequest(const std::string& input, PdfRequest* request, std::string* problem) {
  // Everything is read into a local request, so a failure halfway leaves the caller's *request as
  // it was.
  Reader r(input);
  PdfRequest decoded;
  long long when = 0;
  long long plots = 0;
  bool ok = r.Literal(kHeader, "HEADER") && r.String(&decoded.report, "REPORT") &&
            r.Integer(&when, INT64_MIN, INT64_MAX, "TIME") &&
            r.Integer(&plots, 0, 100, "PLOT COUNT");
  if (ok) {
    decoded.when = static_cast<std::time_t>(when);
    decoded.plots.resize(static_cast<size_t>(plots));
    for (auto& plot : decoded.plots) {
      // Storing the result in ok also skips the END check below, so nothing more is read after the
      // failure.
      if (!(ok = ReadPlot(r, &plot))) break;
    }
  }
  ok = ok && r.Literal(kEnd, "END") && r.AtEnd();
  if (!ok) {
    *problem = r.problem();
    return false;
  }
  *request = std::move(decoded);
  return true;
}

}  // namespace dosing
