#pragma once
// The one record of a renal dosing consultation: every typed answer and every derived value for the
// whole run. Numbers are float; texts are as typed. Empty at start and after "RETURN TO MENU".

#include <string>

#include "core/frame/report.h"
#include "renal/kinetics.h"

namespace renal {

struct RenalConsultation {
  // Main menu and drug catalogue
  std::string titleText;
  int menuChoice = 0;
  std::string drugNumberText;
  std::string viewCommand;
  // The option menu's answer; 2 also marks that the next drug is for the same patient.
  int optionChoice = 0;

  // Patient parameters
  std::string sexAnswer;
  float maleFlag = 0;
  float weightPounds = 0;
  float weightKg = 0;
  float heightInches = 0;
  float heightCm = 0;
  float ageYears = 0;
  std::string chronicFailureAnswer;
  std::string risingAnswer;
  float creatinineRecent = 0;
  float creatinineEarlier = 0;
  float daysBetween = 0;
  std::string confirmAnswer;
  // The parameters as the formulas read them, once they are confirmed.
  Patient patient;

  // Derived values
  float heightTerm = 0;
  float leanBodyWeight = 0;
  float clearanceWeight = 0;
  float creatinineProduction = 0;
  float heightPower = 0;
  float weightPower = 0;
  float bodySurfaceArea = 0;
  float jelliffeClearance = 0;
  float cockroftClearance = 0;
  bool noJelliffeClearance = false;  // the rise took Jelliffe's estimate to zero or below: shown as 0

  // Consultation texts
  std::string currentRegimen;
  std::string recommendation;

  // Report: the patient's last and first name, admitting and room number, and the consulting
  // pharmacist, asked once per patient. An empty last name means they have not been asked yet.
  dosing::ReportIdentity identity;
  std::string printCommand;
  std::string reprintAnswer;
};

}  // namespace renal
