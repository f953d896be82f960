#include "records/tool.h"

#include <charconv>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <iterator>
#include <optional>
#include <string_view>

#include "core/printing/printer.h"
#include "core/printing/record_request.h"
#include "core/terminal/screen.h"
#include "core/frame/session.h"
#include "core/printing/settings.h"
#include "records/report_text.h"
#include "records/store.h"

namespace records {
namespace {

// Returned here when the printer reports a failure. Faults of the store or the settings leave as
// StoreError instead of a status.
constexpr int kStoreFault = 1;
constexpr int kBadRequest = 2;

// Cleans the whole message, since it often carries text the user typed, and hands back the status
// so that a handler can refuse and return in one statement.
int Refuse(std::ostream& err, const std::string& why) {
  err << "dosing-records: " << dosing::PrintableText(why) << "\n";
  return kBadRequest;
}

std::string LocalTime(std::time_t when, const char* format) {
  std::tm parts{};
  localtime_r(&when, &parts);
  // strftime returns the length written, or 0 when the text does not fit, which would give an
  // empty string. The longest format used here, date and time with seconds, takes 19 characters,
  // so a longer format needs this size checked.
  char text[32];
  return std::string(text, std::strftime(text, sizeof text, format, &parts));
}

// "YYYY-MM-DD" or "YYYY-MM-DD HH:MM" (or with a T), local time. A date alone that ends a range
// takes in the whole of that day.
std::optional<std::time_t> ParseWhen(const std::string& text, bool endOfDay) {
  std::tm parts{};
  int year = 0, month = 0, day = 0, hour = 0, minute = 0;
  char separator = 0;
  int used = 0;
  // %n stores how many characters were read and is not counted in the result, so 3 means all three
  // numbers. Comparing it with the length refuses trailing text: "2024-03-05 14:30" also reads
  // three numbers here, but stops at 10 of 16 characters and goes on to the second form.
  const bool dateOnly = std::sscanf(text.c_str(), "%4d-%2d-%2d%n", &year, &month, &day, &used) == 3 &&
                        used == static_cast<int>(text.size());
  const bool dateAndTime = !dateOnly &&
                           std::sscanf(text.c_str(), "%4d-%2d-%2d%c%2d:%2d%n", &year, &month, &day,
                                       &separator, &hour, &minute, &used) == 6 &&
                           (separator == ' ' || separator == 'T') &&
                           used == static_cast<int>(text.size());
  if (!dateOnly && !dateAndTime) return std::nullopt;
  if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59) return std::nullopt;
  parts.tm_year = year - 1900;
  parts.tm_mon = month - 1;
  // mktime carries an overflowing day into the next month, so --until 2024-01-31 becomes January
  // 32 at 00:00, which is February 1 at 00:00. A date given with a time is taken as it stands.
  parts.tm_mday = day + (dateOnly && endOfDay ? 1 : 0);
  parts.tm_hour = hour;
  parts.tm_min = minute;
  // A negative value lets mktime work out whether daylight saving time applies on that date; 0
  // would shift summer times by the saving.
  parts.tm_isdst = -1;
  const std::time_t when = std::mktime(&parts);
  if (when == static_cast<std::time_t>(-1)) return std::nullopt;
  return when;
}

std::optional<long long> ParseId(const std::string& text) {
  long long id = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
  // from_chars skips no blanks and accepts no plus sign, and it stops at the first character that
  // is not a digit. "12x" therefore fails on the end pointer, a number too large for long long on
  // the error, and 0 or a negative number on the lower bound.
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || id < 1) {
    return std::nullopt;
  }
  return id;
}

// A missing value becomes an empty field, so the export keeps it apart from a real 0. to_chars
// writes the shortest text that reads back as the same double, with a point whatever the locale,
// and no terminating zero, hence the end pointer.
std::string NumberText(const std::optional<double>& value) {
  if (!value) return "";
  char text[40];
  return std::string(text, std::to_chars(text, text + sizeof text, *value).ptr);
}

