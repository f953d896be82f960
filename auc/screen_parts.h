#pragma once
// What aucdose's screens share: the title, the typed values asked where they are refused, the
// target, and the Bayesian estimate's screens.

#include <string>
#include <string_view>
#include <vector>

#include "auc/consultation.h"
#include "auc/figures.h"
#include "auc/kinetics.h"
#include "core/printing/pdf_request.h"
#include "core/frame/field_table.h"
#include "core/frame/session.h"

namespace auc {

inline constexpr int kTitleColumn = 26;
inline constexpr const char* kTitle = "VANCOMYCIN AUC DOSING PROGRAM";

void Title(dosing::Session& s);
// A number typed at (row, col), refused there for the reason the formulas give.
double AskValue(dosing::Session& s, int row, int col, std::string_view prompt, Answer answer);
// The title over "ENTER THE FOLLOWING PATIENT PARAMETERS", and the patient's sex, weight, height,
// age and creatinine under it at rows 5 to 9, each refused where it is typed.
void PatientTitle(dosing::Session& s);
std::vector<dosing::Field<AucConsultation>> PatientFields();
// The target on rows 2 and 3, as set or changed.
void AskTarget(dosing::Session& s, AucConsultation& c);
// One row of a regimen table, the population one's or the estimate's: the interval, the dose for
// the target, its infusion time, levels and AUC24, each right-aligned to its column's edge, and
// its mark: a star where the AUC24 lies within 400 to 600 at no more than 4500 mg a day, "!" above
// 4500 mg a day.
void ShowRegimenRow(dosing::Session& s, int row, const Regimen& r, bool fits, RowMark mark);
// The columns' heads above those rows, on the given row.
void ShowRegimenHeading(dosing::Session& s, int row);
// A number right-aligned in a field of the given width, so a column's digits stand one under
// another.
inline std::string Right(const std::string& text, size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// The Bayesian estimate: the patient, the doses given, the levels and the estimate; false when no
// estimate can be made (the reason was shown), and the program goes back to its menu.
bool RunBayesian(dosing::Session& s, AucConsultation& c);
// The regimen table on the estimate, and the regimen the pharmacist chooses.
void BayesRegimenScreen(dosing::Session& s, AucConsultation& c);
// The printed consultation of a Bayesian estimate; its PDF copy carries the model's curve over the
// dosing history and the chosen regimen's steady-state interval.
void PrintBayesReport(dosing::Session& s, const AucConsultation& c);
// The PDF copy's curves: false when there is none to draw (no dose given; a regimen whose
// infusion outlasts its interval).
bool HistoryPlot(const BayesConsultation& b, dosing::ReportPlot* plot);
bool ChosenPlot(const BayesConsultation& b, dosing::ReportPlot* plot);

}  // namespace auc
