#pragma once
// The printer channel: a stream of 8-bit characters with its own column. A report is gathered as it
// is written and handed to the destination whole by PrinterEndReport, so a printer that fails part
// way loses nothing: the report can be printed again.
//
// Destination (setting DOSING_PRINTER): a file or device path (appended; a new file is readable by its
// owner only), "lp:" for the default print queue, "lp:NAME" for queue NAME. Default: the file
// kDefaultPrinterFile in the working directory.

#include <string>
#include <string_view>

namespace dosing {

inline constexpr const char* kDefaultPrinterFile = "dosing-reports.prn";

void PrinterText(std::string_view text);
// Carriage return and line feed; column back to 1.
void PrinterNewLine();
// As PrintTab, on the printer column (no wrap at 80: a printer line is as long as it is written).
void PrinterTab(int column);
void PrinterNumber(float value);
void PrinterPicture(std::string_view picture, float value);
// Code 14: double width for the rest of the line.
void PrinterWide();
int PrinterColumn();

// Deliver the report written since the last call. Returns an empty text on success, otherwise one
// line for the screen saying what went wrong; either way the channel is ready for the next report.
std::string PrinterEndReport();

}  // namespace dosing
