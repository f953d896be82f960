// dosing-records: the record store of the suite, read and written from the command line.
//   dosing-records record                  keep the report request on standard input (the programs
//                                          run this after each delivery); prints the record's id
//   dosing-records list [--all] [--patient ADMITTING-NUMBER] [--since DATE] [--until DATE]
//                       [--program NAME] [--pharmacist NAME]
//                                          without a filter, the newest 100 (--all: every one)
//   dosing-records show ID                 the report as printed, as text
//   dosing-records reprint ID [--printer DESTINATION]
//   dosing-records export --csv [--exact]  --exact: the bytes as stored, for an audit
// The store is the `records` site setting or DOSING_RECORDS. Whatever it cannot do, it says in one
// line on standard error and ends with a non-zero status: 1 for a store fault, 2 for a bad request.


#include <iostream>
#include <string>
#include <vector>

#include "core/terminal/screen.h"
#include "records/store.h"
#include "records/tool.h"

namespace {

using records::StoreError;

constexpr int kStoreFault = 1;
constexpr int kBadRequest = 2;

int Usage() {
  std::cerr << "usage: dosing-records record | list [--all] [--patient ADMITTING-NUMBER] [--since DATE] "
               "[--until DATE] [--program NAME] [--pharmacist NAME] | show ID | reprint ID "
               "[--printer DESTINATION] | export --csv [--exact]\n";
  return kBadRequest;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return Usage();
  if (args[0] == "--help" || args[0] == "-h") {
    Usage();
    return 0;
  }
  try {
    return records::RunTool(args, std::cin, std::cout, std::cerr);
  } catch (const StoreError& e) {
    std::cerr << "dosing-records: " << dosing::PrintableText(e.what()) << "\n";
    return kStoreFault;
  }
}
