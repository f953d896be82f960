#include "core/report.h"

#include "core/console.h"
#include "core/dialogs.h"
#include "core/printer.h"
#include "core/program.h"

namespace dosing {

void AskReportIdentity(int titleColumn, std::string_view title, ReportIdentity& identity,
                       std::string& yesNoAnswer, int confirmRow) {
  for (;;) {
    ShowTitle(titleColumn, title);
    Locate(4, 5);
    identity.lastName = InputText("ENTER PATIENT LAST NAME= ", false);
    Locate(6, 5);
    identity.firstName = InputText("ENTER PATIENT FIRST NAME= ", false);
    Locate(8, 5);
    identity.admittingNumber = InputText("ENTER ADMITTING NUMBER= ", false);
    Locate(10, 5);
    identity.roomNumber = InputText("ENTER ROOM NUMBER= ", false);
    Locate(12, 5);
    identity.pharmacistName = InputText("ENTER PHARMACISTS' NAME= ", false);
    Locate(confirmRow, 5);
    yesNoAnswer = InputText("IS ABOVE CORRECT (Y OR N)", true);
    if (!IsNo(yesNoAnswer)) return;
  }
}

void PrinterValue(int tab, std::string_view label, float value, std::string_view unit) {
  PrinterTab(tab);
  PrinterText(label);
  PrinterNumber(value);
  PrinterText(unit);
}

void PrinterBlankLines(int count) {
  for (int i = 0; i < count; ++i) PrinterNewLine();
}

void PrintIdentityLines(const ReportIdentity& identity) {
  PrinterTab(5);
  PrinterText("PATIENT: ");
  PrinterText(identity.lastName);
  PrinterText(", ");
  PrinterText(identity.firstName);
  PrinterTab(45);
  PrinterText("ADMITTING NUMBER: ");
  PrinterText(identity.admittingNumber);
  PrinterNewLine();
  PrinterTab(5);
  PrinterText("ROOM NUMBER: ");
  PrinterText(identity.roomNumber);
  PrinterTab(45);
  PrinterText("DATE: ");
  PrinterText(TodayText());
  PrinterNewLine();
}

}  // namespace dosing
