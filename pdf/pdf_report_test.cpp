#include "pdf/pdf_report.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "pdf/pdf_writer.h"
#include "tests/support.h"

namespace dosing {
namespace {

namespace fs = std::filesystem;
using testing::CommandOutput;
using testing::ReadAll;
using testing::TempFolder;

std::vector<std::string> Texts(const PdfPage& page) {
  std::vector<std::string> texts;
  for (const auto& line : page) texts.push_back(line.Text());
  return texts;
}

std::string Widths(const PdfLine& line) {
  std::string widths;
  for (const auto& c : line.cells) widths += c.wide ? 'W' : 'n';
  return widths;
}

TEST(PdfReportTest, PrinterBytesBecomePagesOfLines) {
  // theodose's start: two line ends, the escape command, then a double-width title after a tab.
  const auto pages =
      ReportPages("\r\n\r\n\x1bI1\r\n\x0e  AB\r\nX\x0eY\r\nZ\r\n\x0c\r\nP2\r\n\x0c\r\n");
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(Texts(pages[0]), (std::vector<std::string>{"", "", "", "  AB", "XY", "Z"}));
  // Double width from code 14 to the end of its line, its blanks included, and not beyond.
  EXPECT_EQ(Widths(pages[0][3]), "WWWW");
  EXPECT_EQ(Widths(pages[0][4]), "nW");
  EXPECT_EQ(Widths(pages[0][5]), "n");
  // The line end after a form feed starts the next page; the empty page after the last is dropped.
  EXPECT_EQ(Texts(pages[1]), (std::vector<std::string>{"", "P2"}));
}

TEST(PdfReportTest, ALetterBeyondAsciiIsOneCharacterAndALongPageGoesOn) {
  const auto name = ReportPages("M\xc3\xbcLLER\r\n");
  ASSERT_EQ(name.size(), 1u);
  EXPECT_EQ(name[0][0].cells.size(), 6u);
  EXPECT_EQ(name[0][0].Text(), "M\xc3\xbcLLER");

  std::string long_report;
  for (int i = 1; i <= kPdfLinesPerPage + 1; ++i)
    long_report += "LINE " + std::to_string(i) + "\r\n";
  const auto pages = ReportPages(long_report);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].size(), static_cast<size_t>(kPdfLinesPerPage));
  EXPECT_EQ(Texts(pages[1]), (std::vector<std::string>{"LINE 67"}));
}

TEST(PdfReportTest, FileNameIsDateTimeAndTheAdmittingNumberReduced) {
  std::tm noon{};
  noon.tm_year = 2026 - 1900;
  noon.tm_mon = 2;
  noon.tm_mday = 4;
  noon.tm_hour = 9;
  noon.tm_min = 5;
  noon.tm_sec = 7;
  noon.tm_isdst = -1;
  const std::time_t when = std::mktime(&noon);
  const struct {
    std::string report;
    std::string name;
  } cases[] = {
      {"    PATIENT: DOE, JOHN    ADMITTING NUMBER: 12345\r\n", "20260304-090507-12345.pdf"},
      // A path, blanks and letters beyond ASCII are no part of a file name.
      {"ADMITTING NUMBER: ../A 7/b-9\xc3\xa9\r\nROOM", "20260304-090507-A7b-9.pdf"},
      {"ADMITTING NUMBER: /./\r\n", "20260304-090507.pdf"},
      {"NO NUMBER HERE\r\n", "20260304-090507.pdf"},
  };
  for (const auto& c : cases) EXPECT_EQ(PdfFileName(c.report, when), c.name) << c.report;
  // An admitting number far longer than a file name may be keeps only its beginning, and the copy
  // is still written.
  const std::string number = std::string(100, '7') + std::string(200, 'X');
  const std::string report = "ADMITTING NUMBER: " + number + "\r\n";
  EXPECT_EQ(PdfFileName(report, when), "20260304-090507-" + std::string(64, '7') + ".pdf");
  TempFolder folder;
  std::string written;
  PdfWriteFailure failure;
  EXPECT_TRUE(WritePdfCopy(folder.path(), report, {}, when, &written, &failure)) << failure.reason;
}

TEST(PdfReportTest, TheCopyIsANewFileTheOwnerAloneCanRead) {
  TempFolder folder;
  const std::string report = "ADMITTING NUMBER: 42\r\nTEXT\r\n\x0c\r\n";
  const mode_t before = umask(0);
  std::string first, second;
  PdfWriteFailure failure;
  ASSERT_TRUE(WritePdfCopy(folder.path(), report, {}, 1000000000, &first, &failure))
      << failure.reason;
  ASSERT_TRUE(WritePdfCopy(folder.path(), report, {}, 1000000000, &second, &failure))
      << failure.reason;
  umask(before);
  EXPECT_EQ(fs::path(first).filename().string(), PdfFileName(report, 1000000000));
  // A second report in the same second takes a name of its own; the first is not written over.
  EXPECT_EQ(
      fs::path(second).filename().string(),
      PdfFileName(report, 1000000000).insert(PdfFileName(report, 1000000000).size() - 4, "-2"));
  for (const auto& path : {first, second}) {
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u) << path;
    EXPECT_EQ(ReadAll(path).substr(0, 5), "%PDF-");
  }
}

