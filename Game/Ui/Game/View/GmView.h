// The game view: the frame that shows the world while the player is on a
// map, the game frame's child 6. It fills the screen, draws the world
// through the camera on the frame system's passes, owns every heads-up
// display element (GmViewHud.h) and every in-game window (GmWindows.h) as
// its children, and hides them for four reasons (a game rule, a cinematic,
// the full-screen world map, the player's layout customisation): a child
// shows exactly when no reason holds. The world it draws (map, agents,
// walking, post-processing) belongs to other units, reached through
// GmViewServices; a service left null is skipped, so the view stands before
// all of them exist. One view at a time. Game thread only.
#pragma once

#include "Base/Rtl/Math.h"
#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

struct UiCustomizeWindowList;
struct GmRouteEffects;

constexpr uint32_t GM_VIEW_CODES_MAPPED = 146;  // codes below this have a hide mask
constexpr uint32_t GM_VIEW_SHOW_TYPES = 4;
enum GmViewHideReason : uint32_t {
    GM_VIEW_HIDE_RULE = 0,
    GM_VIEW_HIDE_CINEMATIC = 1,
    GM_VIEW_HIDE_WORLD_MAP = 2,
    GM_VIEW_HIDE_CUSTOMIZE = 3,
};

// Child codes the view itself makes or reads.
enum : uint32_t {
    GM_VIEW_CODE_CINEMATIC_FX = 1,
    GM_VIEW_CODE_ERROR_TEXT = 4,
    GM_VIEW_CODE_CHAT = 13,
    GM_VIEW_CODE_WINDOW_FIRST = 19,  // registry window d is code d + 19
    GM_VIEW_CODE_TOUCH_MENU = 92,
    GM_VIEW_CODE_PARTY = 99,
    GM_VIEW_CODE_PROXIMITY = 102,
    GM_VIEW_CODE_SCORE_SUMMARY = 111,
    GM_VIEW_CODE_SHORTCUT_FIRST = 126,  // start-menu panel p is code p + 126
    GM_VIEW_CODE_WORLD_MAP_FULL = 145,
};

// The private messages with which the view drives its chat element.
enum : uint32_t {
    GM_CHAT_MSG_CLOSE = 84,
    GM_CHAT_MSG_FOCUS = 85,
    GM_CHAT_MSG_IS_CLOSED = 86,  // out: uint32_t, 1 when closed
    GM_CHAT_MSG_OPEN_FULL = 87,
    GM_CHAT_MSG_OPEN_LINE = 88,
    GM_CHAT_MSG_WHISPER = 89,  // data: const char16_t* name, or null
};

// viewFlags bits.
enum : uint32_t {
    GM_VIEW_FLAG_HOVER_PENDING = 0x1,
    GM_VIEW_FLAG_HIGHLIGHT_HELD = 0x2,
    GM_VIEW_FLAG_SKILL_LINES = 0x4,  // the developer's skill-use lines are on
    GM_VIEW_FLAG_LABELS_MADE = 0x10,
    GM_VIEW_FLAG_LABELS_AFTER_CINEMATIC = 0x20,
    GM_VIEW_FLAG_LABELS_DEFERRED = 0x40,
    GM_VIEW_FLAG_NO_DOUBLE_CLICK = 0x80,
    GM_VIEW_FLAG_POINTER_OVER_WORLD = 0x100,
    GM_VIEW_FLAG_PICK_GADGETS = 0x200,
    GM_VIEW_FLAG_PREF23_OFF = 0x400,
    GM_VIEW_FLAG_MAP_MODEL_LIST = 0x800,
    GM_VIEW_FLAG_POST_PROCESS = 0x1000,
    GM_VIEW_FLAG_NAMES_A = 0x4000,
    GM_VIEW_FLAG_NAMES_B = 0x8000,
    GM_VIEW_FLAG_ACTIONS_SUPPRESSED = 0x10000,
    GM_VIEW_FLAG_CINEMATIC_PENDING = 0x40000,
    GM_VIEW_FLAG_WORLD_MAP_FULL = 0x80000,
    GM_VIEW_FLAG_ALL_NAMES = 0x100000,
};

// The mission-connect flag of the create parameter: a cinematic plays on
// entry.
constexpr uintptr_t GM_VIEW_CREATE_CINEMATIC = 0x1;

