#include "records/store.h"

#include <libpq-fe.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "core/terminal/shared_library.h"

namespace records {
namespace {

using dosing::RecordRequest;

// A value handed to a statement: bytes (every text is kept as bytes, whatever it holds), a number,
// a whole number, or nothing.
struct Value {
  enum class Kind { kBytes, kReal, kInteger, kNull };
  Kind kind = Kind::kNull;
  std::string bytes;
  double real = 0;
  long long integer = 0;
};
Value Bytes(std::string_view text) { return {Value::Kind::kBytes, std::string(text), 0, 0}; }
Value Integer(long long n) { return {Value::Kind::kInteger, "", 0, n}; }
Value Real(const std::optional<double>& x) {
  return x ? Value{Value::Kind::kReal, "", *x, 0} : Value{};
}

// One row of a result: each column's bytes, or nothing for NULL.
using Row = std::vector<std::optional<std::string>>;
using RowSink = std::function<void(const Row&)>;

// What the two kinds of store have in common: run one statement, with $1, $2 ... as its
// parameters, and give back its rows.
class Connection {
 public:
  virtual ~Connection() = default;
  std::vector<Row> Run(const std::string& sql, const std::vector<Value>& values) {
    std::vector<Row> rows;
    RunEach(sql, values, [&rows](const Row& row) { rows.push_back(row); });
    return rows;
  }
  // The rows handed one at a time as they come.
  virtual void RunEach(const std::string& sql, const std::vector<Value>& values, const RowSink& each) = 0;
  // A query's rows as RunEach hands them, in memory that does not grow with their number however
  // many there are.
  virtual void Stream(const std::string& sql, const std::vector<Value>& values, const RowSink& each) {
    RunEach(sql, values, each);
  }
  // Whether the store holds a table of that name (one of this file's, never a typed text). A
  // store that cannot be read says so (throws).
  virtual bool HasTable(std::string_view name) = 0;
  // The table's column types where the two differ.
  virtual const char* SerialKey() const = 0;
  virtual const char* BytesType() const = 0;
  // Gets the store ready to be written, waiting for its turn as any write does.
  virtual void PrepareForWriting() {}
  // Runs `body` so that no other process migrates the schema meanwhile.
  virtual void Exclusively(const std::function<void()>& body) = 0;
};

std::string OneLine(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  for (char& c : text) {
    if (c == '\n' || c == '\t' || c == '\r') c = ' ';
  }
  return text;
}

// ---- SQLite ----

// A store another terminal is writing is waited for, but never longer than a report may wait.
constexpr int kBusyMilliseconds = 4000;

class SqliteConnection : public Connection {
 public:
  explicit SqliteConnection(const std::string& path) : path_(path) {
    // The file is never made here: it is made once, by the package or by whoever sets the store
    // up (empty, with the owner, group and mode it is to have), and its table on first use. A file
    // that is not there has been removed or lives on a share that is not mounted; records kept in
    // a new file there would be lost to every search.
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
      const int error = errno;
      if (error == ENOENT) throw StoreError("STORE MISSING: " + path);
      throw StoreError(std::string(error == EACCES ? "NO PERMISSION: " : "STORE UNREACHABLE: ") + path +
                       ": " + std::strerror(error));
    }
    // The journal files SQLite makes beside it hold patient data too: readable and writable by the
    // owner and group only.
    const mode_t oldMask = umask(007);
    const int status = sqlite3_open_v2(
        path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_NOMUTEX, nullptr);
    umask(oldMask);
    if (status != SQLITE_OK) {
      const std::string why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(status);
      sqlite3_close(db_);
      db_ = nullptr;
      throw StoreError(std::string(access(path.c_str(), R_OK | W_OK) != 0 && errno == EACCES
                                       ? "NO PERMISSION: "
                                       : "CANNOT OPEN THE STORE: ") +
                       path + ": " + why);
    }
    sqlite3_busy_timeout(db_, kBusyMilliseconds);
    sqlite3_extended_result_codes(db_, 1);
    // Each recording is a process of its own, the store's only connection most of the time. The
    // journal is left in place when it closes, to be copied into the store by a later commit once
    // it has grown (SQLite's usual thousand pages), instead of being copied back, synced and
    // deleted after every report, only to be made again for the next: one synced write a report.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    int persist = 1;
    sqlite3_file_control(db_, "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
    // A journal left in place is read whole by the next connection to open the store, and that
    // reading starts its copying afresh, so left alone it would grow by every report for ever and
    // each recording would cost more than the one before. The journal's length is followed here
    // after each commit, and the connection that leaves it at kJournalPages or more copies it
    // into the store and empties it as it closes.
    sqlite3_wal_hook(
        db_,
        [](void* self, sqlite3*, const char*, int pages) {
          static_cast<SqliteConnection*>(self)->journalPages_ = pages;
          return SQLITE_OK;
        },
        this);
    Run("PRAGMA foreign_keys=ON", {});
  }
  ~SqliteConnection() override {
    if (journalPages_ >= kJournalPages) {
      sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    }
    sqlite3_close(db_);
  }

