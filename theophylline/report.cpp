#include "theophylline/report.h"

#include <string_view>

#include "core/dialogs.h"
#include "core/printer.h"
#include "core/program.h"
#include "core/report.h"
#include "core/tab_line.h"
#include "theophylline/kinetics.h"

namespace theophylline {
namespace {

using namespace dosing;
using Record = TheophyllineConsultation;

void Line(int tab, std::string_view text) { PrinterTabLine({TabText(tab, text)}); }

// A section head, double width.
void WideLine(int tab, std::string_view text) {
  PrinterWide();
  Line(tab, text);
}

void PatientData(const Record& c) {
  WideLine(4, "PATIENT DATA");
  PrintIdentityLines(c.identity);
  PrinterTabLine({TabText(5, "AGE: "), Number(c.ageYears), Text(" YEARS"), TabText(45, "WEIGHT: "),
                  Number(c.weightPounds), Text(" LBS")});
  PrinterTabLine({TabText(5, "HEIGHT: "), Number(c.heightInches), Text(" INCHES")});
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

void LevelLine(std::string_view label, float value, std::string_view unit) {
  PrinterTabLine({TabText(5, label), Number(value), Text(unit)});
}

void CalculatedData(const Record& c) {
  WideLine(4, "CALCULATED DATA");
  PrinterTabLine({TabText(5, "CALCULATED LEAN BODY WEIGHT: "), Picture("###.#", c.leanBodyWeight),
                  Text(" KG")});
  PrinterBlankLines(1);
  if (c.calculationChoice != kInitialDose) {
    if (!UsesTwoLevels(c.calculationChoice, c.methodChoice)) {
      LevelLine("THEOPHYLLINE SERUM LEVEL: ", c.serumLevel, " MCG/ML");
    } else {
      LevelLine("THEOPHYLLINE SERUM LEVEL #1: ", c.firstLevel, " MCG/ML");
      LevelLine("THEOPHYLLINE SERUM LEVEL #2: ", c.secondLevel, " MCG/ML");
      LevelLine("TIME BETWEEN LEVELS: ", c.hoursBetweenLevels, " HOURS");
    }
    if (c.calculationChoice == kOralAdjustment) {
      LevelLine("BASED ON THEO-DUR DOSE OF: ", c.currentDose, " MG/DAY");
    } else {
      LevelLine("BASED ON AMINOPHYLLINE INFUSION RATE OF: ", c.currentDose, " MG/HR");
    }
    PrinterBlankLines(1);
    Line(5, "PHARMACOKINETIC PARAMETERS DERIVED FROM SERUM LEVEL DATA:");
  } else {
    PrinterBlankLines(1);
    Line(5, "PHARMACOKINETIC PARAMETERS DERIVED FROM POOLED POPULATION DATA:");
  }
  PrinterTabLine({TabText(10, "THEOPHYLLINE CLEARANCE= "), Picture("###.#", c.clearance),
                  Text(" LITERS/HOUR")});
  PrinterTabLine({TabText(10, "VOLUME OF DISTRIBUTION= "), Picture("##.#", c.volumeOfDistribution),
                  Text(" LITERS")});
  PrinterTabLine({TabText(10, "ELIMINATION HALF-LIFE= "), Picture("##.#", c.halfLife),
                  Text(" HOURS")});
  PrinterBlankLines(2);
}

// The doses the pharmacist typed, with their factors; the time to steady state is the ideal rate's.
void InitialDoseBody(const Record& c) {
  WideLine(4, "DOSAGE RECOMMENDATIONS");
  PrinterBlankLines(1);
  PrinterTabLine({TabText(5, "RECOMMENDED LOADING DOSE: "), Picture("###", c.loadingDose),
                  Text(c.doseUnitText)});
  PrinterTabLine({TabText(32, "("), Picture("#.#", c.loadingDosePerKg), Text(" MG/KG-LBW)")});
  PrinterBlankLines(2);
  PrinterTabLine({TabText(5, "RECOMMENDED MAINTENANCE DOSE: "), Picture("###", c.maintenanceRate),
                  Text(c.doseUnitText), Text(" PER HOUR")});
  PrinterTabLine(
      {TabText(36, "("), Picture("#.#", c.maintenanceRatePerKg), Text(" MG/KG-LBW/HR)")});
  PrinterBlankLines(2);
  PrinterTabLine({TabText(5, "TIME TO REACH STEADY STATE= "), Picture("###.#", c.timeToSteadyState),
                  Text(" HOURS")});
  PrinterBlankLines(2);
}

void InfusionBody(const Record& c) {
  Line(5, "AMINOPHYLLINE INFUSION RATES TO ACHIEVE THE FOLLOWING SERUM LEVELS");
  PrinterBlankLines(1);
  PrinterTabLine({TabText(10, "TARGET SERUM LEVEL"), TabText(42, "INFUSION RATE")});
  PrinterBlankLines(1);
  for (int step = 1; step <= 10; ++step) {
    const float targetLevel = static_cast<float>(9 + step);
    // The volume times the rate constant: the clearance, rebuilt from the two shown on the report.
    const float rate = static_cast<float>(static_cast<double>(c.volumeOfDistribution) *
                                          targetLevel * c.eliminationRate);
    PrinterTabLine({TabNumber(13, targetLevel), Text(" MCG/ML"), TabPicture(43, "###", rate),
                    Text(" MG/HR")});
  }
  PrinterBlankLines(2);
  WideLine(4, "DOSAGE RECOMMENDATIONS");
  PrinterBlankLines(1);
  PrinterTabLine({TabText(5, "RECOMMENDED AMINOPHYLLINE INFUSION RATE: "), Number(c.recommendedRate),
                  Text(" MG/HR")});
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
      PrinterTabLine({TabNumber(10, targetLevel), Text(" MCG/ML"),
                      TabPicture(29, "####", TheoDurDoseFor(targetLevel, c.clearance, doseInterval)),
                      Text(" MG  EVERY "), Number(doseInterval), Text(" HOURS")});
    }
  }
  PrinterBlankLines(2);
  WideLine(4, "DOSAGE RECOMMENDATIONS");
  PrinterBlankLines(1);
  PrinterTabLine({TabText(5, "RECOMMENDED DOSE AND INTERVAL: "), Number(c.recommendedDose),
                  Text(" MG OF THEO-DUR EVERY "), Number(c.recommendedInterval), Text(" HOURS")});
}

}  // namespace

void PrintReport(const Record& c) {
  PrinterBlankLines(2);
  PrinterSetUp();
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
  PrintSignature(5, "KINETIC CONSULTATION PROVIDED BY: ", c.identity, " ,RPH");
}

}  // namespace theophylline
