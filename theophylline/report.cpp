#include "theophylline/report.h"

#include <string_view>

#include "core/dialogs.h"
#include "core/printer.h"
#include "core/program.h"
#include "core/report.h"
#include "theophylline/kinetics.h"

namespace theophylline {
namespace {

using namespace dosing;
using Record = TheophyllineConsultation;

// Escape, capital I, digit 1: the printer command every consultation starts with.
constexpr std::string_view kPrinterCommand = "\x1b" "I1";

void Line(int tab, std::string_view text) {
  PrinterTab(tab);
  PrinterText(text);
  PrinterNewLine();
}

// A section head, double width.
void WideLine(int tab, std::string_view text) {
  PrinterWide();
  Line(tab, text);
}

void ValueLine(int tab, std::string_view label, float value, std::string_view unit) {
  PrinterValue(tab, label, value, unit);
  PrinterNewLine();
}

void PictureLine(int tab, std::string_view label, std::string_view picture, float value,
                 std::string_view unit) {
  PrinterPictureValue(tab, label, picture, value, unit);
  PrinterNewLine();
}

void PatientData(const Record& c) {
  WideLine(4, "PATIENT DATA");
  PrinterTab(5);
  PrinterText("PATIENT: ");
  PrinterText(c.identity.lastName);
  PrinterText(", ");
  PrinterText(c.identity.firstName);
  PrinterTab(45);
  PrinterText("ADMITTING NUMBER: ");
  PrinterText(c.identity.admittingNumber);
  PrinterNewLine();
  PrinterTab(5);
  PrinterText("ROOM NUMBER: ");
  PrinterText(c.identity.roomNumber);
  PrinterTab(45);
  PrinterText("DATE: ");
  PrinterText(TodayText());
  PrinterNewLine();
  PrinterValue(5, "AGE: ", c.ageYears, " YEARS");
  ValueLine(45, "WEIGHT: ", c.weightPounds, " LBS");
  ValueLine(5, "HEIGHT: ", c.heightInches, " INCHES");
  if (c.calculationChoice == kInitialDose) {
    Line(5, "CONCURRENT CONDITIONS:");
    const bool smoker = IsYes(c.smokerAnswer);
    const bool heartOrLiver = IsYes(c.heartLiverAnswer);
    const bool priorTherapy = IsYes(c.priorTherapyAnswer);
    if (smoker) Line(10, "SMOKER");
    if (heartOrLiver) Line(10, "CHF OR LIVER DYSFUNCTION");
    if (priorTherapy) Line(10, "PRIOR THEOPHYLLINE THERAPY");
    if (!smoker && !heartOrLiver && !priorTherapy) Line(10, "NONE");
  }
  PrinterBlankLines(2);
}

void CalculatedData(const Record& c) {
  WideLine(4, "CALCULATED DATA");
  PictureLine(5, "CALCULATED LEAN BODY WEIGHT: ", "###.#", c.leanBodyWeight, " KG");
  PrinterBlankLines(1);
  if (c.calculationChoice != kInitialDose) {
    if (c.methodChoice == kLinearMethod || c.calculationChoice == kOralAdjustment) {
      ValueLine(5, "THEOPHYLLINE SERUM LEVEL: ", c.serumLevel, " MCG/ML");
    } else {
      ValueLine(5, "THEOPHYLLINE SERUM LEVEL #1: ", c.firstLevel, " MCG/ML");
      ValueLine(5, "THEOPHYLLINE SERUM LEVEL #2: ", c.secondLevel, " MCG/ML");
      ValueLine(5, "TIME BETWEEN LEVELS: ", c.hoursBetweenLevels, " HOURS");
    }
    if (c.calculationChoice == kOralAdjustment) {
      ValueLine(5, "BASED ON THEO-DUR DOSE OF: ", c.currentDose, " MG/DAY");
    } else {
      ValueLine(5, "BASED ON AMINOPHYLLINE INFUSION RATE OF: ", c.currentDose, " MG/HR");
    }
    PrinterBlankLines(1);
    Line(5, "PHARMACOKINETIC PARAMETERS DERIVED FROM SERUM LEVEL DATA:");
  } else {
    PrinterBlankLines(1);
    Line(5, "PHARMACOKINETIC PARAMETERS DERIVED FROM POOLED POPULATION DATA:");
  }
  PictureLine(10, "THEOPHYLLINE CLEARANCE= ", "###.#", c.clearance, " LITERS/HOUR");
  PictureLine(10, "VOLUME OF DISTRIBUTION= ", "##.#", c.volumeOfDistribution, " LITERS");
  PictureLine(10, "ELIMINATION HALF-LIFE= ", "##.#", c.halfLife, " HOURS");
  PrinterBlankLines(2);
}

// The doses the pharmacist typed, with their factors; the time to steady state is the ideal rate's.
void InitialDoseBody(const Record& c) {
  WideLine(4, "DOSAGE RECOMMENDATIONS");
  PrinterBlankLines(1);
  PrinterPictureValue(5, "RECOMMENDED LOADING DOSE: ", "###", c.loadingDose, c.doseUnitText);
  PrinterNewLine();
  PictureLine(32, "(", "#.#", c.loadingDosePerKg, " MG/KG-LBW)");
  PrinterBlankLines(2);
  PrinterPictureValue(5, "RECOMMENDED MAINTENANCE DOSE: ", "###", c.maintenanceRate,
                      c.doseUnitText);
  PrinterText(" PER HOUR");
  PrinterNewLine();
  PictureLine(36, "(", "#.#", c.maintenanceRatePerKg, " MG/KG-LBW/HR)");
  PrinterBlankLines(2);
  PictureLine(5, "TIME TO REACH STEADY STATE= ", "###.#", c.timeToSteadyState, " HOURS");
  PrinterBlankLines(2);
}

void InfusionBody(const Record& c) {
  Line(5, "AMINOPHYLLINE INFUSION RATES TO ACHIEVE THE FOLLOWING SERUM LEVELS");
  PrinterBlankLines(1);
  PrinterTab(10);
  PrinterText("TARGET SERUM LEVEL");
  Line(42, "INFUSION RATE");
  PrinterBlankLines(1);
  for (int step = 1; step <= 10; ++step) {
    const float targetLevel = static_cast<float>(9 + step);
    // The volume times the rate constant: the clearance, rebuilt from the two shown on the report.
    const float rate = static_cast<float>(static_cast<double>(c.volumeOfDistribution) *
                                          targetLevel * c.eliminationRate);
    PrinterValue(13, "", targetLevel, " MCG/ML");
    PictureLine(43, "", "###", rate, " MG/HR");
  }
  PrinterBlankLines(2);
  WideLine(4, "DOSAGE RECOMMENDATIONS");
  PrinterBlankLines(1);
  ValueLine(5, "RECOMMENDED AMINOPHYLLINE INFUSION RATE: ", c.recommendedRate, " MG/HR");
}

void TheoDurBody(const Record& c) {
  Line(5, "THEO-DUR DOSES AND INTERVALS TO ACHIEVE THE FOLLOWING SERUM LEVELS");
  PrinterBlankLines(1);
  Line(10, "TARGET LEVEL         DOSE        INTERVAL");
  PrinterBlankLines(1);
  for (int step = 1; step <= 10; ++step) {
    const float targetLevel = static_cast<float>(9 + step);
    for (int intervalStep = 2; intervalStep <= 3; ++intervalStep) {
      const float doseInterval = static_cast<float>(4 * intervalStep);
      PrinterValue(10, "", targetLevel, " MCG/ML");
      PrinterPictureValue(29, "", "####", TheoDurDoseFor(targetLevel, c.clearance, doseInterval),
                          " MG  EVERY ");
      PrinterNumber(doseInterval);
      PrinterText(" HOURS");
      PrinterNewLine();
    }
  }
  PrinterBlankLines(2);
  WideLine(4, "DOSAGE RECOMMENDATIONS");
  PrinterBlankLines(1);
  PrinterValue(5, "RECOMMENDED DOSE AND INTERVAL: ", c.recommendedDose, " MG OF THEO-DUR EVERY ");
  PrinterNumber(c.recommendedInterval);
  PrinterText(" HOURS");
  PrinterNewLine();
}

}  // namespace

void PrintReport(const Record& c) {
  PrinterBlankLines(2);
  PrinterText(kPrinterCommand);
  PrinterNewLine();
  WideLine(6, "THEOPHYLLINE DOSING CONSULTATION");
  Line(30, "KVR HOSPITAL PHARMACY");
  PrinterBlankLines(2);
  PatientData(c);
  CalculatedData(c);
  if (c.calculationChoice == kInitialDose) {
    InitialDoseBody(c);
  } else if (c.calculationChoice == kInfusionAdjustment) {
    InfusionBody(c);
  } else {
    TheoDurBody(c);
  }
  PrintReportFoot(5, "KINETIC CONSULTATION PROVIDED BY: ", c.identity, " ,RPH");
}

}  // namespace theophylline
