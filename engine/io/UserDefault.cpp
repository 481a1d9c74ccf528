/*
 * Keeps typed values in a SQLite table, with a map of unsaved changes in front of it. Setters only
 * log and fill the map; flush opens the database if needed, writes the whole map in one
 * transaction and empties it once the commit succeeds. Getters ask the map, then the table, and
 * convert by the stored kind rather than the asked type. Opening happens on first need and goes
 * from the file, to a fresh file if the old one is damaged, to a database in memory. The
 * connection and its three prepared statements live and end together, so closing must finalize the
 * statements first.
 */
#include "engine/io/UserDefault.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/core/EventLog.h"
#include "engine/io/FileUtils.h"

// Sections: opening and health, reading and writing, typed reads, typed writes.

namespace stage {

namespace {

bool fileExists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// mkdir -p of the folder that will hold `file`.
void makeParentFolders(const std::string& file) {
    // The search starts at 1 to skip a leading slash: "/a/b/c.sqlite" makes "/a", then "/a/b".
    // Results of mkdir are ignored, since a folder that exists fails too, and one that really
    // cannot be made shows up when the open fails.
    for (size_t slash = file.find('/', 1); slash != std::string::npos; slash = file.find('/', slash + 1)) {
        std::string dir = file.substr(0, slash);
        if (!dir.empty()) ::mkdir(dir.c_str(), 0755);
    }
}

// %g keeps six significant digits, so the float 0.1, widened to 0.10000000149, reads "0.1" and
// 1234567 reads "1.23457e+06". The stored number is not rounded by this.
std::string formatFloat(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// A statement used once (checks at open).
class Statement {
public:
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr) != SQLITE_OK) m_stmt = nullptr;
    }
    // Finalizing nullptr does nothing, so a statement that failed to prepare needs no special
    // case.
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    explicit operator bool() const { return m_stmt != nullptr; }
    sqlite3_stmt* get() const { return m_stmt; }

private:
    sqlite3_stmt* m_stmt = nullptr;
};

// Stored numbers come from a file anyone can edit: out-of-range values read
// saturated instead of overflowing the conversion.
int saturatedInt(long long v) {
    return v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : int(v);
}

// NaN passes both comparisons and would reach an undefined conversion, so callers must rule it out
// first.
int saturatedInt(double v) {
    if (v <= double(INT_MIN)) return INT_MIN;
    if (v >= double(INT_MAX)) return INT_MAX;
    return int(v);
}

float saturatedFloat(double v) {
    // Without this return, fmin would turn NaN and infinity into FLT_MAX. Finite values are
    // clamped: 1e300 reads as FLT_MAX.
    if (std::isnan(v) || std::isinf(v)) return float(v);
    return float(std::fmax(-double(FLT_MAX), std::fmin(double(FLT_MAX), v)));
}

}  // namespace

// --- opening and health ------------------------------------------------------

UserDefault& UserDefault::instance() {
    // The event log must outlive the store: the store's destructor may still log.
    EventLog::instance();
    static UserDefault store;
    return store;
}

UserDefault::~UserDefault() {
    close();
}

void UserDefault::setStorePath(const std::string& path) {
    UserDefault& store = instance();
    // Closing comes before the path changes, so that pending values are committed to the store
    // they were written for. With nothing pending and nothing open it does nothing, so choosing a
    // path before first use does not create the default file.
    store.close();
    // What the old file would not take must not end up in a different one. Setting the same path
    // again keeps the values for the next flush.
    if (!store.m_pending.empty() && path != store.m_path) {
        logError("key-value store " + store.m_path,
                 std::to_string(store.m_pending.size()) + " values could not be saved and are dropped");
        store.m_pending.clear();
    }
    store.m_path = path;
    store.m_lastFailure.clear();
}

void UserDefault::close() {
    // A flush kept back by another instance's write is tried a few more
    // times before the file is let go; the values stay kept in any case.
    for (int attempt = 0; attempt < 3 && !m_pending.empty(); ++attempt) flush();
    // Tested after the loop because flush may itself have opened the database.
    if (!m_db) return;
    finalizeStatements();
    sqlite3_close_v2(m_db);
    m_db = nullptr;
}

