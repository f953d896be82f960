/*
 * Lays the consultation out on the session's printer in one pass, so the order of the calls is the
 * order on paper. Small helpers each finish the line they print. Midway the caller's callback
 * takes over the same printer; a failure it returns is printed there, the remaining sections still
 * follow, and the text goes back to the caller. A summary of the report is handed to the printer
 * last.
 */
#include "renal/report.h"

#include <string>

#include "core/printing/printer.h"
#include "core/frame/report.h"
#include "core/frame/tab_line.h"

namespace renal {

using namespace dosing;

namespace {

void Line(dosing::Session& s, int tab, std::string_view text) {
  PrinterTab(s, tab);
  PrinterText(s, text);
  PrinterNewLine(s);
}

void WideLine(dosing::Session& s, int tab, std::string_view text) {
  PrinterWide(s);
  Line(s, tab, text);
}

void Blank(dosing::Session& s, int count = 1) {
  for (int i = 0; i < count; ++i) PrinterNewLine(s);
}

// Returns the items unprinted, so they can end the height's line or stand alone, at column 45
// either way.
TabLine CreatinineItems(std::string_view label, float creatinine) {
  return {TabText(45, label), Picture("##.#", creatinine), Text(" MG/DL")};
}

// Height and creatinine: the earlier (#1) and the most recent (#2) level when it is rising, the
// second on a line of its own.
void HeightAndCreatinineLines(dosing::Session& s, const Patient& p) {
  TabLine line = {TabText(5, "HEIGHT: "), Number(p.heightInches), Text(" INCHES")};
  const clinical::SerumCreatinine& scr = p.creatinine;
  // Rising from 1.2 to 2.0 puts 1.2 as #1 beside the height and 2.0 as #2 below it. Otherwise the
  // recent level stands alone, unnumbered, and the earlier one, which may be left from before, is
  // not read.
  const TabLine first = scr.rising ? CreatinineItems("SERUM CREATININE #1: ", scr.earlier)
                                   : CreatinineItems("SERUM CREATININE: ", scr.recent);
  line.insert(line.end(), first.begin(), first.end());
  PrinterTabLine(s, line);
  if (scr.rising) PrinterTabLine(s, CreatinineItems("SERUM CREATININE #2: ", scr.recent));
}

void ClearanceLines(dosing::Session& s, std::string_view method, float clearance) {
  Line(s, 5, method);
  PrinterTabLine(s, {TabPicture(10, "###.##", clearance), Text(" ML/MIN/1.73 M 2")});
}

}  // namespace

std::string PrintRenalReport(dosing::Session& s, const RenalConsultation& c,
                             const std::function<std::string()>& printMonograph) {
  const Patient& p = c.patient;
  // The clearances must be worked out before this call: they are dereferenced without a test.
  const Clearances& v = *c.clearances;
  Blank(s, 2);
  WideLine(s, 10, c.titleText);
  Blank(s);
  Line(s, 30, s.settings.hospital);
  Blank(s, 2);
  WideLine(s, 4, "PATIENT DATA");
  PrinterTabLine(s, {TabText(5, "PATIENT: " + c.identity.lastName + ", " + c.identity.firstName),
                     TabText(45, "ADMITTING NUMBER: " + c.identity.admittingNumber)});
  // The date is asked for at each printing, not kept in the record, so a reprint can carry a later
  // day.
  PrinterTabLine(s, {TabText(5, "ROOM NUMBER: " + c.identity.roomNumber),
                     TabText(45, "DATE: " + TodayText())});
  PrinterTabLine(s, {TabText(5, "AGE: "), Number(p.ageYears), Text(" YEARS"),
                     TabText(45, "WEIGHT: "), Number(p.weightPounds), Text(" POUNDS")});
  HeightAndCreatinineLines(s, p);
  Blank(s, 2);
  WideLine(s, 4, "CALCULATED DATA");
  PrinterTabLine(s, {TabText(5, "CALCULATED LEAN BODY WEIGHT= "),
                     Picture("###.#", v.leanBodyWeight), Text(" KG")});
  Blank(s);
  PrinterTabLine(s, {TabText(5, "CALCULATED BODY SURFACE AREA= "),
                     Picture("#.##", v.bodySurfaceArea), Text(" M 2")});
  Blank(s);
  ClearanceLines(
      s, "CALCULATED CREATININE CLEARANCE FROM THE METHOD OF JELLIFFE:", v.jelliffeClearance);
  Blank(s);
  ClearanceLines(s, "CALCULATED CREATININE CLEARANCE FROM THE METHOD OF COCKROFT AND GAULT:",
                 v.cockroftClearance);
  Blank(s);

  // The command file prints the monograph here, on the same printer.
  const std::string failure = printMonograph();
  if (!failure.empty()) {
    // A monograph cut short can end in mid-line; the failure then gets a fresh line. At column 1
    // no extra line is fed.
    if (PrinterColumn(s) != 1) PrinterNewLine(s);
    Line(s, 5, "THE MONOGRAPH COULD NOT BE PRINTED: " + failure);
  }

  Blank(s, 2);
  WideLine(s, 4, "DOSAGE RECOMMENDATIONS");
  // Without a current regimen its heading and blank line go too; the recommendation's heading is
  // printed even over an empty text.
  if (!c.currentRegimen.empty()) {
    Blank(s);
    Line(s, 5, "CURRENT DOSAGE REGIMEN: ");
    Line(s, 10, c.currentRegimen);
  }
  Blank(s);
  Line(s, 5, "DOSAGE RECOMMENDATION: ");
  Line(s, 10, c.recommendation);
  Blank(s, 2);
  Line(s, 5, "CONSULTATION PROVIDED BY: " + c.identity.pharmacistName + " ,RPH");
  Blank(s, 2);
  Line(s, 5, "REFERENCES:");
  // The chapter's author is cited as the site's settings name it, and left out until they do.
  const std::string& author = s.settings.referenceAuthor;
  Line(s, 10, "1.  " + (author.empty() ? "" : author + "  ") + "Drug Therapy in Renal Disease. In:");
  Line(s, 10, "    Scientific American Medicine.  1986 10(II); A 1-27.");
  Line(s, 10, "2.  Manufacturer's product labeling.");
  Line(s, 10, "3.  American Hospital Formulary Service, Drug Information 1987.");
  PrinterFormFeed(s);
  PrinterNewLine(s);
  // Made even when the monograph failed; the failure itself is not passed to the summary.
  ReportSummary summary = SummaryOf("renaldose", c.drug.Name(), c.identity);
  // The recommendation is the pharmacist's own text; renaldose computes no dose.
  summary.recommendation = c.recommendation;
  PrinterDescribeReport(s, summary);
  return failure;
}

}  // namespace renal
