#pragma once
// The one record of a renal dosing consultation for the whole run: the typed inputs and the
// formulas' results kept whole, which the screens and the report read. Numbers are float; texts
// are as typed. Empty at start and after "RETURN TO MENU".

#include <optional>
#include <string>

#include "core/frame/report.h"
#include "renal/kinetics.h"
#include "renal/monograph.h"

namespace renal {

struct RenalConsultation {
  // Main menu and drug catalogue
  std::string titleText;
  int menuChoice = 0;
  DrugChoice drug;
  // The option menu's answer; 2 also marks that the next drug is for the same patient.
  int optionChoice = 0;

  // The patient parameters as last confirmed, and what the formulas gave for them: none until a
  // patient is confirmed.
  Patient patient;
  std::optional<Clearances> clearances;
  std::string confirmAnswer;

  // Consultation texts
  std::string currentRegimen;
  std::string recommendation;

  // Report: the patient's last and first name, admitting and room number, and the consulting
  // pharmacist, asked once per patient. An empty last name means they have not been asked yet.
  dosing::ReportIdentity identity;
  std::string reprintAnswer;
};

}  // namespace renal
