#include "renal/report.h"

#include <string>

#include "core/console.h"
#include "core/dialogs.h"
#include "core/printer.h"
#include "core/program.h"
#include "core/report.h"
#include "core/tab_line.h"
#include "renal/monograph.h"
#include "renal/screens.h"

namespace renal {

using namespace dosing;

namespace {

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

TabLine CreatinineItems(std::string_view label, float creatinine) {
  return {TabText(45, label), Picture("##.#", creatinine), Text(" MG/DL")};
}

// Height and creatinine: the earlier (#1) and the most recent (#2) level when it is rising, the
// second on a line of its own.
void HeightAndCreatinineLines(const RenalConsultation& c) {
  TabLine line = {TabText(5, "HEIGHT: "), Number(c.heightInches), Text(" INCHES")};
  const bool rising = IsYes(c.risingAnswer);
  const TabLine first = rising ? CreatinineItems("SERUM CREATININE #1: ", c.creatinineEarlier)
                               : CreatinineItems("SERUM CREATININE: ", c.creatinineRecent);
  line.insert(line.end(), first.begin(), first.end());
  PrinterTabLine(line);
  if (rising) PrinterTabLine(CreatinineItems("SERUM CREATININE #2: ", c.creatinineRecent));
}

void ClearanceLines(std::string_view method, float clearance) {
  Line(5, method);
  PrinterTabLine({TabPicture(10, "###.##", clearance), Text(" ML/MIN/1.73 M 2")});
}

// The report body. Returns why the monograph is missing from it, or an empty text.
std::string PrintBody(RenalConsultation& c) {
  Blank(2);
  WideLine(10, c.titleText);
  Blank();
  Line(30, "KVR HOSPITAL PHARMACY");
  Blank(2);
  WideLine(4, "PATIENT DATA");
  PrinterTabLine({TabText(5, "PATIENT: " + c.identity.lastName + ", " + c.identity.firstName),
                  TabText(45, "ADMITTING NUMBER: " + c.identity.admittingNumber)});
  PrinterTabLine({TabText(5, "ROOM NUMBER: " + c.identity.roomNumber), TabText(45, "DATE: " + TodayText())});
  PrinterTabLine({TabText(5, "AGE: "), Number(c.ageYears), Text(" YEARS"), TabText(45, "WEIGHT: "),
                  Number(c.weightPounds), Text(" POUNDS")});
  HeightAndCreatinineLines(c);
  Blank(2);
  WideLine(4, "CALCULATED DATA");
  PrinterTabLine({TabText(5, "CALCULATED LEAN BODY WEIGHT= "), Picture("###.#", c.leanBodyWeight),
                  Text(" KG")});
  Blank();
  PrinterTabLine({TabText(5, "CALCULATED BODY SURFACE AREA= "), Picture("#.##", c.bodySurfaceArea),
                  Text(" M 2")});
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
  Line(5, "CONSULTATION PROVIDED BY: " + c.identity.pharmacistName + " ,RPH");
  Blank(2);
  Line(5, "REFERENCES:");
  Line(10, "1.  Bennett, W.  Drug Therapy in Renal Disease. In:");
  Line(10, "    Scientific American Medicine.  1986 10(II); A 1-27.");
  Line(10, "2.  Manufacturer's product labeling.");
  Line(10, "3.  American Hospital Formulary Service, Drug Information 1987.");
  PrinterFormFeed();
  PrinterNewLine();
  return failure;
}

}  // namespace

void PrintRenalReport(RenalConsultation& c) {
  if (c.identity.lastName.empty()) {
    AskReportIdentity(kTitleColumn, c.titleText, c.identity, c.confirmAnswer, 16);
  }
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
    // Where the report went stands on row 24 until the answer; a report that did not reach the
    // printer, or reached it without its monograph, is said so plainly, and Y prints it again.
    ShowRefusal(!printerFailure.empty()     ? printerFailure
                : !monographFailure.empty() ? monographFailure
                                            : PrinterDeliveredText());
    Locate(10, 22);
    c.reprintAnswer = InputText("DO YOU WANT TO REPRINT (Y OR N)", true);
    ClearRefusal();
    if (!IsYes(c.reprintAnswer)) return;
  }
}

}  // namespace renal
