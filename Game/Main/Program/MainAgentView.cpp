// The program's connections of the agent views (see MainAgentView.h).
#include "Game/Main/Program/MainAgentView.h"

#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Log.h"
#include "Engine/Agent/Agent.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Gr/GrTextureFile.h"
#include "Engine/Map/Environment/EnvApi.h"
#include "Engine/Map/Map.h"
#include "Engine/Map/MapOverlay.h"
#include "Engine/Map/Terrain/TrnQuery.h"
#include "Game/AgentView/AgentView.h"
#include "Game/AgentView/AvCharApi.h"
#include "Game/AgentView/AvShadow.h"
#include "Game/AgentView/AvShadowView.h"
#include "Game/Char/CharAgent.h"
#include "Game/Char/CharCli.h"
#include "Game/Char/CharMsgRead.h"
#include "Game/Char/CharObject.h"
#include "Game/Char/CharRelay.h"
#include "Game/Char/CharReq.h"
#include "Game/Cinematic/CiWorld.h"
#include "Game/Composite/CpsApi.h"
#include "Game/Composite/CpsModelOps.h"
#include "Game/Const/ConstSkill.h"
#include "Game/Const/ConstVisual.h"
#include "Game/Guild/GuildCli.h"
#include "Game/Main/Program/MainCharView.h"
#include "Game/Main/Program/MainView.h"
#include "Game/Main/Program/MainWorldObjects.h"
#include "Game/Mission/MissionCli.h"
#include "Game/Pref/Pref.h"
#include "Game/Ui/Game/AgentText/AtName.h"
#include "Game/Ui/Game/View/GmView.h"
#include "Game/Ui/Game/View/GmViewInput.h"
#include "Game/Ui/Game/View/GmViewRoute.h"

#include <cmath>