TEST(PdfReportTest, AFolderThatCannotTakeTheCopySaysWhy) {
  TempFolder folder;
  const std::string file = folder.path() + "/plain-file";
  std::ofstream(file) << "x";
  const struct {
    std::string folder;
    std::string what;
    std::string reason;
  } cases[] = {
      {folder.path() + "/missing", "CANNOT OPEN FOLDER ", ": No such file or directory"},
      {file, "CANNOT OPEN FOLDER ", ": Not a directory"},
      // A folder of the kernel's that takes no new files, whoever asks.
      {"/proc/self", "CANNOT WRITE IN ", ""},
  };
  for (const auto& c : cases) {
    std::string written;
    PdfWriteFailure failure;
    EXPECT_FALSE(WritePdfCopy(c.folder, "TEXT\r\n", {}, 0, &written, &failure)) << c.folder;
    EXPECT_EQ(failure.what, c.what) << c.folder;
    if (!c.reason.empty()) {
      EXPECT_EQ(failure.reason, c.reason) << c.folder;
    }
    EXPECT_TRUE(written.empty());
  }
}

bool HavePoppler() { return std::system("command -v pdftoppm >/dev/null 2>&1") == 0; }

// A grey image from a binary PGM file: its width, height and pixels.
struct Image {
  int width = 0, height = 0;
  std::string pixels;
  int At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 255;
    return static_cast<unsigned char>(pixels[static_cast<size_t>(y * width + x)]);
  }
  // The darkest pixel within r of (x, y).
  int DarkestNear(int x, int y, int r) const {
    int darkest = 255;
    for (int dy = -r; dy <= r; ++dy) {
      for (int dx = -r; dx <= r; ++dx) darkest = std::min(darkest, At(x + dx, y + dy));
    }
    return darkest;
  }
};

Image ReadPgm(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  Image image;
  std::string magic;
  int depth = 0;
  in >> magic >> image.width >> image.height >> depth;
  in.get();
  image.pixels.assign(std::istreambuf_iterator<char>(in), {});
  if (magic != "P5" || image.pixels.size() != static_cast<size_t>(image.width * image.height)) {
    return {};
  }
  return image;
}

TEST(PdfReportTest, ThePlotIsDrawnWhereItsPointsLie) {
  if (!HavePoppler()) GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
  TempFolder folder;
  ReportPlot plot;
  plot.xLabel = "HOURS";
  plot.yLabel = "MCG/ML";
  // A level falling by half every hour over eight hours, the band between 2 and 6.
  for (int i = 0; i <= 160; ++i) {
    const float x = static_cast<float>(i) / 20;
    plot.curve.push_back({x, 8 * std::pow(0.5f, x)});
  }
  plot.bandLow = 2;
  plot.bandHigh = 6;
  // The area under the first three hours, shaded.
  plot.areaFrom = 0;
  plot.areaTo = 3;
  plot.areaLabel = "AUC";
  std::string report;
  for (int i = 0; i < 40; ++i) report += "    LINE OF THE REPORT\r\n";
  std::string problem;
  const std::string pdf = PdfOfReport(report, {plot}, &problem);
  ASSERT_FALSE(pdf.empty()) << problem;
  std::ofstream(folder.path() + "/plot.pdf", std::ios::binary) << pdf;
  // At 72 dots an inch a pixel is a point; the image's rows run from the top.
  ASSERT_EQ(std::system(("pdftoppm -gray -r 72 -singlefile " + folder.path() + "/plot.pdf " +
                         folder.path() + "/page")
                            .c_str()),
            0);
  Image page = ReadPgm(folder.path() + "/page.pgm");
  ASSERT_EQ(page.width, static_cast<int>(kPdfPageWidth));
  const auto placements = PlotPlacements(report, {plot});
  ASSERT_EQ(placements.size(), 1u);
  const PlotPlacement& p = placements[0];
  EXPECT_EQ(p.page, 0);  // under the text, on its page
  const auto pixel = [&](float x, float y) {
    return std::pair<int, int>{
        static_cast<int>(std::lround(p.left + x / p.xMax * p.width)),
        static_cast<int>(std::lround(kPdfPageHeight - (p.bottom + y / p.yMax * p.height)))};
  };
  for (const auto& point : plot.curve) {
    const auto [x, y] = pixel(point.x, point.y);
    EXPECT_LT(page.DarkestNear(x, y, 1), 100) << point.x << " " << point.y;
  }
  // The band is shaded, and the plot is not one dark patch: above the band and the curve, white.
  const auto [bandX, bandY] = pixel(7, 4);
  EXPECT_GT(page.At(bandX, bandY), 150);
  EXPECT_LT(page.At(bandX, bandY), 250);
  const auto [clearX, clearY] = pixel(6, 7.5f);
  EXPECT_EQ(page.At(clearX, clearY), 255);
  // Under the curve and below the band: shaded within the area's hours, white after them.
  const auto [areaX, areaY] = pixel(1, 1.5f);
  EXPECT_GT(page.At(areaX, areaY), 100);
  EXPECT_LT(page.At(areaX, areaY), 220);
  const auto [afterX, afterY] = pixel(4, 0.2f);
  EXPECT_EQ(page.At(afterX, afterY), 255);
}

