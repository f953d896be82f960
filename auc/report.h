#pragma once

#include "auc/consultation.h"
#include "core/printing/pdf_request.h"
#include "core/frame/session.h"

namespace auc {
// The printed consultation of the calculation the record holds, with the chosen regimen; its PDF
// copy carries the regimen's curve.
void PrintReport(dosing::Session& s, const AucConsultation& c);
// The PDF copy's plot of the chosen regimen's curve as Assess worked it out. False when the
// regimen gives no curve.
bool RegimenPlot(const Assessment& assessment, dosing::ReportPlot* plot);
}  // namespace auc
