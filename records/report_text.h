#pragma once
// A report's printer bytes as text for a screen or a file: lines end in a line feed, the printer's
// controls (form feed, double width, escape commands) are left out, and nothing else that is not
// printable reaches the reader: a control code or a byte that is not UTF-8 shows as "?".

#include <string>
#include <string_view>

namespace records {

std::string ReportAsText(std::string_view printed);

}  // namespace records
