// The program's connections of the agent views (see MainAgentView.h).
#include "Game/Main/Program/MainAgentView.h"

#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Log.h"
#include "Engine/Agent/Agent.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Gr/GrTextureFile.h"
#include "Engine/Gr/GrTransform.h"
#include "Engine/Map/Map.h"
#include "Engine/Map/MapOverlay.h"
#include "Engine/Map/MapVis.h"
#include "Game/AgentView/AgentView.h"
#include "Game/Char/CharMsgRead.h"
#include "Game/Char/CharRelay.h"
#include "Game/Char/CharReq.h"
#include "Game/Cinematic/CiWorld.h"
#include "Game/Mission/MissionCli.h"

#include <cmath>

namespace {

// The ring textures, made with the first ring and kept for the program's life.
HGrTexture s_ringTexture = nullptr;
HGrTexture s_dashedTexture = nullptr;

HGrTexture RingTexture(uint32_t fileId, HGrTexture* slot) {
    if (!*slot) {
        char16_t path[FILE_ID_MAX_PATH];
        FileIdToPath(fileId, path);
        *slot = GrTextureCreateFromFile(path, 32);
    }
    return *slot;
}

bool AgentPointOf(uint32_t agent, AvAgentPoint* out) {
    if (!AgentExists(agent))
        return false;
    AgentPoint p;
    AgentGetPoint(&p, agent);
    if (!AgentPointIsValid(p))
        return false;
    *out = AvAgentPoint{p.x, p.y, p.plane, 0};
    return true;
}

MathVec2 AgentVelocityOf(uint32_t agent) {
    if (!AgentExists(agent))
        return {0, 0};
    AgentVec2 v;
    AgentGetVelocity(&v, agent);
    return {v.x, v.y};
}

MathVec2 AgentDirectionOf(uint32_t agent) {
    if (!AgentExists(agent))
        return {0, 0};
    AgentVec2 v;
    AgentGetDirection(&v, agent);
    return {v.x, v.y};
}

bool MapRectOf(MathRect* rect) {
    const MapData* map = MapGetCurrent();
    if (!map)
        return false;
    *rect = {map->params.x0, map->params.y0, map->params.x1, map->params.y1};
    return true;
}

// Flat ground at 0 until the map answers altitudes.
bool GroundOf(const AvAgentPoint&, float, float* altitude, MathVec3* normal) {
    *altitude = 0;
    *normal = {0, 0, -1};
    return true;
}

AvOverlay OverlayCreate(float size, uint32_t art) {
    HGrTexture textures[2] = {};
    uint32_t flags[2] = {};
    uint32_t layers = 1;
    switch (art) {
        case SELECT_ART_DASHED:
            textures[0] = RingTexture(AV_SELECT_DASHED_TEXTURE_FILE, &s_dashedTexture);
            flags[0] = 0x12;
            break;
        case SELECT_ART_PULSE:
            textures[0] = textures[1] = RingTexture(AV_SELECT_TEXTURE_FILE, &s_ringTexture);
            flags[0] = flags[1] = 6;
            layers = 2;
            break;
        default:
            textures[0] = RingTexture(AV_SELECT_TEXTURE_FILE, &s_ringTexture);
            flags[0] = 2;
            break;
    }
    if (!textures[0])
        return 0;
    HMapOverlay overlay = MapOverlayCreateRadius(size > 0 ? size : 1.0f, layers, textures, flags);
    if (!overlay)
        return 0;
    if (art == SELECT_ART_DASHED) {
        const MapOverlayLayerParam p[] = {{0, 6, 0.7853982f}};
        MapOverlaySetLayerParams(overlay, 1, p);
    } else if (art == SELECT_ART_PULSE) {
        const MapOverlayLayerParam p[] = {
            {0, 3, 0.25f}, {0, 5, 1.0f / 3.0f}, {1, 3, 0.25f}, {1, 5, 1.0f / 3.0f}, {1, 4, 1.5f}};
        MapOverlaySetLayerParams(overlay, 5, p);
    }
    return reinterpret_cast<AvOverlay>(overlay);
}

void OverlaySetPosition(AvOverlay overlay, const AvAgentPoint& p, MathVec2 dir) {
    MapOverlaySetPosition(reinterpret_cast<HMapOverlay>(overlay), MapOverlayPosition{p.x, p.y, p.surface, 0}, dir);
}

bool OverlaySetColor(AvOverlay overlay, uint32_t argb) {
    MapOverlaySetColor(reinterpret_cast<HMapOverlay>(overlay), argb);
    return true;
}

void OverlayClose(AvOverlay overlay) {
    MapOverlayClose(reinterpret_cast<HMapOverlay>(overlay));
}

bool ScreenRay(MathVec2 s, MathVec3* nearPoint, MathVec3* farPoint) {
    *nearPoint = GrTransformUnproject(s.x, s.y, false);
    *farPoint = GrTransformUnproject(s.x, s.y, true);
    return std::isfinite(nearPoint->x) && std::isfinite(farPoint->x);
}

void Broadcast(uint32_t code, const uint32_t words[], uint32_t count) {
    if (count == 1)
        FrameBroadcast(code, reinterpret_cast<void*>(uintptr_t(words[0])), nullptr);
    else
        FrameBroadcast(code, const_cast<uint32_t*>(words), nullptr);
}

uint32_t PlayerAgent() {
    return 0;  // the character views name the player's own agent (0xbd)
}

// The character client's relay: 0xbd names the agent the camera follows.
void RelayToViews(uint32_t id, const void* msg) {
    if (id == 0xbd && AvIsRunning())
        AvFollowAgent(CharMsgWord(msg, 1));
}

bool ViewValidate(uint32_t agent) {
    return AvIsRunning() && AvValidate(agent);
}

bool ViewPos(uint32_t agent, MathVec3* pos) {
    return AvIsRunning() && AvGetPos(agent, pos);
}

float ViewHeight(uint32_t agent) {
    float h = 0;
    if (AvIsRunning())
        AvGetHeight(agent, &h);
    return h;
}

void EnterCinematic() {
    if (AvIsRunning())
        AvEnterCinematic();
}

void LeaveCinematic() {
    if (AvIsRunning())
        AvLeaveCinematic();
}

}  // namespace

