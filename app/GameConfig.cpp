#include "app/GameConfig.h"

#include <cstdlib>
#include <sstream>

#include "engine/core/EventLog.h"
#include "engine/io/FileUtils.h"

namespace {

std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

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
            privacyPolicyUrl = value;
        } else {
            stage::logError("config", "unknown key '" + key + "' on line " + std::to_string(number));
        }
    }
}

GameConfig GameConfig::load() {
    GameConfig config;
    const char* file = envOrNull("NUVELORIMA_CONFIG");
    std::string name = file ? file : "nuvelorima.cfg";
    std::string text;
    if (stage::FileUtils::instance().readFile(name, text)) {
        config.parse(text);
    } else if (file) {
        stage::logError("config", "cannot read " + name);
    }
    if (const char* id = envOrNull("NUVELORIMA_ANALYTICS_TRACKING_ID")) config.analyticsTrackingId = id;
    if (const char* url = envOrNull("NUVELORIMA_PRIVACY_POLICY_URL")) config.privacyPolicyUrl = url;
    return config;
}

GameConfig& gameConfig() {
    static GameConfig config = GameConfig::load();
    return config;
}

void reloadGameConfig() {
    gameConfig() = GameConfig::load();
}
