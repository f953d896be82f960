/*
 * Writes fields as length-prefixed or newline-ended text and reads them back in the same order.
 * The reader moves one position through a string it only refers to, so that string must outlive
 * the reader and the views Line gives out. A failed read returns false and leaves the reason in
 * problem().
 */
#include "core/printing/request_text.h"

#include <charconv>

namespace dosing {

void PutString(std::string& out, std::string_view s) {
  out += std::to_string(s.size());
  out += ':';
  out += s;
  out += '\n';
}

void PutInteger(std::string& out, long long value) {
  out += std::to_string(value);
  out += '\n';
}

bool RequestReader::Literal(std::string_view text, const char* what) {
  if (in_.compare(at_, text.size(), text) != 0) return Fail(what);
  at_ += text.size();
  return true;
}

bool RequestReader::Line(std::string_view* line, const char* what) {
  const size_t end = in_.find('\n', at_);
  if (end == std::string::npos) return Fail(what);
  *line = std::string_view(in_).substr(at_, end - at_);
  at_ = end + 1;
  return true;
}

bool RequestReader::Integer(long long* value, long long low, long long high, const char* what) {
  std::string_view line;
  if (!Line(&line, what)) return false;
  const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), *value);
  // from_chars stops at the first character that is no digit, so "12x" is caught by end falling
  // short of the line's end.
  if (line.empty() || error != std::errc() || end != line.data() + line.size() || *value < low ||
      *value > high) {
    return Fail(what);
  }
  return true;
}

bool RequestReader::String(std::string* value, const char* what) {
  const size_t colon = in_.find(':', at_);
  if (colon == std::string::npos || colon == at_ || colon - at_ > 12) return Fail(what);
  size_t length = 0;
  const auto [end, error] = std::from_chars(in_.data() + at_, in_.data() + colon, length);
  if (error != std::errc() || end != in_.data() + colon) return Fail(what);
  const size_t from = colon + 1;
  // Comparing with the bytes left first keeps from + length from overflowing. In "5:HOURS\n" from
  // is 2, so byte 7 must be the newline and the next field starts at 8.
  if (length > in_.size() - from || from + length >= in_.size() || in_[from + length] != '\n') {
    return Fail(what);
  }
  value->assign(in_, from, length);
  at_ = from + length + 1;
  return true;
}

bool RequestReader::AtEnd() { return at_ == in_.size() || Fail("DATA AFTER THE END"); }

bool RequestReader::Fail(const char* what) {
  if (problem_.empty()) problem_ = std::string("BAD ") + what + " AT BYTE " + std::to_string(at_);
  return false;
}

}  // namespace dosing
