/*
 * Forwards each operation to one static host method that takes no argument and gives no result.
 */
#include "app/demoClass.h"

#include "engine/host/Host.h"

namespace {
// "()V" is the JNI signature for no parameters and a void return.
void callActivity(const char* method) {
    stage::Host::callStaticVoidMethod(kHostActivityClass, method, "()V");
}
}  // namespace

void demoClass::VEKPromotion_ShowHomeScreenPopup(bool on) {
    // With no argument to pass, the flag has to choose between two method names.
    callActivity(on ? "mainScreenTrue" : "mainScreenFalse");
}

void demoClass::VEKPromotion_ShowMoreButton() {
    callActivity("showMore");
}

void demoClass::VEKPromotion_HideMoreButton() {
    callActivity("hideMore");
}

void demoClass::ShowFullScreenAd() {
    // This method belongs to the other host class, so callActivity can't be used.
    stage::Host::callStaticVoidMethod(kHostAdActivityClass, "showInterstitialAd", "()V");
}

void demoClass::Show_Banner() {
    callActivity("adshow");
}

void demoClass::Hide_Banner() {
    callActivity("adhide");
}

// The host's method takes no argument: the click itself is the message.
void demoClass::MoreAppBTNOnClickListener(bool) {
    callActivity("MoreAppBTNOnClickListenerF");
}

void demoClass::getInstance() {
    callActivity("getInstance");
}
