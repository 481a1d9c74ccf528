#include "app/GoogleAnalytics.h"

#include "engine/host/Host.h"

namespace {
void callAnalytics(const char* method, const std::string& argument) {
    // A host without the method is logged as "Failed to find static method of …"
    // under the analytics tag.
    stage::Host::setLogTag(kHostAnalyticsClass, kAnalyticsLogTag);
    stage::Host::callStaticVoidMethod(kHostAnalyticsClass, method, "(Ljava/lang/String;)V", argument);
}
}  // namespace

void GoogleAnalytics::sendScreen(const std::string& name) {
    callAnalytics("sendScreen", name);
}

void GoogleAnalytics::setTrackerWithTrackingId(const std::string& id) {
    callAnalytics("setTrackerWithTrackingId", id);
}
