#pragma once
#include <map>
#include <optional>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace stage {

// The game's persistent key-value store: one SQLite file holding typed
// values (bool, integer, float, string) under string keys. Absent keys read
// as 0 / false / 0.0 / "" (or the given default).
//
// Writes are kept in memory until flush() commits them in one short write
// transaction, so what was flushed survives a crash; a clean close (another
// store path, exit) commits too. Reads see the kept writes first and never
// leave a transaction open, so a second instance of the game on the same file
// can always write. A flush that cannot commit (locked, read-only, full disk)
// keeps its writes for the next flush and logs one line per cause.
// A file that is not a readable store is renamed aside, kept as
// "<file>.corrupt-<n>", and a fresh store is started, with a log line.
// Stored numbers outside the asked type's range read saturated; a float that
// is not a number reads as the default, with a log line.
// Every write goes into the event log as ("store", key, value).
class UserDefault {
public:
    static UserDefault& instance();

    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    float getFloatForKey(const std::string& key, float defaultValue = 0.0f);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = {});

    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setStringForKey(const std::string& key, const std::string& value);

    bool hasKey(const std::string& key);
    void deleteValueForKey(const std::string& key);
    void flush();

    // The store file; the store opens it on first use. Setting it commits and
    // closes the file in use. Defaults to FileUtils' writable path +
    // "UserDefault.sqlite".
    static void setStorePath(const std::string& path);
    const std::string& getStorePath() const { return m_path; }
    // Commits what is pending and closes the file (it reopens on next use).
    void close();
    // Writes not yet committed (kept after a failed flush too).
    size_t pendingWrites() const { return m_pending.size(); }

    ~UserDefault();

private:
    UserDefault() = default;
    enum class Kind { Bool = 1, Integer = 2, Float = 3, String = 4 };
    struct Stored {
        Kind kind = Kind::Integer;
        long long i = 0;
        double f = 0;
        std::string s;
    };

    enum class Health { Ok, Corrupt, Unavailable };

    bool ensureOpen();
    Health openFile();
    Health checkHealth();
    void setAside();
    void openInMemory();
    bool read(const std::string& key, Stored& out);
    void write(const std::string& key, std::optional<Stored> value, const std::string& logged);
    bool exec(const char* sql);
    bool commitPending();
    void reportFailure(const std::string& what);
    sqlite3_stmt* prepared(sqlite3_stmt*& slot, const char* sql);
    void finalizeStatements();

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_select = nullptr;
    sqlite3_stmt* m_upsert = nullptr;
    sqlite3_stmt* m_delete = nullptr;
    std::string m_path;
    // Key → value to write, or nullopt to delete; ordered, so a flush writes
    // in the same order every time.
    std::map<std::string, std::optional<Stored>> m_pending;
    std::string m_lastFailure;
};

}  // namespace stage
