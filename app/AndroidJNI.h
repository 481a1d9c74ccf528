#pragma once
#include <string>
#include <vector>

// The call-backs the host application sends. They only store what they are
// given in the globals (or pause and resume the director); scenes read the
// globals on later frames. The desktop program and tests call them directly.
namespace AndroidJNI {

void getMorePath(const std::string& path);
void isMoreAppShowFromService(bool show);
void isshowFullAdAtLevelScreenFromService(bool show);
void PauseView();
void ResumeView();
void FullAdClosedCallback(bool closed);
void getMoreAppImgPath(const std::vector<std::string>& paths, const std::vector<std::string>& links);
void getMoreAppBtnImgPath(const std::vector<std::string>& paths, const std::vector<std::string>& links);
void getMoreAppExtras(const std::vector<int>& extras);
// While no scene runs yet, tells the host it may remove its task bar.
void ScaleMyView(const std::string& size);
void InternetTrueCallback();
void InternetFalseCallback();
void SignInSuccessfully();
void SignOutSuccessfully();

}  // namespace AndroidJNI

// The host class that receives the bridge's own call-back.
inline constexpr const char* kHostJniClass = "AndroidJNI";