// The camera snapshot of the last render pass.
struct GmViewCamera {
    MathVec3 eye;
    MathVec3 target;
    float fov;  // radians
};

// What the view asks of the rest of the client; any member may be null.
// GmViewDefaultServices() fills the ones this client has.
struct GmViewServices {
    bool (*isObserving)();
    bool (*isMobilePlatform)();
    bool (*featureEnabled)(uint32_t index);  // client features (Gamepad 1, MobileHUD 3)
    bool (*gamepadActive)();
    bool (*paramFlag)(uint32_t flag);
    bool (*fullScreen)();  // the device's full-screen mode
    // Map facts: the map id, whether it is an outpost, a game map, and a
    // game map whose game type is not 0; the map's record flags.
    uint32_t (*mapId)();
    bool (*inOutpost)();
    bool (*inGameMap)();
    bool (*gameMapOfOtherType)();
    uint32_t (*mapRecordFlags)();
    // The player's district (false: not in a map's district).
    bool (*getDistrict)(uint32_t out[4]);  // {map id, territory, language, district}
    bool (*storageAvailable)();
    uint32_t (*controlledAgent)();
    // Ticks.
    void (*walkTick)(float elapsed);
    void (*agentViewsTick)(float elapsed);
    void (*proximityTick)(float elapsed);
    void (*missionTimers)(float seconds);
    // Render pass.
    void (*resumeAfterSuspend)();
    void (*downloadPump)();
    void (*textDecode)(uint32_t budgetMs);
    void (*netFlush)(uint32_t intervalMs);
    uint32_t (*flushIntervalMs)();  // 0: the mission names none
    void (*cameraUpdate)(float elapsed, MathVec3* eye, MathVec3* target, float* fov);
    void (*agentViewsSetCamera)(const MathVec3& eye, const MathVec3& target);
    void (*overheadTick)(float elapsed);
    // Prepare pass: advance the models, compute the map's view, gather the
    // agents' models; the hover pick; then render the map and its post
    // pass (returns whether post-processing applies).
    void (*prepareWorld)(float elapsed, const GmViewCamera& camera);
    uint32_t (*pick)(MathVec2 point, uint32_t mask);  // agent id, 0: none
    void (*cursorForAgent)(uint32_t agentId);          // 0: clears the cursor
    void (*hoverChanged)(uint32_t agentId);            // the hovered agent, 0: none
    bool (*renderWorld)(bool mapModelList);
    // 3-D render pass: the world model list through post-processing.
    void (*renderPost)(bool postProcess);
    // Leaving: the leave sound, walking and chat told, camera reset.
    void (*playLeaveSound)();
    void (*viewGone)();
    void (*cameraReset)();
    void (*cameraEnter)(bool observing, bool outpost);
    // The routing's effects (GmViewRoute.h), installed as the view is made
    // and removed as it goes; null leaves the routing as it was set.
    const GmRouteEffects* routeEffects;
};
GmViewServices GmViewDefaultServices();
void GmViewSetServices(const GmViewServices* services);
const GmViewServices& GmViewGetServices();

// The map labels' part in the view: the map's name shows as the player
// arrives unless a cinematic plays first or the map's record defers it;
// the match start display is offered every arrival (it shows only where
// the map calls for it). A deferred name shows once the guild client knows
// the map's guild (the routing's guild broadcasts).
struct GmViewLabelHooks {
    FrameId (*showMapName)(FrameId view);
    void (*hideAll)();
    FrameId (*showMatch)(FrameId view);
};
void GmViewSetLabelHooks(const GmViewLabelHooks* hooks);  // null: none
const GmViewLabelHooks& GmViewGetLabelHooks();

int32_t GmViewProc(const FrameMsgHdr& hdr, void* data, void* out);

// Makes GmViewProc the game frame's world screen, the context follow the
// UI context and the options window's camera settings reach the camera.
void GmViewInstall();
// What the view does with a service offer of the character client
// (CHAR_MSG_DIALOGUE, its payload valid during the call): the service
// window's unit opens or reuses its window. Null: offers are ignored.
void GmViewSetServiceOfferHandler(void (*handler)(FrameId view, const void* payload));

