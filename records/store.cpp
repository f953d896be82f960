/*
 * Keeps delivered reports in one table, dosing_reports, held by either SQLite or PostgreSQL.
 * OpenStore picks the connection from the setting's prefix and hands it to a TableStore, which
 * checks or migrates the schema before anything else can use it. From then on the table code
 * writes one SQL text for both kinds, and each connection binds the values in its own way and
 * turns the result back into rows of optional bytes. ReportOf reads those rows by position, so it
 * depends on the order of kColumns.
 */
#include "records/store.h"

#include <libpq-fe.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string_view>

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
// An absent number goes in as NULL, not as 0, so that RealOf can tell "no dose" from a dose of
// zero when the record is read back.
Value Real(const std::optional<double>& x) {
  return x ? Value{Value::Kind::kReal, "", *x, 0} : Value{};
}
Value IntegerOrNull(const std::optional<std::time_t>& t) {
  return t ? Integer(static_cast<long long>(*t)) : Value{};
}

// One row of a result: each column's bytes, or nothing for NULL.
using Row = std::vector<std::optional<std::string>>;

// What the two kinds of store have in common: run one statement, with $1, $2 ... as its
// parameters, and give back its rows.
class Connection {
 public:
  virtual ~Connection() = default;
  virtual std::vector<Row> Run(const std::string& sql, const std::vector<Value>& values) = 0;
  // The table's column types where the two differ.
  virtual const char* SerialKey() const = 0;
  virtual const char* BytesType() const = 0;
  // Runs `body` so that no other process migrates the schema meanwhile.
  virtual void Exclusively(const std::function<void()>& body) = 0;
};

// ---- SQLite ----

class SqliteConnection : public Connection {
 public:
  SqliteConnection(const std::string& path, bool create) {
    // The file is never made here: it is made once, by the package or by whoever sets the store
    // up (empty, with the owner, group and mode it is to have), and its table on first use. A file
    // that is not there has been removed or lives on a share that is not mounted; records kept in
    // a new file there would be lost to every search.
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
      throw StoreError(std::string(errno == ENOENT ? "STORE MISSING: " : "STORE UNREACHABLE: ") + path +
                       (errno == ENOENT ? "" : std::string(": ") + std::strerror(errno)));
    }
    // The journal files SQLite makes beside it hold patient data too: readable and writable by the
    // owner and group only.
    const mode_t oldMask = umask(007);
    // Without SQLITE_OPEN_CREATE, a file that vanishes after the check above is an error and is
    // not made anew. NOFOLLOW refuses a symbolic link. NOMUTEX leaves out SQLite's own locking, so
    // two threads must not use one connection at once.
    const int status = sqlite3_open_v2(
        path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_NOMUTEX, nullptr);
    umask(oldMask);
    if (status != SQLITE_OK) {
      const std::string why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(status);
      sqlite3_close(db_);
      db_ = nullptr;
      throw StoreError("CANNOT OPEN THE STORE " + path + ": " + why);
    }
    // A store another terminal is writing is waited for, but never longer than a report may wait.
    sqlite3_busy_timeout(db_, 4000);
    sqlite3_extended_result_codes(db_, 1);
    if (create) Run("PRAGMA journal_mode=WAL", {});
    Run("PRAGMA foreign_keys=ON", {});
  }
  ~SqliteConnection() override { sqlite3_close(db_); }

  std::vector<Row> Run(const std::string& sql, const std::vector<Value>& values) override {
    std::string text = sql;
    // SQLite numbers its parameters ?1, ?2 ...
    for (char& c : text) {
      // Every dollar sign is replaced, so a statement must not hold one for another purpose.
      // Values are unaffected because they are bound, not written into the text. A number used
      // twice, such as $1 in List, becomes ?1 twice and takes one value.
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
          // SQLite never treats a blob as equal to a text, so List's filters match only because
          // they are bound this same way. An empty string still has a non-null data pointer, which
          // makes it an empty blob and not NULL, as the NOT NULL columns need.
          status = sqlite3_bind_blob64(statement, at, v.bytes.data(), v.bytes.size(),
                                       SQLITE_TRANSIENT);
          break;
        case Value::Kind::kReal: status = sqlite3_bind_double(statement, at, v.real); break;
        case Value::Kind::kInteger: status = sqlite3_bind_int64(statement, at, v.integer); break;
        case Value::Kind::kNull: status = sqlite3_bind_null(statement, at); break;
      }
      if (status != SQLITE_OK) Fail();
    }
    std::vector<Row> rows;
    for (;;) {
      const int status = sqlite3_step(statement);
      if (status == SQLITE_DONE) break;
      if (status != SQLITE_ROW) Fail();
      Row row;
      for (int c = 0; c < sqlite3_column_count(statement); ++c) {
        if (sqlite3_column_type(statement, c) == SQLITE_NULL) {
          row.emplace_back();
        } else if (sqlite3_column_type(statement, c) == SQLITE_BLOB) {
          const void* data = sqlite3_column_blob(statement, c);
          const int size = sqlite3_column_bytes(statement, c);
          row.emplace_back(std::string(static_cast<const char*>(data), static_cast<size_t>(size)));
        } else {
          // Numbers come as text, 1000 as "1000", and are parsed later by IntegerOf or RealOf.
          // This call has to come before the byte count, since it does the conversion the count
          // then measures.
          const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
          row.emplace_back(std::string(data, static_cast<size_t>(sqlite3_column_bytes(statement, c))));
        }
      }
      rows.push_back(std::move(row));
    }
    return rows;
  }
  const char* SerialKey() const override { return "INTEGER PRIMARY KEY AUTOINCREMENT"; }
  const char* BytesType() const override { return "BLOB"; }
  // IMMEDIATE takes the write lock before body reads anything, so two programs cannot both read
  // the old version and then both migrate. The second waits for the first, within the busy
  // timeout.
  void Exclusively(const std::function<void()>& body) override {
    Run("BEGIN IMMEDIATE", {});
    try {
      body();
    } catch (...) {
      // Called directly, with its result ignored, so that a failing rollback cannot throw in place
      // of the error being passed on.
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      throw;
    }
    Run("COMMIT", {});
  }

 private:
  // An extended code carries the basic one in its low eight bits, so the mask folds the variants
  // together: SQLITE_BUSY_SNAPSHOT is 517, and 517 & 0xff is 5, SQLITE_BUSY. Call it before
  // anything else uses the connection, which remembers only its latest error.
  [[noreturn]] void Fail() {
    // Kept short: the reason stands on row 24 after where the report went.
    switch (sqlite3_extended_errcode(db_) & 0xff) {
      case SQLITE_BUSY:
      case SQLITE_LOCKED: throw StoreError("STORE LOCKED");
      case SQLITE_READONLY: throw StoreError("STORE READ-ONLY");
      case SQLITE_FULL: throw StoreError("STORE FULL");
      case SQLITE_NOTADB: throw StoreError("NOT A RECORD STORE");
      default: throw StoreError(std::string("STORE FAULT: ") + sqlite3_errmsg(db_));
    }
  }
  sqlite3* db_ = nullptr;
};

