#pragma once
// The text the programs hand their helpers (dosing-pdf, dosing-records) on standard input: a header
// line, then fields each on its own line, a string as its length in decimal, a colon, its bytes and
// a newline ("5:HOURS\n"), so that any byte survives, NUL and newlines too.

#include <string>
#include <string_view>

namespace dosing {

void PutString(std::string& out, std::string_view s);
void PutInteger(std::string& out, long long value);

// Reads such a text from its start; each call takes one field or fails, and the first failure is
// kept as the problem ("BAD KEY AT BYTE 17").
class RequestReader {
 public:
  explicit RequestReader(const std::string& input) : in_(input) {}

  bool Literal(std::string_view text, const char* what);
  // The text up to the next newline, which is passed.
  bool Line(std::string_view* line, const char* what);
  // A whole number from low to high, on a line of its own.
  bool Integer(long long* value, long long low, long long high, const char* what);
  bool String(std::string* value, const char* what);
  bool AtEnd();
  const std::string& problem() const { return problem_; }

 protected:
  bool Fail(const char* what);

 private:
  const std::string& in_;
  size_t at_ = 0;
  std::string problem_;
};

}  // namespace dosing