  void RunEach(const std::string& sql, const std::vector<Value>& values, const RowSink& each) override {
    std::string text = sql;
    // SQLite numbers its parameters ?1, ?2 ...
    for (char& c : text) {
      if (c == '$') c = '?';
    }
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, text.c_str(), -1, &statement, nullptr) != SQLITE_OK) Fail();
    struct Finalize {
      sqlite3_stmt* s;
      ~Finalize() { sqlite3_finalize(s); }
    } finalize{statement};
    for (size_t i = 0; i < values.size(); ++i) {
      const Value& v = values[i];
      const int at = static_cast<int>(i) + 1;
      int status = SQLITE_OK;
      switch (v.kind) {
        case Value::Kind::kBytes:
          status = sqlite3_bind_blob64(statement, at, v.bytes.data(), v.bytes.size(),
                                       SQLITE_TRANSIENT);
          break;
        case Value::Kind::kReal: status = sqlite3_bind_double(statement, at, v.real); break;
        case Value::Kind::kInteger: status = sqlite3_bind_int64(statement, at, v.integer); break;
        case Value::Kind::kNull: status = sqlite3_bind_null(statement, at); break;
      }
      if (status != SQLITE_OK) Fail();
    }
    Row row;
    for (;;) {
      const int status = sqlite3_step(statement);
      if (status == SQLITE_DONE) break;
      if (status != SQLITE_ROW) Fail();
      row.resize(static_cast<size_t>(sqlite3_column_count(statement)));
      for (int c = 0; c < sqlite3_column_count(statement); ++c) {
        auto& cell = row[static_cast<size_t>(c)];
        if (sqlite3_column_type(statement, c) == SQLITE_NULL) {
          cell.reset();
        } else if (sqlite3_column_type(statement, c) == SQLITE_BLOB) {
          const void* data = sqlite3_column_blob(statement, c);
          const int size = sqlite3_column_bytes(statement, c);
          cell.emplace(static_cast<const char*>(data), static_cast<size_t>(size));
        } else {
          const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
          cell.emplace(data, static_cast<size_t>(sqlite3_column_bytes(statement, c)));
        }
      }
      each(row);
    }
  }
  bool HasTable(std::string_view name) override {
    return !Run("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = '" + std::string(name) + "'", {})
                .empty();
  }
  const char* SerialKey() const override { return "INTEGER PRIMARY KEY AUTOINCREMENT"; }
  const char* BytesType() const override { return "BLOB"; }
  // Switching a new store to WAL takes the whole file for a moment. Two connections that both
  // read it first and then both want it whole would wait for each other for ever, so SQLite gives
  // one of them up at once instead of waiting; that one waits a little here and tries again, as
  // long as any other write would wait.
  void PrepareForWriting() override {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyMilliseconds);
    for (unsigned attempt = 0;; ++attempt) {
      try {
        Run("PRAGMA journal_mode=WAL", {});
        return;
      } catch (const StoreError&) {
        const int code = sqlite3_extended_errcode(db_) & 0xff;
        if ((code != SQLITE_BUSY && code != SQLITE_LOCKED) || std::chrono::steady_clock::now() > deadline) {
          throw;
        }
      }
      // A few milliseconds, different for each process, so that the waiting ones do not all come
      // back at once.
      const long wait = 2'000'000L + static_cast<long>((getpid() * 7919u + attempt * 104729u) % 8'000'000u);
      const timespec pause{0, wait};
      nanosleep(&pause, nullptr);
    }
  }
  void Exclusively(const std::function<void()>& body) override {
    Run("BEGIN IMMEDIATE", {});
    try {
      body();
    } catch (...) {
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      throw;
    }
    Run("COMMIT", {});
  }

 private:
  [[noreturn]] void Fail() {
    const std::string said = sqlite3_errmsg(db_);
    switch (sqlite3_extended_errcode(db_) & 0xff) {
      case SQLITE_BUSY:
      case SQLITE_LOCKED: throw StoreError("STORE LOCKED: " + said);
      case SQLITE_READONLY: throw StoreError("STORE READ-ONLY: " + said);
      case SQLITE_FULL: throw StoreError("STORE FULL: " + said);
      case SQLITE_NOTADB: throw StoreError("NOT A RECORD STORE: " + path_ + ": " + said);
      case SQLITE_CORRUPT: throw StoreError("STORE DAMAGED: " + path_ + ": " + said);
      case SQLITE_PERM:
      case SQLITE_AUTH: throw StoreError("NO PERMISSION: " + path_ + ": " + said);
      case SQLITE_CANTOPEN:
        // Most often the journal files beside the store, which this user may not open.
        throw StoreError("NO PERMISSION: " + path_ + " OR ITS JOURNAL FILES: " + said);
      case SQLITE_IOERR: throw StoreError("STORE READ OR WRITE FAILED: " + path_ + ": " + said);
      default: throw StoreError("STORE FAULT: " + said);
    }
  }
  std::string path_;
  sqlite3* db_ = nullptr;
  // The journal's pages after this connection's last commit (SQLite's own threshold for copying
  // it into the store is a thousand; a hundred keeps the reading at each start small).
  static constexpr int kJournalPages = 100;
  int journalPages_ = 0;
};