// ---- PostgreSQL ----

constexpr unsigned kByteaType = 17;
constexpr unsigned kInt8Type = 20;
constexpr unsigned kFloat8Type = 701;

class PostgresConnection : public Connection {
 public:
  explicit PostgresConnection(const std::string& service) {
    // The service's own file gives host, database and user; a password comes from libpq's
    // password file. Nothing the settings hold can add to the connection string: the service name
    // is passed as the value of one keyword.
    const char* keywords[] = {"service", "connect_timeout", "options", "application_name", nullptr};
    const char* values[] = {service.c_str(), "4", "-c statement_timeout=4000", "dosing-suite",
                            nullptr};
    conn_ = PQconnectdbParams(keywords, values, 0);
    if (PQstatus(conn_) != CONNECTION_OK) {
      std::string why = PQerrorMessage(conn_);
      PQfinish(conn_);
      conn_ = nullptr;
      throw StoreError("STORE UNREACHABLE: " + OneLine(why));
    }
    Run("SET client_min_messages = warning", {});
  }
  ~PostgresConnection() override { PQfinish(conn_); }

  // Builds four arrays that libpq reads side by side, so each value must add exactly one entry to
  // each. Bytes and NULL add theirs inside the switch and continue with the next value; numbers
  // break out to the shared lines below it, which send them as text.
  std::vector<Row> Run(const std::string& sql, const std::vector<Value>& values) override {
    std::vector<unsigned> types;
    // Sized before the loop and never grown: pointers holds addresses into these strings, and
    // moving them would leave those dangling.
    std::vector<std::string> texts(values.size());
    std::vector<const char*> pointers;
    std::vector<int> lengths, formats;
    for (size_t i = 0; i < values.size(); ++i) {
      const Value& v = values[i];
      switch (v.kind) {
        case Value::Kind::kBytes:
          types.push_back(kByteaType);
          pointers.push_back(v.bytes.data());
          // The length counts because the format is binary (1); a text parameter would end at its
          // first NUL byte.
          lengths.push_back(static_cast<int>(v.bytes.size()));
          formats.push_back(1);
          continue;
        case Value::Kind::kReal: {
          // to_chars writes the shortest text that reads back as the same double, whatever the
          // locale. That takes 24 characters at most, so 40 leaves room.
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
          // NULL needs a type too: in List, "$4 IS NULL" by itself tells the server nothing about
          // $4. An integer suits the times there and converts to the double columns in Record.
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
    PGresult* result = PQexecParams(conn_, sql.c_str(), static_cast<int>(values.size()),
                                    types.data(), pointers.data(), lengths.data(), formats.data(), 0);
    struct Clear {
      PGresult* r;
      ~Clear() { PQclear(r); }
    } clear{result};
    const ExecStatusType status = PQresultStatus(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
      throw StoreError(OneLine(PQresultErrorMessage(result)));
    }
    std::vector<Row> rows;
    for (int r = 0; r < PQntuples(result); ++r) {
      Row row;
      for (int c = 0; c < PQnfields(result); ++c) {
        if (PQgetisnull(result, r, c)) {
          row.emplace_back();
        } else if (PQftype(result, c) == kByteaType) {
          // Results are asked for as text, so bytes come back escaped; their true length is what
          // PQunescapeBytea puts in size. Its buffer belongs to libpq and goes back through
          // PQfreemem.
          size_t size = 0;
          unsigned char* bytes = PQunescapeBytea(
              reinterpret_cast<const unsigned char*>(PQgetvalue(result, r, c)), &size);
          if (bytes == nullptr) throw StoreError("OUT OF MEMORY READING THE STORE");
          row.emplace_back(std::string(reinterpret_cast<char*>(bytes), size));
          PQfreemem(bytes);
        } else {
          row.emplace_back(std::string(PQgetvalue(result, r, c),
                                       static_cast<size_t>(PQgetlength(result, r, c))));
        }
      }
      rows.push_back(std::move(row));
    }
    return rows;
  }
  const char* SerialKey() const override { return "BIGSERIAL PRIMARY KEY"; }
  const char* BytesType() const override { return "BYTEA"; }
  // BEGIN alone keeps no one out in PostgreSQL. The advisory lock does, but only against programs
  // that ask for the same number; COMMIT or ROLLBACK releases it, so there is no unlock.
  void Exclusively(const std::function<void()>& body) override {
    Run("BEGIN", {});
    try {
      // One lock number for the suite's schema, held to the end of this transaction.
      Run("SELECT pg_advisory_xact_lock(7020508)", {});
      body();
    } catch (...) {
      PQclear(PQexec(conn_, "ROLLBACK"));
      throw;
    }
    Run("COMMIT", {});
  }

 private:
  // Trailing line feeds and spaces go first, then each inner line feed or tab becomes one space:
  // "A\n\tB\n" ends as "A  B".
  static std::string OneLine(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    for (char& c : text) {
      if (c == '\n' || c == '\t') c = ' ';
    }
    return text;
  }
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

class TableStore : public Store {
 public:
  // With kSchemaVersion at 1, a store at 0 is migrated when create is set and refused otherwise, a
  // store at 1 passes untouched, and one at 2 is refused either way.
  TableStore(std::unique_ptr<Connection> connection, bool create)
      : db_(std::move(connection)) {
    // An up-to-date schema is only read: a report's recording is then its one write.
    if (create && SchemaVersion() < kSchemaVersion) {
      db_->Exclusively([this] { Migrate(); });
    } else if (SchemaVersion() == 0) {
      throw StoreError("THE STORE HOLDS NO RECORDS YET");
    }
    if (SchemaVersion() > kSchemaVersion) {
      throw StoreError("THE STORE IS OF A NEWER VERSION (" + std::to_string(SchemaVersion()) +
                       ") THAN THIS PROGRAM KNOWS (" + std::to_string(kSchemaVersion) + ")");
    }
  }

  // One statement does the lookup and the write, so two programs recording the same key at once
  // cannot both insert. The conflict branch changes reprints alone: the first recording's time and
  // printed bytes stay. Updating the row is also what makes RETURNING give the existing id; DO
  // NOTHING would return no row.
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
    if (rows.size() != 1) throw StoreError("THE STORE DID NOT SAY WHICH RECORD IT KEPT");
    return IntegerOf(rows[0][0]);
  }

  // Each filter switches itself off inside the SQL, by an empty text or a NULL time, so one
  // statement serves all combinations. since is included and until is not, so adjoining ranges
  // share no report. Reports with the same time are ordered by id, the higher first.
  std::vector<StoredReport> List(const Filter& f) override {
    const auto rows = db_->Run(
        std::string("SELECT ") + kColumns +
            " FROM dosing_reports WHERE (length($1) = 0 OR admitting_number = $1) "
            "AND (length($2) = 0 OR program = $2) AND (length($3) = 0 OR pharmacist = $3) "
            "AND ($4 IS NULL OR recorded_at >= $4) AND ($5 IS NULL OR recorded_at < $5) "
            "ORDER BY recorded_at DESC, id DESC",
        {Bytes(f.admittingNumber), Bytes(f.program), Bytes(f.pharmacist), IntegerOrNull(f.since),
         IntegerOrNull(f.until)});
    std::vector<StoredReport> reports;
    reports.reserve(rows.size());
    for (const Row& row : rows) reports.push_back(ReportOf(row));
    return reports;
  }

  // RETURNING gives a row for the updated record, so an empty result means that no record has this
  // id.
  bool CountReprint(long long id) override {
    return !db_->Run("UPDATE dosing_reports SET reprints = reprints + 1 WHERE id = $1 RETURNING id",
                     {Integer(id)})
                .empty();
  }

  std::optional<StoredReport> Get(long long id) override {
    const auto rows = db_->Run(
        std::string("SELECT ") + kColumns + ", printed FROM dosing_reports WHERE id = $1",
        {Integer(id)});
    if (rows.empty()) return std::nullopt;
    return ReportOf(rows[0]);
  }

  int SchemaVersion() override {
    try {
      const auto rows = db_->Run("SELECT version FROM dosing_schema", {});
      return rows.empty() ? 0 : static_cast<int>(IntegerOf(rows[0][0]));
    } catch (const StoreError&) {
      return 0;  // no schema table yet
    }
  }

 private:
  // Brings the schema from whatever version it holds to this program's, one step at a time.
  void Migrate() {
    const std::string bytes = db_->BytesType();
    // Made before it is read: in PostgreSQL a failed SELECT on a missing table would abort the
    // whole transaction.
    db_->Run("CREATE TABLE IF NOT EXISTS dosing_schema (version INTEGER NOT NULL)", {});
    // Read again because the constructor's check came before the lock. If two programs both saw 0,
    // the second gets here after the first has committed, reads 1 and creates nothing.
    const auto rows = db_->Run("SELECT version FROM dosing_schema", {});
    int version = rows.empty() ? 0 : static_cast<int>(IntegerOf(rows[0][0]));
    // The UPDATE at the end has no WHERE and needs a row to change; on an empty table it would do
    // nothing and the version would be lost.
    if (rows.empty()) db_->Run("INSERT INTO dosing_schema (version) VALUES (0)", {});
    if (version < 1) {
      // Record's ON CONFLICT (report_key) rests on this UNIQUE; both databases refuse the clause
      // without a matching unique index. reprints relies on its default, as Record does not name
      // it when inserting.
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
    // In the same transaction as the table, so a failure undoes both together.
    db_->Run("UPDATE dosing_schema SET version = $1", {Integer(version)});
  }

  std::unique_ptr<Connection> db_;
};

}  // namespace

// Something must follow the prefix: "sqlite:" alone falls through to the error, while
// "sqlite:/srv/r.db" opens /srv/r.db. The connection is opened first and then owned by the
// TableStore, so if the schema is refused it is closed as the exception leaves.
std::unique_ptr<Store> OpenStore(const std::string& location, bool create) {
  constexpr std::string_view kSqlite = "sqlite:";
  constexpr std::string_view kPostgres = "postgresql:";
  const std::string_view where(location);
  if (where.substr(0, kSqlite.size()) == kSqlite && where.size() > kSqlite.size()) {
    return std::make_unique<TableStore>(
        std::make_unique<SqliteConnection>(location.substr(kSqlite.size()), create), create);
  }
  if (where.substr(0, kPostgres.size()) == kPostgres && where.size() > kPostgres.size()) {
    return std::make_unique<TableStore>(
        std::make_unique<PostgresConnection>(location.substr(kPostgres.size())), create);
  }
  throw StoreError("THE RECORDS SETTING MUST BE sqlite:PATH OR postgresql:SERVICE, NOT " + location);
}

}  // namespace records
