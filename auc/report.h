#pragma once

#include "auc/consultation.h"
#include "core/printing/pdf_request.h"
#include "core/frame/session.h"

namespace auc {
// The printed consultation of the calculation the record holds, with the chosen regimen; its PDF
// copy carries the regimen's curve.
void PrintReport(dosing::Session& s, const AucConsultation& c);
// The PDF copy's plot of the regimen's steady-state level over two intervals (a day at least),
// its peaks and troughs marked with the figures the report prints and the area of a day shaded
// with its AUC24. False when the regimen gives no curve (an infusion that outlasts its interval).
bool RegimenPlot(const Kinetics& kinetics, const Regimen& regimen, dosing::ReportPlot* plot);
}  // namespace auc
