/*
 * Builds the game's settings from built-in defaults, then one text file, then two environment
 * variables, so that a later source overwrites an earlier one. The file's lines go through parse,
 * and the policy address meets the same https check whether it comes from the file or the
 * environment. One shared copy lives behind gameConfig; a reload assigns over it in place, so
 * references handed out earlier see the new values.
 */
#include "app/GameConfig.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "engine/core/EventLog.h"
#include "engine/io/FileUtils.h"

namespace {

// The '\r' is for files with Windows line ends. A string of nothing but blanks comes back empty.
std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// A variable that is set but empty counts as unset, so it can't blank a setting.
const char* envOrNull(const char* name) {
    const char* v = std::getenv(name);
    return (v && *v) ? v : nullptr;
}

}  // namespace

void GameConfig::parse(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        line = trim(line);
        if (line.empty() || line[0] == '#') continue;
        // Only the first '=' splits the line, so a value may contain more: "a = b=c" gives the key
        // "a" and the value "b=c".
        size_t eq = line.find('=');
        if (eq == std::string::npos) {
            stage::logError("config", "line " + std::to_string(number) + " has no '=': " + line);
            continue;
        }
        std::string key = trim(line.substr(0, eq));
        std::string value = trim(line.substr(eq + 1));
        if (key == "analytics_tracking_id") {
            analyticsTrackingId = value;
        } else if (key == "privacy_policy_url") {
            setPrivacyPolicyUrl(value, "line " + std::to_string(number));
        } else if (key == "captions") {
            if (value == "on" || value == "off") {
                captions = value == "on";
            } else {
                stage::logError("config", "captions wants on or off, line " + std::to_string(number));
            }
        } else {
            stage::logError("config", "unknown key '" + key + "' on line " + std::to_string(number));
        }
    }
}

void GameConfig::setPrivacyPolicyUrl(const std::string& url, const std::string& from) {
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // An empty value fails it too and leaves the former address in place.
    if (url.rfind("https://", 0) != 0) {
        stage::logError("config", "privacy_policy_url (" + from + ") is not an https address; keeping " +
                                      privacyPolicyUrl);
        return;
    }
    privacyPolicyUrl = url;
}

std::string GameConfig::userFile() {
    const char* xdg = envOrNull("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored and the path under HOME is used.
    if (xdg && *xdg == '/') return std::string(xdg) + "/nuvelorima/nuvelorima.cfg";
    const char* home = envOrNull("HOME");
    return std::string(home ? home : ".") + "/.config/nuvelorima/nuvelorima.cfg";
}

GameConfig GameConfig::load() {
    GameConfig config;
    const char* file = envOrNull("NUVELORIMA_CONFIG");
    // Made absolute, so that the asset search paths are never looked along.
    std::error_code ec;
    const std::string name = std::filesystem::absolute(file ? file : userFile(), ec).string();
    std::string text;
    // A missing user file is normal and passes silently; only a file named through
    // NUVELORIMA_CONFIG is reported when it can't be read.
    if (!ec && stage::FileUtils::instance().readFile(name, text)) {
        config.parse(text);
    } else if (file) {
        stage::logError("config", "cannot read " + name);
    }
    if (const char* id = envOrNull("NUVELORIMA_ANALYTICS_TRACKING_ID")) config.analyticsTrackingId = id;
    if (const char* url = envOrNull("NUVELORIMA_PRIVACY_POLICY_URL"))
        config.setPrivacyPolicyUrl(url, "$NUVELORIMA_PRIVACY_POLICY_URL");
    return config;
}

GameConfig& gameConfig() {
    static GameConfig config = GameConfig::load();
    return config;
}

void reloadGameConfig() {
    gameConfig() = GameConfig::load();
}
