/*
 * Defines the game's process-wide variables and the two functions that set them in groups. The
 * reset repeats the initial values by hand, so a new variable or a changed default must be entered
 * in both places. The launch layout overrides four of these values, so a reset that comes after it
 * undoes the tall layout until it is applied again.
 */
#include "app/Globals.h"

int LevelSelection = 0;
bool isIphone5 = false;
int I5_Width = 0;
int I5_Height = 0;
float BtnScaleY = 1.0f;
float GlobalSizeX = 0;
float GlobalSizeY = 0;

bool isPlayBackground = true;
bool isPlayVocal = true;
bool isFirstTimeScale = false;
stage::Vec2 ScrollPosition;

int SelectedDress = 0;
int SelectedShoes = 0;
int SelectedGlass = 0;
int SelectedHair = 0;
int SelectedShocks = 0;
int SelectedCap = 0;
int SelectedHairband = 0;

unsigned int TagVocal = 0;
unsigned int TagSFX = 0;
unsigned int TagAnimation = 0;
std::string PreviousExpression;

MoreAppBTNCommon* MoreBTNExit = nullptr;
ParticleSetup* Toy_View = nullptr;
ParticleSetup* parti_wash_room = nullptr;
HintAnimation* hand = nullptr;
ParticleSetup* Prtcl_Class_Obj = nullptr;

std::string MoreAppPath;
bool isMoreAppShowFromService = false;
bool isshowFullAdAtLevelScreenFromService = false;
bool isBannerAdHide = false;
bool isFullAdClosed = false;
std::vector<std::string> MoreAppImgPaths;
std::vector<std::string> MoreAppImgLinks;
std::vector<std::string> MoreAppBtnImgPaths;
std::vector<std::string> MoreAppBtnImgLinks;
std::vector<int> MoreAppExtras;

void resetGlobals() {
    LevelSelection = 0;
    isIphone5 = false;
    I5_Width = 0;
    I5_Height = 0;
    BtnScaleY = 1.0f;
    GlobalSizeX = 0;
    GlobalSizeY = 0;
    isPlayBackground = true;
    isPlayVocal = true;
    isFirstTimeScale = false;
    ScrollPosition = stage::Vec2();
    SelectedDress = SelectedShoes = SelectedGlass = SelectedHair = 0;
    SelectedShocks = SelectedCap = SelectedHairband = 0;
    TagVocal = TagSFX = TagAnimation = 0;
    PreviousExpression.clear();
    // Only the pointers are dropped; the objects they point to are neither released nor destroyed
    // here.
    MoreBTNExit = nullptr;
    Toy_View = nullptr;
    parti_wash_room = nullptr;
    hand = nullptr;
    Prtcl_Class_Obj = nullptr;
    MoreAppPath.clear();
    isMoreAppShowFromService = false;
    isshowFullAdAtLevelScreenFromService = false;
    isBannerAdHide = false;
    isFullAdClosed = false;
    // Paired path and link lists are emptied together, so that neither is left longer than its
    // partner.
    MoreAppImgPaths.clear();
    MoreAppImgLinks.clear();
    MoreAppBtnImgPaths.clear();
    MoreAppBtnImgLinks.clear();
    MoreAppExtras.clear();
}

// Leaves GlobalSizeX and GlobalSizeY as they are; they are not part of these switches.
void useLaunchLayout() {
    isIphone5 = true;
    I5_Width = 120;
    I5_Height = 120;
    BtnScaleY = 0.8f;
}
