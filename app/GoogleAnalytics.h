#pragma once
#include <string>

// Analytics through the host: screen names and the tracker's id.
class GoogleAnalytics {
public:
    static void sendScreen(const std::string& name);
    static void setTrackerWithTrackingId(const std::string& id);
};

// The host's analytics class and the tag its failures are logged under.
inline constexpr const char* kHostAnalyticsClass = "GoogleAnalytics";
inline constexpr const char* kAnalyticsLogTag = "GoogleAnalyticsJni";