// A regimen's curve over two long intervals, marked at each peak and trough, as aucdose draws it
// for 36 and 48 hours: every label inside the plotting area and none on another, as rendered.
TEST(PdfReportTest, ThePlotsLabelsStandInsideItsFrameAndApart) {
  if (!HavePoppler()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
  for (const float tau : {36.0f, 48.0f}) {
    ReportPlot plot;
    plot.xLabel = "HOURS";
    plot.yLabel = "MG/L";
    const float infusion = tau / 12, k = 0.0717f, peak = 64.1f;
    const float trough = peak * std::exp(-k * (tau - infusion));
    for (int i = 0; i <= 400; ++i) {
      const float x = 2 * tau * static_cast<float>(i) / 400;
      const float s = std::fmod(x, tau);
      const float y = s >= infusion ? peak * std::exp(-k * (s - infusion))
                                    : trough + (peak - trough) * s / infusion;
      plot.curve.push_back({x, y});
    }
    for (const float start : {0.0f, tau}) {
      plot.marks.push_back({{start + infusion, peak}, "CMAX 52.1"});
      plot.marks.push_back({{start + tau, trough}, "CMIN " + std::to_string(std::lround(trough)), true});
    }
    plot.areaFrom = 0;
    plot.areaTo = tau;
    // As long a label as the area has carried, so that it reaches the first trough's.
    plot.areaLabel = "AUC OVER 36 H 747 MG*H/L, AUC24 498 (TARGET BAND 400 TO 600)";
    const std::string report = "    LINE OF THE REPORT\r\n";
    std::string problem;
    const std::string pdf = PdfOfReport(report, {plot}, &problem);
    ASSERT_FALSE(pdf.empty()) << problem;
    TempFolder folder;
    std::ofstream(folder.path() + "/plot.pdf", std::ios::binary) << pdf;
    const std::string boxes = CommandOutput("pdftotext -bbox " + folder.path() + "/plot.pdf -");
    const PlotPlacement p = PlotPlacements(report, {plot})[0];
    // Words whose middle lies in the plotting area are the labels': each inside it whole, and no
    // two on one another.
    struct Box {
      std::string word;
      float left, top, right, bottom;  // from the page's top, as pdftotext gives them
    };
    std::vector<Box> inside;
    const std::regex word(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    const float frameTop = kPdfPageHeight - (p.bottom + p.height), frameBottom = kPdfPageHeight - p.bottom;
    for (auto it = std::sregex_iterator(boxes.begin(), boxes.end(), word); it != std::sregex_iterator(); ++it) {
      Box b{(*it)[5], std::stof((*it)[1]), std::stof((*it)[2]), std::stof((*it)[3]), std::stof((*it)[4])};
      const float midX = (b.left + b.right) / 2, midY = (b.top + b.bottom) / 2;
      if (midX < p.left || midX > p.left + p.width || midY < frameTop || midY > frameBottom) continue;
      EXPECT_GE(b.left, p.left) << tau << " " << b.word;
      EXPECT_LE(b.right, p.left + p.width) << tau << " " << b.word;
      EXPECT_GE(b.top, frameTop) << tau << " " << b.word;
      EXPECT_LE(b.bottom, frameBottom) << tau << " " << b.word;
      inside.push_back(b);
    }
    EXPECT_EQ(inside.size(), 4u * 2 + 13) << tau;  // four marks of two words, the area's 13
    for (size_t i = 0; i < inside.size(); ++i) {
      for (size_t j = i + 1; j < inside.size(); ++j) {
        const Box& a = inside[i];
        const Box& b = inside[j];
        const bool apart = a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top;
        EXPECT_TRUE(apart) << tau << ": " << a.word << " on " << b.word;
      }
    }
  }
}

TEST(PdfReportTest, TextReadsBackWithThePrintersColumns) {
  if (!HavePoppler()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
  TempFolder folder;
  const std::string report =
      "\r\n    AGE:  40  YEARS                         WEIGHT:  154  POUNDS\r\n"
      "\x0e   WIDE HEAD\r\n    M\xc3\xbcLLER\r\n\x0c\r\n";
  std::string problem;
  std::ofstream(folder.path() + "/text.pdf", std::ios::binary) << PdfOfReport(report, {}, &problem);
  // Six points a column: the columns come back as the printer has them, after the page's margin.
  const std::string text =
      CommandOutput("pdftotext -layout -fixed 6 " + folder.path() + "/text.pdf -");
  EXPECT_NE(text.find(std::string(11, ' ') +
                      "    AGE:  40  YEARS                         WEIGHT:  154  POUNDS\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("WIDE"), std::string::npos);
  EXPECT_NE(text.find("    M\xc3\xbcLLER\n"), std::string::npos) << text;
  EXPECT_EQ(text.find('\f'), text.size() - 1) << "one page";
}

}  // namespace
}  // namespace dosing