// ---- PostgreSQL ----

// PostgreSQL's client library, loaded by its soname the first time a postgresql: store is opened:
// it brings some twenty libraries of its own (Kerberos, LDAP, TLS), which an SQLite store would
// otherwise load on every recording.
struct Libpq {
  decltype(&PQconnectdbParams) connectdbParams;
  decltype(&PQstatus) status;
  decltype(&PQerrorMessage) errorMessage;
  decltype(&PQfinish) finish;
  decltype(&PQexecParams) execParams;
  decltype(&PQexec) exec;
  decltype(&PQresultStatus) resultStatus;
  decltype(&PQresultErrorMessage) resultErrorMessage;
  decltype(&PQresultErrorField) resultErrorField;
  decltype(&PQntuples) ntuples;
  decltype(&PQnfields) nfields;
  decltype(&PQgetisnull) getisnull;
  decltype(&PQftype) ftype;
  decltype(&PQgetvalue) getvalue;
  decltype(&PQgetlength) getlength;
  decltype(&PQunescapeBytea) unescapeBytea;
  decltype(&PQfreemem) freemem;
  decltype(&PQclear) clear;
};

const Libpq& LoadedLibpq() {
  static std::string fault;
  static const Libpq* loaded = [] () -> const Libpq* {
    static Libpq pq;
    dosing::SharedLibrary library(DOSING_LIBPQ_LIBRARY);
    library.Find(pq.connectdbParams, "PQconnectdbParams");
    library.Find(pq.status, "PQstatus");
    library.Find(pq.errorMessage, "PQerrorMessage");
    library.Find(pq.finish, "PQfinish");
    library.Find(pq.execParams, "PQexecParams");
    library.Find(pq.exec, "PQexec");
    library.Find(pq.resultStatus, "PQresultStatus");
    library.Find(pq.resultErrorMessage, "PQresultErrorMessage");
    library.Find(pq.resultErrorField, "PQresultErrorField");
    library.Find(pq.ntuples, "PQntuples");
    library.Find(pq.nfields, "PQnfields");
    library.Find(pq.getisnull, "PQgetisnull");
    library.Find(pq.ftype, "PQftype");
    library.Find(pq.getvalue, "PQgetvalue");
    library.Find(pq.getlength, "PQgetlength");
    library.Find(pq.unescapeBytea, "PQunescapeBytea");
    library.Find(pq.freemem, "PQfreemem");
    library.Find(pq.clear, "PQclear");
    if (!library.ok()) {
      fault = "POSTGRESQL CLIENT MISSING: " + library.fault();
      return nullptr;
    }
    return &pq;
  }();
  if (loaded == nullptr) throw StoreError(fault);
  return *loaded;
}

constexpr unsigned kByteaType = 17;
constexpr unsigned kInt8Type = 20;
constexpr unsigned kFloat8Type = 701;
// Rows fetched from a cursor at a time.
constexpr int kFetchRows = 500;

