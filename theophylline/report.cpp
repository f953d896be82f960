/*
 * Turns a completed consultation record into the printed report and a short summary for the record
 * store. PrintReport sends the patient section, then the calculated data, then one of three bodies
 * chosen by the calculation, and ends with the signature and the summary. The helpers read the
 * record without changing it and share the session, whose printer receives the lines in call
 * order. The patient values must be filled before printing, and so must the level values for every
 * calculation but the initial dose.
 */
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
  // Width is requested before the text so that it applies to the head about to be printed; each
  // head asks for it again.
  PrinterWide(s);
  Line(s, tab, text);
}

void PatientData(dosing::Session& s, const Record& c) {
  WideLine(s, 4, "PATIENT DATA");
  PrintIdentityLines(s, c.identity);
  PrinterTabLine(s, {TabText(5, "AGE: "), Number(c.patient.ageYears), Text(" YEARS"),
                     TabText(45, "WEIGHT: "), Number(c.patient.weightPounds), Text(" LBS")});
  PrinterTabLine(s, {TabText(5, "HEIGHT: "), Number(c.patient.heightInches), Text(" INCHES")});
  // The entry screen asks these three questions for the initial dose alone. Printing them for
  // another calculation would show "NONE" for conditions nobody asked about.
  if (c.patient.calculation == Calculation::kInitialDose) {
    Line(s, 5, "CONCURRENT CONDITIONS:");
    const bool smoker = c.patient.smoker;
    const bool heartOrLiver = c.patient.heartOrLiver;
    const bool priorTherapy = c.patient.priorTherapy;
    if (smoker) Line(s, 10, "SMOKER");
    if (heartOrLiver) Line(s, 10, "CHF OR LIVER DYSFUNCTION");
    if (priorTherapy) Line(s, 10, "PRIOR THEOPHYLLINE THERAPY");
    // The flags are independent, so a smoker with prior therapy gets two lines; "NONE" needs all
    // three to be false.
    if (!smoker && !heartOrLiver && !priorTherapy) Line(s, 10, "NONE");
  }
  PrinterBlankLines(s, 2);
}

// Label and unit bring their own spacing, as nothing is added around the value.
void LevelLine(dosing::Session& s, std::string_view label, float value, std::string_view unit) {
  PrinterTabLine(s, {TabText(5, label), Number(value), Text(unit)});
}

void CalculatedData(dosing::Session& s, const Record& c) {
  WideLine(s, 4, "CALCULATED DATA");
  // Dereferenced without a check: the patient screen has to have stored its values first.
  PrinterTabLine(s, {TabText(5, "CALCULATED LEAN BODY WEIGHT: "),
                     Picture("###.#", c.patientValues->leanBodyWeight), Text(" KG")});
  PrinterBlankLines(s, 1);
  const Calculation calculation = c.patient.calculation;
  if (calculation != Calculation::kInitialDose) {
    // The levels screen picks its questions with this same test, so the report prints the levels
    // that were asked for and not the unused fields of the other method.
    if (!UsesTwoLevels(calculation, c.levels.method)) {
      LevelLine(s, "THEOPHYLLINE SERUM LEVEL: ", c.levels.serumLevel, " MCG/ML");
    } else {
      LevelLine(s, "THEOPHYLLINE SERUM LEVEL #1: ", c.levels.firstLevel, " MCG/ML");
      LevelLine(s, "THEOPHYLLINE SERUM LEVEL #2: ", c.levels.secondLevel, " MCG/ML");
      LevelLine(s, "TIME BETWEEN LEVELS: ", c.levels.hoursBetweenLevels, " HOURS");
    }
    // One field holds two quantities: a daily oral dose for the oral adjustment, an hourly
    // infusion rate otherwise. A conversion to oral therapy therefore prints MG/HR, since its
    // starting point is still the infusion.
    if (calculation == Calculation::kOralAdjustment) {
      LevelLine(s, "BASED ON THEO-DUR DOSE OF: ", c.levels.currentDose, " MG/DAY");
    } else {
      LevelLine(s, "BASED ON AMINOPHYLLINE INFUSION RATE OF: ", c.levels.currentDose, " MG/HR");
    }
    PrinterBlankLines(s, 1);
    Line(s, 5, "PHARMACOKINETIC PARAMETERS DERIVED FROM SERUM LEVEL DATA:");
  } else {
    PrinterBlankLines(s, 1);
    Line(s, 5, "PHARMACOKINETIC PARAMETERS DERIVED FROM POOLED POPULATION DATA:");
  }
  const KineticParameters k = KineticsOf(c);
  PrinterTabLine(s, {TabText(10, "THEOPHYLLINE CLEARANCE= "), Picture("###.#", k.clearance),
                     Text(" LITERS/HOUR")});
  PrinterTabLine(s, {TabText(10, "VOLUME OF DISTRIBUTION= "),
                     Picture("##.#", k.volumeOfDistribution), Text(" LITERS")});
  PrinterTabLine(
      s, {TabText(10, "ELIMINATION HALF-LIFE= "), Picture("##.#", k.halfLife), Text(" HOURS")});
  PrinterBlankLines(s, 2);
}

