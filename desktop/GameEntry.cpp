#include "desktop/GameEntry.h"

#include "desktop/SmokeScene.h"

namespace desktop {

// The game's application delegate plugs in here, in place of the program's
// own smoke scene: return {"Nuvelorima", nuvelorimaStartGame, <the activity table's opener>}.
GameEntry gameEntry() { return smokeSceneEntry(); }

}  // namespace desktop