bool Contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

// Why a connection failed, in a few words of the suite's own, before what libpq said of it.
std::string ConnectionFault(const std::string& said) {
  const char* brief = "STORE UNREACHABLE";
  if (Contains(said, "definition of service") || Contains(said, "service file")) {
    brief = "SERVICE NOT FOUND";
  } else if (Contains(said, "password authentication failed") || Contains(said, "no password supplied") ||
             Contains(said, "pg_hba.conf") || Contains(said, "permission denied") ||
             (Contains(said, "role \"") && Contains(said, "does not exist"))) {
    brief = "NO PERMISSION";
  } else if (Contains(said, "database \"") && Contains(said, "does not exist")) {
    brief = "DATABASE NOT FOUND";
  } else if (Contains(said, "timeout expired")) {
    brief = "SERVER NOT ANSWERING";
  } else if (Contains(said, "could not translate host name")) {
    brief = "SERVER NOT FOUND";
  } else if (Contains(said, "Connection refused") || Contains(said, "No such file or directory") ||
             Contains(said, "shutting down") || Contains(said, "starting up") ||
             Contains(said, "could not connect")) {
    brief = "SERVER DOWN";
  }
  return std::string(brief) + ": " + OneLine(said);
}

// A statement's failure by its SQLSTATE, in the same few words.
std::string StatementFault(const char* state, bool connectionLost, const std::string& said) {
  const std::string_view code = state ? state : "";
  const char* brief = "STORE FAULT";
  if (connectionLost || code.substr(0, 2) == "08" || code.substr(0, 3) == "57P") {
    brief = "SERVER DOWN";
  } else if (code == "42501") {
    brief = "NO PERMISSION";
  } else if (code == "57014") {
    brief = "STORE TOO SLOW";
  } else if (code == "55P03" || code == "40P01") {
    brief = "STORE LOCKED";
  } else if (code.substr(0, 3) == "531") {
    brief = "STORE FULL";
  } else if (code == "25006") {
    brief = "STORE READ-ONLY";
  }
  return std::string(brief) + ": " + OneLine(said);
}

class PostgresConnection : public Connection {
 public:
  explicit PostgresConnection(const std::string& service) : pq_(LoadedLibpq()) {
    // The service's own file gives host, database and user; a password comes from libpq's
    // password file. Nothing the settings hold can add to the connection string: the service name
    // is passed as the value of one keyword.
    const char* keywords[] = {"service", "connect_timeout", "options", "application_name", nullptr};
    const char* values[] = {service.c_str(), "4", "-c statement_timeout=4000", "dosing-suite",
                            nullptr};
    conn_ = pq_.connectdbParams(keywords, values, 0);
    if (pq_.status(conn_) != CONNECTION_OK) {
      std::string why = pq_.errorMessage(conn_);
      pq_.finish(conn_);
      conn_ = nullptr;
      throw StoreError(ConnectionFault(why));
    }
    Run("SET client_min_messages = warning", {});
  }
  ~PostgresConnection() override { pq_.finish(conn_); }

