/*
 * Takes the host's calls and copies their values into globals, or passes them on to the director.
 * Each list received replaces the earlier one whole, and nothing tells a scene that a value has
 * changed.
 */
#include "app/AndroidJNI.h"

#include "app/Globals.h"
#include "engine/host/Host.h"
#include "engine/runtime/Director.h"

namespace AndroidJNI {

void getMorePath(const std::string& path) {
    MoreAppPath = path;
}

// The global has the same name as this function, so the leading :: is needed to reach it.
void isMoreAppShowFromService(bool show) {
    ::isMoreAppShowFromService = show;
}

void isshowFullAdAtLevelScreenFromService(bool show) {
    ::isshowFullAdAtLevelScreenFromService = show;
}

void PauseView() {
    stage::Director::getInstance()->pause();
}

void ResumeView() {
    stage::Director::getInstance()->resume();
}

void FullAdClosedCallback(bool closed) {
    isFullAdClosed = closed;
}

void getMoreAppImgPath(const std::vector<std::string>& paths, const std::vector<std::string>& links) {
    MoreAppImgPaths = paths;
    MoreAppImgLinks = links;
}

void getMoreAppBtnImgPath(const std::vector<std::string>& paths, const std::vector<std::string>& links) {
    MoreAppBtnImgPaths = paths;
    MoreAppBtnImgLinks = links;
}

void getMoreAppExtras(const std::vector<int>& extras) {
    MoreAppExtras = extras;
}

// The size is ignored; what counts is whether a scene is running. Once one is, the call does
// nothing.
void ScaleMyView(const std::string&) {
    if (!stage::Director::getInstance()->getRunningScene())
        stage::Host::callStaticVoidMethod(kHostJniClass, "taskbarRemoveCallback", "()V");
}

void InternetTrueCallback() {}

void InternetFalseCallback() {}

void SignInSuccessfully() {}

void SignOutSuccessfully() {}

}  // namespace AndroidJNI
