#include "renal/report.h"

#include <string>

#include "core/console.h"
#include "core/dialogs.h"
#include "core/printer.h"
#include "core/program.h"
#include "renal/monograph.h"
#include "renal/screens.h"

namespace renal {

using namespace dosing;

namespace {

void EnterPatientIdentity(RenalConsultation& c) {
  for (;;) {
    ShowTitle(c);
    Locate(4, 5);
    c.lastName = InputText("ENTER PATIENT LAST NAME= ", false);
    Locate(6, 5);
    c.firstName = InputText("ENTER PATIENT FIRST NAME= ", false);
    Locate(8, 5);
    c.admittingNumber = InputText("ENTER ADMITTING NUMBER= ", false);
    Locate(10, 5);
    c.roomNumber = InputText("ENTER ROOM NUMBER= ", false);
    Locate(12, 5);
    c.pharmacistName = InputText("ENTER PHARMACISTS' NAME= ", false);
    Locate(16, 5);
    c.confirmAnswer = InputText("IS ABOVE CORRECT (Y OR N)", true);
    if (!IsNo(c.confirmAnswer)) return;
  }
}

void Line(int tab, std::string_view text) {
  PrinterTab(tab);
  PrinterText(text);
  PrinterNewLine();
}

void WideLine(int tab, std::string_view text) {
  PrinterWide();
  Line(tab, text);
}

void Blank(int count = 1) {
  for (int i = 0; i < count; ++i) PrinterNewLine();
}

void CreatinineLine(std::string_view label, float creatinine) {
  PrinterTab(45);
  PrinterText(label);
  PrinterPicture("##.#", creatinine);
  PrinterText(" MG/DL");
  PrinterNewLine();
}

void ClearanceLines(std::string_view method, float clearance) {
  Line(5, method);
  PrinterTab(10);
  PrinterPicture("###.##", clearance);
  PrinterText(" ML/MIN/1.73 M 2");
  PrinterNewLine();
}

// The report body. Returns why the monograph is missing from it, or an empty text.
std::string PrintBody(RenalConsultation& c) {
  Blank(2);
  WideLine(10, c.titleText);
  Blank();
  Line(30, "KVR HOSPITAL PHARMACY");
  Blank(2);
  WideLine(4, "PATIENT DATA");
  PrinterTab(5);
  PrinterText("PATIENT: " + c.lastName + ", " + c.firstName);
  PrinterTab(45);
  PrinterText("ADMITTING NUMBER: " + c.admittingNumber);
  PrinterNewLine();
  PrinterTab(5);
  PrinterText("ROOM NUMBER: " + c.roomNumber);
  PrinterTab(45);
  PrinterText("DATE: " + TodayText());
  PrinterNewLine();
  PrinterTab(5);
  PrinterText("AGE: ");
  PrinterNumber(c.ageYears);
  PrinterText(" YEARS");
  PrinterTab(45);
  PrinterText("WEIGHT: ");
  PrinterNumber(c.weightPounds);
  PrinterText(" POUNDS");
  PrinterNewLine();
  PrinterTab(5);
  PrinterText("HEIGHT: ");
  PrinterNumber(c.heightInches);
  PrinterText(" INCHES");
  if (IsYes(c.risingAnswer)) {
    // #1 is the earlier level, #2 the most recent.
    CreatinineLine("SERUM CREATININE #1: ", c.creatinineEarlier);
    CreatinineLine("SERUM CREATININE #2: ", c.creatinineRecent);
  } else {
    CreatinineLine("SERUM CREATININE: ", c.creatinineRecent);
  }
  Blank(2);
  WideLine(4, "CALCULATED DATA");
  PrinterTab(5);
  PrinterText("CALCULATED LEAN BODY WEIGHT= ");
  PrinterPicture("###.#", c.leanBodyWeight);
  PrinterText(" KG");
  PrinterNewLine();
  Blank();
  PrinterTab(5);
  PrinterText("CALCULATED BODY SURFACE AREA= ");
  PrinterPicture("#.##", c.bodySurfaceArea);
  PrinterText(" M 2");
  PrinterNewLine();
  Blank();
  ClearanceLines("CALCULATED CREATININE CLEARANCE FROM THE METHOD OF JELLIFFE:",
                 c.jelliffeClearance);
  Blank();
  ClearanceLines("CALCULATED CREATININE CLEARANCE FROM THE METHOD OF COCKROFT AND GAULT:",
                 c.cockroftClearance);
  Blank();

  // The command file prints the monograph here, on the same printer.
  c.printCommand = MonographCommand(kListFile, c.drugNumberText);
  const std::string failure = RunMonograph(kListFile, c.drugNumberText, OutputSink::kPrinter);
  if (!failure.empty()) {
    if (PrinterColumn() != 1) PrinterNewLine();
    Line(5, "THE MONOGRAPH COULD NOT BE PRINTED: " + failure);
  }

  Blank(2);
  WideLine(4, "DOSAGE RECOMMENDATIONS");
  if (!c.currentRegimen.empty()) {
    Blank();
    Line(5, "CURRENT DOSAGE REGIMEN: ");
    Line(10, c.currentRegimen);
  }
  Blank();
  Line(5, "DOSAGE RECOMMENDATION: ");
  Line(10, c.recommendation);
  Blank(2);
  Line(5, "CONSULTATION PROVIDED BY: " + c.pharmacistName + " ,RPH");
  Blank(2);
  Line(5, "REFERENCES:");
  Line(10, "1.  Bennett, W.  Drug Therapy in Renal Disease. In:");
  Line(10, "    Scientific American Medicine.  1986 10(II); A 1-27.");
  Line(10, "2.  Manufacturer's product labeling.");
  Line(10, "3.  American Hospital Formulary Service, Drug Information 1987.");
  PrinterText("\x0c");
  PrinterNewLine();
  return failure;
}

}  // namespace

void PrintRenalReport(RenalConsultation& c) {
  if (c.lastName.empty()) EnterPatientIdentity(c);
  for (;;) {
    ShowTitle(c);
    Locate(10, 22);
    PrintText("MAKE SURE PRINTER IS READY AND ON LINE");
    PrintNewLine();
    PrintNewLine();
    PauseForKey();
    SoundTone(1180, 6);
    const std::string monographFailure = PrintBody(c);
    const std::string printerFailure = PrinterEndReport();
    ShowTitle(c);
    // A report that did not reach the printer, or reached it without its monograph, is said so
    // plainly; answering Y prints it again.
    const std::string failure = printerFailure.empty() ? monographFailure : printerFailure;
    if (!failure.empty()) ShowRefusal(failure);
    Locate(10, 22);
    c.reprintAnswer = InputText("DO YOU WANT TO REPRINT (Y OR N)", true);
    if (!failure.empty()) ClearRefusal();
    if (!IsYes(c.reprintAnswer)) return;
  }
}

}  // namespace renal