  void RunEach(const std::string& sql, const std::vector<Value>& values, const RowSink& each) override {
    std::vector<unsigned> types;
    std::vector<std::string> texts(values.size());
    std::vector<const char*> pointers;
    std::vector<int> lengths, formats;
    for (size_t i = 0; i < values.size(); ++i) {
      const Value& v = values[i];
      switch (v.kind) {
        case Value::Kind::kBytes:
          types.push_back(kByteaType);
          pointers.push_back(v.bytes.data());
          lengths.push_back(static_cast<int>(v.bytes.size()));
          formats.push_back(1);
          continue;
        case Value::Kind::kReal: {
          char text[40];
          texts[i].assign(text, std::to_chars(text, text + sizeof text, v.real).ptr);
          types.push_back(kFloat8Type);
          break;
        }
        case Value::Kind::kInteger:
          texts[i] = std::to_string(v.integer);
          types.push_back(kInt8Type);
          break;
        case Value::Kind::kNull:
          types.push_back(kInt8Type);
          pointers.push_back(nullptr);
          lengths.push_back(0);
          formats.push_back(0);
          continue;
      }
      pointers.push_back(texts[i].c_str());
      lengths.push_back(0);
      formats.push_back(0);
    }
    PGresult* result = pq_.execParams(conn_, sql.c_str(), static_cast<int>(values.size()),
                                      types.data(), pointers.data(), lengths.data(), formats.data(), 0);
    struct Clear {
      const Libpq& pq;
      PGresult* r;
      ~Clear() { pq.clear(r); }
    } clear{pq_, result};
    const ExecStatusType status = pq_.resultStatus(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
      throw StoreError(StatementFault(pq_.resultErrorField(result, PG_DIAG_SQLSTATE),
                                      pq_.status(conn_) != CONNECTION_OK,
                                      result ? pq_.resultErrorMessage(result) : pq_.errorMessage(conn_)));
    }
    Row row;
    for (int r = 0; r < pq_.ntuples(result); ++r) {
      row.resize(static_cast<size_t>(pq_.nfields(result)));
      for (int c = 0; c < pq_.nfields(result); ++c) {
        auto& cell = row[static_cast<size_t>(c)];
        if (pq_.getisnull(result, r, c)) {
          cell.reset();
        } else if (pq_.ftype(result, c) == kByteaType) {
          size_t size = 0;
          unsigned char* bytes = pq_.unescapeBytea(
              reinterpret_cast<const unsigned char*>(pq_.getvalue(result, r, c)), &size);
          if (bytes == nullptr) throw StoreError("OUT OF MEMORY READING THE STORE");
          cell.emplace(reinterpret_cast<char*>(bytes), size);
          pq_.freemem(bytes);
        } else {
          cell.emplace(pq_.getvalue(result, r, c), static_cast<size_t>(pq_.getlength(result, r, c)));
        }
      }
      each(row);
    }
  }
  // Through a cursor, a few hundred rows at a time: the server keeps the rest, and each fetch has
  // the statement time limit to itself.
  void Stream(const std::string& sql, const std::vector<Value>& values, const RowSink& each) override {
    Run("BEGIN READ ONLY", {});
    try {
      Run("DECLARE dosing_rows NO SCROLL CURSOR FOR " + sql, values);
      for (;;) {
        int fetched = 0;
        RunEach("FETCH " + std::to_string(kFetchRows) + " FROM dosing_rows", {}, [&](const Row& row) {
          ++fetched;
          each(row);
        });
        if (fetched < kFetchRows) break;
      }
    } catch (...) {
      pq_.clear(pq_.exec(conn_, "ROLLBACK"));
      throw;
    }
    Run("COMMIT", {});
  }
  bool HasTable(std::string_view name) override {
    return !Run("SELECT 1 WHERE to_regclass('" + std::string(name) + "') IS NOT NULL", {}).empty();
  }
  const char* SerialKey() const override { return "BIGSERIAL PRIMARY KEY"; }
  const char* BytesType() const override { return "BYTEA"; }
  void Exclusively(const std::function<void()>& body) override {
    Run("BEGIN", {});
    try {
      // One lock number for the suite's schema, held to the end of this transaction.
      Run("SELECT pg_advisory_xact_lock(7020508)", {});
      body();
    } catch (...) {
      pq_.clear(pq_.exec(conn_, "ROLLBACK"));
      throw;
    }
    Run("COMMIT", {});
  }

 private:
  const Libpq& pq_;
  PGconn* conn_ = nullptr;
};

// ---- The table, the same for both ----

constexpr const char* kColumns =
    "id, report_key, recorded_at, program, calculation, admitting_number, patient_name, "
    "room_number, pharmacist, dose, interval_hours, rate, recommendation, delivered_to, pdf_file, "
    "reprints";

std::optional<double> RealOf(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  double value = 0;
  std::from_chars(text->data(), text->data() + text->size(), value);
  return value;
}
long long IntegerOf(const std::optional<std::string>& text) {
  long long value = 0;
  if (text) std::from_chars(text->data(), text->data() + text->size(), value);
  return value;
}

// The indexes follow kColumns, from id at 0 to reprints at 15, so a column moved there has to be
// moved here too. Get adds printed at index 16, while rows from List stop at 15, hence the size
// test.
StoredReport ReportOf(const Row& row) {
  StoredReport r;
  r.id = IntegerOf(row[0]);
  r.key = row[1].value_or("");
  r.when = static_cast<std::time_t>(IntegerOf(row[2]));
  r.program = row[3].value_or("");
  r.calculation = row[4].value_or("");
  r.admittingNumber = row[5].value_or("");
  r.patientName = row[6].value_or("");
  r.roomNumber = row[7].value_or("");
  r.pharmacist = row[8].value_or("");
  r.dose = RealOf(row[9]);
  r.intervalHours = RealOf(row[10]);
  r.rate = RealOf(row[11]);
  r.recommendation = row[12].value_or("");
  r.deliveredTo = row[13].value_or("");
  r.pdfFile = row[14].value_or("");
  r.reprints = static_cast<int>(IntegerOf(row[15]));
  if (row.size() > 16) r.printed = row[16].value_or("");
  return r;
}

