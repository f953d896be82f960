/*
 * Checks that encoding and decoding a request agree, and that damaged input is refused. Both tests
 * start from Sample(): the first compares the decoded copy with it field by field, the second
 * edits its encoded text in one place per case. Those edits search for exact bytes, so a change to
 * the sample or the format must be followed there.
 */
#include "core/printing/pdf_request.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dosing {
namespace {

// The values are picked to strain the format: floats that a fixed few decimals would spoil
// (1.1e-7), a label holding a newline and a colon, which only a counted length can carry, and a
// second plot with nothing in it.
PdfRequest Sample() {
  ReportPlot plot;
  plot.title = "PROJECTED STEADY STATE LEVELS";
  plot.xLabel = "HOURS";
  plot.yLabel = "MCG/ML";
  plot.curve = {{0, 1.3f}, {0.5f, 8.123457f}, {8, 1.1e-7f}, {16, 1.3f}};
  plot.marks = {{{0.5f, 8.123457f}, "PEAK 8.1", false}, {{16, 1.3f}, "TROUGH\n1.3:", true}};
  plot.bandLow = 0.5f;
  plot.bandHigh = 2;
  plot.bandLabel = "TARGET";
  plot.areaFrom = 0;
  plot.areaTo = 16;
  plot.areaLabel = "AUC24 498";
  // The report's bytes as the printer channel gathers them: control codes, a colon and
  // newlines in the text, a letter beyond ASCII.
  return {"\x1bI1\x0e" "DOE, JOHN\r\n12:34 \xc3\x89\x0c" "2\n", 1700000000, {plot, ReportPlot{}}};
}

TEST(PdfRequestTest, ARequestReadsBackAsItWasWritten) {
  const PdfRequest sent = Sample();
  PdfRequest got;
  std::string problem;
  ASSERT_TRUE(DecodePdfRequest(EncodePdfRequest(sent), &got, &problem)) << problem;
  EXPECT_EQ(got.report, sent.report);
  EXPECT_EQ(got.when, sent.when);
  ASSERT_EQ(got.plots.size(), 2u);
  const ReportPlot& a = got.plots[0];
  const ReportPlot& b = sent.plots[0];
  EXPECT_EQ(a.title, b.title);
  EXPECT_EQ(a.xLabel, b.xLabel);
  EXPECT_EQ(a.yLabel, b.yLabel);
  EXPECT_EQ(a.bandLow, b.bandLow);
  EXPECT_EQ(a.bandHigh, b.bandHigh);
  EXPECT_EQ(a.bandLabel, b.bandLabel);
  EXPECT_EQ(a.areaFrom, b.areaFrom);
  EXPECT_EQ(a.areaTo, b.areaTo);
  EXPECT_EQ(a.areaLabel, b.areaLabel);
  ASSERT_EQ(a.curve.size(), b.curve.size());
  for (size_t i = 0; i < a.curve.size(); ++i) {
    // Exactly, not to a few digits: the copy marks the levels the report prints.
    EXPECT_EQ(a.curve[i].x, b.curve[i].x) << i;
    EXPECT_EQ(a.curve[i].y, b.curve[i].y) << i;
  }
  ASSERT_EQ(a.marks.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(a.marks[i].at.x, b.marks[i].at.x);
    EXPECT_EQ(a.marks[i].at.y, b.marks[i].at.y);
    EXPECT_EQ(a.marks[i].label, b.marks[i].label);
    EXPECT_EQ(a.marks[i].below, b.marks[i].below);
  }
  EXPECT_TRUE(got.plots[1].curve.empty());
  EXPECT_TRUE(got.plots[1].title.empty());
}

TEST(PdfRequestTest, AnythingButOneWholeRequestIsRefused) {
  const std::string good = EncodePdfRequest(Sample());
  const std::string reportField = std::to_string(Sample().report.size()) + ":";
  struct Case {
    const char* name;
    std::string input;
  };
  std::string longer = good;
  // The report is 26 bytes, so "26:" becomes "27:". The string then swallows its own closing
  // newline, and the 1 of 1700000000 stands where that newline should be.
  longer.replace(longer.find(reportField), reportField.size(),
                 std::to_string(Sample().report.size() + 1) + ":");
  std::string badNumber = good;
  badNumber.replace(badNumber.find("\n1700000000\n"), 12, "\n17000x0000\n");
  std::string badCount = good;
  // This 2 is the plot count; the 29 after it is the length of the first title, searched for too
  // so that no other 2 matches.
  badCount.replace(badCount.find("\n2\n29:PROJ"), 3, "\n9999999999\n");
  std::string badBelow = good;
  // The 0 is the below flag of the PEAK mark, just before its label of 8 bytes.
  badBelow.replace(badBelow.find("\n0\n8:PEAK"), 3, "\n2\n");
  // In the cuts below, 13 is the length of the header line and 4 that of "END\n".
  const Case cases[] = {
      {"empty", ""},
      {"another format", "DOSING-PDF 1\n" + good.substr(13)},
      {"cut short", good.substr(0, good.size() / 2)},
      {"without its end", good.substr(0, good.size() - 4)},
      {"something after the end", good + "X"},
      {"a string longer than the rest", longer},
      {"a number that is not one", badNumber},
      {"an impossible count", badCount},
      {"a flag neither 0 nor 1", badBelow},
  };
  for (const auto& c : cases) {
    PdfRequest got;
    // A value set beforehand shows that a refused request leaves the caller's own untouched.
    got.report = "UNTOUCHED";
    std::string problem;
    EXPECT_FALSE(DecodePdfRequest(c.input, &got, &problem)) << c.name;
    EXPECT_EQ(problem.rfind("BAD ", 0), 0u) << c.name << ": " << problem;
    EXPECT_EQ(got.report, "UNTOUCHED") << c.name;
  }
}

}  // namespace
}  // namespace dosing
