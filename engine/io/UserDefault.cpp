#include "engine/io/UserDefault.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/core/EventLog.h"
#include "engine/io/FileUtils.h"

namespace stage {

namespace {

bool fileExists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// mkdir -p of the folder that will hold `file`.
void makeParentFolders(const std::string& file) {
    for (size_t slash = file.find('/', 1); slash != std::string::npos; slash = file.find('/', slash + 1)) {
        std::string dir = file.substr(0, slash);
        if (!dir.empty()) ::mkdir(dir.c_str(), 0755);
    }
}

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
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    explicit operator bool() const { return m_stmt != nullptr; }
    sqlite3_stmt* get() const { return m_stmt; }

private:
    sqlite3_stmt* m_stmt = nullptr;
};

}  // namespace

struct UserDefault::Stored {
    Kind kind = Kind::Integer;
    long long i = 0;
    double f = 0;
    std::string s;
};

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
    store.close();
    store.m_path = path;
}

void UserDefault::close() {
    if (!m_db) return;
    flush();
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
        sqlite3_reset(slot);
        sqlite3_clear_bindings(slot);
    }
    return slot;
}

void UserDefault::finalizeStatements() {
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
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        return Health::Unavailable;
    }
    sqlite3_busy_timeout(m_db, 2000);
    Health h = checkHealth();
    if (h != Health::Ok) {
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
        Statement check(m_db, "PRAGMA quick_check");
        if (!check) return verdict(sqlite3_errcode(m_db));
        int rc = sqlite3_step(check.get());
        if (rc != SQLITE_ROW) return verdict(rc);
        const unsigned char* text = sqlite3_column_text(check.get(), 0);
        if (!text || std::strcmp(reinterpret_cast<const char*>(text), "ok") != 0) return Health::Corrupt;
    }
    if (!exec(
            "CREATE TABLE IF NOT EXISTS store (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)"))
        return verdict(sqlite3_errcode(m_db));
    Statement probe(m_db, "SELECT kind, value FROM store WHERE key = ?1");
    return probe ? Health::Ok : Health::Corrupt;
}

void UserDefault::setAside() {
    std::string aside;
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
    if (sqlite3_open(":memory:", &m_db) != SQLITE_OK || checkHealth() != Health::Ok) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

bool UserDefault::read(const std::string& key, Stored& out) {
    if (!ensureOpen()) return false;
    // Reads join the open transaction (or start one that the next flush ends):
    // outside one, SQLite locks and re-reads the file header for every read.
    beginIfNeeded();
    sqlite3_stmt* q = prepared(m_select, "SELECT kind, value FROM store WHERE key = ?1");
    if (!q) return false;
    sqlite3_bind_text(q, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
    const bool found = sqlite3_step(q) == SQLITE_ROW;
    if (found) {
        out.kind = static_cast<Kind>(sqlite3_column_int(q, 0));
        out.i = sqlite3_column_int64(q, 1);
        out.f = sqlite3_column_double(q, 1);
        const unsigned char* text = sqlite3_column_text(q, 1);
        out.s =
            text ? std::string(reinterpret_cast<const char*>(text), size_t(sqlite3_column_bytes(q, 1))) : "";
    }
    sqlite3_reset(q);
    return found;
}

void UserDefault::write(const std::string& key, Kind kind, long long i, double f, const std::string& s,
                        const std::string& logged) {
    EventLog::instance().append("store", key, logged);
    if (!ensureOpen()) return;
    if (!beginIfNeeded()) {
        logError("key-value store " + m_path, std::string("cannot write: ") + sqlite3_errmsg(m_db));
        return;
    }
    sqlite3_stmt* w =
        prepared(m_upsert, "INSERT OR REPLACE INTO store (key, kind, value) VALUES (?1, ?2, ?3)");
    if (!w) {
        logError("key-value store " + m_path, std::string("cannot write: ") + sqlite3_errmsg(m_db));
        return;
    }
    sqlite3_bind_text(w, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(w, 2, int(kind));
    switch (kind) {
        case Kind::Bool:
        case Kind::Integer:
            sqlite3_bind_int64(w, 3, i);
            break;
        case Kind::Float:
            sqlite3_bind_double(w, 3, f);
            break;
        case Kind::String:
            sqlite3_bind_text(w, 3, s.data(), int(s.size()), SQLITE_TRANSIENT);
            break;
    }
    if (sqlite3_step(w) != SQLITE_DONE)
        logError("key-value store " + m_path, "cannot write \"" + key + "\": " + sqlite3_errmsg(m_db));
    sqlite3_reset(w);
}

bool UserDefault::beginIfNeeded() {
    if (!m_inTransaction && exec("BEGIN")) m_inTransaction = true;
    return m_inTransaction;
}

void UserDefault::flush() {
    if (!m_db || !m_inTransaction) return;
    if (!exec("COMMIT")) {
        logError("key-value store " + m_path, std::string("flush failed: ") + sqlite3_errmsg(m_db));
        if (!sqlite3_get_autocommit(m_db)) return;  // still open: the next flush tries again
    }
    m_inTransaction = false;
}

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
            return int(v.i);
        case Kind::Float:
            return int(v.f);
        case Kind::String:
            return std::atoi(v.s.c_str());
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
            return float(v.f);
        case Kind::String:
            return float(std::atof(v.s.c_str()));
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

void UserDefault::setBoolForKey(const std::string& key, bool value) {
    write(key, Kind::Bool, value ? 1 : 0, 0, {}, value ? "true" : "false");
}

void UserDefault::setIntegerForKey(const std::string& key, int value) {
    write(key, Kind::Integer, value, 0, {}, std::to_string(value));
}

void UserDefault::setFloatForKey(const std::string& key, float value) {
    write(key, Kind::Float, 0, double(value), {}, formatFloat(value));
}

void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    write(key, Kind::String, 0, 0, value, value);
}

bool UserDefault::hasKey(const std::string& key) {
    Stored v;
    return read(key, v);
}

void UserDefault::deleteValueForKey(const std::string& key) {
    EventLog::instance().append("store", key, "(deleted)");
    if (!ensureOpen()) return;
    beginIfNeeded();
    sqlite3_stmt* d = prepared(m_delete, "DELETE FROM store WHERE key = ?1");
    if (!d) return;
    sqlite3_bind_text(d, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
    sqlite3_step(d);
    sqlite3_reset(d);
}

}  // namespace stage