// The three statements of everyday use are prepared once per open file: the
// weekly screen reads some three hundred keys while it is built.
sqlite3_stmt* UserDefault::prepared(sqlite3_stmt*& slot, const char* sql) {
    if (!slot && sqlite3_prepare_v2(m_db, sql, -1, &slot, nullptr) != SQLITE_OK) {
        sqlite3_finalize(slot);
        slot = nullptr;
    }
    if (slot) {
        // A statement must be reset before it can be bound again, and clearing sets its parameters
        // to NULL so that nothing of the previous key stays behind.
        sqlite3_reset(slot);
        sqlite3_clear_bindings(slot);
    }
    return slot;
}

void UserDefault::finalizeStatements() {
    // Each slot goes back to nullptr, which is what makes prepared() compile it again for the next
    // connection; a statement belongs to the connection it was made on.
    for (sqlite3_stmt** s : {&m_select, &m_upsert, &m_delete}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
}

bool UserDefault::exec(const char* sql) {
    char* err = nullptr;
    int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, &err);
    if (err) sqlite3_free(err);
    return rc == SQLITE_OK;
}

bool UserDefault::ensureOpen() {
    if (m_db) return true;
    if (m_path.empty()) m_path = FileUtils::instance().getWritablePath() + "UserDefault.sqlite";
    Health h = openFile();
    // Only a damaged file is moved and tried again, once. If it could not be moved, the second try
    // finds it corrupt again and the store falls back to memory, as it does at once for an
    // unavailable file.
    if (h == Health::Corrupt) {
        setAside();
        h = openFile();
    }
    if (h != Health::Ok) openInMemory();
    return m_db != nullptr;
}

