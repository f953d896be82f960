#pragma once
// The one record of an aminoglycoside consultation: every typed answer and every derived value for
// the whole run. Numbers are float; texts are as typed. Empty at start and at every restart.

#include <string>

#include "core/report.h"

namespace aminoglycoside {

struct AminoglycosideConsultation {
  // Front end
  std::string programTitle;
  float menuChoice = 0;
  std::string sexAnswer;
  float maleFactor = 0;
  float weightPounds = 0;
  float weightKg = 0;
  float heightInches = 0;
  float ageYears = 0;
  std::string renalFailureAnswer;
  std::string risingAnswer;
  float recentCreatinine = 0;
  float earlierCreatinine = 0;
  float daysBetween = 0;
  float hydrationChoice = 0;
  float drugChoice = 0;
  std::string drugName;
  std::string drugTitle;
  float infusionHours = 0;
  std::string yesNoAnswer;

  // Population values
  float heightTerm = 0;
  float leanBodyWeight = 0;
  float dosingWeight = 0;
  float distributionFactor = 0;
  float distributionVolume = 0;
  float clearanceWeight = 0;
  float creatinineExcretion = 0;
  float heightCm = 0;
  float heightPower = 0;
  float weightPower = 0;
  float bodySurfaceArea = 0;
  float creatinineClearance = 0;
  float targetPeak = 0;
  float targetTrough = 0;
  std::string targetAnswer;
  float loadingDose = 0;
  float eliminationRate = 0;
  float halfLife = 0;

  // Regimen
  float intervalHours = 0;
  float chosenDose = 0;
  float projectedPeak = 0;
  float projectedTrough = 0;
  float regimenDose = 0;
  float optionChoice = 0;

  // Measured levels
  float troughBefore = 0;
  float troughLeadHours = 0;
  float sampleDose = 0;
  float measuredPeak = 0;
  float peakDelayHours = 0;
  float troughAfter = 0;
  float peakTroughHours = 0;
  float truePeak = 0;
  float trueTrough = 0;

  // Report
  dosing::ReportIdentity identity;
  std::string reprintAnswer;
};

}  // namespace aminoglycoside
