#pragma once
// The record store: every delivered report, kept so that a patient's earlier consultations can be
// found, reprinted and counted. Two kinds of store read and write the same table:
//   "sqlite:PATH"         an SQLite file (WAL, so that pharmacists on several terminals record at
//                         once; a busy store is waited for a few seconds, then given up). The
//                         file must be there (empty at first): it is never made here
//   "postgresql:SERVICE"  a PostgreSQL server named by a libpq service (pg_service.conf); its
//                         password, if any, comes from libpq's own password file, never from here.
//                         PostgreSQL's client library is loaded for such a store only, so that
//                         recording into an SQLite file never pays for loading it
// Every statement is prepared with its values as parameters. The table carries its schema version
// and is created or brought up to date on first use.

#include <cstddef>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/printing/record_request.h"

namespace records {

// Why the store could not do what was asked, in one line: a short reason in whole words of its
// own ("STORE LOCKED", "SERVICE NOT FOUND", "SERVER DOWN", "NO PERMISSION"), then, after ": ",
// what the database or the system said, when it said more. The short reason holds no ": ", so a
// program's row 24 can show it alone (BriefReason).
struct StoreError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The short reason at the start of a store's message: up to its first ": ".
std::string BriefReason(const std::string& message);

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

inline constexpr int kSchemaVersion = 2;

class Store {
 public:
  virtual ~Store() = default;
  // Keeps a delivered report and returns its id. A report whose key is already kept is a reprint:
  // its count goes up and nothing is stored again.
  virtual long long Record(const dosing::RecordRequest& report) = 0;
  // The reports the filter keeps, newest first, the printed bytes left out, handed to `each` one
  // at a time as they are read (the store is never held in memory whole); at most `limit` of
  // them when one is given. Returns how many were handed.
  virtual size_t Each(const Filter& filter, std::optional<size_t> limit,
                      const std::function<void(const StoredReport&)>& each) = 0;
  // How many reports the filter keeps.
  virtual long long Count(const Filter& filter) = 0;
  virtual std::optional<StoredReport> Get(long long id) = 0;
  // One more reprint on the record; false when there is none of that id.
  virtual bool CountReprint(long long id) = 0;
  // 0 for a store that holds no table yet (nothing was ever recorded in it).
  virtual int SchemaVersion() = 0;

  // Each, gathered.
  std::vector<StoredReport> List(const Filter& filter, std::optional<size_t> limit = std::nullopt);
};

// The statement Each runs for the filter ($1, $2 ... its parameters): only the conditions of the
// filters given, so that each is served by its index.
std::string ListStatement(const Filter& filter, std::optional<size_t> limit);

// Opens (and, when `create`, creates or migrates) the store the setting names. A store that holds
// nothing yet opened to be read reads as empty.
std::unique_ptr<Store> OpenStore(const std::string& location, bool create);

}  // namespace records
