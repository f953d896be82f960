#pragma once
// What a program hands the helper dosing-pdf on its standard input: one report, the time it was
// printed and its plots. Every string is its length in decimal, a colon, its bytes and a newline
// ("5:HOURS\n"); every number is its text and a newline (a float in its shortest exact form); a
// list is its count and a newline, then its items. In order:
//
//   "DOSING-PDF 2\n"         the format and its version
//   report                   string: the gathered printer bytes
//   when                     number: seconds since 1970, the report's time
//   plots                    count, then each plot:
//     title, xLabel, yLabel  strings
//     bandLow, bandHigh      numbers
//     bandLabel              string
//     areaFrom, areaTo       numbers
//     areaLabel              string
//     curve                  count, then each point: x, y (numbers)
//     marks                  count, then each mark: x, y (numbers), below (0 or 1), label (string)
//   "END\n"
//
// Nothing may follow the end.

#include <ctime>
#include <string>
#include <vector>

namespace dosing {

// A curve under the report's text: the hours along, the level up, a band shaded and labelled
// points marked on the curve.
struct ReportPlot {
  struct Point {
    float x;
    float y;
  };
  struct Mark {
    Point at;
    std::string label;  // printed above the point, or below it
    bool below = false;
  };
  std::string xLabel;  // "HOURS"
  std::string yLabel;  // "MCG/ML"
  std::string title;
  std::vector<Point> curve;  // in increasing x
  std::vector<Mark> marks;
  float bandLow = 0;  // a band from bandLow to bandHigh is shaded when bandHigh > bandLow
  float bandHigh = 0;
  std::string bandLabel;
  // The area under the curve from the hour areaFrom to areaTo, shaded when areaTo > areaFrom, with
  // its label inside it (an AUC24).
  float areaFrom = 0;
  float areaTo = 0;
  std::string areaLabel;
};

struct PdfRequest {
  std::string report;
  std::time_t when = 0;
  std::vector<ReportPlot> plots;
};

std::string EncodePdfRequest(const PdfRequest& request);

// False, with *problem saying where the input went wrong, for anything that is not exactly one
// request as above.
bool DecodePdfRequest(const std::string& input, PdfRequest* request, std::string* problem);

}  // namespace dosing
