// The observer windows' world (see ObWorld.h).
#include "Game/Ui/Game/Observe/ObWorld.h"

#include "Base/Rtl/Time.h"
#include "Game/Mission/MissionStores.h"
#include "Game/Ui/Game/Camera/GmCam.h"

namespace {

constexpr uint32_t kCameraModeObserver = 8;

// Camera mode 8 follows the panel's box. The game server's camera request
// (32) has no sender in the character client yet.
void ObserverCamera(bool on) {
    GmCamSetMode(kCameraModeObserver, on ? 1 : 0);
}

const ObWorld kDefault = {
    MissionCliGetObserveCount,
    MissionCliObserveGetGame,
    MissionCliObserveFindGame,
    MissionCliRequestObserveList,
    MissionCliObserveGame,
    ObserverCamera,
    TimeGetMs,
};
const ObWorld* s_world = &kDefault;

}  // namespace

void ObSetWorld(const ObWorld* world) {
    s_world = world ? world : &kDefault;
}

const ObWorld& ObGetWorld() {
    return *s_world;
}
