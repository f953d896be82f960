#pragma once
// The one record of a vancomycin consultation: every typed answer and every derived value for the
// whole run. Numbers are float; texts are as typed. Empty at start and at every restart.

#include <string>

#include "core/report.h"

namespace vancomycin {

struct VancomycinConsultation {
  // Main menu and patient entry
  std::string programTitle;
  float menuChoice = 0;
  std::string sexAnswer;
  float maleFactor = 0;
  float weightPounds = 0;
  float weightKg = 0;
  float heightInches = 0;
  float ageYears = 0;
  float recentCreatinine = 0;
  std::string yesNoAnswer;

  // Body measures
  float heightTerm = 0;
  float leanBodyWeight = 0;  // kept unrounded; shown and printed as whole kg
  float heightCm = 0;
  float heightPower = 0;
  float weightPower = 0;
  float bodySurfaceArea = 0;

  // Initial dose
  float creatinineFloor = 0;
  float petersonLakeClearance = 0;
  float creatinineClearance = 0;  // the Matzke clearance, the one the report carries
  float maintenanceDose = 0;
  float intervalHours = 0;
  float loadingDose = 0;
  float matzkeMaintenanceDose = 0;
  float matzkeInterval = 0;
  float dosesPerDay = 0;
  float dailyDose = 0;
  float optionChoice = 0;

  // Adjustment from measured levels
  float infusionHours = 0;
  float targetPeak = 0;
  float targetTrough = 0;
  std::string targetAnswer;
  float troughBefore = 0;
  float troughLeadHours = 0;
  float sampleDose = 0;
  float measuredPeak = 0;
  float peakDelayHours = 0;
  float troughAfter = 0;
  float peakTroughHours = 0;
  float eliminationRate = 0;
  float halfLife = 0;
  float truePeak = 0;
  float trueTrough = 0;
  float distributionVolume = 0;
  float regimenDose = 0;
  float projectedPeak = 0;
  float projectedTrough = 0;

  // Report
  dosing::ReportIdentity identity;
  std::string reprintAnswer;
};

}  // namespace vancomycin
