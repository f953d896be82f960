#pragma once
// The printed consultation of the level-based programs: its head and foot, the patient's lines of a
// population calculation, the measured levels, the suggested regimen and its projected levels, and
// the printing loop with its printer-ready pause and reprint question.

#include <functional>
#include <string>
#include <string_view>

#include "core/printing/pdf_request.h"
#include "core/frame/report.h"
#include "core/frame/session.h"
#include "levels/level_consultation.h"

namespace levels {

using dosing::ReportIdentity;
using dosing::ReportPlot;
using dosing::Session;

// The patient's parameters on a population-based report: age and weight, height and creatinine (the
// earlier and the most recent when it is rising), then the calculated lean body weight (whole kg),
// surface area and creatinine clearance, each after two empty lines; ends with the clearance line.
struct PatientReportLines {
  float ageYears;
  float weightPounds;
  float heightInches;
  bool creatinineRising;
  float earlierCreatinine;
  float recentCreatinine;
  float leanBodyWeight;
  float bodySurfaceArea;
  float creatinineClearance;
  std::string_view clearanceUnit;  // " ML/MIN/1.73 M 2" or " ML/MIN"
};
void PrintPatientLines(Session& s, const PatientReportLines& p);

// The measured levels beside the true ones at column 45: "PEAK LEVEL= " and "TRUE PEAK= ", then
// "TROUGH LEVEL= " (the trough drawn after the dose; the true trough comes from the one before) and
// "TRUE TROUGH= ", the labels at the given column, each value followed by the unit.
void PrintMeasuredLevels(Session& s, const MeasuredLevels& measured, const LevelKinetics& kinetics,
                         int tab, std::string_view unit);

// "ELIMINATION RATE CONSTANT= " in 1/HR and "ELIMINATION HALF-LIFE= " in HOURS, at column 10.
void PrintEliminationLines(Session& s, float eliminationRate, float halfLife);

// "SUGGESTED LOADING DOSE= " (only withLoading), "SUGGESTED MAINTENANCE DOSE= " and
// "SUGGESTED INTERVAL FOR MAINTENANCE= ", at column 5, with blankLines empty lines between them.
void PrintSuggestedRegimen(Session& s, bool withLoading, float loadingDose, float maintenanceDose,
                           float intervalHours, int blankLines);

// "PROJECTED STEADY STATE PEAK LEVEL= " and "PROJECTED STEADY STATE TROUGH LEVEL= ", in MCG/ML,
// and for the PDF copy the curve of the regimen these levels are projected for.
void PrintProjectedLevelLines(Session& s, const RegimenBasis& basis, const ChosenRegimen& regimen);

// The PDF copy's plot of the steady-state level (SteadyStateLevelAt) over two dosing intervals: the
// projected peak and trough marked with the numbers the report prints, the target band shaded when
// there is one. False when the regimen gives no curve (k, infusion or interval not positive, the
// infusion not shorter than the interval, values out of range).
bool SteadyStatePlot(float k, float infusionHours, float intervalHours, float projectedPeak,
                     float projectedTrough, float targetPeak, float targetTrough, ReportPlot* plot);

// Lines 1 to 8: the pharmacy, "<drug> DOSING CONSULTATION", patient and admitting number, room and date.
void PrintReportHead(Session& s, std::string_view drugName, const ReportIdentity& identity);
// Six empty lines, the signature, a form feed and a line end.
void PrintReportFoot(Session& s, const ReportIdentity& identity);

// The printing loop (core/frame/report.h) as the level-based programs lay it out: "MAKE SURE PRINTER IS
// READY AND ON LINE" at row 16, the key pause from row 17, the short tone, the report, its delivery
// on row 24 with rows 16 and 17 blanked, then "DO YOU WANT TO REPRINT (Y OR N)" at row 16; "Y" or
// "y" prints the whole report again. The last answer is left in reprintAnswer.
void PrintWithReprint(Session& s, const std::function<void()>& printReport,
                      std::string& reprintAnswer);

// The identity screen under the title, then the report printed as PrintWithReprint does. A report
// that prints the projected levels carries the plot of its regimen to the PDF copy.
void PrintConsultation(Session& s, LevelConsultation& c, int titleColumn, std::string_view title,
                       const std::function<void()>& printReport);

}  // namespace levels
