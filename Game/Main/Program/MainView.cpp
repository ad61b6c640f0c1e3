// The program's connections of the game view (see MainView.h).
#include "Game/Main/Program/MainView.h"

#include "Base/Rtl/Log.h"
#include "Engine/Agent/Agent.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Map/Map.h"
#include "Engine/Map/MapFrame.h"
#include "Engine/Map/Terrain/TrnQuery.h"
#include "Engine/Map/Terrain/TrnTerrain.h"
#include "Engine/Model/MdlInst.h"
#include "Engine/Gr/GrTransform.h"
#include "Engine/Services/PostProc/PostProcChain.h"
#include "Game/Char/CharAgent.h"
#include "Game/Char/CharReq.h"
#include "Game/Main/Program/MainAgentView.h"
#include "Game/Main/Program/MainCamWorld.h"
#include "Game/Main/Program/MainCoreAction.h"
#include "Game/Main/Program/MainMapStep.h"
#include "Game/Main/Program/MainRoute.h"
#include "Game/Main/Program/MainWalk.h"
#include "Game/Ui/Game/Camera/CamRig.h"
#include "Game/Ui/Game/Camera/GmCam.h"
#include "Game/Ui/Game/GmSkHelpers.h"
#include "Game/Ui/Game/View/GmView.h"
#include "Game/Ui/Game/View/GmViewFlows.h"
#include "Game/Ui/Game/View/GmViewInput.h"
#include "Game/Ui/Game/View/GmViewProjection.h"


namespace {

struct ViewWorld {
    MainViewHooks hooks = {};
    uint32_t focus = 0;     // the agent the camera was last pointed at
    uint32_t lastKind = ~0u;
    float elapsed = 0.0f;   // the prepare pass's, for the render pass
    bool viewComputed = false;
    TArray<HGrModel> models;
    // The last frame's camera and controlled character (x, y, angle), and
    // whether they moved since the frame before.
    GmViewCamera lastCamera = {};
    float lastAgent[3] = {};
    bool moving = false;
    // What was logged last of the player's camera moves: the zoom and
    // whether the mouse was turning the camera.
    float loggedDistance = 0.0f;
    bool mouseLook = false;
};
ViewWorld& W() {
    static ViewWorld s_world;
    return s_world;
}

void PrepareWorld(float elapsed, const GmViewCamera& camera) {
    ViewWorld& w = W();
    // The map's own clock (water, sky, the props' fades) may be held to a
    // fixed step; the models' and the agents' run with the frames.
    w.elapsed = MainMapStep(elapsed);
    w.viewComputed = false;
    w.models.Clear();
    if (!MapIsCreated() || camera.fov == 0.0f)
        return;  // no map, or the camera has no view yet
    // The models' clock (fades, sequences started by time) runs with the
    // world's frames.
    ModelTick(elapsed);
    MathVec3 dir;
    MapComputeView(w.elapsed, camera.eye, camera.target, &dir);
    w.viewComputed = true;
    if (w.hooks.gatherModels) {
        MapSetCollecting(true);
        w.hooks.gatherModels(elapsed, camera.eye, camera.target, &w.models);
        MapSetCollecting(false);
    }
}

bool RenderWorld(bool) {
    ViewWorld& w = W();
    if (!w.viewComputed || !MapIsCreated())
        return false;
    MapRender(w.elapsed, &w.models);
    return PostProcIsEnabled();
}

void RenderPost(bool) {
    ViewWorld& w = W();
    if (!w.viewComputed || !MapIsCreated())
        return;
    // The chain changes render targets, which it cannot do once the
    // interface has drawn in this frame: the map is drawn plainly then.
    const HGrDevice device = FrameGetDevice();
    if (device && PostProcIsEnabled() && GrDevInSubFrame(device))
        MapRenderPlain(nullptr);
    else
        MapRenderPost(nullptr);
    w.models.Clear();
    w.viewComputed = false;
}

}  // namespace

