// The map-load receiver (see MainMap.h). The game view takes this over once
// it draws the world; until then a hidden frame loads the map.
#include "Game/Main/Program/MainMap.h"

#include "Game/Main/Program/MainAgentView.h"

#include "Base/Rtl/Log.h"
#include "Engine/Agent/Agent.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Map/Map.h"
#include "Engine/Map/MapOps.h"
#include "Engine/Map/MapPathChunk.h"
#include "Engine/Map/MapQuery.h"
#include "Engine/Sound/SndInt.h"
#include "Game/Mission/MissionCli.h"
#include "Game/Mission/MissionWorld.h"

namespace {

// The receiver's child code under the root; no screen uses it.
constexpr uint32_t MAIN_MAP_CHILD = 0x4D4150;

int32_t ReceiverProc(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
        case FRAME_MSG_CREATE:
            FrameRegisterMsg(hdr.frameId, MISSION_MSG_MAP_LOAD);
            return 1;
        case MISSION_MSG_MAP_LOAD: {
            auto* msg = static_cast<MissionMsgMapLoad*>(data);
            if (!msg || !msg->path)
                return 0;
            // The views read their agents until they go: they stop before
            // the map and its agents change, and start on the new map.
            MainAgentViewLeaveMap();
            MapCreate(msg->path, nullptr, 0);
            MapSetMissionId(msg->mission);
            if (MainMapEnterAgents())
                MainAgentViewEnterMap();
            if (msg->loaded)
                *msg->loaded = 1;
            return 1;
        }
        default:
            return FrameCallBase(hdr, data, out);
    }
}

// The map is loaded by the receiver; a file in the archive no longer stands
// in for it.
bool NoStandIn(uint32_t) {
    return false;
}

}  // namespace

bool MainMapEnterAgents() {
    const MapData* map = MapGetCurrent();
    if (!map)
        return false;
    // The agents of the map left go, and the server's agents of this one
    // are placed on its rectangle from here on.
    const MapParams& p = map->params;
    if (!AgentEnterMap(AgentRect{p.x0, p.y0, p.x1, p.y1})) {
        LogWrite(LOG_ERROR, "Map: the agents cannot enter the map (%g %g %g %g)", double(p.x0), double(p.y0),
                 double(p.x1), double(p.y1));
        return false;
    }
    LogWrite(LOG_DEBUG, "Map: agents entered the map %g %g %g %g", double(p.x0), double(p.y0), double(p.x1),
             double(p.y1));
    return true;
}

void MainMapInstall() {
    if (FrameGetChild(FrameGetRoot(), MAIN_MAP_CHILD))
        return;
    const FrameId receiver = FrameCreate(0, 0, MAIN_MAP_CHILD, ReceiverProc, 0, nullptr);
    if (!receiver) {
        LogWrite(LOG_ERROR, "Map: the map-load receiver could not be made");
        return;
    }
    FrameShow(receiver, false);
    MissionCliWorld world = MissionCliGetWorld();
    world.mapIsLoaded = MapIsCreated;
    // Without a map there is no path data to fall out of step.
    world.mapPathInStep = [] { return !MapIsCreated() || MapPathCheck(); };
    world.mapFilePresent = NoStandIn;
    MissionCliSetWorld(world);
    MapSetPathHooks(&MapPathDataHooks());
    // Sounds behind walls and hills are muffled: the sound module tests its
    // voices' lines of sight against the props' solids and the terrain.
    SndMapHooks hooks;
    hooks.isLoaded = MapIsCreated;
    hooks.testSight = [](const MathVec3& from, const MathVec3& to, float* fraction) {
        return MapLineOfSight(from, to, MAP_SIGHT_KIND_B | MAP_SIGHT_TERRAIN, fraction, 0) != 0;
    };
    SndSetMapHooks(hooks);
    LogWrite(LOG_DEBUG, "Map: the sound module's sight hook is installed");
}