namespace {

// The ring textures, made with the first ring and kept for the program's life.
HGrTexture s_ringTexture = nullptr;
HGrTexture s_dashedTexture = nullptr;
HGrTexture s_blobTexture = nullptr;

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

// The terrain's altitude under the disc; a map without terrain is flat at 0.
bool GroundOf(const AvAgentPoint& point, float radius, float* altitude, MathVec3* normal) {
    const MapData* map = MapGetCurrent();
    if (!map || !map->terrain) {
        *altitude = 0;
        *normal = {0, 0, -1};
        return true;
    }
    return TrnQueryAltitude(map->terrain, MathCircle{point.x, point.y, radius}, altitude, normal) != 0;
}

float RayCast(const MathVec3& origin, const MathVec3& dir, float maxDist) {
    const MapData* map = MapGetCurrent();
    float distance = maxDist;
    if (map && map->terrain)
        TrnQueryRay(map->terrain, origin, dir, &distance);
    return distance;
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
        case AV_OVERLAY_ART_SHADOW:
            // Layer word 10: the texture darkens the ground it covers by
            // the shadow's colour rather than painting that colour on it.
            textures[0] = RingTexture(AV_SHADOW_BLOB_TEXTURE_FILE, &s_blobTexture);
            flags[0] = 10;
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

// A shadow's silhouette texture, or its blob again.
void OverlaySetTexture(AvOverlay overlay, HGrTexture texture) {
    if (HGrTexture shown = texture ? texture : s_blobTexture)
        MapOverlaySetLayerTexture(reinterpret_cast<HMapOverlay>(overlay), 0, shown);
}

void OverlaySetRect(AvOverlay overlay, const MathRect& rect) {
    MapOverlaySetRect(reinterpret_cast<HMapOverlay>(overlay), rect);
}

// The sun's elevation of the current map's light, for the silhouettes.
float SunElevation() {
    const MapData* map = MapGetCurrent();
    return map && map->environment ? EnvGetLightParams(map->environment, 1).sunAngle : AV_SHADOW_SUN_MIN;
}

// The current map's light as the shadows read it. The environment keeps no
// shadow offset or colour of its own: none and white.
void MapLight(AvShadowLight* light) {
    const MapData* map = MapGetCurrent();
    if (!map || !map->environment)
        return;
    const EnvLightParams params = EnvGetLightParams(map->environment, 0);
    light->r = params.color1.r;
    light->g = params.color1.g;
    light->b = params.color1.b;
    light->intensity = params.intensity1;
}

void OverlayClose(AvOverlay overlay) {
    MapOverlayClose(reinterpret_cast<HMapOverlay>(overlay));
}

void SendTargets(uint32_t shown, uint32_t secondary) {
    LogWrite(LOG_DEBUG, "AgentView: targets %u %u sent", shown, secondary);
    CharCliSendC1(shown, secondary);
}


// The player's own agent: the player record's, else the agent the client
// controls.
uint32_t PlayerAgent() {
    const uint32_t agent = CharCliPlayerGetAgent(MissionCliGetPlayerId());
    return agent ? agent : MainControlledAgent();
}

// Until something else is followed, the camera's focus is the player's own
// character once it has a view.
void FollowPlayer() {
    if (AvGetFocusAgent() || AvGetFocusMarker())
        return;
    const uint32_t player = PlayerAgent();
    if (player && ManagerFindAgent(player))
        AvFollowAgent(player);
}

// The world frame's model gathering: the views' models and ghosts.
void GatherModels(float elapsed, const MathVec3&, const MathVec3&, TArray<HGrModel>* models) {
    std::vector<HGrModel> list;
    AvRender(elapsed, &list, nullptr, nullptr);
    for (HGrModel m : list)
        models->Add(m);
}

// The game view's calls of the views.
void Tick(float elapsed) {
    FollowPlayer();
    // Composites finish their pieces (and the figures' data file its load)
    // only outside a frame's drawing.
    if (CompositeModel().canBuild())
        CompositeUpdate();
    AvUpdate(elapsed);
}

uint32_t PickForView(MathVec2 point, uint32_t mask) {
    return AvPick(mask, point);
}

uint32_t PickForInput(MathVec2 point, uint32_t mask, uint32_t kindFilter) {
    const uint32_t agent = AvPick(mask, point);
    return !kindFilter || AvGetKind(agent) == kindFilter ? agent : 0;
}

bool TargetIsManual() {
    return AvSelectGetManualTarget() != 0;
}

void TargetNearest(uint32_t mask) {
    FollowPlayer();
    const uint32_t agent = AvTargetNearest(mask);
    LogWrite(LOG_DEBUG, "AgentView: nearest target of 0x%x: %u", mask, agent);
}

void TargetNext(uint32_t mask, bool forward) {
    FollowPlayer();
    const uint32_t agent = forward ? AvTargetNext(mask) : AvTargetPrev(mask);
    LogWrite(LOG_DEBUG, "AgentView: %s target of 0x%x: %u", forward ? "next" : "previous", mask, agent);
}

// The character client's relay: 0xbd names the agent the camera follows;
// the character views' table and the world's objects take theirs.
void RelayToViews(uint32_t id, const void* msg) {
    if (!AvIsRunning())
        return;
    if (id == 0xbd)
        AvFollowAgent(CharMsgWord(msg, 1));
    else if (!MainCharViewRelay(id, msg))
        MainWorldObjectsRelay(id, msg);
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

// Character figures -------------------------------------------------------------

constexpr uint32_t kAppearanceWord = 3;  // class data word: the packed appearance
constexpr uint32_t kFlagsWord = 4;       // class data word: the class flags
constexpr uint32_t kEquipPieces = 5;     // visible armour pieces an appearance record dresses

bool IsPlayerClass(uint32_t classId) {
    return (classId & CHAR_CLASS_BASE_MASK) == CHAR_CLASS_PLAYER_BASE;
}

// A character's composite: a player's (or a look the server sent) from its
// appearance and armour, any other character's from its class's model.
bool BuildFigure(uint32_t agent, uint32_t classId, uint32_t player, bool own, uint32_t detail, const MathVec3& pos,
                 AvCharFigure* out) {
    HModel model = nullptr;
    float scale = 1.0f;
    const uint32_t flags = own ? uint32_t(COMPOSITE_FLAG_MODEL_272) : 0u;
    const uint32_t look = CharCliAgentGetComposite(agent);
    if (look) {
        HCompositePlayer composite = CompositeCreatePlayer(flags, detail, look, pos, &model, &scale);
        for (uint32_t piece = 0; piece < kEquipPieces; ++piece) {
            const uint32_t w = CharCliAgentGetEquipModel(agent, piece);
            if (w)
                CompositeSetItem(composite, w & 0xffff, CharCliAgentGetEquipDye(agent, piece),
                                 w < 0x10000 ? COMPOSITE_DEFAULT_TINT : w >> 16);
        }
        out->composite = reinterpret_cast<uintptr_t>(CompositeOf(composite));
    } else if (player || IsPlayerClass(classId)) {
        const uint32_t appearance = CharCliClassGetData(classId)[kAppearanceWord];
        HCompositePlayer composite = CompositeCreatePlayer(flags, detail, appearance, pos, &model, &scale);
        out->composite = reinterpret_cast<uintptr_t>(CompositeOf(composite));
    } else {
        out->composite = reinterpret_cast<uintptr_t>(CompositeCreateMonsterFromClass(agent, classId, pos, &model, &scale));
    }
    out->model = model;
    out->scale = scale;
    return out->composite != 0;
}

void CloseFigure(uintptr_t composite) {
    if (composite)
        HandleClose(HandleRecOf(reinterpret_cast<HComposite>(composite)));
}

void SetOwnFigure(uintptr_t composite) {
    CompositeSetCurrent(reinterpret_cast<HCompositePlayer>(composite));
}

bool CanBuildFigures() {
    return CompositeModel().canBuild();
}

// A guild of the own guild's alliance whose tag shows as an ally's: the
// roster must hold more than the player.
bool AllyGuild(uint32_t guild) {
    return GuildCliIsAllied(guild) && GuildCliGetMemberCount() > 1;
}

// Once the camera is set for the frame, the name tags follow their agents.
void PlaceNameTags(float) {
    AtNameUpdate(GmViewGet());
}

uint32_t ClassFlags(uint32_t classId) {
    return CharCliClassGetData(classId)[kFlagsWord];
}

uint32_t ClassAppearance(uint32_t classId) {
    return CharCliClassGetData(classId)[kAppearanceWord];
}

// The model file of an effect of the constant tables (0: none).
uint32_t EffectFile(uint32_t effect) {
    const ConstEffect* e = ConstEffectGetData(effect);
    return e ? e->fileId : 0;
}

// A skill's record as its deeds show it.
bool SkillOf(uint32_t id, AvCharSkill* out) {
    const ConstSkillData* skill = id < SKILLS ? ConstSkillGetData(id) : nullptr;
    if (!skill)
        return false;
    *out = AvCharSkill{skill->activation, skill->type, skill->flags};
    return true;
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
    w.rayCast = RayCast;
    w.mapRect = MapRectOf;
    w.overlayCreate = OverlayCreate;
    w.overlaySetPosition = OverlaySetPosition;
    w.overlaySetColor = OverlaySetColor;
    w.overlayClose = OverlayClose;
    w.overlaySetTexture = OverlaySetTexture;
    w.overlaySetRect = OverlaySetRect;
    w.sunElevation = SunElevation;
    w.mapLight = MapLight;
    w.screenRay = MainViewPointerRay;
    w.gamepadActive = FrameIsGamepadActive;
    // The client does not draw the health bars and the pointer yet: the
    // pictures of its walks through the world are taken without them.
    w.overheadBars = false;
    w.broadcast = MainAgentViewBroadcast;
    w.sendTargets = SendTargets;
    MainWorldObjectsInstall(&w);
    AvSetWorld(w);
    // Characters cast shadows; their quality follows the stored preference
    // (each map entry reads it, the options set it at once).
    AvShadowSetEnabled(true);

    AvCharWorld figures;
    figures.buildFigure = BuildFigure;
    figures.closeFigure = CloseFigure;
    figures.setOwnFigure = SetOwnFigure;
    figures.canBuild = CanBuildFigures;
    figures.figureGeneration = CompositeGetDataGeneration;
    figures.allegiance = CharCliAgentGetAllegiance;
    figures.ownPlayer = MissionCliGetPlayerId;
    figures.classFlags = ClassFlags;
    figures.classAppearance = ClassAppearance;
    figures.effectFile = EffectFile;
    figures.skill = SkillOf;
    figures.agentName = CharCliAgentGetName;
    figures.guildTag = GuildCliGetTag;
    figures.ownGuild = GuildCliGetPlayerGuild;
    figures.allyGuild = AllyGuild;
    AvCharSetWorld(figures);
    // The labels the views show become name tags over the agents.
    GmViewSetRouteProc(GM_ROUTE_PROC_NAME_LABEL, AtNameProc);

    // The game view's per-frame calls and its selection input (again when
    // the world frame installs its services); the world frame gathers the
    // views' models.
    GmViewServices view = GmViewGetServices();
    GmViewInputServices input = GmViewGetInputServices();
    MainAgentViewFillServices(&view, &input);
    GmViewSetServices(&view);
    GmViewSetInputServices(&input);
    static const MainViewHooks s_hooks = {GatherModels};
    MainViewSetHooks(&s_hooks);

    CineWorldApi cine = CineGetWorldApi();
    cine.avEnterCinematic = EnterCinematic;
    cine.avLeaveCinematic = LeaveCinematic;
    cine.avValidate = ViewValidate;
    cine.avGetPos = ViewPos;
    cine.avGetHeight = ViewHeight;
    CineSetWorldApi(cine);
}

void MainAgentViewFillServices(GmViewServices* view, GmViewInputServices* input) {
    view->agentViewsTick = Tick;
    view->overheadTick = PlaceNameTags;
    view->agentViewsSetCamera = AvSetCamera;
    view->pick = PickForView;
    view->hoverChanged = AvSelectSetHighlight;
    input->pick = PickForInput;
    input->agentKind = AvGetKind;
    input->target = AvSelectGetTarget;
    input->targetIsManual = TargetIsManual;
    input->setTarget = AvSelectSetTarget;
    input->clearTarget = AvTargetClear;
    input->targetNearest = TargetNearest;
    input->targetNext = TargetNext;
    input->cameraFollow = AvFollowAgent;
    input->setNameMask = AvSetLabelMask;
    input->setLabelMask = AvSetNearLabelMask;
}

void MainAgentViewOnCharCreated(uint32_t agent) {
    if (!AvIsRunning())
        return;
    const CharObject* object = CharCliObjectFind(agent);
    if (!object) {
        LogWrite(LOG_ERROR, "AgentView: character agent %u has no character object; no view", agent);
        return;
    }
    const uint32_t classId = object->classId;
    const uint32_t player = IsPlayerClass(classId) ? classId & ~CHAR_CLASS_BASE_MASK : 0;
    if (!AvCreateChar(agent, classId, player))
        return;
    FollowPlayer();
}

void MainAgentViewOnCharDestroyed(uint32_t agent) {
    if (AvIsRunning())
        AvDestroyView(agent);
}

void MainAgentViewLeaveMap() {
    if (AvIsRunning())
        AvShutdown();
}

void MainAgentViewEnterMap() {
    // The figures' data file: loaded, or asked for (the figures are built
    // again once it arrives).
    CompositeInit();
    if (PrefIsInitialized())
        AvPrefSet(AV_PREF_SHADOW_QUALITY, PrefGetEnum(PREF_ENUM_SHADOW_QUALITY));
    const uint32_t kind = MissionCliGetMap();
    AvInit(kind < AV_MAPS ? kind : AV_MAP_GAME);
    LogWrite(LOG_DEBUG, "AgentView: started on the map");
}

// The relay's agent hooks: set with the character client's other hand-offs.
void MainAgentViewFillRelay(CharRelayApi* relay) {
    relay->agentView = RelayToViews;
    relay->agentExists = AgentExists;
}

// Every reader of the views' broadcasts (the routing, the status bars, the
// character client's own agent announcement) takes a pointer to the words,
// a single agent id too.
void MainAgentViewBroadcast(uint32_t code, const uint32_t words[], uint32_t) {
    FrameBroadcast(code, const_cast<uint32_t*>(words), nullptr);
}
