#pragma once
// The commands of dosing-records, apart from the process they run in (see dosing_records.cpp).

#include <iosfwd>
#include <string>
#include <vector>

namespace records {

// Runs one command line (without the program's name); returns the exit status. A store that
// cannot be reached throws StoreError.
int RunTool(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
            std::ostream& err);

// The store the settings name (the `records` site setting, or DOSING_RECORDS), empty when none.
std::string RecordsLocation();

}  // namespace records
