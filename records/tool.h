#pragma once
// The commands of dosing-records, apart from the process they run in (see dosing_records.cpp).

#include <iosfwd>
#include <string>
#include <vector>

namespace records {

// Runs one command line (without the program's name); returns the exit status. The store is the
// one the settings name (the `records` line of the suite folder's site.conf, or DOSING_RECORDS),
// read as the programs read them. A store that cannot be reached, or settings that cannot be read,
// throw StoreError.
int RunTool(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
            std::ostream& err);

}  // namespace records
