#include "theophylline/report.h"

#include <string_view>

#include "core/frame/dialogs.h"
#include "core/printing/printer.h"
#include "core/frame/program.h"
#include "core/frame/report.h"
#include "core/frame/tab_line.h"
#include "theophylline/kinetics.h"

namespace theophylline {
namespace {

using namespace dosing;
using Record = TheophyllineConsultation;

void Line(dosing::Session& s, int tab, std::string_view text) {
  PrinterTabLine(s, {TabText(tab, text)});
}

// A section head, double width.
void WideLine(dosing::Session& s, int tab, std::string_view text) {
  PrinterWide(s);
  Line(s, tab, text);
}

void PatientData(dosing::Session& s, const Record& c) {
  WideLine(s, 4, "PATIENT DATA");
  PrintIdentityLines(s, c.identity);
  PrinterTabLine(s, {TabText(5, "AGE: "), Number(c.ageYears), Text(" YEARS"),
                     TabText(45, "WEIGHT: "), Number(c.weightPounds), Text(" LBS")});
  PrinterTabLine(s, {TabText(5, "HEIGHT: "), Number(c.heightInches), Text(" INCHES")});
  if (c.patient.calculation == Calculation::kInitialDose) {
    Line(s, 5, "CONCURRENT CONDITIONS:");
    const bool smoker = c.patient.smoker;
    const bool heartOrLiver = c.patient.heartOrLiver;
    const bool priorTherapy = c.patient.priorTherapy;
    if (smoker) Line(s, 10, "SMOKER");
    if (heartOrLiver) Line(s, 10, "CHF OR LIVER DYSFUNCTION");
    if (priorTherapy) Line(s, 10, "PRIOR THEOPHYLLINE THERAPY");
    if (!smoker && !heartOrLiver && !priorTherapy) Line(s, 10, "NONE");
  }
  PrinterBlankLines(s, 2);
}

void LevelLine(dosing::Session& s, std::string_view label, float value, std::string_view unit) {
  PrinterTabLine(s, {TabText(5, label), Number(value), Text(unit)});
}

void CalculatedData(dosing::Session& s, const Record& c) {
  WideLine(s, 4, "CALCULATED DATA");
  PrinterTabLine(s, {TabText(5, "CALCULATED LEAN BODY WEIGHT: "),
                     Picture("###.#", c.leanBodyWeight), Text(" KG")});
  PrinterBlankLines(s, 1);
  const Calculation calculation = c.patient.calculation;
  if (calculation != Calculation::kInitialDose) {
    if (!UsesTwoLevels(calculation, c.levels.method)) {
      LevelLine(s, "THEOPHYLLINE SERUM LEVEL: ", c.serumLevel, " MCG/ML");
    } else {
      LevelLine(s, "THEOPHYLLINE SERUM LEVEL #1: ", c.firstLevel, " MCG/ML");
      LevelLine(s, "THEOPHYLLINE SERUM LEVEL #2: ", c.secondLevel, " MCG/ML");
      LevelLine(s, "TIME BETWEEN LEVELS: ", c.hoursBetweenLevels, " HOURS");
    }
    if (calculation == Calculation::kOralAdjustment) {
      LevelLine(s, "BASED ON THEO-DUR DOSE OF: ", c.currentDose, " MG/DAY");
    } else {
      LevelLine(s, "BASED ON AMINOPHYLLINE INFUSION RATE OF: ", c.currentDose, " MG/HR");
    }
    PrinterBlankLines(s, 1);
    Line(s, 5, "PHARMACOKINETIC PARAMETERS DERIVED FROM SERUM LEVEL DATA:");
  } else {
    PrinterBlankLines(s, 1);
    Line(s, 5, "PHARMACOKINETIC PARAMETERS DERIVED FROM POOLED POPULATION DATA:");
  }
  PrinterTabLine(s, {TabText(10, "THEOPHYLLINE CLEARANCE= "), Picture("###.#", c.clearance),
                     Text(" LITERS/HOUR")});
  PrinterTabLine(s, {TabText(10, "VOLUME OF DISTRIBUTION= "),
                     Picture("##.#", c.volumeOfDistribution), Text(" LITERS")});
  PrinterTabLine(
      s, {TabText(10, "ELIMINATION HALF-LIFE= "), Picture("##.#", c.halfLife), Text(" HOURS")});
  PrinterBlankLines(s, 2);
}

// The doses the pharmacist typed, with their factors; the time to steady state is the ideal rate's.
void InitialDoseBody(dosing::Session& s, const Record& c) {
  WideLine(s, 4, "DOSAGE RECOMMENDATIONS");
  PrinterBlankLines(s, 1);
  PrinterTabLine(s, {TabText(5, "RECOMMENDED LOADING DOSE: "), Picture("###", c.loadingDose),
                     Text(c.doseUnitText)});
  PrinterTabLine(s, {TabText(32, "("), Picture("#.#", c.loadingDosePerKg), Text(" MG/KG-LBW)")});
  PrinterBlankLines(s, 2);
  PrinterTabLine(s, {TabText(5, "RECOMMENDED MAINTENANCE DOSE: "),
                     Picture("###", c.maintenanceRate), Text(c.doseUnitText), Text(" PER HOUR")});
  PrinterTabLine(
      s, {TabText(36, "("), Picture("#.#", c.maintenanceRatePerKg), Text(" MG/KG-LBW/HR)")});
  PrinterBlankLines(s, 2);
  PrinterTabLine(s, {TabText(5, "TIME TO REACH STEADY STATE= "),
                     Picture("###.#", c.timeToSteadyState), Text(" HOURS")});
  PrinterBlankLines(s, 2);
}

void InfusionBody(dosing::Session& s, const Record& c) {
  Line(s, 5, "AMINOPHYLLINE INFUSION RATES TO ACHIEVE THE FOLLOWING SERUM LEVELS");
  PrinterBlankLines(s, 1);
  PrinterTabLine(s, {TabText(10, "TARGET SERUM LEVEL"), TabText(42, "INFUSION RATE")});
  PrinterBlankLines(s, 1);
  for (int step = 1; step <= 10; ++step) {
    const float targetLevel = static_cast<float>(9 + step);
    const float rate = PrintedInfusionRateFor(c.volumeOfDistribution, targetLevel, c.eliminationRate);
    PrinterTabLine(s, {TabNumber(13, targetLevel), Text(" MCG/ML"), TabPicture(43, "###", rate),
                       Text(" MG/HR")});
  }
  PrinterBlankLines(s, 2);
  WideLine(s, 4, "DOSAGE RECOMMENDATIONS");
  PrinterBlankLines(s, 1);
  PrinterTabLine(s, {TabText(5, "RECOMMENDED AMINOPHYLLINE INFUSION RATE: "),
                     Number(c.recommendedRate), Text(" MG/HR")});
  // The warning the screen gave when this rate was typed reaches the paper, so that whoever reads
  // the signed report knows of it too.
  if (ExceedsRecommendedIncrease(c.rateIncrease)) {
    Line(s, 5, "NOTE: THIS RATE EXCEEDS THE MAXIMUM RECOMMENDED INCREASE OF 0.3 MG/KG/HR");
  }
}

void TheoDurBody(dosing::Session& s, const Record& c) {
  Line(s, 5, "THEO-DUR DOSES AND INTERVALS TO ACHIEVE THE FOLLOWING SERUM LEVELS");
  PrinterBlankLines(s, 1);
  Line(s, 10, "TARGET LEVEL         DOSE        INTERVAL");
  PrinterBlankLines(s, 1);
  for (int step = 1; step <= 10; ++step) {
    const float targetLevel = static_cast<float>(9 + step);
    for (int intervalStep = 2; intervalStep <= 3; ++intervalStep) {
      const float doseInterval = static_cast<float>(4 * intervalStep);
      PrinterTabLine(
          s, {TabNumber(10, targetLevel), Text(" MCG/ML"),
              TabPicture(29, "####", TheoDurDoseFor(targetLevel, c.clearance, doseInterval)),
              Text(" MG  EVERY "), Number(doseInterval), Text(" HOURS")});
    }
  }
  PrinterBlankLines(s, 2);
  WideLine(s, 4, "DOSAGE RECOMMENDATIONS");
  PrinterBlankLines(s, 1);
  PrinterTabLine(s,
                 {TabText(5, "RECOMMENDED DOSE AND INTERVAL: "), Number(c.recommendedDose),
                  Text(" MG OF THEO-DUR EVERY "), Number(c.recommendedInterval), Text(" HOURS")});
}

// The recommendation as the record store keeps it: an aminophylline loading dose and hourly rate,
// an adjusted infusion rate, or a Theo-Dur dose and interval.
ReportSummary Summary(const Record& c) {
  const Calculation calculation = c.patient.calculation;
  std::string name = "AMINOPHYLLINE: INITIAL DOSE";
  if (calculation != Calculation::kInitialDose) {
    name = calculation == Calculation::kInfusionAdjustment ? "AMINOPHYLLINE: INFUSION ADJUSTED FROM LEVELS"
           : calculation == Calculation::kOralConversion   ? "THEO-DUR: CONVERSION FROM INTRAVENOUS"
                                                           : "THEO-DUR: DOSE ADJUSTED FROM A LEVEL";
    name += UsesTwoLevels(calculation, c.levels.method) ? " (CHIOU, TWO LEVELS)" : " (LINEAR, ONE LEVEL)";
  }
  ReportSummary summary = SummaryOf("theodose", name, c.identity);
  if (calculation == Calculation::kInitialDose) {
    summary.dose = c.loadingDose;
    summary.rate = c.maintenanceRate;
  } else if (calculation == Calculation::kInfusionAdjustment) {
    summary.rate = c.recommendedRate;
  } else {
    summary.dose = c.recommendedDose;
    summary.intervalHours = c.recommendedInterval;
  }
  return summary;
}

}  // namespace

void PrintReport(dosing::Session& s, const Record& c) {
  PrinterBlankLines(s, 2);
  PrinterSetUp(s);
  PrinterNewLine(s);
  WideLine(s, 6, "THEOPHYLLINE DOSING CONSULTATION");
  Line(s, 30, s.settings.hospital);
  PrinterBlankLines(s, 2);
  PatientData(s, c);
  CalculatedData(s, c);
  if (c.patient.calculation == Calculation::kInitialDose) {
    InitialDoseBody(s, c);
  } else if (c.patient.calculation == Calculation::kInfusionAdjustment) {
    InfusionBody(s, c);
  } else {
    TheoDurBody(s, c);
  }
  PrintSignature(s, 5, "KINETIC CONSULTATION PROVIDED BY: ", c.identity, " ,RPH");
  PrinterDescribeReport(s, Summary(c));
}

}  // namespace theophylline
