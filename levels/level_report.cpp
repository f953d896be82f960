/*
 * Prints the sections of a consultation report and builds the steady-state curve for its PDF copy.
 * The section printers write to the session's printer in call order, so the caller's report
 * function decides the layout. PrintProjectedLevelLines also attaches the plot made by
 * SteadyStatePlot. PrintConsultation asks the identity first and then hands the report function to
 * the printing loop, which may run it more than once.
 */
#include "levels/level_report.h"

#include <cmath>

#include "core/terminal/console.h"
#include "core/frame/dialogs.h"
#include "core/terminal/numbers.h"
#include "core/printing/printer.h"

namespace levels {

using namespace dosing;
namespace {

// A free-form number as the report prints it, without its sign place and trailing blank.
std::string Trimmed(float value) {
  // A number text such as " 7.25 " has its first digit at 1 and its last at 4, so substr(1, 4)
  // gives "7.25". Text that is all blanks has no first position and is returned unchanged.
  std::string text = FreeFormNumber(value);
  const size_t first = text.find_first_not_of(' ');
  const size_t last = text.find_last_not_of(' ');
  return first == std::string::npos ? text : text.substr(first, last - first + 1);
}

}  // namespace

bool SteadyStatePlot(float k, float infusionHours, float intervalHours, float projectedPeak,
                     float projectedTrough, float targetPeak, float targetTrough,
                     ReportPlot* plot) {
  // Written as !(x > 0) so that a NaN fails too, which x <= 0 would let through. The infusion
  // needs no finite test of its own, because it must be shorter than an interval that is finite.
  // The projected trough is not tested, as it is used only for a label.
  if (!(k > 0) || !(infusionHours > 0) || !(intervalHours > infusionHours) ||
      !(projectedPeak > 0) || !std::isfinite(k) || !std::isfinite(intervalHours) ||
      !std::isfinite(projectedPeak)) {
    return false;
  }
  // Built in a local and moved out at the end, so the caller's plot stays untouched when a point
  // turns out not finite.
  ReportPlot p;
  p.title = "PROJECTED STEADY STATE LEVEL OVER TWO DOSING INTERVALS";
  p.xLabel = "HOURS";
  p.yLabel = "MCG/ML";
  constexpr int kSteps = 400;
  const float span = 2 * intervalHours;
  // The peaks and troughs are points of their own, so the curve's highest and lowest values are
  // the ones the report prints, not a sample near them.
  const float exact[] = {infusionHours, intervalHours, intervalHours + infusionHours};
  // Merges the exact times into the even grid so that x keeps rising; this relies on the times
  // being in ascending order, which the first check ensures. With an 8 hour interval and a 0.5
  // hour infusion the step is 0.04: 0.5 goes in between 0.48 and 0.52, while 8 is already grid
  // point 200 and is not added twice. The end of the second interval is the last grid point.
  size_t next = 0;
  for (int i = 0; i <= kSteps; ++i) {
    const float x = span * static_cast<float>(i) / kSteps;
    for (; next < std::size(exact) && exact[next] <= x; ++next) {
      if (exact[next] < x) p.curve.push_back({exact[next], 0});
    }
    p.curve.push_back({x, 0});
  }
  // Levels are filled in after the merge, so grid points and exact times go through the same
  // formula.
  for (auto& point : p.curve) {
    point.y = SteadyStateLevelAt(point.x, projectedPeak, k, infusionHours, intervalHours);
    if (!std::isfinite(point.y)) return false;
  }
  const std::string peakLabel = "PEAK " + Trimmed(projectedPeak);
  const std::string troughLabel = "TROUGH " + Trimmed(projectedTrough);
  // The trough mark takes its height from the fall after the infusion, not from the rounded number
  // in its label. With k 0.27, peak 7.25 and 7.5 hours of fall, exp(-2.025) * 7.25 is about 0.957,
  // labelled .96.
  for (const float start : {0.0f, intervalHours}) {
    p.marks.push_back({{start + infusionHours, projectedPeak}, peakLabel});
    p.marks.push_back(
        {{start + intervalHours, std::exp(-k * (intervalHours - infusionHours)) * projectedPeak},
         troughLabel, true});
  }
  // Targets of 0 and 0 fail the strict comparison, as does a NaN, and the plot then keeps its
  // default band. The curve is still returned.
  if (targetPeak > targetTrough && targetTrough >= 0 && std::isfinite(targetPeak)) {
    p.bandLow = targetTrough;
    p.bandHigh = targetPeak;
    p.bandLabel = "TARGET";
  }
  *plot = std::move(p);
  return true;
}

void PrintPatientLines(Session& s, const PatientReportLines& p) {
  PrinterValue(s, 5, "AGE: ", p.ageYears, " YEARS");
  PrinterValue(s, 45, "WEIGHT: ", p.weightPounds, " POUNDS");
  PrinterNewLine(s);
  PrinterValue(s, 5, "HEIGHT: ", p.heightInches, " INCHES");
  // A rising creatinine puts the earlier value beside the height and the recent one on a line of
  // its own. Both branches leave their last line open for the shared line end that follows.
  if (p.creatinineRising) {
    // #1 is the earlier value, #2 the most recent.
    PrinterValue(s, 45, "SERUM CREATININE #1: ", p.earlierCreatinine, " MG/DL");
    PrinterNewLine(s);
    PrinterValue(s, 45, "SERUM CREATININE #2: ", p.recentCreatinine, " MG/DL");
  } else {
    PrinterValue(s, 45, "SERUM CREATININE: ", p.recentCreatinine, " MG/DL");
  }
  PrinterNewLine(s);
  PrinterBlankLines(s, 2);
  PrinterValue(s, 5, "CALCULATED LEAN BODY WEIGHT= ", RoundWhole(p.leanBodyWeight), " KG");
  PrinterNewLine(s);
  PrinterBlankLines(s, 2);
  PrinterValue(s, 5, "CALCULATED BODY SURFACE AREA= ", p.bodySurfaceArea, " M 2");
  PrinterNewLine(s);
  PrinterBlankLines(s, 2);
  PrinterValue(s, 5, "CALCULATED CREATININE CLEARANCE= ", p.creatinineClearance, p.clearanceUnit);
  PrinterNewLine(s);
}

// The caller must pass kinetics worked out from these same levels; nothing here checks that they
// belong together.
void PrintMeasuredLevels(Session& s, const MeasuredLevels& measured, const LevelKinetics& kinetics,
                         int tab, std::string_view unit) {
  PrinterValue(s, tab, "PEAK LEVEL= ", measured.measuredPeak, unit);
  PrinterValue(s, 45, "TRUE PEAK= ", kinetics.truePeak, unit);
  PrinterNewLine(s);
  PrinterValue(s, tab, "TROUGH LEVEL= ", measured.troughAfter, unit);
  PrinterValue(s, 45, "TRUE TROUGH= ", kinetics.trueTrough, unit);
  PrinterNewLine(s);
}

void PrintEliminationLines(Session& s, float eliminationRate, float halfLife) {
  PrinterValue(s, 10, "ELIMINATION RATE CONSTANT= ", eliminationRate, " 1/HR");
  PrinterNewLine(s);
  PrinterValue(s, 10, "ELIMINATION HALF-LIFE= ", halfLife, " HOURS");
  PrinterNewLine(s);
}

// The empty lines follow the loading and maintenance doses but not the interval, so the caller
// spaces whatever comes next. Without a loading dose its line and its spacing both drop out.
void PrintSuggestedRegimen(Session& s, bool withLoading, float loadingDose, float maintenanceDose,
                           float intervalHours, int blankLines) {
  if (withLoading) {
    PrinterValue(s, 5, "SUGGESTED LOADING DOSE= ", loadingDose, " MG");
    PrinterNewLine(s);
    PrinterBlankLines(s, blankLines);
  }
  PrinterValue(s, 5, "SUGGESTED MAINTENANCE DOSE= ", maintenanceDose, " MG");
  PrinterNewLine(s);
  PrinterBlankLines(s, blankLines);
  PrinterValue(s, 5, "SUGGESTED INTERVAL FOR MAINTENANCE= ", intervalHours, " HOURS");
  PrinterNewLine(s);
}

void PrintProjectedLevelLines(Session& s, const RegimenBasis& b, const ChosenRegimen& r) {
  PrinterValue(s, 5, "PROJECTED STEADY STATE PEAK LEVEL= ", r.projectedPeak, " MCG/ML");
  PrinterNewLine(s);
  PrinterValue(s, 5, "PROJECTED STEADY STATE TROUGH LEVEL= ", r.projectedTrough, " MCG/ML");
  PrinterNewLine(s);
  // A report without projected levels (the initial vancomycin dose) has no curve to show, nor one
  // without a PDF copy to show it in.
  if (!PrinterMakesPdfCopy(s)) return;
  ReportPlot plot;
  // The two lines above are already printed, so a regimen without a curve costs the report only
  // its plot.
  if (SteadyStatePlot(b.eliminationRate, b.infusionHours, r.intervalHours, r.projectedPeak,
                      r.projectedTrough, b.targetPeak, b.targetTrough, &plot)) {
    PrinterAttachPlot(s, plot);
  }
}

void PrintReportHead(Session& s, std::string_view drugName, const ReportIdentity& identity) {
  PrinterNewLine(s);
  PrinterNewLine(s);
  PrinterTab(s, 23);
  PrinterText(s, s.settings.hospital);
  PrinterNewLine(s);
  PrinterNewLine(s);
  PrinterTab(s, 25);
  // The drug name and the fixed text share one line, and the text brings its own leading blank.
  PrinterText(s, drugName);
  PrinterText(s, " DOSING CONSULTATION");
  PrinterNewLine(s);
  PrinterNewLine(s);
  PrintIdentityLines(s, identity);
}

void PrintReportFoot(Session& s, const ReportIdentity& identity) {
  PrintSignature(s, 6, "CONSULTATION PROVIDED BY: ", identity, ", RPH");
}

void PrintWithReprint(Session& s, const std::function<void()>& printReport,
                      std::string& reprintAnswer) {
  ReprintScreen reprint;
  reprint.ready = [&s] {
    Locate(s, 16, 5);
    PrintText(s, "MAKE SURE PRINTER IS READY AND ON LINE");
    PrintNewLine(s);
    PauseForKey(s, kPressAnyKey);
  };
  reprint.toneHertz = kToneHertz;
  reprint.toneTicks = kShortToneTicks;
  reprint.print = [&printReport] {
    printReport();
    return std::string();
  };
  // The ready message has 38 characters and the reprint question 31, both from row 16, column 5.
  // Without the blanking the end of the message would stay behind the question.
  reprint.afterPrinting = [&s] {
    Locate(s, 16, 5);
    PrintSpaces(s, kConfirmationBlank);
    Locate(s, 17, 5);
    PrintSpaces(s, kConfirmationBlank);
  };
  reprint.row = 16;
  reprint.col = 5;
  reprint.question = "DO YOU WANT TO REPRINT (Y OR N)";
  // Passing a ReprintScreen selects the dosing function of the same name, found through the
  // argument types, so this is not a recursive call.
  PrintWithReprint(s, reprint, reprintAnswer);
}

void PrintConsultation(Session& s, LevelConsultation& c, int titleColumn, std::string_view title,
                       const std::function<void()>& printReport) {
  // Asked once, ahead of the loop, so printReport can read the filled identity and a reprint uses
  // it again without asking.
  AskReportIdentity(s, titleColumn, title, c.identity, c.yesNoAnswer);
  PrintWithReprint(s, printReport, c.reprintAnswer);
}

}  // namespace levels
