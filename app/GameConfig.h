#pragma once
#include <string>

// The two values of the game that differ between builds and publishers: the
// analytics tracking id and the privacy-policy address. Everything else is
// fixed in code.
//
// Sources, later ones winning:
//   1. the defaults below;
//   2. the file "nuvelorima.cfg" found along the asset search paths (or the
//      file named by $NUVELORIMA_CONFIG), lines of `key = value`, '#' comments;
//   3. the environment: $NUVELORIMA_ANALYTICS_TRACKING_ID, $NUVELORIMA_PRIVACY_POLICY_URL.
struct GameConfig {
    // No tracking id is built in: analytics stay anonymous until one is configured.
    std::string analyticsTrackingId;
    std::string privacyPolicyUrl = "https://nuvelorima.example/privacy";

    // Reads the sources above; an unreadable file or an unknown key is logged
    // and skipped, never fatal.
    static GameConfig load();
    // Applies `key = value` lines to this config.
    void parse(const std::string& text);
};

// The configuration in use; loaded at the first call (launch loads it again).
GameConfig& gameConfig();
void reloadGameConfig();
