#pragma once
#include <string>

// The values of the game that differ between builds, publishers and homes:
// the analytics tracking id, the privacy-policy address, and whether captions
// start on. Everything else is fixed in code.
//
// Sources, later ones winning:
//   1. the defaults below;
//   2. the file named by $NUVELORIMA_CONFIG (the program's --config), else
//      the user's own "$XDG_CONFIG_HOME/nuvelorima/nuvelorima.cfg" (else
//      "~/.config/nuvelorima/nuvelorima.cfg"): lines of `key = value`, '#'
//      comments. Never a file from the art folders: whoever hands over art
//      must not choose where the child's browser goes;
//   3. the environment: $NUVELORIMA_ANALYTICS_TRACKING_ID, $NUVELORIMA_PRIVACY_POLICY_URL.
// A privacy-policy address that is not https is refused with a log line.
struct GameConfig {
    // No tracking id is built in: analytics stay anonymous until one is configured.
    std::string analyticsTrackingId;
    std::string privacyPolicyUrl = "https://nuvelorima.example/privacy";
    // `captions = on`: spoken lines are also shown as text from the start.
    bool captions = false;

    // Reads the sources above; an unreadable file or an unknown key is logged
    // and skipped, never fatal.
    static GameConfig load();
    // Applies `key = value` lines to this config.
    void parse(const std::string& text);
    // The user's configuration file, whether it exists or not.
    static std::string userFile();

private:
    void setPrivacyPolicyUrl(const std::string& url, const std::string& from);
};

// The configuration in use; loaded at the first call (launch loads it again).
GameConfig& gameConfig();
void reloadGameConfig();
