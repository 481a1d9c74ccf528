#pragma once

// Calls into the host application (advertising and cross-promotion). Each
// operation calls one static host method, fire and forget.
class demoClass {
public:
    // "mainScreenTrue" / "mainScreenFalse": the host's promotion popup of the home screen.
    static void VEKPromotion_ShowHomeScreenPopup(bool on);
    static void VEKPromotion_ShowMoreButton();
    static void VEKPromotion_HideMoreButton();
    static void ShowFullScreenAd();
    static void Show_Banner();
    static void Hide_Banner();
    static void MoreAppBTNOnClickListener(bool clicked);
    static void getInstance();
};

// The host classes the bridge calls.
inline constexpr const char* kHostActivityClass = "AppActivity";
inline constexpr const char* kHostAdActivityClass = "VEKActivity";