// The condition of the filters given, and nothing for those not given, so that each filter's index
// can serve it (a condition that holds for an empty value too keeps the index out).
std::string WhereOf(const Filter& f, std::vector<Value>* values) {
  std::string where;
  const auto add = [&](const std::string& condition, Value value) {
    values->push_back(std::move(value));
    where += (where.empty() ? " WHERE " : " AND ") + condition + " $" + std::to_string(values->size());
  };
  if (!f.admittingNumber.empty()) add("admitting_number =", Bytes(f.admittingNumber));
  if (!f.program.empty()) add("program =", Bytes(f.program));
  if (!f.pharmacist.empty()) add("pharmacist =", Bytes(f.pharmacist));
  if (f.since) add("recorded_at >=", Integer(static_cast<long long>(*f.since)));
  if (f.until) add("recorded_at <", Integer(static_cast<long long>(*f.until)));
  return where;
}

std::string ListStatement(const Filter& f, std::optional<size_t> limit, std::vector<Value>* values) {
  std::string sql = std::string("SELECT ") + kColumns + " FROM dosing_reports" + WhereOf(f, values) +
                    " ORDER BY recorded_at DESC, id DESC";
  if (limit) sql += " LIMIT " + std::to_string(*limit);
  return sql;
}

class TableStore : public Store {
 public:
  TableStore(std::unique_ptr<Connection> connection, bool create)
      : db_(std::move(connection)) {
    // An up-to-date schema is only read: a report's recording is then its one write.
    if (create) {
      db_->PrepareForWriting();
      if (SchemaVersion() < kSchemaVersion) db_->Exclusively([this] { Migrate(); });
    }
    version_ = SchemaVersion();
    if (version_ > kSchemaVersion) {
      throw StoreError("STORE OF A NEWER VERSION: " + std::to_string(version_) +
                       ", THIS PROGRAM KNOWS " + std::to_string(kSchemaVersion));
    }
  }

  long long Record(const RecordRequest& r) override {
    const auto rows = db_->Run(
        "INSERT INTO dosing_reports (report_key, recorded_at, program, calculation, "
        "admitting_number, patient_name, room_number, pharmacist, dose, interval_hours, rate, "
        "recommendation, printed, delivered_to, pdf_file) "
        "VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14, $15) "
        "ON CONFLICT (report_key) DO UPDATE SET reprints = dosing_reports.reprints + 1 "
        "RETURNING id",
        {Bytes(r.key), Integer(static_cast<long long>(r.when)), Bytes(r.program),
         Bytes(r.calculation), Bytes(r.admittingNumber), Bytes(r.patientName),
         Bytes(r.roomNumber), Bytes(r.pharmacist), Real(r.dose), Real(r.intervalHours),
         Real(r.rate), Bytes(r.recommendation), Bytes(r.printed), Bytes(r.deliveredTo),
         Bytes(r.pdfFile)});
    if (rows.size() != 1) throw StoreError("STORE FAULT: THE STORE DID NOT SAY WHICH RECORD IT KEPT");
    return IntegerOf(rows[0][0]);
  }

  size_t Each(const Filter& f, std::optional<size_t> limit,
              const std::function<void(const StoredReport&)>& each) override {
    if (version_ == 0) return 0;
    std::vector<Value> values;
    const std::string sql = ListStatement(f, limit, &values);
    size_t handed = 0;
    db_->Stream(sql, values, [&](const Row& row) {
      ++handed;
      each(ReportOf(row));
    });
    return handed;
  }

  long long Count(const Filter& f) override {
    if (version_ == 0) return 0;
    std::vector<Value> values;
    const auto rows = db_->Run("SELECT count(*) FROM dosing_reports" + WhereOf(f, &values), values);
    return rows.empty() ? 0 : IntegerOf(rows[0][0]);
  }

