#include "levels/level_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "core/terminal/numbers.h"
#include "core/frame/session.h"
#include "levels/level_consultation.h"
#include "levels/steady_state.h"

namespace levels {

using namespace dosing;
namespace {

// Regimens as the programs project them: dose, k, volume, infusion and interval.
struct Regimen {
  float dose, k, volume, infusionHours, intervalHours;
};

TEST(LevelReportPlotTest, TheCurvesHighestAndLowestAreTheProjectedPeakAndTrough) {
  const Regimen regimens[] = {
      {120, 0.27f, 17.5f, 0.5f, 8},        // the gentamicin patient, levels from a given dose
      {130, 0.27f, 17.5f, 0.5f, 8},        // and the suggested regimen
      {100, 0.3465736f, 11.58f, 0.5f, 8},  // kinetics from measured levels
      {657, 0.0871f, 44.0f, 1, 8},         // vancomycin
      {1000, 0.05f, 50, 1, 24},
      {80, 0.9f, 10, 2, 6},     // a fast fall
      {500, 0.01f, 30, 1, 12},  // a slow one
  };
  for (const auto& r : regimens) {
    const float peak = SteadyStatePeak(r.dose, r.k, r.volume, r.infusionHours, r.intervalHours);
    const float trough = SteadyStateTrough(peak, r.k, r.infusionHours, r.intervalHours);
    ReportPlot plot;
    ASSERT_TRUE(
        SteadyStatePlot(r.k, r.infusionHours, r.intervalHours, peak, trough, 8, 1.5f, &plot))
        << r.dose;
    const auto [low, high] = std::minmax_element(
        plot.curve.begin(), plot.curve.end(),
        [](const ReportPlot::Point& a, const ReportPlot::Point& b) { return a.y < b.y; });
    EXPECT_EQ(RoundHundredths(high->y), peak) << r.dose;
    EXPECT_EQ(RoundHundredths(low->y), trough) << r.dose;
    // Two intervals, the peak at the end of each infusion, the trough before each next dose.
    EXPECT_FLOAT_EQ(plot.curve.front().x, 0);
    EXPECT_FLOAT_EQ(plot.curve.back().x, 2 * r.intervalHours);
    EXPECT_FLOAT_EQ(
        SteadyStateLevelAt(r.infusionHours, peak, r.k, r.infusionHours, r.intervalHours), peak);
    EXPECT_FLOAT_EQ(SteadyStateLevelAt(r.intervalHours + r.infusionHours, peak, r.k,
                                       r.infusionHours, r.intervalHours),
                    peak);
    // Rising through the infusion, falling after it.
    EXPECT_LT(SteadyStateLevelAt(r.infusionHours / 2, peak, r.k, r.infusionHours, r.intervalHours),
              peak);
    EXPECT_GT(SteadyStateLevelAt(r.infusionHours / 2, peak, r.k, r.infusionHours, r.intervalHours),
              SteadyStateLevelAt(0, peak, r.k, r.infusionHours, r.intervalHours));
    ASSERT_EQ(plot.marks.size(), 4u);
    EXPECT_FLOAT_EQ(plot.marks[0].at.x, r.infusionHours);
    EXPECT_FLOAT_EQ(plot.marks[1].at.x, r.intervalHours);
  }
}

TEST(LevelReportPlotTest, MarksCarryTheNumbersTheReportPrintsAndTheTargetsMakeTheBand) {
  ReportPlot plot;
  ASSERT_TRUE(SteadyStatePlot(0.27f, 0.5f, 8, 7.25f, 0.96f, 8, 1.5f, &plot));
  EXPECT_EQ(plot.marks[0].label, "PEAK 7.25");
  EXPECT_EQ(plot.marks[1].label, "TROUGH .96");
  EXPECT_EQ(plot.xLabel, "HOURS");
  EXPECT_EQ(plot.yLabel, "MCG/ML");
  EXPECT_FLOAT_EQ(plot.bandLow, 1.5f);
  EXPECT_FLOAT_EQ(plot.bandHigh, 8);
  // No targets, no band.
  ASSERT_TRUE(SteadyStatePlot(0.27f, 0.5f, 8, 7.25f, 0.96f, 0, 0, &plot));
  EXPECT_FALSE(plot.bandHigh > plot.bandLow);
}

TEST(LevelReportPlotTest, ARegimenThatGivesNoCurveGivesNoPlot) {
  const struct {
    float k, infusion, interval, peak;
  } cases[] = {{0, 0.5f, 8, 7},
               {-0.1f, 0.5f, 8, 7},
               {0.27f, 0, 8, 7},
               {0.27f, 8, 8, 7},
               {0.27f, 9, 8, 7},
               {0.27f, 0.5f, 8, 0},
               {0.27f, 0.5f, 8, std::numeric_limits<float>::quiet_NaN()}};
  for (const auto& c : cases) {
    ReportPlot plot;
    EXPECT_FALSE(SteadyStatePlot(c.k, c.infusion, c.interval, c.peak, 1, 8, 1.5f, &plot))
        << c.k << " " << c.infusion << " " << c.interval << " " << c.peak;
  }
}

// The curve is made for the PDF copy alone: a report with no folder for the copies gets none,
// and one with it gets the curve of its projected levels.
TEST(LevelReportPlotTest, TheCurveIsMadeOnlyForAPdfCopy) {
  RegimenBasis basis;
  basis.eliminationRate = 0.27f;
  basis.infusionHours = 0.5f;
  ChosenRegimen regimen;
  regimen.intervalHours = 8;
  regimen.projectedPeak = 7.25f;
  regimen.projectedTrough = 0.96f;
  for (const char* folder : {"", "/srv/pdf"}) {
    SCOPED_TRACE(folder);
    Settings settings;
    settings.pdfFolder = folder;
    Session s(nullptr, settings);
    PrintProjectedLevelLines(s, basis, regimen);
    EXPECT_NE(s.printer.report.find("PROJECTED STEADY STATE TROUGH LEVEL="), std::string::npos);
    ASSERT_EQ(s.printer.plots.size(), *folder == '\0' ? 0u : 1u);
    if (!s.printer.plots.empty()) {
      EXPECT_FALSE(s.printer.plots[0].curve.empty());
    }
  }
}

}  // namespace
}  // namespace levels
