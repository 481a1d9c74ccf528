#pragma once
#include <string>
#include <vector>

#include "engine/core/Geometry.h"

// Process-wide state of the game. Every value here holds its initial value
// before any scene exists and is only touched on the engine's main thread.

class MoreAppBTNCommon;
class ParticleSetup;
class HintAnimation;

// --- current activity and layout switches ---
extern int LevelSelection;  // current activity number, 1 to 43
extern bool isIphone5;      // tall-screen layout: scene layers squash to 0.8 vertically
extern int I5_Width;        // design units added near the top edge on tall screens
extern int I5_Height;       // design units lifting objects near the top edge of a squashed layer
extern float BtnScaleY;     // button scale in the scenes whose layer is not squashed
extern float GlobalSizeX;   // window size at launch, before the design resolution
extern float GlobalSizeY;

// --- main screen switches ---
extern bool isPlayBackground;       // background music wanted
extern bool isPlayVocal;            // sound effects and spoken lines wanted
extern bool isFirstTimeScale;       // the first main screen has been squashed once
extern stage::Vec2 ScrollPosition;  // scroll offset of the level list

// --- dress-up choices, the only state one activity hands to a later one ---
extern int SelectedDress;
extern int SelectedShoes;
extern int SelectedGlass;
extern int SelectedHair;
extern int SelectedShocks;
extern int SelectedCap;
extern int SelectedHairband;

// --- sound ids: a new line of a kind stops the old one first ---
extern unsigned int TagVocal;           // the last spoken instruction
extern unsigned int TagSFX;             // the last long or looping tool sound
extern unsigned int TagAnimation;       // the last expression voice line
extern std::string PreviousExpression;  // animation name of the last voiced line

// --- running objects reached from call-backs (observers, never owners) ---
extern MoreAppBTNCommon* MoreBTNExit;   // the more-apps button shown inside the exit popup
extern ParticleSetup* Toy_View;         // particle layer of the toy scene
extern ParticleSetup* parti_wash_room;  // particle layer of the potty scene
extern HintAnimation* hand;             // hand hint of the potty scene
extern ParticleSetup* Prtcl_Class_Obj;  // particle layer of the bath scene

// --- what the host tells us (see AndroidJNI) ---
extern std::string MoreAppPath;                    // promotion image path
extern bool isMoreAppShowFromService;              // the host wants the more-apps button
extern bool isshowFullAdAtLevelScreenFromService;  // the host wants a full-screen ad at the level screen
extern bool isBannerAdHide;                        // the banner was hidden by an activity's level button
extern bool isFullAdClosed;                        // last value of the host's full-ad-closed call-back
// The promotion lists the host sends, each as the two arrays it gives.
extern std::vector<std::string> MoreAppImgPaths;
extern std::vector<std::string> MoreAppImgLinks;
extern std::vector<std::string> MoreAppBtnImgPaths;
extern std::vector<std::string> MoreAppBtnImgLinks;
extern std::vector<int> MoreAppExtras;

// Puts every global back to its initial value (a new process starts this way;
// tests call it between cases).
void resetGlobals();
// The layout switches the launch sets on every device: the tall layout (scene
// layers squash to 0.8), 120 units near the top edge, buttons of unsquashed
// layers at 0.8 vertically.
void useLaunchLayout();
