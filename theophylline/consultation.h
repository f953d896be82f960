#pragma once
// The one record of a theophylline consultation: every typed answer and every derived value for the
// whole run. Numbers are float; texts are as typed. Empty at start and at every restart.

#include <string>

#include "core/frame/report.h"
#include "theophylline/kinetics.h"

namespace theophylline {

struct TheophyllineConsultation {
  // Main menu and patient entry
  std::string programTitle;
  std::string doseUnitText;  // printed after aminophylline doses, with its leading blank
  int calculationChoice = 0;
  std::string sexAnswer;
  float maleFactor = 0;
  float weightPounds = 0;
  float weightKg = 0;
  float heightInches = 0;
  float ageYears = 0;
  std::string smokerAnswer;
  std::string heartLiverAnswer;
  std::string priorTherapyAnswer;
  std::string confirmAnswer;
  // The patient screen's answers as the formulas read them, once they are confirmed.
  Patient patient;
  float heightExcess = 0;
  float leanBodyWeight = 0;
  int resultsChoice = 0;

  // Initial intravenous dose
  float loadingDosePerKg = 0;
  float loadingDose = 0;
  float maintenanceRatePerKg = 0;
  float maintenanceRate = 0;
  float clearance = 0;  // L/h
  float volumeOfDistribution = 0;
  float halfLife = 0;
  float timeToSteadyState = 0;

  // Adjustment from serum levels
  float methodChoice = 0;  // 1 Chiou, 2 linear
  float currentDose = 0;   // mg/h of aminophylline, or mg a day of Theo-Dur
  float currentRatePerKg = 0;
  float firstLevel = 0;
  float secondLevel = 0;
  float hoursBetweenLevels = 0;
  float serumLevel = 0;
  // The rate or dose and levels as the formulas read them, once they are confirmed.
  Levels levels;
  float eliminationRate = 0;
  std::string pauseAnswer;
  float targetLevel = 0;
  float tableRate = 0;
  float recommendedRate = 0;
  float recommendedRatePerKg = 0;
  float rateIncrease = 0;

  // Oral Theo-Dur
  float doseInterval = 0;
  float recommendedDose = 0;
  float recommendedInterval = 0;

  // Report
  dosing::ReportIdentity identity;
  std::string reprintAnswer;
};

}  // namespace theophylline
