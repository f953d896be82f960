#pragma once
// The record store: every delivered report, kept so that a patient's earlier consultations can be
// found, reprinted and counted. Two kinds of store read and write the same table:
//   "sqlite:PATH"         an SQLite file (WAL, so that pharmacists on several terminals record at
//                         once; a busy store is waited for a few seconds, then given up). The
//                         file must be there (empty at first): it is never made here
//   "postgresql:SERVICE"  a PostgreSQL server named by a libpq service (pg_service.conf); its
//                         password, if any, comes from libpq's own password file, never from here
// Every statement is prepared with its values as parameters. The table carries its schema version
// and is created or brought up to date on first use.

#include <ctime>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/printing/record_request.h"

namespace records {

// Why the store could not do what was asked, in one line.
struct StoreError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct StoredReport : dosing::RecordRequest {
  long long id = 0;
  int reprints = 0;
};

// What `list` keeps; an empty text or no time keeps everything.
struct Filter {
  std::string admittingNumber;
  std::string program;
  std::string pharmacist;
  std::optional<std::time_t> since;  // at or after
  std::optional<std::time_t> until;  // before
};

inline constexpr int kSchemaVersion = 1;

class Store {
 public:
  virtual ~Store() = default;
  // Keeps a delivered report and returns its id. A report whose key is already kept is a reprint:
  // its count goes up and nothing is stored again.
  virtual long long Record(const dosing::RecordRequest& report) = 0;
  // Newest first, the printed bytes left out.
  virtual std::vector<StoredReport> List(const Filter& filter) = 0;
  virtual std::optional<StoredReport> Get(long long id) = 0;
  // One more reprint on the record; false when there is none of that id.
  virtual bool CountReprint(long long id) = 0;
  virtual int SchemaVersion() = 0;
};

// Opens (and, when `create`, creates or migrates) the store the setting names.
std::unique_ptr<Store> OpenStore(const std::string& location, bool create);

}  // namespace records