// One field of a CSV file: quoted, its quotes doubled. Exactly as stored for an audit; otherwise
// safe to open in a spreadsheet and to show at a terminal: a field a spreadsheet would take as a
// formula (beginning with =, +, -, @, a tab or a carriage return) gets a leading ', and a control
// code or a byte that is not UTF-8 shows as "?", as `list` shows it.
std::string Csv(const std::string& stored, bool exact) {
  std::string field = stored;
  if (!exact) {
    const bool formula = !stored.empty() && std::string_view("=+-@\t\r").find(stored[0]) != std::string_view::npos;
    field = (formula ? "'" : "") + dosing::PrintableText(stored);
  }
  std::string out = "\"";
  for (const char c : field) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

// The settings as the programs read them: the suite folder's site file and the environment.
dosing::Settings LoadedSettings() {
  dosing::Settings settings;
  if (const std::string fault = dosing::LoadSettings(dosing::ProcessEnvironment, &settings);
      !fault.empty()) {
    throw StoreError(fault);
  }
  return settings;
}

// Takes the settings as an argument so that Reprint can open the store from the same settings it
// then alters for the printer. Only Record passes create as true; the commands that read existing
// records pass false.
std::unique_ptr<Store> OpenConfigured(const dosing::Settings& settings, bool create) {
  const dosing::RecordStore& store = settings.records;
  if (store.kind == dosing::RecordStore::Kind::kNone) {
    throw StoreError("NO RECORD STORE IS SET: SET records IN site.conf OR DOSING_RECORDS");
  }
  return OpenStore(
      (store.kind == dosing::RecordStore::Kind::kSqlite ? "sqlite:" : "postgresql:") + store.target,
      create);
}

std::unique_ptr<Store> OpenConfigured(bool create) { return OpenConfigured(LoadedSettings(), create); }

int Record(std::istream& in, std::ostream& out, std::ostream& err) {
  // Stream buffer iterators keep every byte, blanks and line ends included, where reading with >>
  // would drop them.
  const std::string input{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  dosing::RecordRequest request;
  std::string problem;
  // Decoding comes before the store is opened, so input that is not a request cannot cause a store
  // to be created.
  if (!dosing::DecodeRecordRequest(input, &request, &problem)) {
    return Refuse(err, "NOT A RECORD REQUEST: " + problem);
  }
  out << OpenConfigured(true)->Record(request) << "\n";
  return 0;
}

// Without a filter, `list` shows this many, the newest, and says how many more there are.
constexpr size_t kNewestListed = 100;

int List(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  Filter filter;
  bool all = false;
  bool filtered = false;
  for (size_t i = 1; i < args.size(); i += 2) {
    if (args[i] == "--all") {
      all = true;
      --i;
      continue;
    }
    if (i + 1 >= args.size()) return Refuse(err, args[i] + " NEEDS A VALUE");
    const std::string& value = args[i + 1];
    filtered = true;
    if (args[i] == "--patient" || args[i] == "--program" || args[i] == "--pharmacist") {
      // An empty value would keep every report: a filter that was meant and lost its value.
      if (value.empty()) return Refuse(err, args[i] + " NEEDS A VALUE, NOT AN EMPTY ONE");
      (args[i] == "--patient" ? filter.admittingNumber
       : args[i] == "--program" ? filter.program
                                : filter.pharmacist) = value;
    } else if (args[i] == "--since" || args[i] == "--until") {
      const auto when = ParseWhen(value, args[i] == "--until");
      if (!when) return Refuse(err, args[i] + " TAKES A DATE AS YYYY-MM-DD OR YYYY-MM-DD HH:MM");
      (args[i] == "--since" ? filter.since : filter.until) = when;
    } else {
      return Refuse(err, "UNKNOWN OPTION " + args[i]);
    }
  }
  const auto store = OpenConfigured(false);
  const std::optional<size_t> limit =
      all || filtered ? std::nullopt : std::optional<size_t>(kNewestListed);
  // Each line goes out as its report is read.
  const size_t listed = store->Each(filter, limit, [&out](const StoredReport& r) {
    // One line a report, whatever its texts hold.
    out << r.id << "  " << LocalTime(r.when, "%Y-%m-%d %H:%M") << "  "
        << dosing::PrintableText(r.program) << "  " << dosing::PrintableText(r.admittingNumber)
        << "  " << dosing::PrintableText(r.patientName) << "  "
        << dosing::PrintableText(r.pharmacist) << "  " << dosing::PrintableText(r.calculation);
    if (r.reprints > 0) out << "  (REPRINTED " << r.reprints << ")";
    out << "\n";
  });
  if (limit && listed == *limit) {
    const long long more = store->Count(filter) - static_cast<long long>(listed);
    if (more > 0) {
      out << "THE NEWEST " << listed << " SHOWN; " << more
          << " MORE, OLDER: dosing-records list --all SHOWS EVERY ONE, --patient AND THE OTHER "
             "OPTIONS FEWER\n";
    }
  }
  return 0;
}

int Show(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // The size is tested first, so args[1] is read only when it exists; a wrong number of arguments
  // and a bad id end in the same refusal.
  const auto id = args.size() == 2 ? ParseId(args[1]) : std::nullopt;
  if (!id) return Refuse(err, "show TAKES ONE RECORD ID");
  const auto report = OpenConfigured(false)->Get(*id);
  if (!report) return Refuse(err, "NO RECORD " + args[1]);
  out << ReportAsText(report->printed);
  return 0;
}

// The printer channel delivers the kept bytes as it delivers any report, to the settings' printer
// or the one named, with its rules and its time limit, and says where they went. Paper only: no
// PDF copy is made again, and the channel records nothing, since this is a reprint of a record,
// counted on it.
int Reprint(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const bool named = args.size() == 4 && args[2] == "--printer";
  // The condition groups as (size is 2 or named), then the choice. Three arguments, or four
  // without --printer in third place, give no id and are refused.
  const auto id = args.size() == 2 || named ? ParseId(args[1]) : std::nullopt;
  if (!id) return Refuse(err, "reprint TAKES ONE RECORD ID AND --printer DESTINATION");
  dosing::Settings settings = LoadedSettings();
  // The store must be opened before settings.records is cleared below, because its kind and target
  // are read from there.
  const auto store = OpenConfigured(settings, false);
  const auto report = store->Get(*id);
  if (!report) return Refuse(err, "NO RECORD " + args[1]);
  if (named) settings.printer = args[3];
  settings.pdfFolder.clear();
  settings.records = {};
  dosing::Session session(nullptr, std::move(settings));
  dosing::PrinterText(session, report->printed);
  const std::string failure = dosing::PrinterEndReport(session);
  if (!failure.empty()) {
    err << "dosing-records: " << dosing::PrintableText(failure) << "\n";
    return kStoreFault;
  }
  // Counted only after the printer has reported no failure, so a failed delivery leaves the
  // record's count as it was.
  store->CountReprint(*id);
  out << dosing::PrintableText(dosing::PrinterDeliveredText(session)) << "\n";
  return 0;
}

int Export(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const bool exact = args.size() == 3 && args[2] == "--exact";
  if ((args.size() != 2 && !exact) || args[1] != "--csv") return Refuse(err, "export TAKES --csv [--exact]");
  const auto store = OpenConfigured(false);
  out << "id,recorded_at,program,calculation,admitting_number,patient_name,room_number,"
         "pharmacist,dose,interval_hours,rate,recommendation,delivered_to,pdf_file,reprints\r\n";
  // Each row goes out as its report is read.
  store->Each({}, std::nullopt, [&out, exact](const StoredReport& r) {
    const auto csv = [exact](const std::string& field) { return Csv(field, exact); };
    out << r.id << "," << csv(LocalTime(r.when, "%Y-%m-%d %H:%M:%S")) << "," << csv(r.program)
        << "," << csv(r.calculation) << "," << csv(r.admittingNumber) << ","
        << csv(r.patientName) << "," << csv(r.roomNumber) << "," << csv(r.pharmacist) << ","
        << NumberText(r.dose) << "," << NumberText(r.intervalHours) << "," << NumberText(r.rate)
        << "," << csv(r.recommendation) << "," << csv(r.deliveredTo) << "," << csv(r.pdfFile)
        << "," << r.reprints << "\r\n";
  });
  return 0;
}

}  // namespace

int RunTool(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
            std::ostream& err) {
  if (args.empty()) return Refuse(err, "NO COMMAND: record, list, show, reprint OR export");
  const std::string& command = args[0];
  // record takes no arguments because its request arrives on the input; with any, it falls through
  // to the last refusal.
  if (command == "record" && args.size() == 1) return Record(in, out, err);
  if (command == "list") return List(args, out, err);
  if (command == "show") return Show(args, out, err);
  if (command == "export") return Export(args, out, err);
  if (command == "reprint") return Reprint(args, out, err);
  return Refuse(err, "UNKNOWN COMMAND " + command);
}

}  // namespace records