bool MainViewPointerRay(MathVec2 point, MathVec3* nearPoint, MathVec3* farPoint) {
    // Between frames the interface's drawing has left its own camera on the
    // transform stacks, so the world's is put there for the ray.
    const FrameId view = GmViewGet();
    const GmViewCamera& c = GmViewGetCamera();
    if (!view || c.fov == 0.0f || !std::isfinite(point.x) || !std::isfinite(point.y) ||
        (c.eye.x == c.target.x && c.eye.y == c.target.y && c.eye.z == c.target.z))
        return false;
    GrTransformPush(GR_TRANSFORM_VIEW);
    GrTransformPush(GR_TRANSFORM_PROJECTION);
    const bool valid = GmViewUpdateProjection(view, c.eye, c.target, c.fov, 2, nullptr);
    if (valid) {
        *nearPoint = GrTransformUnproject(point.x, point.y, false);
        *farPoint = GrTransformUnproject(point.x, point.y, true);
    }
    GrTransformPop(GR_TRANSFORM_PROJECTION, 1);
    GrTransformPop(GR_TRANSFORM_VIEW, 1);
    return valid && std::isfinite(nearPoint->x) && std::isfinite(farPoint->x);
}

namespace {

// Whispering the target's player: the chat window opens its own line for
// plain Enter, but a whisper needs the target's account name, which no agent
// record gives this client yet, so the request is only noted.
void OpenChat(bool whisperTarget) {
    LogWrite(LOG_DEBUG, "Chat: no whisper line for the target yet (%s)", whisperTarget ? "whisper" : "say");
}

// A skill key of the player's own bar (hero 0xFFFFFFFF: the controlled
// character; the heroes' keys are the hero bars' own).
void UseSkill(uint32_t hero, uint32_t slot) {
    const uint32_t agent = MainControlledAgent();
    if (hero != 0xFFFFFFFF || !agent || slot >= CHAR_SKILL_HOTKEYS || GmSkWorldGet().controlledAgent() != agent)
        return;
    const uint32_t refused = GmSkUseHotkey(agent, slot);
    LogWrite(LOG_DEBUG, "Skill bar: hotkey %u used (%u)", slot + 1, refused);
}

void ViewGone() {
    MainWalkReset();
    ViewWorld& w = W();
    w.focus = 0;
    w.lastKind = ~0u;
    w.models.Clear();
    w.viewComputed = false;
}

}  // namespace

bool MainViewCastPointer(MathVec2 point, CharPoint* hit) {
    const MapData* map = MapGetCurrent();
    if (!map || !map->terrain)
        return false;
    MathVec3 nearPoint, farPoint;
    float t = 0.0f;
    if (!MainViewPointerRay(point, &nearPoint, &farPoint) || !TrnQuerySegment(map->terrain, nearPoint, farPoint, &t)) {
        LogWrite(LOG_DEBUG, "Walk: no ground under the pointer");
        return false;
    }
    *hit = CharPoint{nearPoint.x + (farPoint.x - nearPoint.x) * t, nearPoint.y + (farPoint.y - nearPoint.y) * t, 0, 0};
    return true;
}

uint32_t MainControlledAgent() {
    const uint32_t agent = CharCliAgentGetControlled();
    return agent && AgentIsValid(agent) ? agent : 0;
}

void MainViewSetHooks(const MainViewHooks* hooks) {
    W().hooks = hooks ? *hooks : MainViewHooks{};
}

