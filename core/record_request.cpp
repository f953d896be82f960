/*
 * Turns a record request into one text and back. Strings carry their byte count in front, so a
 * value may hold colons or line ends without confusing the reader. No field is named in the text:
 * EncodeRecordRequest and DecodeRecordRequest must list the same fields in the same order. Reader
 * moves one position through the input and keeps the first problem, and the caller's request is
 * assigned only after the whole text has passed.
 */
#include "core/record_request.h"

#include <charconv>
#include <cstdint>

namespace dosing {
namespace {

// The line end belongs to the match, so a header reading "DOSING-RECORD 10" is refused.
constexpr std::string_view kHeader = "DOSING-RECORD 1\n";
constexpr std::string_view kEnd = "END\n";

// "AB" is written as "2:AB" and an empty string as "0:", each followed by LF; the count is in
// bytes, not characters.
void PutString(std::string& out, std::string_view s) {
  out += std::to_string(s.size());
  out += ':';
  out += s;
  out += '\n';
}

void PutNumber(std::string& out, const std::optional<double>& value) {
  // A missing number is written as an empty string, which keeps it apart from zero, written as
  // "1:0".
  if (!value) return PutString(out, "");
  char text[40];
  // Without a precision, to_chars gives the shortest text that reads back as the same double,
  // whatever the locale; 40 bytes are ample for it.
  const auto end = std::to_chars(text, text + sizeof text, *value).ptr;
  PutString(out, std::string_view(text, static_cast<size_t>(end - text)));
}

// Holds a reference to the input, which must outlive the reader. The position advances only past a
// piece that matched, and never beyond the end of the input.
class Reader {
 public:
  explicit Reader(const std::string& input) : in_(input) {}

  bool Literal(std::string_view text, const char* what) {
    if (in_.compare(at_, text.size(), text) != 0) return Fail(what);
    at_ += text.size();
    return true;
  }
  bool String(std::string* value, const char* what) {
    const size_t colon = in_.find(':', at_);
    // The length needs 1 to 12 characters before the colon; the check after from_chars then
    // demands that all of them are digits.
    if (colon == std::string::npos || colon == at_ || colon - at_ > 12) return Fail(what);
    size_t length = 0;
    const auto [end, error] = std::from_chars(in_.data() + at_, in_.data() + colon, length);
    if (error != std::errc() || end != in_.data() + colon) return Fail(what);
    const size_t from = colon + 1;
    // The length is first compared with the bytes that remain, so the sum from + length cannot
    // wrap around. For "2:AB" and LF at position 0, from is 2, the LF is found at 4 and the next
    // field starts at 5.
    if (length > in_.size() - from || from + length >= in_.size() || in_[from + length] != '\n') {
      return Fail(what);
    }
    value->assign(in_, from, length);
    at_ = from + length + 1;
    return true;
  }
  bool Time(std::time_t* value, const char* what) {
    // The time has no length prefix; it runs up to the next LF and may be negative.
    const size_t end = in_.find('\n', at_);
    if (end == std::string::npos || end == at_) return Fail(what);
    long long seconds = 0;
    const auto [stop, error] = std::from_chars(in_.data() + at_, in_.data() + end, seconds);
    if (error != std::errc() || stop != in_.data() + end) return Fail(what);
    *value = static_cast<std::time_t>(seconds);
    at_ = end + 1;
    return true;
  }
  bool Number(std::optional<double>* value, const char* what) {
    std::string text;
    if (!String(&text, what)) return false;
    if (text.empty()) {
      value->reset();
      return true;
    }
    double number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The number must use up the whole field, so "5x" is refused. String has already moved on by
    // then, and the reported byte is the one after the field.
    if (error != std::errc() || end != text.data() + text.size()) return Fail(what);
    *value = number;
    return true;
  }
  bool AtEnd() { return at_ == in_.size() || Fail("DATA AFTER THE END"); }
  const std::string& problem() const { return problem_; }

 private:
  bool Fail(const char* what) {
    // Only the first failure is recorded; later ones leave its text and position alone.
    if (problem_.empty()) problem_ = std::string("BAD ") + what + " AT BYTE " + std::to_string(at_);
    return false;
  }
  const std::string& in_;
  size_t at_ = 0;
  std::string problem_;
};

}  // namespace

std::string EncodeRecordRequest(const RecordRequest& r) {
  std::string out(kHeader);
  PutString(out, r.key);
  out += std::to_string(static_cast<long long>(r.when));
  out += '\n';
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
  RecordRequest d;
  // The && chain stops at the first field that fails, so no later field is read from a wrong
  // position.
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
  // Other strings may be empty and numbers absent, but a record needs a key and a program.
  if (d.key.empty() || d.program.empty()) {
    *problem = d.key.empty() ? "EMPTY KEY" : "EMPTY PROGRAM";
    return false;
  }
  *request = std::move(d);
  return true;
}

}  // namespace dosing
