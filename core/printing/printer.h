#pragma once
// The printer channel: a stream of 8-bit characters with its own column. A report is gathered as it
// is written and handed to the destination whole by PrinterEndReport, so a printer that fails part
// way loses nothing: the report can be printed again.
//
// Destination (setting DOSING_PRINTER): a file or device path (appended; a new file is readable by
// its owner only), "lp:" for the default print queue, "lp:NAME" for queue NAME. Default: the file
// kDefaultPrinterFile in the working directory. The bare "lp" (the colon forgotten) is refused
// rather than taken as a file named lp.
//
// Printing never holds the consultation: a destination is opened without blocking (a FIFO that
// nothing reads is said at once), and a destination or an lp that has not taken the whole report
// within the printer time limit (kPrinterTimeLimit unless the settings say otherwise) is given up
// (lp is stopped), with one line saying so. A report file is never reached through a symbolic link;
// an existing regular file is used only when it is the user's own and other users can neither read
// it nor write to it, a FIFO only when it is the user's or root's (core/report_file.h); a new file
// is readable by its owner only, whatever the umask; a file that took only part of a report is put
// back to its earlier length, under an exclusive lock held from the report's first byte, so the
// reports of other programs written to it stay whole.
//
// Column rule: a control is sent but takes no place on the line, so it does not advance the printer
// column: a character of code below 32 (form feed, double width), and an escape command, which is
// the escape and the two characters after it (theodose's 27, 73, 49). The report lines' tab columns
// count printed characters only.
//
// PDF copy (setting DOSING_PDF_DIR): when set, PrinterEndReport also writes the report as one PDF
// file in that folder (see pdf/pdf_report.h), made from the same bytes, in addition to the
// destination and never in its place. A report's plots reach that copy only: the paper bytes are
// the same with or without them.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/printing/pdf_request.h"
#include "core/printing/record_request.h"
#include "core/printing/settings.h"
#include "core/terminal/console.h"

namespace dosing {

// The printer channel's part of a run (the session holds it): the console a wait for the printer is
// shown on, the settings that say where reports go, and the report being gathered.
struct PrinterSession : Console {
  PrinterSession(Terminal* terminal, Settings settings)
      : Console(terminal), settings(std::move(settings)) {}

  Settings settings;

  // Kept by the printer operations; a program reads and writes it only through them.
  struct Printer {
    std::string report;             // written since the last report was delivered
    std::vector<ReportPlot> plots;  // for the PDF copy of that report only
    int column = 1;
    int escapeLeft = 0;     // characters of an escape command still to come
    std::string delivered;  // where the last report went, empty when it went nowhere
    std::string followingLine;  // row 24's next line after the last delivery's, if any
    ReportSummary summary;  // what the report being written recommends, for the record store
    // This run's reports in the record store: the run's own key, the number of the last report
    // recorded and its bytes (the same bytes again are a reprint of it, counted on its record).
    std::string runKey;
    int reportNumber = 0;
    std::string lastRecorded;
  };
  Printer printer;
};

// The printer controls the reports send.
inline constexpr std::string_view kFormFeed = "\x0c";            // code 12: to the next page
inline constexpr std::string_view kDoubleWidth = "\x0e";         // code 14: double width, rest of line
inline constexpr std::string_view kPrinterSetUp = "\x1b\x49\x31";  // codes 27, 73, 49: theodose's set-up

void PrinterText(PrinterSession& s, std::string_view text);
// Carriage return and line feed; column back to 1.
void PrinterNewLine(PrinterSession& s);
// As PrintTab, on the printer column (no wrap at 80: a printer line is as long as it is written).
void PrinterTab(PrinterSession& s, int column);
void PrinterNumber(PrinterSession& s, float value);
void PrinterPicture(PrinterSession& s, std::string_view picture, float value);
// Code 14: double width for the rest of the line.
void PrinterWide(PrinterSession& s);
// Code 12: the end of a report's page.
void PrinterFormFeed(PrinterSession& s);
// Codes 27, 73, 49, sent by theodose at the start of every report.
void PrinterSetUp(PrinterSession& s);
int PrinterColumn(PrinterSession& s);
// A plot for the PDF copy of the report being written, drawn under its text; the paper is not
// touched. Gone with the report at PrinterEndReport, or with the session when it is never
// delivered.
void PrinterAttachPlot(PrinterSession& s, const ReportPlot& plot);
// Whether the report being written gets a PDF copy (a folder for the copies is set): a plot is
// worth making only for one.
bool PrinterMakesPdfCopy(const PrinterSession& s);
// What the report being written recommends, kept with its bytes in the record store when one is
// set (see PrinterEndReport). Gone with the report at PrinterEndReport.
void PrinterDescribeReport(PrinterSession& s, const ReportSummary& summary);

// Deliver the report written since the last call. Returns an empty text on success, otherwise one
// line for the screen saying what went wrong; either way the channel is ready for the next report.
// The PDF copy is written whatever became of the paper; when the paper went but the copy could not
// be written, the line says so ("PDF NOT WRITTEN: ...") and PrinterDeliveredText still says where
// the paper went. A copy written without a plot's curve, whose values no plot can show, is said
// the same way ("PDF WRITTEN WITHOUT ITS CURVE: ..."). A paper failure is the line said when both
// failed.
//
// Record store (setting DOSING_RECORDS): when set, a report that reached its printer is then
// recorded, with what PrinterDescribeReport said of it, by the suite folder's dosing-records
// within 5 seconds. The same bytes again in the same run are a reprint, counted on the record. A
// report that could not be recorded is delivered all the same, and the line says so after what
// the delivery says, with a short reason in whole words: "REPORT WRITTEN TO reports.prn; REPORT
// NOT RECORDED: STORE LOCKED" (dosing-records says the whole reason of the same store). When the
// PDF copy failed as well and the two do not fit on one line whole, the line says the copy and
// PrinterFollowingLine the rest.
std::string PrinterEndReport(PrinterSession& s);
// The line for row 24 after the one PrinterEndReport returned, once the pharmacist has read that
// one and pressed a key; empty when there is none. Asked once: it is then gone.
std::string PrinterFollowingLine(PrinterSession& s);
// Where the last delivered report went, one line for the screen: "REPORT SENT TO PRINTER QUEUE
// LASER2", "REPORT SENT TO THE DEFAULT PRINTER QUEUE", "REPORT WRITTEN TO reports.prn".
std::string PrinterDeliveredText(PrinterSession& s);
// Row 24 for a report that went without a part of it: what went wrong first, "; ", then where the
// report went, on one line of 79 columns. When the two do not fit, a report file's path loses its
// beginning down to the file's own name, then the first message is cut at its end, marked "...".
// The first message alone when the report went nowhere.
std::string PrinterDeliveredAfter(PrinterSession& s, const std::string& first);

}  // namespace dosing