// The inventory windows' requests that the view carries out: moves and
// splits (UI_MSG_INV_MOVE_ITEM {item, bag slot, slot (255: any), split}) and
// uses ({item, agent}). The inventory's unit handles them (the record valid
// during the call). Null: they are ignored.
enum : uint32_t {
    UI_MSG_INV_QUERY_AGENT = 0x1000019f,  // out: the agent whose items are shown
    UI_MSG_INV_USE_ITEM = 0x100001a0,
    UI_MSG_INV_MOVE_ITEM = 0x100001a1,
    // {target, kit}: the salvage the view keeps for the salvage window;
    // {0, 0} forgets it.
    UI_MSG_INV_SALVAGE_TARGET = 0x10000100,
    // {dye, item}: the dye window is opened for an item that is worn.
    UI_MSG_INV_DYE_ITEM = 0x10000193,
    // {0, kind, item, upgrade component}: the view asks the server to
    // prepare the upgrade and opens the upgrade window with its answer.
    UI_MSG_INV_UPGRADE_ITEM = 0x100001a4,
};
void GmViewSetInventoryRequestHandler(void (*handler)(FrameId view, uint32_t msgId, const uint32_t* words));
// The inventory windows' notifications to the view (the inventory asking
// whether all bags are shown or closing them; the all-bags window made or
// destroyed), answered by the inventory's unit: true when handled. Null:
// they are ignored.
void GmViewSetInventoryNotifyHandler(bool (*handler)(FrameId view, const FrameNotifyRec& rec));
// The party window (child GM_VIEW_CODE_PARTY): the party windows' unit makes
// it anew when the view is created and whenever the own party changes.
// Null: the view has none.
void GmViewSetPartyWindowHandler(void (*handler)(FrameId view));
// The vote window's opening: UI_MSG_VOTE_OPEN {u32 leech flag, const
// char16_t* name} from the character client (the game server's request),
// the party search and the chat's report command; the record is valid
// during the call. Null: the message is ignored.
constexpr uint32_t UI_MSG_VOTE_OPEN = 0x1000006d;
void GmViewSetVoteHandler(void (*handler)(FrameId view, const void* record));

// Tells a district selector the player's district: the map, territory and
// language the services give, with the district number given (the mission
// client's) or, for null, the services' own. False (nothing sent) without a
// selector or when the services know no district.
bool GmViewTellDistrict(FrameId selector, const uint32_t* district);

// The view (0: none).
FrameId GmViewGet();
void GmViewCreateHud(FrameId view);
void GmViewSetHidden(FrameId view, uint32_t code, bool shown, uint32_t reason);
void GmViewSetHiddenAll(FrameId view, uint32_t reason, bool shown);
uint8_t GmViewGetHideMask(uint32_t code);
// Shows or hides a child as its hide mask says.
void GmViewApplyHideMask(FrameId view, FrameId child);
void GmViewGetCustomizeInfo(FrameId view, UiCustomizeWindowList* out);
void GmViewApplyCustomization(FrameId view, uint32_t index);
// The customisation again of the element (if any) kept in a window preference.
void GmViewApplyCustomizationOfPref(FrameId view, uint32_t pref);
void GmViewDestroyChildren(FrameId view, uint32_t code);
bool GmViewDestroyChild(FrameId view, uint32_t code);
MathVec2 GmViewGetSize();
bool GmViewIsMobileHud();
uint32_t GmViewGetFlags();
const GmViewCamera& GmViewGetCamera();
void GmViewSetFlags(uint32_t set, uint32_t clear);
// The agent under the pointer (0: none), as the hover pick or a window's
// highlight made it; the agent views hear of every change.
uint32_t GmViewGetHoveredAgent();
void GmViewSetHoveredAgent(uint32_t agent);
// The pointer over the view: a new point asks for a hover pick on the next
// prepare pass; over the world or not; a pointer move ends a tap's gadget
// pick.
void GmViewNotePointer(MathVec2 point, bool overWorld);
MathVec2 GmViewGetLastPointer();
float GmViewGetAttackClickLoad();
void GmViewSetAttackClickLoad(float load);

// The customisation tables: child code, flags and window preference of
// each customisable element.
struct GmCustomizeRow {
    uint32_t code;
    uint32_t flags;
    uint32_t pref;
};
const GmCustomizeRow* GmViewGetCustomizeRows(bool observing, uint32_t* count);
// Anchor flags of a saved window state's flags.
uint32_t GmViewAnchorsFromState(uint32_t stateFlags);
