// The key-value store's typed reads of values anyone may have edited: the
// input is a list of records (key, storage kind, SQL type, value) written
// straight into the store's table, then every key is read as each type and
// written back. An input that starts like a database file is used as the
// store file itself (damaged stores are set aside, never fatal).

#include <sqlite3.h>
#include <unistd.h>

#include <cstddef>
#include <string>
#include <vector>

#include "engine/io/UserDefault.h"
#include "fuzz/FuzzSupport.h"

namespace {

struct Record {
    std::string key;
    int kind = 0;
    int sqlType = 0;
    std::string value;
};

// Records are separated by '\n'; in each, the first two bytes are the kind
// and SQL type and the rest up to '=' is the key.
std::vector<Record> records(const std::string& text) {
    std::vector<Record> out;
    size_t at = 0;
    while (at < text.size() && out.size() < 64) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        at = end + 1;
        if (line.size() < 2) continue;
        Record r;
        r.kind = static_cast<unsigned char>(line[0]) % 6;
        r.sqlType = static_cast<unsigned char>(line[1]) % 5;
        size_t eq = line.find('=', 2);
        r.key = line.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
        r.value = eq == std::string::npos ? std::string() : line.substr(eq + 1);
        out.push_back(r);
    }
    return out;
}

void writeRaw(const std::string& path, const std::vector<Record>& rs) {
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        return;
    }
    sqlite3_exec(
        db, "CREATE TABLE IF NOT EXISTS store (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)",
        nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO store VALUES (?1, ?2, ?3)", -1, &st, nullptr);
    for (const Record& r : rs) {
        sqlite3_reset(st);
        sqlite3_bind_text(st, 1, r.key.data(), int(r.key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(st, 2, r.kind);
        switch (r.sqlType) {
            case 0:
                sqlite3_bind_text(st, 3, r.value.data(), int(r.value.size()), SQLITE_TRANSIENT);
                break;
            case 1:
                sqlite3_bind_int64(st, 3, std::strtoll(r.value.c_str(), nullptr, 0));
                break;
            case 2:
                sqlite3_bind_double(st, 3, std::strtod(r.value.c_str(), nullptr));
                break;
            case 3:
                sqlite3_bind_blob(st, 3, r.value.data(), int(r.value.size()), SQLITE_TRANSIENT);
                break;
            default:
                sqlite3_bind_null(st, 3);
                break;
        }
        sqlite3_step(st);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::freshLog();
    static const std::string path = "/tmp/nuvelorima-store-fuzz-" + std::to_string(::getpid()) + ".sqlite";
    stage::UserDefault::setStorePath(path + ".unused");
    for (const char* suffix : {"", "-journal", ".corrupt-1", ".corrupt-1-journal"})
        ::unlink((path + suffix).c_str());
    const std::string text = fuzz::text(data, size);
    std::vector<Record> rs;
    if (text.rfind("SQLite format 3", 0) == 0) {
        FILE* f = std::fopen(path.c_str(), "wb");
        if (!f) return 0;
        std::fwrite(data, 1, size, f);
        std::fclose(f);
        rs.push_back({"CurrentWeek", 0, 0, ""});
        rs.push_back({"SpineResetData", 0, 0, ""});
    } else {
        rs = records(text);
        writeRaw(path, rs);
    }
    stage::UserDefault::setStorePath(path);
    stage::UserDefault& store = stage::UserDefault::instance();
    for (const Record& r : rs) {
        (void)store.getBoolForKey(r.key);
        const int i = store.getIntegerForKey(r.key, 7);
        const float f = store.getFloatForKey(r.key, 0.5f);
        const std::string s = store.getStringForKey(r.key, "x");
        (void)store.hasKey(r.key);
        store.setIntegerForKey(r.key, i);
        store.setFloatForKey(r.key + "f", f);
        store.setStringForKey(r.key + "s", s);
    }
    store.flush();
    store.close();
    return 0;
}