  bool CountReprint(long long id) override {
    if (version_ == 0) return false;
    return !db_->Run("UPDATE dosing_reports SET reprints = reprints + 1 WHERE id = $1 RETURNING id",
                     {Integer(id)})
                .empty();
  }

  std::optional<StoredReport> Get(long long id) override {
    if (version_ == 0) return std::nullopt;
    const auto rows = db_->Run(
        std::string("SELECT ") + kColumns + ", printed FROM dosing_reports WHERE id = $1",
        {Integer(id)});
    if (rows.empty()) return std::nullopt;
    return ReportOf(rows[0]);
  }

  // Only a store without the schema's table holds nothing yet; a store that cannot be read says
  // why, whatever it is.
  int SchemaVersion() override {
    if (!db_->HasTable("dosing_schema")) return 0;
    const auto rows = db_->Run("SELECT version FROM dosing_schema", {});
    return rows.empty() ? 0 : static_cast<int>(IntegerOf(rows[0][0]));
  }

 private:
  // Brings the schema from whatever version it holds to this program's, one step at a time.
  void Migrate() {
    const std::string bytes = db_->BytesType();
    db_->Run("CREATE TABLE IF NOT EXISTS dosing_schema (version INTEGER NOT NULL)", {});
    const auto rows = db_->Run("SELECT version FROM dosing_schema", {});
    int version = rows.empty() ? 0 : static_cast<int>(IntegerOf(rows[0][0]));
    if (rows.empty()) db_->Run("INSERT INTO dosing_schema (version) VALUES (0)", {});
    if (version < 1) {
      db_->Run(std::string("CREATE TABLE dosing_reports (id ") + db_->SerialKey() +
                   ", report_key " + bytes + " NOT NULL UNIQUE, recorded_at BIGINT NOT NULL, "
                   "program " + bytes + " NOT NULL, calculation " + bytes + " NOT NULL, "
                   "admitting_number " + bytes + " NOT NULL, patient_name " + bytes +
                   " NOT NULL, room_number " + bytes + " NOT NULL, pharmacist " + bytes +
                   " NOT NULL, dose DOUBLE PRECISION, interval_hours DOUBLE PRECISION, "
                   "rate DOUBLE PRECISION, recommendation " + bytes + " NOT NULL, printed " +
                   bytes + " NOT NULL, delivered_to " + bytes + " NOT NULL, pdf_file " + bytes +
                   " NOT NULL, reprints INTEGER NOT NULL DEFAULT 0)",
               {});
      db_->Run("CREATE INDEX dosing_reports_patient ON dosing_reports (admitting_number, "
               "recorded_at)",
               {});
      version = 1;
    }
    if (version < 2) {
      // The newest reports of the whole store, read from their end.
      db_->Run("CREATE INDEX IF NOT EXISTS dosing_reports_time ON dosing_reports (recorded_at, id)", {});
      version = 2;
    }
    db_->Run("UPDATE dosing_schema SET version = $1", {Integer(version)});
  }

  std::unique_ptr<Connection> db_;
  int version_ = 0;
};

}  // namespace

std::string BriefReason(const std::string& message) { return message.substr(0, message.find(": ")); }

std::string ListStatement(const Filter& filter, std::optional<size_t> limit) {
  std::vector<Value> values;
  return ListStatement(filter, limit, &values);
}

std::vector<StoredReport> Store::List(const Filter& filter, std::optional<size_t> limit) {
  std::vector<StoredReport> reports;
  Each(filter, limit, [&reports](const StoredReport& r) { reports.push_back(r); });
  return reports;
}

std::unique_ptr<Store> OpenStore(const std::string& location, bool create) {
  constexpr std::string_view kSqlite = "sqlite:";
  constexpr std::string_view kPostgres = "postgresql:";
  const std::string_view where(location);
  if (where.substr(0, kSqlite.size()) == kSqlite && where.size() > kSqlite.size()) {
    return std::make_unique<TableStore>(
        std::make_unique<SqliteConnection>(location.substr(kSqlite.size())), create);
  }
  if (where.substr(0, kPostgres.size()) == kPostgres && where.size() > kPostgres.size()) {
    return std::make_unique<TableStore>(
        std::make_unique<PostgresConnection>(location.substr(kPostgres.size())), create);
  }
  throw StoreError("NO SUCH KIND OF STORE: THE RECORDS SETTING MUST BE sqlite:PATH OR postgresql:SERVICE, NOT " +
                   location);
}

}  // namespace records