void MainAgentViewInstall() {
    AvWorld w;
    w.agentPoint = AgentPointOf;
    w.agentVelocity = AgentVelocityOf;
    w.agentDirection = AgentDirectionOf;
    w.agentValid = AgentIsValid;
    // The map-load receiver clears the agents as it enters the next map
    // (AgentEnterMap), so the views' shut-down leaves them.
    w.agentClear = nullptr;
    w.maxAgentId = AGENT_ID_CAP - 1;
    w.playerAgent = PlayerAgent;
    w.queryAltitude = GroundOf;
    w.mapRect = MapRectOf;
    w.overlayCreate = OverlayCreate;
    w.overlaySetPosition = OverlaySetPosition;
    w.overlaySetColor = OverlaySetColor;
    w.overlayClose = OverlayClose;
    w.screenRay = ScreenRay;
    w.broadcast = Broadcast;
    w.sendTargets = CharCliSendC1;
    AvSetWorld(w);

    CineWorldApi cine = CineGetWorldApi();
    cine.avEnterCinematic = EnterCinematic;
    cine.avLeaveCinematic = LeaveCinematic;
    cine.avValidate = ViewValidate;
    cine.avGetPos = ViewPos;
    cine.avGetHeight = ViewHeight;
    CineSetWorldApi(cine);
}

void MainAgentViewLeaveMap() {
    if (AvIsRunning())
        AvShutdown();
}

void MainAgentViewEnterMap() {
    const uint32_t kind = MissionCliGetMap();
    AvInit(kind < AV_MAPS ? kind : AV_MAP_GAME);
    LogWrite(LOG_DEBUG, "AgentView: started on the map");
}

// The relay's agent hooks: set with the character client's other hand-offs.
void MainAgentViewFillRelay(CharRelayApi* relay) {
    relay->agentView = RelayToViews;
    relay->agentExists = AgentExists;
}