void MainViewCameraUpdate(float elapsed, MathVec3* eye, MathVec3* target, float* fov) {
    ViewWorld& w = W();
    const uint32_t agent = MainControlledAgent();
    if (agent && agent != w.focus) {
        w.focus = agent;
        GmCamSetFocusAgent(agent);
        LogWrite(LOG_DEBUG, "Camera: following agent %u", agent);
    }
    GmCamUpdate(elapsed, eye, target, fov);
    float now[3] = {0.0f, 0.0f, 0.0f};
    if (agent) {
        AgentVec2 p;
        AgentGetPos(&p, agent);
        now[0] = p.x, now[1] = p.y, now[2] = AgentGetAngle(agent);
    }
    const GmViewCamera& c = w.lastCamera;
    w.moving = c.fov != *fov || c.eye.x != eye->x || c.eye.y != eye->y || c.eye.z != eye->z ||
               c.target.x != target->x || c.target.y != target->y || c.target.z != target->z ||
               now[0] != w.lastAgent[0] || now[1] != w.lastAgent[1] || now[2] != w.lastAgent[2];
    w.lastCamera = {*eye, *target, *fov};
    for (int i = 0; i < 3; ++i)
        w.lastAgent[i] = now[i];
    const uint32_t kind = GmCamGetKind();
    if (kind != w.lastKind) {
        w.lastKind = kind;
        LogWrite(LOG_DEBUG, "Camera: kind %u", kind);
    }
    if (const CCamRig* rig = GmCamGetRig()) {
        if (rig->targetDistance != w.loggedDistance) {
            w.loggedDistance = rig->targetDistance;
            LogWrite(LOG_DEBUG, "Camera: distance %.0f", double(rig->targetDistance));
        }
        const bool looking = GmCamGetMode(GM_CAMERA_MODE_MOUSE_LOOK) != 0;
        if (w.mouseLook && !looking)
            LogWrite(LOG_DEBUG, "Camera: turned by the mouse to yaw %.2f", double(rig->yaw));
        w.mouseLook = looking;
    }
}

void MainViewCameraEnter(bool observing, bool outpost) {
    (void)outpost;
    GmCamReset();
    ViewWorld& w = W();
    w.focus = 0;
    w.lastKind = ~0u;
    w.loggedDistance = 0.0f;
    w.mouseLook = false;
    MainWalkReset();
    if (observing)
        return;  // the observer's camera is asked for by the observing code
    if (const uint32_t agent = MainControlledAgent()) {
        w.focus = agent;
        GmCamSetFocusAgent(agent);
        LogWrite(LOG_DEBUG, "Camera: following agent %u", agent);
    }
}

bool MainViewWorldMoves() {
    return GmViewGet() && W().moving;
}

uint32_t MainViewCameraFocus() {
    return W().focus;
}

GmViewServices MainViewServices() {
    GmViewServices s = GmViewDefaultServices();
    s.controlledAgent = MainControlledAgent;
    s.walkTick = MainWalkTick;
    s.cameraUpdate = MainViewCameraUpdate;
    s.cameraEnter = MainViewCameraEnter;
    s.prepareWorld = PrepareWorld;
    s.renderWorld = RenderWorld;
    s.renderPost = RenderPost;
    s.viewGone = ViewGone;
    s.routeEffects = MainRouteEffects();
    return s;
}

GmViewInputServices MainViewInputServices() {
    GmViewInputServices in = GmViewGetInputServices();
    in.agentValid = [](uint32_t agent) { return agent && AgentIsValid(agent); };
    in.controlledAgent = MainControlledAgent;
    // The map's kind and id as the view itself reads them: in a game map the
    // target keys cycle through foes, elsewhere through allies.
    const GmViewServices view = GmViewDefaultServices();
    in.inGameMap = view.inGameMap;
    in.mapId = view.mapId;
    in.competitiveCharacter = [] { return CharCliPlayerHasFlag11() != 0; };
    MainWalkFillInput(&in);
    MainCoreActionFillInput(&in);
    in.useSkill = UseSkill;
    in.openChat = OpenChat;
    // The world map key opens and closes the full-screen world map.
    in.toggleWorldMapFull = [] {
        if (const FrameId frame = GmViewGet())
            GmViewToggleWorldMap(frame);
    };
    return in;
}

void MainViewInstall() {
    GmCamSetWorld(MainCamWorldGet());
    MainWalkInstall();
    MainCoreActionInstall();
    GmViewServices services = MainViewServices();
    GmViewInputServices input = MainViewInputServices();
    // The agent views' entries (installed earlier, at program start).
    MainAgentViewFillServices(&services, &input);
    GmViewSetServices(&services);
    GmViewSetInputServices(&input);
}
