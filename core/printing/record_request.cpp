/*
 * Encodes a record as text and decodes it back, field by field, in one fixed order that each
 * direction spells out for itself. The text carries no field names, so a change to the order, type
 * or number of fields must be made in both functions together.
 */
#include "core/printing/record_request.h"

#include <charconv>
#include <cstdint>

#include "core/printing/request_text.h"

namespace dosing {
namespace {

constexpr std::string_view kHeader = "DOSING-RECORD 1\n";
constexpr std::string_view kEnd = "END\n";

// An absent value becomes an empty string while zero becomes "0", so the two stay distinct when
// read back.
void PutNumber(std::string& out, const std::optional<double>& value) {
  if (!value) return PutString(out, "");
  // The shortest exact text of a double needs at most 24 characters, as in
  // -2.2250738585072014e-308, so the conversion cannot run out of room.
  char text[40];
  const auto end = std::to_chars(text, text + sizeof text, *value).ptr;
  PutString(out, std::string_view(text, static_cast<size_t>(end - text)));
}

class Reader : public RequestReader {
 public:
  using RequestReader::RequestReader;

  bool Time(std::time_t* value, const char* what) {
    long long seconds = 0;
    if (!Integer(&seconds, INT64_MIN, INT64_MAX, what)) return false;
    *value = static_cast<std::time_t>(seconds);
    return true;
  }
  // A number as its shortest exact text in a string; an empty string for none.
  bool Number(std::optional<double>* value, const char* what) {
    std::string text;
    if (!String(&text, what)) return false;
    if (text.empty()) {
      value->reset();
      return true;
    }
    double number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // Parsing stops at the first character that does not fit: "12x" yields 12 with end at the x,
    // and is refused.
    if (error != std::errc() || end != text.data() + text.size()) return Fail(what);
    *value = number;
    return true;
  }
};

}  // namespace

std::string EncodeRecordRequest(const RecordRequest& r) {
  std::string out(kHeader);
  PutString(out, r.key);
  PutInteger(out, static_cast<long long>(r.when));
  for (const std::string* field : {&r.program, &r.calculation, &r.admittingNumber, &r.patientName,
                                   &r.roomNumber, &r.pharmacist}) {
    PutString(out, *field);
  }
  PutNumber(out, r.dose);
  PutNumber(out, r.intervalHours);
  PutNumber(out, r.rate);
  for (const std::string* field : {&r.recommendation, &r.printed, &r.deliveredTo, &r.pdfFile}) {
    PutString(out, *field);
  }
  out += kEnd;
  return out;
}

bool DecodeRecordRequest(const std::string& input, RecordRequest* request, std::string* problem) {
  Reader r(input);
  // Filled locally, so a failure at any field leaves the caller's request untouched.
  RecordRequest d;
  // The chain stops at the first failed read, so no later field is read from a wrong position.
  const bool ok =
      r.Literal(kHeader, "HEADER") && r.String(&d.key, "KEY") && r.Time(&d.when, "TIME") &&
      r.String(&d.program, "PROGRAM") && r.String(&d.calculation, "CALCULATION") &&
      r.String(&d.admittingNumber, "ADMITTING NUMBER") && r.String(&d.patientName, "PATIENT") &&
      r.String(&d.roomNumber, "ROOM") && r.String(&d.pharmacist, "PHARMACIST") &&
      r.Number(&d.dose, "DOSE") && r.Number(&d.intervalHours, "INTERVAL") &&
      r.Number(&d.rate, "RATE") && r.String(&d.recommendation, "RECOMMENDATION") &&
      r.String(&d.printed, "PRINTED") && r.String(&d.deliveredTo, "DELIVERED TO") &&
      r.String(&d.pdfFile, "PDF FILE") && r.Literal(kEnd, "END") && r.AtEnd();
  if (!ok) {
    *problem = r.problem();
    return false;
  }
  // The encoder does not check these two; if both are empty, the key is reported.
  if (d.key.empty() || d.program.empty()) {
    *problem = d.key.empty() ? "EMPTY KEY" : "EMPTY PROGRAM";
    return false;
  }
  *request = std::move(d);
  return true;
}

}  // namespace dosing