// The doses the pharmacist typed, with their factors; the time to steady state is the ideal rate's.
void InitialDoseBody(dosing::Session& s, const Record& c) {
  WideLine(s, 4, "DOSAGE RECOMMENDATIONS");
  PrinterBlankLines(s, 1);
  // The unit text starts with a space and already names the drug, so it directly follows the
  // number; the maintenance line adds " PER HOUR" after it.
  PrinterTabLine(s, {TabText(5, "RECOMMENDED LOADING DOSE: "), Picture("###", c.loadingDose.dose),
                     Text(c.doseUnitText)});
  PrinterTabLine(s, {TabText(32, "("), Picture("#.#", c.loadingDose.perKg), Text(" MG/KG-LBW)")});
  PrinterBlankLines(s, 2);
  PrinterTabLine(s, {TabText(5, "RECOMMENDED MAINTENANCE DOSE: "),
                     Picture("###", c.maintenanceRate.dose), Text(c.doseUnitText), Text(" PER HOUR")});
  PrinterTabLine(
      s, {TabText(36, "("), Picture("#.#", c.maintenanceRate.perKg), Text(" MG/KG-LBW/HR)")});
  PrinterBlankLines(s, 2);
  PrinterTabLine(s, {TabText(5, "TIME TO REACH STEADY STATE= "),
                     Picture("###.#", c.patientValues->initialDose.timeToSteadyState), Text(" HOURS")});
  PrinterBlankLines(s, 2);
}

void InfusionBody(dosing::Session& s, const Record& c) {
  Line(s, 5, "AMINOPHYLLINE INFUSION RATES TO ACHIEVE THE FOLLOWING SERUM LEVELS");
  PrinterBlankLines(s, 1);
  PrinterTabLine(s, {TabText(10, "TARGET SERUM LEVEL"), TabText(42, "INFUSION RATE")});
  PrinterBlankLines(s, 1);
  const LevelValues& v = *c.levelValues;
  // The paper table is worked out from volume and elimination rate, while the screen's table calls
  // InfusionRates with the clearance. A change to the table's inputs has to consider both calls.
  for (const InfusionRow& r : PrintedInfusionRates(v.volumeOfDistribution, v.eliminationRate)) {
    PrinterTabLine(s, {TabNumber(13, r.targetLevel), Text(" MCG/ML"), TabPicture(43, "###", r.rate),
                       Text(" MG/HR")});
  }
  PrinterBlankLines(s, 2);
  WideLine(s, 4, "DOSAGE RECOMMENDATIONS");
  PrinterBlankLines(s, 1);
  // This is the rate the pharmacist typed, which need not match a row of the table above.
  PrinterTabLine(s, {TabText(5, "RECOMMENDED AMINOPHYLLINE INFUSION RATE: "),
                     Number(c.recommendedRate.rate), Text(" MG/HR")});
  // The warning the screen gave when this rate was typed reaches the paper, so that whoever reads
  // the signed report knows of it too.
  if (c.recommendedRate.exceedsIncrease) {
    Line(s, 5, "NOTE: THIS RATE EXCEEDS THE MAXIMUM RECOMMENDED INCREASE OF 0.3 MG/KG/HR");
  }
}

void TheoDurBody(dosing::Session& s, const Record& c) {
  Line(s, 5, "THEO-DUR DOSES AND INTERVALS TO ACHIEVE THE FOLLOWING SERUM LEVELS");
  PrinterBlankLines(s, 1);
  Line(s, 10, "TARGET LEVEL         DOSE        INTERVAL");
  PrinterBlankLines(s, 1);
  // Recomputed from the stored clearance with the same call the screen uses, so no table has to be
  // kept in the record.
  for (const TheoDurRow& r : TheoDurDoses(c.levelValues->clearance)) {
    PrinterTabLine(s, {TabNumber(10, r.targetLevel), Text(" MCG/ML"), TabPicture(29, "####", r.dose),
                       Text(" MG  EVERY "), Number(r.intervalHours), Text(" HOURS")});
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
    // The last arm stands for the oral adjustment; a new calculation would fall into it unnoticed.
    // A conversion by the linear method becomes "THEO-DUR: CONVERSION FROM INTRAVENOUS (LINEAR,
    // ONE LEVEL)".
    name = calculation == Calculation::kInfusionAdjustment ? "AMINOPHYLLINE: INFUSION ADJUSTED FROM LEVELS"
           : calculation == Calculation::kOralConversion   ? "THEO-DUR: CONVERSION FROM INTRAVENOUS"
                                                           : "THEO-DUR: DOSE ADJUSTED FROM A LEVEL";
    // The oral adjustment skips the method menu, so the stored method is no choice of the
    // pharmacist there; the calculation is passed along with it.
    name += UsesTwoLevels(calculation, c.levels.method) ? " (CHIOU, TWO LEVELS)" : " (LINEAR, ONE LEVEL)";
  }
  ReportSummary summary = SummaryOf("theodose", name, c.identity);
  // Each branch sets just the fields its recommendation has; an infusion adjustment, for instance,
  // assigns a rate but no dose or interval.
  if (calculation == Calculation::kInitialDose) {
    summary.dose = c.loadingDose.dose;
    summary.rate = c.maintenanceRate.dose;
  } else if (calculation == Calculation::kInfusionAdjustment) {
    summary.rate = c.recommendedRate.rate;
  } else {
    summary.dose = c.recommendedDose;
    summary.intervalHours = c.recommendedInterval;
  }
  return summary;
}

}  // namespace

// Runs again in full for a reprint, so it must depend on nothing that an earlier printing used up.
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
    // The final branch serves both oral calculations, which share the Theo-Dur table and differ in
    // the data printed before it.
    InfusionBody(s, c);
  } else {
    TheoDurBody(s, c);
  }
  PrintSignature(s, 5, "KINETIC CONSULTATION PROVIDED BY: ", c.identity, " ,RPH");
  PrinterDescribeReport(s, Summary(c));
}

}  // namespace theophylline