UserDefault::Health UserDefault::openFile() {
    makeParentFolders(m_path);
    if (sqlite3_open_v2(m_path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        // SQLite usually hands back a connection even when opening fails, and it has to be closed
        // all the same.
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        return Health::Unavailable;
    }
    // Waits up to two seconds for another connection's lock. Set before the health check so that
    // its statements wait too.
    sqlite3_busy_timeout(m_db, 2000);
    Health h = checkHealth();
    if (h != Health::Ok) {
        // Closed before returning, so that setAside renames a file this store no longer has open,
        // and so that m_db is set only for a usable database.
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
    return h;
}

// Only a file SQLite calls damaged (or a database without our table's
// columns) is set aside; a locked or read-only file is left alone.
UserDefault::Health UserDefault::checkHealth() {
    auto verdict = [](int rc) {
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED || rc == SQLITE_READONLY || rc == SQLITE_CANTOPEN ||
            rc == SQLITE_PERM || rc == SQLITE_IOERR || rc == SQLITE_FULL)
            return Health::Unavailable;
        return Health::Corrupt;
    };
    {
        // A sound database gives one row, "ok"; otherwise the first row describes a problem. The
        // enclosing braces finalize the check, ending its read before the table is created.
        Statement check(m_db, "PRAGMA quick_check");
        if (!check) return verdict(sqlite3_errcode(m_db));
        int rc = sqlite3_step(check.get());
        if (rc != SQLITE_ROW) return verdict(rc);
        const unsigned char* text = sqlite3_column_text(check.get(), 0);
        if (!text || std::strcmp(reinterpret_cast<const char*>(text), "ok") != 0) return Health::Corrupt;
    }
    // The value column has no declared type, so SQLite keeps integers, doubles and text as they
    // were bound.
    if (!exec(
            "CREATE TABLE IF NOT EXISTS store (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)"))
        return verdict(sqlite3_errcode(m_db));
    // IF NOT EXISTS accepts any table named store, whatever its columns. Preparing this query
    // fails if one is missing; it is never stepped.
    Statement probe(m_db, "SELECT kind, value FROM store WHERE key = ?1");
    return probe ? Health::Ok : Health::Corrupt;
}

void UserDefault::setAside() {
    std::string aside;
    // Takes the first free number, since rename would replace an earlier copy: with ".corrupt-1"
    // present the file becomes ".corrupt-2".
    for (int n = 1;; ++n) {
        aside = m_path + ".corrupt-" + std::to_string(n);
        if (!fileExists(aside)) break;
    }
    if (std::rename(m_path.c_str(), aside.c_str()) != 0) {
        logError("key-value store " + m_path,
                 std::string("unreadable and cannot be set aside: ") + std::strerror(errno));
        return;
    }
    // A journal left beside the bad file belongs to it, not to the fresh store.
    for (const char* suffix : {"-journal", "-wal", "-shm"})
        if (fileExists(m_path + suffix)) std::rename((m_path + suffix).c_str(), (aside + suffix).c_str());
    logError("key-value store " + m_path,
             "not a readable store; kept as " + aside + ", starting a fresh one");
}

void UserDefault::openInMemory() {
    logError("key-value store " + m_path, "cannot be opened; values are kept in memory until exit");
    // The health check also creates the table, so reads and commits work here as they do on a
    // file.
    if (sqlite3_open(":memory:", &m_db) != SQLITE_OK || checkHealth() != Health::Ok) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

void UserDefault::reportFailure(const std::string& what) {
    if (what == m_lastFailure) return;
    m_lastFailure = what;
    logError("key-value store " + m_path, what);
}

// --- reading and writing -----------------------------------------------------

// Reads run outside any transaction: a transaction left open by a read
// would keep another instance of the game from committing its writes.
bool UserDefault::read(const std::string& key, Stored& out) {
    if (auto kept = m_pending.find(key); kept != m_pending.end()) {
        // An empty optional is a deletion not yet flushed: the key counts as absent even while the
        // file still has its row.
        if (!kept->second) return false;
        out = *kept->second;
        return true;
    }
    if (!ensureOpen()) return false;
    sqlite3_stmt* q = prepared(m_select, "SELECT kind, value FROM store WHERE key = ?1");
    if (!q) return false;
    sqlite3_bind_text(q, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(q);
    const bool found = rc == SQLITE_ROW;
    if (found) {
        // The number is not checked against the enum; a getter given an unknown kind returns its
        // default.
        out.kind = static_cast<Kind>(sqlite3_column_int(q, 0));
        out.i = sqlite3_column_int64(q, 1);
        out.f = sqlite3_column_double(q, 1);
        // The text is fetched last because it may convert the value in place, and its byte count
        // is asked only afterwards so that it measures this text.
        const unsigned char* text = sqlite3_column_text(q, 1);
        out.s =
            text ? std::string(reinterpret_cast<const char*>(text), size_t(sqlite3_column_bytes(q, 1))) : "";
    } else if (rc != SQLITE_DONE) {
        reportFailure(std::string("cannot read: ") + sqlite3_errmsg(m_db));
    }
    // Ends the read and lets go of its lock; the statement itself stays prepared for the next key.
    sqlite3_reset(q);
    return found;
}

void UserDefault::write(const std::string& key, std::optional<Stored> value, const std::string& logged) {
    EventLog::instance().append("store", key, logged);
    // A later write to the same key replaces the earlier one, so ten changes between flushes cost
    // one row, while the event log has all ten.
    m_pending[key] = std::move(value);
}

// One short write transaction for everything kept; on any failure it is
// rolled back and everything stays kept for the next try.
bool UserDefault::commitPending() {
    // IMMEDIATE takes the write lock at the start, so waiting for another instance happens here
    // and not halfway through the values.
    if (!exec("BEGIN IMMEDIATE")) return false;
    bool ok = true;
    for (const auto& [key, value] : m_pending) {
        sqlite3_stmt* w =
            value ? prepared(m_upsert, "INSERT OR REPLACE INTO store (key, kind, value) VALUES (?1, ?2, ?3)")
                  : prepared(m_delete, "DELETE FROM store WHERE key = ?1");
        if (!w) {
            ok = false;
            break;
        }
        sqlite3_bind_text(w, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
        if (value) {
            sqlite3_bind_int(w, 2, int(value->kind));
            switch (value->kind) {
                case Kind::Bool:
                case Kind::Integer:
                    sqlite3_bind_int64(w, 3, value->i);
                    break;
                case Kind::Float:
                    sqlite3_bind_double(w, 3, value->f);
                    break;
                case Kind::String:
                    sqlite3_bind_text(w, 3, value->s.data(), int(value->s.size()), SQLITE_TRANSIENT);
                    break;
            }
        }
        // Deleting a key that has no row also ends in SQLITE_DONE, so it does not fail the
        // transaction.
        ok = sqlite3_step(w) == SQLITE_DONE;
        sqlite3_reset(w);
        if (!ok) break;
    }
    if (ok && exec("COMMIT")) return true;
    // The reason is read before the rollback, which would replace it.
    const std::string reason = sqlite3_errmsg(m_db);
    // Some errors, such as a full disk, can make SQLite roll back by itself; autocommit is then on
    // again and there is nothing left to undo.
    if (!sqlite3_get_autocommit(m_db)) exec("ROLLBACK");
    reportFailure("flush failed: " + reason + "; " + std::to_string(m_pending.size()) +
                  " values kept to try again");
    return false;
}

void UserDefault::flush() {
    if (m_pending.empty()) return;
    if (!ensureOpen()) {
        reportFailure("no store could be opened; " + std::to_string(m_pending.size()) +
                      " values kept in memory");
        return;
    }
    if (!commitPending()) return;
    // Cleared only after the commit. Forgetting the last failure lets the same cause be logged
    // again if it returns.
    m_pending.clear();
    m_lastFailure.clear();
}

// --- typed reads -------------------------------------------------------------

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) {
    Stored v;
    if (!read(key, v)) return defaultValue;
    switch (v.kind) {
        case Kind::Bool:
        case Kind::Integer:
            return v.i != 0;
        case Kind::Float:
            return v.f != 0;
        case Kind::String:
            // "true" and text starting with a non-zero number, such as "0.5", are true; "false",
            // "0" and "yes" are false.
            return v.s == "true" || std::atof(v.s.c_str()) != 0;
    }
    return defaultValue;
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) {
    Stored v;
    if (!read(key, v)) return defaultValue;
    switch (v.kind) {
        case Kind::Bool:
        case Kind::Integer:
            return saturatedInt(v.i);
        case Kind::Float:
            if (std::isnan(v.f)) {
                reportFailure("\"" + key + "\" holds no number; read as " + std::to_string(defaultValue));
                return defaultValue;
            }
            return saturatedInt(v.f);
        case Kind::String:
            // Reads leading digits, so "12abc" gives 12 and "abc" gives 0. strtoll saturates at
            // the long long range, then the result is narrowed to int.
            return saturatedInt(std::strtoll(v.s.c_str(), nullptr, 10));
    }
    return defaultValue;
}

float UserDefault::getFloatForKey(const std::string& key, float defaultValue) {
    Stored v;
    if (!read(key, v)) return defaultValue;
    switch (v.kind) {
        case Kind::Bool:
        case Kind::Integer:
            return float(v.i);
        case Kind::Float:
            return saturatedFloat(v.f);
        case Kind::String:
            return saturatedFloat(std::strtod(v.s.c_str(), nullptr));
    }
    return defaultValue;
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) {
    Stored v;
    if (!read(key, v)) return defaultValue;
    switch (v.kind) {
        case Kind::Bool:
            return v.i ? "true" : "false";
        case Kind::Integer:
            return std::to_string(v.i);
        case Kind::Float:
            return formatFloat(v.f);
        case Kind::String:
            return v.s;
    }
    return defaultValue;
}

// --- typed writes ------------------------------------------------------------

void UserDefault::setBoolForKey(const std::string& key, bool value) {
    // Only the field that belongs to the kind is filled; getters and commitPending choose by kind
    // and do not look at the others.
    write(key, Stored{Kind::Bool, value ? 1 : 0, 0, {}}, value ? "true" : "false");
}

void UserDefault::setIntegerForKey(const std::string& key, int value) {
    write(key, Stored{Kind::Integer, value, 0, {}}, std::to_string(value));
}

void UserDefault::setFloatForKey(const std::string& key, float value) {
    write(key, Stored{Kind::Float, 0, double(value), {}}, formatFloat(value));
}

void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    write(key, Stored{Kind::String, 0, 0, value}, value);
}

// Tells presence, not content: a key holding 0, false or empty text counts.
bool UserDefault::hasKey(const std::string& key) {
    Stored v;
    return read(key, v);
}

void UserDefault::deleteValueForKey(const std::string& key) {
    write(key, std::nullopt, "(deleted)");
}

}  // namespace stage
