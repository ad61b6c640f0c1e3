// The game view frame (see GmView.h).
#include "Game/Ui/Game/View/GmView.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Str.h"
#include "Base/Rtl/Time.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameForm.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Text/Text.h"
#include "Game/Const/ConstMission.h"
#include "Game/Download/Download.h"
#include "Game/Main/ClientFeature.h"
#include "Game/Mission/MissionCli.h"
#include "Game/Net/Cli/GcApi.h"
#include "Game/Net/Platform/GcPlatform.h"
#include "Game/Param/Param.h"
#include "Game/Pref/Pref.h"
#include "Game/Ui/Controls/UiCtlDistrict.h"
#include "Game/Ui/Controls/UiDlgCustomize.h"
#include "Game/Ui/Dialog/DlgOptions.h"
#include "Game/Ui/Game/Camera/GmCam.h"
#include "Game/Ui/Game/View/GmApi.h"
#include "Game/Ui/Game/View/GmContext.h"
#include "Game/Ui/Game/View/GmStartMenu.h"
#include "Game/Ui/Game/View/GmViewFlows.h"
#include "Game/Ui/Game/View/GmViewHud.h"
#include "Game/Ui/Game/View/GmViewInput.h"
#include "Game/Ui/Game/View/GmViewLayoutTouch.h"
#include "Game/Ui/Game/View/GmViewProjection.h"
#include "Game/Ui/Game/View/GmViewRoute.h"
#include "Game/Ui/Game/View/GmViewSkills.h"
#include "Game/Ui/Game/View/GmWindows.h"
#include "Game/Ui/PreGame/UiFrameQueue.h"
#include "Game/Ui/UiGame.h"
#include "Game/Ui/UiMsg.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace {

// The messages the view follows besides its own.
constexpr uint32_t kSubscribed[] = {FRAME_MSG_PRE_RENDER, FRAME_MSG_TICK,      FRAME_MSG_GAMEPAD_MODE,
                                    71,                   FRAME_MSG_KEYMAP_CHANGED, FRAME_MSG_CURSOR_SHOW,
                                    FRAME_MSG_PREPARE};
// What these numbers mean depends on the element that receives them: 85 carries six floats to the
// swipe element but the controlled agent to others, and 84 carries either the agent or zeroes.
constexpr uint32_t kMsgAfter84 = 84, kMsgAfter85 = 85, kMsgAfter89 = 89;
constexpr uint32_t kUiMsgDialogPlaced = 0x10000083;
constexpr uint32_t kUiMsgServiceOffer = 0x100000b3;  // CHAR_MSG_DIALOGUE
// The character client's broadcast when a character becomes the controlled
// one (CHAR_MSG_CONTROLLED_PLAYER).
constexpr uint32_t kCharMsgControlledPlayer = 0x10000021;
// These handlers stay null until their setters are called, and each use tests for that. They lie
// outside ViewState, so they outlast a view and serve the next one.
void (*s_serviceOffer)(FrameId view, const void* payload) = nullptr;
void (*s_inventoryRequest)(FrameId view, uint32_t msgId, const uint32_t* words) = nullptr;
bool (*s_inventoryNotify)(FrameId view, const FrameNotifyRec& rec) = nullptr;
void (*s_partyWindow)(FrameId view) = nullptr;
void (*s_vote)(FrameId view, const void* record) = nullptr;
// The party client's broadcast that the own party changed (PARTY_MSG_OWN_PARTY).
constexpr uint32_t kPartyMsgOwnParty = 0x10000112;
constexpr uint32_t kMouseFlags = 0x2f;
constexpr uint32_t kGamepadViewFlags = 2;
constexpr uint32_t kFeatureGamepad = 1, kFeatureMobileHud = 3;
// Used when there is no interval hook or when the hook answers 0.
constexpr uint32_t kFlushDefaultMs = 16;
constexpr uint32_t kStartMenuBarCode = 121;
// The second margin comes on top of the first while a cinematic is pending: a client height of 720
// leaves 625, then 525.
constexpr float kLayoutBottom = 95.0f, kLayoutCinematicBottom = 100.0f;
constexpr int32_t kCinematicLayer = 5;
// The effect bar's icon size (GM_EFFECT_ICON_SIZE), which sizes the touch
// layout's upkeep icons.
constexpr float kTouchIconSize = 52.0f;
constexpr uint32_t kTimerErrorFade = 0, kTimerWorldMap = 1;
// 5 s in units of 100 ns between two render passes: the game resumed.
constexpr uint64_t kSuspendGap = 50000000;
// In both pairs the observer's mask is the player's without bit 0x2000000.
constexpr uint32_t kPickMask = 0x60026DB, kPickMaskObserving = 0x40026DB;
constexpr uint32_t kPickMaskGadgets = 0x2000200, kPickMaskGadgetsObserving = 0x200;

// Each row is the child code, its flags and its window preference. The 29 rows exactly fill the
// customize columns in ViewState, and the copy into them has no bound of its own, so a new row
// needs those arrays enlarged too.
constexpr GmCustomizeRow kCustomizeNormal[] = {
    {11, 1, 3},   {13, 0, 4},   {14, 0, 7},   {15, 0, 8},   {16, 0, 6},   {78, 0, 10},  {79, 0, 11},  {77, 0, 12},
    {85, 0, 31},  {90, 0, 15},  {91, 1, 16},  {102, 1, 21}, {103, 0, 0},  {104, 0, 1},  {105, 0, 2},  {106, 0, 13},
    {107, 0, 18}, {112, 0, 22}, {113, 0, 23}, {114, 0, 25}, {115, 0, 26}, {121, 1, 28}, {119, 0, 30}, {120, 0, 32},
    {122, 0, 33}, {124, 0, 36}, {125, 0, 37}, {123, 4, 35}, {82, 2, 14},
};
// Elements shared with the player's table have other preferences here, so an observer's layout is
// kept apart: code 13 uses preference 5 here and 4 there.
constexpr GmCustomizeRow kCustomizeObserving[] = {
    {13, 0, 5}, {15, 0, 9}, {91, 0, 17}, {96, 0, 19}, {98, 0, 20}, {113, 0, 24}, {115, 0, 27}, {121, 1, 29}, {122, 0, 34},
};
// The customisation page's per-element layout records.
constexpr uint32_t kCustomizeHandles = 147;

// All state of the single game view. InitState replaces it whole when a view is created; Destroyed
// clears only a few fields, so the others keep their last values until the next creation.
struct ViewState {
    FrameId view = 0;
    // One bit for each reason to hide a child, which shows only when its byte is 0. Bits are kept
    // for codes that have no frame yet, and ApplyHide uses them once the frame is made.
    uint8_t hideMask[GM_VIEW_CODES_MAPPED] = {};
    uint32_t viewFlags = 0;
    GmViewCamera camera = {};
    MathVec2 viewSize = {0, 0};
    MathVec2 lastPointer = {0, 0};
    bool mobileHud = false;
    bool gamepadHud = false;
    bool observing = false;
    uint64_t lastRenderAt = 0;
    bool proximityActive = false;
    float attackClickLoad = 0;
    // Counts the Prepare passes outside a cinematic, so that picking runs on one pass in four.
    uint32_t renderTick = 0;
    uint32_t hoveredAgent = 0;
    // Holds the picked agent last handed to cursorForAgent by the picking step, not a cursor
    // number.
    uint32_t lastCursorKind = 0;
    bool tradeButtonHidden = false;
    GmHudEnv env = {};
    // The customisation tables' columns, as the customisation page reads them.
    uint32_t customizeCodes[29] = {}, customizeFlags[29] = {}, customizePrefs[29] = {};
};

ViewState s_state;
// Starts with the default services, which fill only some of the hooks; the others are null, so
// every call through this record has to test its hook first.
GmViewServices s_services = GmViewDefaultServices();
GmViewLabelHooks s_labelHooks = {};

// Asks the service each time, while s_state.observing keeps the answer from when the view was
// created. The two can differ if the answer changes during the view's life.
bool Observing() {
    return s_services.isObserving && s_services.isObserving();
}

bool Feature(uint32_t index) {
    return s_services.featureEnabled && s_services.featureEnabled(index);
}

// A hook that is not there counts as "no".
bool Flag(bool (*query)()) {
    return query && query();
}

uint32_t ControlledAgent() {
    return s_services.controlledAgent ? s_services.controlledAgent() : 0;
}

// Reads as off while the preferences are not initialized. A caller that acts on "off" must also
// test PrefIsInitialized, as InitState does.
bool PrefFlagOn(uint32_t pref) {
    return PrefIsInitialized() && PrefGetFlag(pref);
}

uint64_t NowFileTime() {
    return TimeGetFileTime();
}

// Default services ------------------------------------------------------------

bool DefaultObserving() {
    return MissionCliIsObserver() != 0;
}
bool DefaultOutpost() {
    return MissionCliIsConnected() && MissionCliGetMap() == MISSION_MAP_OUTPOST;
}
bool DefaultGameMap() {
    return MissionCliIsConnected() && MissionCliGetMap() == MISSION_MAP_GAME;
}
// The four words are mission, territory, language and instance, an order GmViewTellDistrict relies
// on. Without a mission it returns false and leaves the output untouched. The signed values go
// through uint32_t and are cast back there.
bool DefaultDistrict(uint32_t out[4]) {
    UiDistrict player = kUiDistrictNone;
    UiCtlDistrictGetPlayerDistrict(&player);
    if (player.mission >= UI_DISTRICT_MISSION_NONE)
        return false;
    out[0] = player.mission;
    out[1] = uint32_t(player.territory);
    out[2] = uint32_t(player.language);
    out[3] = player.instance;
    return true;
}
void DefaultCameraUpdate(float elapsed, MathVec3* eye, MathVec3* target, float* fov) {
    GmCamUpdate(elapsed, eye, target, fov);
}

// A map whose record is of type 4 or has field 10 shows its name later.
bool MapDefersLabels() {
    // With no map hook, or no record for the map, the name is not held back.
    if (!s_services.mapId)
        return false;
    const ConstMissionData* data = ConstMissionGetClientData(s_services.mapId());
    return data && (data->type == 4 || data->field10 != 0);
}

// Creation ------------------------------------------------------------------------

void ApplyHide(FrameId child) {
    // Codes from GM_VIEW_CODES_MAPPED on have no mask entry, so the visibility of such children is
    // left alone here.
    const uint32_t code = FrameGetChildCode(child);
    if (code < GM_VIEW_CODES_MAPPED)
        FrameShow(child, s_state.hideMask[code] == 0);
}

FrameId CreateBuiltIn(FrameId view, const GmHudRow& row, uint32_t styles, const char16_t* name) {
    switch (row.builtIn) {
    case GM_HUD_BUILTIN_QUEUE: {
        // The record is a local, so the address passed on is good only during the FrameCreate
        // call.
        const UiFrameQueueParams params = {row.param[0], row.param[1]};
        return FrameCreate(view, styles, row.code, UiFrameQueueProc, reinterpret_cast<uintptr_t>(&params), name);
    }
    case GM_HUD_BUILTIN_PLACEMENT:
        return FrameCreate(view, styles, row.code, UiPlacementContainerProc, 0, name);
    case GM_HUD_BUILTIN_DISTRICT:
        return FrameCreate(view, styles, row.code, UiCtlDistrictProc, 0, name);
    case GM_HUD_BUILTIN_NONE:
        break;
    }
    return FrameCreate(view, styles, row.code, GmViewHudStandInProc, 0, name);
}

// The result is either a plain value, as for code 95, or the address of the caller's storage, so
// that storage must outlive the FrameCreate call.
uintptr_t CreateParam(const GmHudRow& row, uint32_t storage[3]) {
    switch (row.code) {
    case 93:  // the action cluster: the controlled agent and its mode
        storage[0] = ControlledAgent();
        // Gives 0x6000 in an outpost and 0x4000 elsewhere.
        storage[1] = 0x4000 | (s_state.env.outpost ? 0x2000 : 0);
        return reinterpret_cast<uintptr_t>(storage);
    case 95:
        return 1;
    default:
        break;
    }
    // A queue row gets the address even when both its parameters are 0, since a queue reads a
    // record; other rows with two zeroes pass 0.
    if (row.param[0] || row.param[1] || row.builtIn == GM_HUD_BUILTIN_QUEUE) {
        storage[0] = row.param[0];
        storage[1] = row.param[1];
        return reinterpret_cast<uintptr_t>(storage);
    }
    return 0;
}

// Besides new elements, ResendControlledAgent runs this for elements that already exist, so the
// two agent cases must stay harmless when repeated.
void AfterCreation(FrameId view, FrameId element, const GmHudRow& row) {
    uint32_t words[4] = {};
    switch (row.after) {
    case GM_HUD_AFTER_NONE:
    case GM_HUD_AFTER_JOYSTICK_MODE:  // the joystick's own create parameter carries its mode
        break;
    case GM_HUD_AFTER_SWIPE: {
        float values[6] = {1000.0f, 500.0f, 3.0f, 0.75f, 6.0f, 1.5f};
        FrameSend(element, kMsgAfter85, values, nullptr);
        break;
    }
    case GM_HUD_AFTER_AGENT_84:
    case GM_HUD_AFTER_AGENT_85:
        words[0] = ControlledAgent();
        FrameSend(element, row.after == GM_HUD_AFTER_AGENT_84 ? kMsgAfter84 : kMsgAfter85, words, nullptr);
        break;
    case GM_HUD_AFTER_TRADE_HIDDEN:
        // The element is made but starts hidden for the rule reason, and it stays hidden until
        // that same reason is cleared.
        s_state.tradeButtonHidden = true;
        GmViewSetHidden(view, row.code, false, GM_VIEW_HIDE_RULE);
        break;
    case GM_HUD_AFTER_BLURB:
        // A queue made by the built-in procedure is not sent this message; a procedure registered
        // for the same code is.
        if (row.builtIn != GM_HUD_BUILTIN_QUEUE || GmViewGetHudProc(row.code))
            FrameSend(element, kMsgAfter89, words, nullptr);
        break;
    case GM_HUD_AFTER_DISTRICT:
        GmViewTellDistrict(element, nullptr);
        break;
    case GM_HUD_AFTER_MISSION_STATUS:
        if (GmViewGetHudProc(row.code))
            FrameSend(element, kMsgAfter84, words, nullptr);
        break;
    }
}

// The elements that follow the controlled agent learn it again: the server
// may name the controlled character after the view was made, and until
// then they were given agent 0.
void ResendControlledAgent(FrameId view) {
    const GmHudRow* rows = GmHudGetRows();
    for (unsigned i = 0; i < GM_HUD_ROWS; ++i) {
        const GmHudRow& row = rows[i];
        // Other rows are passed over because their steps are not meant to be repeated: running the
        // trade row again, for instance, would hide its button once more.
        if (row.after != GM_HUD_AFTER_AGENT_84 && row.after != GM_HUD_AFTER_AGENT_85)
            continue;
        if (const FrameId element = FrameGetChild(view, row.code))
            AfterCreation(view, element, row);
    }
}

// An observer's view says which of the observer's own elements it made
// (they stand where the player's bars would).
void LogObserverElements(FrameId view) {
    if (!s_state.env.observing)
        return;
    std::string names;
    const GmHudRow* rows = GmHudGetRows();
    for (unsigned i = 0; i < GM_HUD_ROWS; ++i) {
        if (rows[i].condition != GM_HUD_OBSERVING || !rows[i].name || !FrameGetChild(view, rows[i].code))
            continue;
        char name[64];
        StrToUtf8(name, rows[i].name, sizeof(name));
        names += (names.empty() ? "" : ", ") + std::string(name);
    }
    LogWrite(LOG_DEBUG, "Game view: observing with %s", names.empty() ? "none of its elements" : names.c_str());
}

void CreateRow(FrameId view, const GmHudRow& row) {
    // This row opens the storage dialog instead of making a child here, so no styles, layer or
    // hide mask are applied to it.
    if (row.condition == GM_HUD_OUTPOST_STORAGE) {
        DialogShow(view, GM_WINDOW_AUX_INVENTORY, true, 0);
        return;
    }
    if (row.condition == GM_HUD_SHORTCUTS) {
        // Runs from the last item down to 0; the decrement inside the test keeps the unsigned
        // counter from wrapping within the body. Each shortcut's code is the row's code plus the
        // item, and one that already exists is not made twice.
        for (uint32_t item = START_MENU_ITEMS; item-- > 0;)
            if (GmStartMenuIsItemShown(item) && GmStartMenuHasShortcut(item) &&
                !FrameGetChild(view, row.code + item))
                GmStartMenuCreateShortcut(item, view, row.code + item);
        return;
    }
    const uint32_t styles = GmHudRowStyles(row, s_state.env);
    const char16_t* name = (row.nameless && s_state.mobileHud) ? nullptr : row.name;
    FrameId element = 0;
    // Zeroed because CreateParam may fill only part of it or none, and kept here so that it lives
    // through the FrameCreate call below.
    uint32_t storage[3] = {};
    // A registered procedure takes precedence over the row's built-in one.
    if (const FrameProc proc = GmViewGetHudProc(row.code))
        element = FrameCreate(view, styles, row.code, proc, CreateParam(row, storage), name);
    else
        element = CreateBuiltIn(view, row, styles, name);
    if (!element)
        return;
    if (row.layer != GM_HUD_NO_LAYER)
        FrameSetLayer(element, row.layer);
    // Reasons recorded before this child existed take effect now. The step after may add another,
    // which GmViewSetHidden applies to the frame itself.
    ApplyHide(element);
    AfterCreation(view, element, row);
}

// Takes one snapshot of the conditions the rows are tested against, so that all elements of a view
// are chosen by the same answers. Later only the gamepad mode is updated, by GamepadChanged.
GmHudEnv ReadEnv() {
    GmHudEnv env;
    env.observing = Observing();
    env.mobileHud = Feature(kFeatureMobileHud);
    env.gamepadFeature = Feature(kFeatureGamepad);
    env.gamepadActive = Flag(s_services.gamepadActive);
    env.outpost = Flag(s_services.inOutpost);
    env.gameMapOfOtherType = Flag(s_services.gameMapOfOtherType);
    uint32_t district[4];
    env.hasDistrict = s_services.getDistrict && s_services.getDistrict(district);
    env.storageAvailable = Flag(s_services.storageAvailable);
    env.perf = s_services.paramFlag && s_services.paramFlag(PARAM_FLAG_PERF);
    return env;
}

void InitState(FrameId view) {
    const FrameId keep = s_state.view;
    (void)keep;
    // Clears the flags and all hide masks of the previous view, so it has to come before anything
    // below sets a flag or a mask.
    s_state = ViewState{};
    s_state.view = view;
    s_state.env = ReadEnv();
    s_state.observing = s_state.env.observing;
    s_state.mobileHud = s_state.env.mobileHud;
    s_state.gamepadHud = s_state.env.gamepadFeature;
    // Starting from 0 would make the first render pass on a mobile platform look like a return
    // from a long suspend.
    s_state.lastRenderAt = NowFileTime();
    if (s_services.cameraEnter)
        s_services.cameraEnter(s_state.observing, s_state.env.outpost);
    // The second test keeps preferences that are not initialized from being taken for switched
    // off.
    if (!PrefFlagOn(23) && PrefIsInitialized())
        s_state.viewFlags |= GM_VIEW_FLAG_PREF23_OFF;
    if (!PrefFlagOn(21) && PrefIsInitialized())
        s_state.viewFlags |= GM_VIEW_FLAG_NO_DOUBLE_CLICK;
    if (Flag(s_services.inGameMap) && s_services.mapRecordFlags && (s_services.mapRecordFlags() & 0x20000))
        s_state.viewFlags |= GM_VIEW_FLAG_MAP_MODEL_LIST;
}

// The order counts: the state first, since the rows are chosen from it; then the elements and
// dialogs; then the form and the saved customisation, which need children to act on; then
// messages, route and keys; last the cinematic, the labels and the party window.
void Create(FrameId view, uintptr_t connectFlags) {
    // Only one view may live at a time. An old id whose frame is no longer valid does not count.
    ASSERTMSG(!s_state.view || !FrameIsValid(s_state.view) || s_state.view == view, "a second game view");
    FrameSetTransparent(view, false);
    InitState(view);
    ASSERTMSG(!FrameGetChild(view, GM_VIEW_CODE_PARTY), "!FrameGetChild(frame, CONTROL_PARTY_MAIN)");
    GmViewCreateHud(view);
    DialogReopenRemembered(view);
    FrameApplyForm(view, u"GmView");
    uint32_t count = 0;
    // Only the number of rows is wanted here. It has to come from the same table that
    // GmViewApplyCustomization picks, so both go by s_state.observing.
    GmViewGetCustomizeRows(s_state.observing, &count);
    for (uint32_t i = 0; i < count; ++i)
        GmViewApplyCustomization(view, i);
    if (s_state.gamepadHud)
        FrameSetGamepadFlags(view, kGamepadViewFlags, 0);
    for (uint32_t msg : kSubscribed)
        FrameRegisterMsg(view, msg);
    FrameRegisterMsg(view, kUiMsgDialogPlaced);
    FrameRegisterMsg(view, GM_MSG_GAME_SELECT);
    FrameRegisterMsg(view, kUiMsgServiceOffer);
    FrameRegisterMsg(view, UI_MSG_INV_MOVE_ITEM);
    FrameRegisterMsg(view, UI_MSG_INV_USE_ITEM);
    FrameRegisterMsg(view, GM_MSG_GAME_SELECT_PLAYER);
    FrameRegisterMsg(view, kCharMsgControlledPlayer);
    FrameRegisterMsg(view, kPartyMsgOwnParty);
    FrameRegisterMsg(view, UI_MSG_VOTE_OPEN);
    // Destroyed takes the effects out again under the same condition, so the services should not
    // gain or lose routeEffects while a view lives.
    if (s_services.routeEffects)
        GmViewSetRouteEffects(s_services.routeEffects);
    GmViewRouteSubscribe(view, s_state.observing);
    GmViewNoteEntered();
    GmViewSkillsEnter();
    GmViewRegisterKeys(view);
    FrameSetMouseFlags(view, kMouseFlags, 0);
    // With a cinematic to come, codes 10 to 145 are hidden for that reason. While the pending flag
    // stands, Prepare does no picking and Render3D draws nothing.
    if (connectFlags & GM_VIEW_CREATE_CINEMATIC) {
        s_state.viewFlags |= GM_VIEW_FLAG_LABELS_AFTER_CINEMATIC | GM_VIEW_FLAG_CINEMATIC_PENDING;
        GmViewSetHiddenAll(view, GM_VIEW_HIDE_CINEMATIC, false);
    } else {
        s_state.viewFlags |= GM_VIEW_FLAG_LABELS_MADE;
    }
    // The map's name as the player arrives, unless a cinematic plays first
    // or the map's record keeps it back.
    if (MapDefersLabels())
        s_state.viewFlags |= GM_VIEW_FLAG_LABELS_DEFERRED;
    // The name is shown now only if neither the cinematic nor the map's record puts it off; the
    // flags remain set to tell that it is still due.
    if (!(s_state.viewFlags & (GM_VIEW_FLAG_LABELS_AFTER_CINEMATIC | GM_VIEW_FLAG_LABELS_DEFERRED)) &&
        s_labelHooks.showMapName)
        s_labelHooks.showMapName(view);
    if (s_labelHooks.showMatch)
        s_labelHooks.showMatch(view);
    // The cinematic frame (its unit registers the procedure) lies over the
    // heads-up elements.
    if (const FrameProc cinematic = GmViewGetHudProc(GM_VIEW_CODE_CINEMATIC_FX))
        FrameSetLayer(FrameCreate(view, 0, GM_VIEW_CODE_CINEMATIC_FX, cinematic, 0, nullptr), kCinematicLayer);
    if (PrefFlagOn(89))
        s_state.viewFlags |= GM_VIEW_FLAG_NAMES_A;
    if (PrefFlagOn(90))
        s_state.viewFlags |= GM_VIEW_FLAG_NAMES_B;
    GmViewApplyNameMask();
    FrameEnableRender3D(view, true);
    // The same handler runs again on each own party broadcast, so it must cope with being called
    // more than once for one view.
    if (s_partyWindow)
        s_partyWindow(view);
    LogWrite(LOG_DEBUG, "Game view: created (%s%s)", s_state.observing ? "observing" : "playing",
             s_state.mobileHud ? ", touch layout" : "");
}

// Per-frame work ---------------------------------------------------------------

void UpdateProjection(FrameId view) {
    const GmViewCamera& c = s_state.camera;
    // An eye that stands on its target gives no direction to look in, so the last projection
    // stays.
    if (c.eye.x == c.target.x && c.eye.y == c.target.y && c.eye.z == c.target.z)
        return;
    if (c.fov == 0.0f)
        return;  // no camera view yet
    // A pending cinematic or the PARAM_FLAG_OLDFOV parameter selects mode 0; otherwise mode 2 is
    // passed.
    const bool plainFov = (s_state.viewFlags & GM_VIEW_FLAG_CINEMATIC_PENDING) ||
                          (s_services.paramFlag && s_services.paramFlag(PARAM_FLAG_OLDFOV));
    GmViewUpdateProjection(view, c.eye, c.target, c.fov, plainFov ? 0 : 2, nullptr);
}

// A missing record counts as no time passed. The mission timers get the raw time, while the other
// steps get the smoothed time.
void Tick(const FrameTickRec* rec) {
    const float elapsed = rec ? rec->smoothed : 0.0f;
    const float seconds = rec ? rec->raw : 0.0f;
    // Asks the service afresh, so walking stops as soon as it reports an observer.
    if (!Observing() && s_services.walkTick)
        s_services.walkTick(elapsed);
    if (s_services.agentViewsTick)
        s_services.agentViewsTick(elapsed);
    if (s_state.proximityActive && s_services.proximityTick)
        s_services.proximityTick(elapsed);
    if (s_services.missionTimers)
        s_services.missionTimers(seconds);
    if (const GmRoutePersonHooks& person = GmViewGetRoutePersonHooks(); person.tick)
        person.tick(elapsed);
    // The load falls by one a second and stops at 0: 1.5 after a tick of 0.5 s is 1.0. The test
    // keeps a NaN or a negative time from spoiling it.
    if (std::isfinite(elapsed) && elapsed > 0)
        s_state.attackClickLoad = std::max(s_state.attackClickLoad - elapsed, 0.0f);
}

// The camera moves first, then the projection and the agent views take the same eye and target, so
// labels and world agree within a pass.
void PreRender(FrameId view, const FramePreRenderRec* rec) {
    float elapsed = rec ? rec->smoothed : 0.0f;
    // The conversion to milliseconds below needs a finite time that is not negative.
    if (!std::isfinite(elapsed) || elapsed < 0)
        elapsed = 0;
    const uint64_t now = NowFileTime();
    if (Flag(s_services.isMobilePlatform) && now - s_state.lastRenderAt > kSuspendGap && s_services.resumeAfterSuspend)
        s_services.resumeAfterSuspend();
    // Noted on every pass, so that one long gap is reported once.
    s_state.lastRenderAt = now;
    if (s_services.downloadPump)
        s_services.downloadPump();
    // Seconds become whole milliseconds, capped at one minute: 0.016 gives 16 and 90 gives 60000.
    if (s_services.textDecode)
        s_services.textDecode(uint32_t(std::lround(std::min(elapsed, 60.0f) * 1000.0f)));
    if (s_services.netFlush) {
        const uint32_t interval = s_services.flushIntervalMs ? s_services.flushIntervalMs() : 0;
        s_services.netFlush(interval ? interval : kFlushDefaultMs);
    }
    if (s_services.cameraUpdate)
        s_services.cameraUpdate(elapsed, &s_state.camera.eye, &s_state.camera.target, &s_state.camera.fov);
    UpdateProjection(view);
    if (s_services.agentViewsSetCamera)
        s_services.agentViewsSetCamera(s_state.camera.eye, s_state.camera.target);
    if (s_services.overheadTick)
        s_services.overheadTick(elapsed);
}

// The agent under the pointer; the agent views show its ring and label.
void SetHovered(uint32_t agent) {
    // The hook hears only of changes, so callers may report the same agent on every pass.
    if (agent == s_state.hoveredAgent)
        return;
    s_state.hoveredAgent = agent;
    if (s_services.hoverChanged)
        s_services.hoverChanged(agent);
}

// Runs before the 3D pass: it settles the cursor and the hovered agent, then draws the world and
// keeps the answer for Render3D.
void Prepare(FrameId view, const FramePrepareRec* rec) {
    const float elapsed = rec ? rec->elapsed : 0.0f;
    if (s_services.prepareWorld)
        s_services.prepareWorld(elapsed, s_state.camera);
    // During a cinematic the cursor is set for no agent on every pass, and the hovered agent is
    // left as it was.
    if (s_state.viewFlags & GM_VIEW_FLAG_CINEMATIC_PENDING) {
        if (s_services.cursorForAgent)
            s_services.cursorForAgent(0);
    } else if (s_state.renderTick++ % 4 == 0) {
        // Both tests are needed: the flag tells what the last noted pointer position was over, and
        // FrameIsMouseOver whether the view has the mouse now.
        const bool over = (s_state.viewFlags & GM_VIEW_FLAG_POINTER_OVER_WORLD) && FrameIsMouseOver(view);
        if (over && s_services.pick) {
            const bool gadgets = s_state.viewFlags & GM_VIEW_FLAG_PICK_GADGETS;
            const uint32_t mask = gadgets ? (s_state.observing ? kPickMaskGadgetsObserving : kPickMaskGadgets)
                                          : (s_state.observing ? kPickMaskObserving : kPickMask);
            const uint32_t picked = s_services.pick(s_state.lastPointer, mask);
            // Looks at the two lowest flag bits: the hovered agent follows the pick only with bit
            // 0 set and bit 1 clear, so 1 passes while 0, 2 and 3 do not. The cursor below follows
            // the pick either way.
            if ((s_state.viewFlags & 3) == 1)
                SetHovered(picked);
            if (picked != s_state.lastCursorKind && s_services.cursorForAgent) {
                s_services.cursorForAgent(picked);
                s_state.lastCursorKind = picked;
            }
        } else if (!over) {
            SetHovered(0);
        }
    }
    if (s_services.renderWorld) {
        const bool post = s_services.renderWorld(s_state.viewFlags & GM_VIEW_FLAG_MAP_MODEL_LIST);
        // Keeps whether this pass asked for post-processing; Render3D hands it to renderPost.
        s_state.viewFlags = post ? s_state.viewFlags | GM_VIEW_FLAG_POST_PROCESS
                                 : s_state.viewFlags & ~uint32_t(GM_VIEW_FLAG_POST_PROCESS);
    }
}

void Render3D(FrameId view) {
    // The full-screen map or a pending cinematic covers the world, so neither the projection nor
    // the post step is needed.
    if (s_state.viewFlags & (GM_VIEW_FLAG_WORLD_MAP_FULL | GM_VIEW_FLAG_CINEMATIC_PENDING))
        return;
    UpdateProjection(view);
    if (s_services.renderPost)
        s_services.renderPost(s_state.viewFlags & GM_VIEW_FLAG_POST_PROCESS);
}

void Layout(FrameId view, const FrameLayoutRec* rec) {
    if (!rec)
        return;
    // The reduced height serves only the score summary; the touch layout and the stored view size
    // take the full client height.
    const float width = rec->clientWidth;
    float height = rec->clientHeight - kLayoutBottom;
    if (s_state.viewFlags & GM_VIEW_FLAG_CINEMATIC_PENDING)
        height -= kLayoutCinematicBottom;
    if (const FrameId summary = FrameGetChild(view, GM_VIEW_CODE_SCORE_SUMMARY)) {
        // The summary is measured with at most 40% of the width, then centred with its bottom on
        // the reduced height. In a 1280 by 720 client, one of 500 by 200 stands at (390, 425).
        const MathVec2 size = FrameMeasure(summary, {width * 0.4f, rec->clientHeight});
        FrameSetRect(summary, {(width - size.x) * 0.5f, height - size.y}, size);
    }
    if (s_state.mobileHud)
        GmViewLayoutTouch(view, width, rec->clientHeight, kTouchIconSize);
    // Applied again on every layout, because the choice between the two forms depends on whether
    // the screen is full now.
    FrameApplyForm(view, Flag(s_services.fullScreen) ? u"GmView-FullScreen" : u"GmView-Windowed");
    s_state.viewSize = {width, rec->clientHeight};
}

void Timer(FrameId view, const FrameTimerRec* rec) {
    if (!rec)
        return;
    if (rec->id == kTimerErrorFade) {
        GmViewErrorTextTimeUp(view);
    } else if (rec->id == kTimerWorldMap) {
        const FrameId map = FrameGetChild(view, GM_VIEW_CODE_WORLD_MAP_FULL);
        // The map can be closed between the start of its timer and this moment; nothing may be
        // hidden for it then, as no map would be there to undo it.
        if (!map) {
            LogWrite(LOG_ERROR, "Game view: the full-screen world map is gone before its timer");
            return;
        }
        FrameSetUserData(map, 2);
        // From now on Render3D returns early, and the elements with codes 11 to 143 are hidden for
        // the world map's reason.
        s_state.viewFlags |= GM_VIEW_FLAG_WORLD_MAP_FULL;
        GmViewSetHiddenAll(view, GM_VIEW_HIDE_WORLD_MAP, false);
    }
}

void GamepadChanged(FrameId view, const uint32_t* data) {
    // The second word is the new mode; no data counts as switched off.
    const bool active = data && data[1];
    s_state.env.gamepadActive = active;
    // An observer, or a view made without the gamepad feature, gets no proximity element. In that
    // case an active gamepad changes only the environment.
    if (active && !s_state.observing && s_state.gamepadHud) {
        // The mode may be reported while the element already exists, and a second child with the
        // same code must not be made. The row has to be in the table, since the result is used
        // without a test.
        if (!FrameGetChild(view, GM_VIEW_CODE_PROXIMITY))
            CreateRow(view, *GmHudFindRow(GM_VIEW_CODE_PROXIMITY));
        s_state.proximityActive = true;
        FrameApplyForm(view, u"GmView");
    } else if (!active) {
        // Does nothing if the element was never made, so this branch needs no test of its own.
        GmViewDestroyChild(view, GM_VIEW_CODE_PROXIMITY);
        s_state.proximityActive = false;
    }
}

// Called before the base procedure handles the destruction. Only what must not reach past the view
// is undone; flags and masks wait for the next InitState.
void Destroyed(FrameId view) {
    (void)view;
    if (!s_state.observing && s_services.playLeaveSound)
        s_services.playLeaveSound();
    s_state.proximityActive = false;
    if (s_services.viewGone)
        s_services.viewGone();
    if (s_services.cameraReset)
        s_services.cameraReset();
    if (s_services.routeEffects)
        GmViewSetRouteEffects(nullptr);
    // No game-leave broadcast here: the root frame answers every one by
    // ending the game-server connection, and the view goes at every map
    // change; leaving the game is announced by whoever leaves it.
    s_state.viewSize = {0, 0};
    // Lets the next Create pass its check for a second view, and makes GmViewGet answer 0.
    s_state.view = 0;
    LogWrite(LOG_DEBUG, "Game view: destroyed");
}

}  // namespace

// Connects the services that have a ready counterpart in the client. The rest, such as pick and
// renderWorld, stay null from the empty initializer, and the view leaves out those steps.
GmViewServices GmViewDefaultServices() {
    GmViewServices s{};
    s.isObserving = DefaultObserving;
    s.isMobilePlatform = GcPlatformIsMobile;
    s.featureEnabled = ClientFeatureIsEnabled;
    s.gamepadActive = FrameIsGamepadActive;
    s.paramFlag = [](uint32_t flag) { return ParamGetFlag(flag) != 0; };
    s.mapId = MissionCliGetMission;
    s.inOutpost = DefaultOutpost;
    s.inGameMap = DefaultGameMap;
    s.getDistrict = DefaultDistrict;
    s.downloadPump = DownloadPump;
    s.netFlush = GcNetFlush;
    s.cameraUpdate = DefaultCameraUpdate;
    s.cameraReset = GmCamReset;
    return s;
}

// Copies the hooks, so the caller's record need not live on; null clears them all.
void GmViewSetLabelHooks(const GmViewLabelHooks* hooks) {
    s_labelHooks = hooks ? *hooks : GmViewLabelHooks{};
}

const GmViewLabelHooks& GmViewGetLabelHooks() {
    return s_labelHooks;
}

// Replaces the whole record and merges nothing: a hook left null in the given record is off even
// if the defaults have one. Null brings the defaults back.
void GmViewSetServices(const GmViewServices* services) {
    s_services = services ? *services : GmViewDefaultServices();
}

const GmViewServices& GmViewGetServices() {
    return s_services;
}

// Cases that break go on to the base procedure at the end, and those that return 1 end the message
// here. Creation and destruction do the view's own work before the base, while layout does it
// after.
int32_t GmViewProc(const FrameMsgHdr& hdr, void* data, void* out) {
    const FrameId view = hdr.frameId;
    switch (hdr.msgId) {
    case FRAME_MSG_CLASS_CREATE:
        *static_cast<FrameClassCreateRec*>(data)->styles |= FRAME_STYLE_MOUSE_NDC;
        return FrameCallBase(hdr, data, out);
    case FRAME_MSG_CREATE:
        // The data points at the create parameter, whose bits are the connect flags; without data
        // none are set.
        Create(view, data ? *static_cast<const uintptr_t*>(data) : 0);
        return FrameCallBase(hdr, data, out);
    case FRAME_MSG_DESTROY:
        Destroyed(view);
        return FrameCallBase(hdr, data, out);
    case FRAME_MSG_TICK:
        Tick(static_cast<const FrameTickRec*>(data));
        break;
    case FRAME_MSG_PRE_RENDER:
        PreRender(view, static_cast<const FramePreRenderRec*>(data));
        break;
    case FRAME_MSG_PREPARE:
        Prepare(view, static_cast<const FramePrepareRec*>(data));
        break;
    case FRAME_MSG_RENDER_3D:
        Render3D(view);
        return 1;
    case FRAME_MSG_CURSOR_SHOW:
        // The data is the value itself here and not an address: 0 means the cursor was hidden.
        if (reinterpret_cast<uintptr_t>(data) == 0)
            s_state.viewFlags |= GM_VIEW_FLAG_HOVER_PENDING;
        break;
    case FRAME_MSG_LAYOUT: {
        // The base lays out first so that the view's own placement has the last word; its result
        // is still what gets returned.
        const int32_t result = FrameCallBase(hdr, data, out);
        Layout(view, static_cast<const FrameLayoutRec*>(data));
        return result;
    }
    case FRAME_MSG_TIMER:
        Timer(view, static_cast<const FrameTimerRec*>(data));
        break;
    case FRAME_MSG_GAMEPAD_MODE:
        GamepadChanged(view, static_cast<const uint32_t*>(data));
        break;
    case FRAME_MSG_KEYMAP_CHANGED:
        DialogRefreshCaptions(view);
        break;
    case kUiMsgDialogPlaced:
        if (data)
            DialogOnPlaced(view, *static_cast<const FrameId*>(data));
        break;
    case kCharMsgControlledPlayer:
        ResendControlledAgent(view);
        break;
    case kPartyMsgOwnParty:
        if (s_partyWindow)
            s_partyWindow(view);
        break;
    case UI_MSG_VOTE_OPEN:
        if (s_vote && data)
            s_vote(view, data);
        break;
    case kUiMsgServiceOffer:
        if (s_serviceOffer)
            s_serviceOffer(view, data);
        break;
    case UI_MSG_INV_MOVE_ITEM:
    case UI_MSG_INV_USE_ITEM:
        if (s_inventoryRequest && data)
            s_inventoryRequest(view, hdr.msgId, static_cast<const uint32_t*>(data));
        break;
    case FRAME_MSG_NOTIFY:
        // Notifications are offered in a fixed order: the start menu bar by its code, then swipes,
        // the inventory handler and the flows. The first to accept ends the search, and the bar's
        // never go further, even with an unknown item.
        if (const auto* rec = static_cast<const FrameNotifyRec*>(data); rec && rec->childCode == kStartMenuBarCode) {
            GmViewOnStartMenuNotify(view, rec->notifyId, rec->param);
            return 1;
        }
        if (const auto* rec = static_cast<const FrameNotifyRec*>(data); rec && GmViewOnSwipeNotify(view, *rec))
            return 1;
        if (const auto* rec = static_cast<const FrameNotifyRec*>(data);
            rec && s_inventoryNotify && s_inventoryNotify(view, *rec))
            return 1;
        // The flows are asked only while the route is active.
        if (const auto* rec = static_cast<const FrameNotifyRec*>(data);
            rec && GmViewRouteActive() && GmViewFlowNotify(view, *rec))
            return 1;
        break;
    case UI_MSG_CUSTOMIZE_COLLECT:
        if (out)
            GmViewGetCustomizeInfo(view, static_cast<UiCustomizeWindowList*>(out));
        break;
    default:
        // The route sees every other message before the input code does, so a message the route
        // takes never reaches the keys or the mouse handling.
        if (GmViewRouteDispatch(view, hdr.msgId, data, out))
            return 1;
        if (GmViewInputMessage(view, hdr.msgId, data, out))
            return 1;
        break;
    }
    return FrameCallBase(hdr, data, out);
}

void GmViewInstall() {
    UiGameSetScreenProc(UI_GAME_CHILD_GAME_VIEW, GmViewProc);
    GmContextInstall();
    // Static, so the address handed over stays good after this function returns.
    static const DlgOptionsHooks options = {GmApiSetCameraFov, GmApiSetCameraRotationSpeed, nullptr};
    DlgOptionsSetHooks(&options);
}

// Holds one handler at a time: a later call replaces the earlier one, and null switches it off.
// The setters below work the same way.
void GmViewSetServiceOfferHandler(void (*handler)(FrameId view, const void* payload)) {
    s_serviceOffer = handler;
}

void GmViewSetInventoryRequestHandler(void (*handler)(FrameId view, uint32_t msgId, const uint32_t* words)) {
    s_inventoryRequest = handler;
}

void GmViewSetInventoryNotifyHandler(bool (*handler)(FrameId view, const FrameNotifyRec& rec)) {
    s_inventoryNotify = handler;
}

void GmViewSetPartyWindowHandler(void (*handler)(FrameId view)) {
    s_partyWindow = handler;
}

void GmViewSetVoteHandler(void (*handler)(FrameId view, const void* record)) {
    s_vote = handler;
}

// A given district replaces only the instance number; mission, territory and language still come
// from the player's own. Returns false and sends nothing without a selector or when the player's
// district is not known.
bool GmViewTellDistrict(FrameId selector, const uint32_t* district) {
    uint32_t known[4] = {};
    if (!selector || !s_services.getDistrict || !s_services.getDistrict(known))
        return false;
    UiDistrict current = {known[0], int32_t(known[1]), int32_t(known[2]), district ? *district : known[3]};
    FrameSend(selector, UI_CTL_DISTRICT_MSG_SET_CURRENT, &current, nullptr);
    return true;
}

// The stored id is checked as well, so a view destroyed by other means is not handed out.
FrameId GmViewGet() {
    return s_state.view && FrameIsValid(s_state.view) ? s_state.view : 0;
}

void GmViewCreateHud(FrameId view) {
    // Tests the rows against the environment InitState stored, so this must not run before it. The
    // elements are made in table order.
    const GmHudRow* rows = GmHudGetRows();
    for (unsigned i = 0; i < GM_HUD_ROWS; ++i)
        if (GmHudRowApplies(rows[i], s_state.env))
            CreateRow(view, rows[i]);
    LogObserverElements(view);
}

// The flag says shown, not hidden: true clears the reason's bit and false sets it. With reasons 1
// and 2 set the mask is 6; clearing reason 1 leaves 4, and the child stays hidden. With no view
// only the mask changes.
void GmViewSetHidden(FrameId view, uint32_t code, bool shown, uint32_t reason) {
    // The mask is a byte, so a reason has to be from 0 to 7 for its bit to be kept.
    ASSERTMSG(reason < GM_VIEW_SHOW_TYPES, "showType < SHOW_TYPES");
    ASSERTMSG(code < GM_VIEW_CODES_MAPPED, "controlCode < CONTROL_DIRECTLY_MAPPED_TERM");
    uint8_t& mask = s_state.hideMask[code];
    mask = shown ? uint8_t(mask & ~(1u << reason)) : uint8_t(mask | (1u << reason));
    if (const FrameId child = view ? FrameGetChild(view, code) : 0)
        FrameShow(child, mask == 0);
}

// Hiding and showing again must use the same reason, since each one touches only its own bit. The
// world map's range is narrower, so codes 10, 144 and 145 stay as they are under it.
void GmViewSetHiddenAll(FrameId view, uint32_t reason, bool shown) {
    uint32_t first = 0, last = 0;
    switch (reason) {
    case GM_VIEW_HIDE_CINEMATIC:
        first = 10, last = 145;
        break;
    case GM_VIEW_HIDE_WORLD_MAP:
        first = 11, last = 143;
        break;
    default:
        ASSERTMSG(false, "No valid case for switch variable");
        return;
    }
    for (uint32_t code = first; code <= last; ++code)
        GmViewSetHidden(view, code, shown, reason);
    if (Observing()) {
        // The observer's per-party frames follow the party window's mask.
        const bool show = s_state.hideMask[GM_VIEW_CODE_PARTY] == 0;
        // Several children can share the code GM_VIEW_CODES_MAPPED, which lies just past the mask
        // array, so the siblings are walked one by one instead of looked up by code.
        for (FrameId child = FrameGetRelative(view, FRAME_REL_FIRST_CHILD, 0); child;
             child = FrameGetRelative(view, FRAME_REL_NEXT_CHILD, child))
            if (FrameGetChildCode(child) == GM_VIEW_CODES_MAPPED)
                FrameShow(child, show);
    }
}

// A code without a mask entry reads as not hidden.
uint8_t GmViewGetHideMask(uint32_t code) {
    return code < GM_VIEW_CODES_MAPPED ? s_state.hideMask[code] : 0;
}

void GmViewApplyHideMask(FrameId view, FrameId child) {
    (void)view;
    ApplyHide(child);
}

const GmCustomizeRow* GmViewGetCustomizeRows(bool observing, uint32_t* count) {
    if (observing) {
        *count = uint32_t(std::size(kCustomizeObserving));
        return kCustomizeObserving;
    }
    *count = uint32_t(std::size(kCustomizeNormal));
    return kCustomizeNormal;
}

// The order of the bits is not regular: 0x4 and 0x20 are the near edges, 0x10 and 0x8 the far
// ones, so 0x24 anchors near on both axes. Bit 0 is visibility and is read by
// GmViewApplyCustomization.
uint32_t GmViewAnchorsFromState(uint32_t stateFlags) {
    uint32_t anchors = 0;
    if (stateFlags & 0x2)
        anchors |= FRAME_ANCHOR_FORM;
    if (stateFlags & 0x4)
        anchors |= FRAME_ANCHOR_X_NEAR;
    if (stateFlags & 0x8)
        anchors |= FRAME_ANCHOR_Y_FAR;
    if (stateFlags & 0x10)
        anchors |= FRAME_ANCHOR_X_FAR;
    if (stateFlags & 0x20)
        anchors |= FRAME_ANCHOR_Y_NEAR;
    if (stateFlags & 0x40)
        anchors |= FRAME_ANCHOR_TOGGLED;
    return anchors;
}

// Splits the rows into the three columns the page wants. The pointers handed out lead into
// s_state, so a later call or a new view overwrites what they show.
void GmViewGetCustomizeInfo(FrameId view, UiCustomizeWindowList* out) {
    uint32_t count = 0;
    const GmCustomizeRow* rows = GmViewGetCustomizeRows(Observing(), &count);
    for (uint32_t i = 0; i < count; ++i) {
        s_state.customizeCodes[i] = rows[i].code;
        s_state.customizeFlags[i] = rows[i].flags;
        s_state.customizePrefs[i] = rows[i].pref;
    }
    out->parent = view;
    out->count = count;
    out->childCodes = s_state.customizeCodes;
    out->flags = s_state.customizeFlags;
    out->prefs = s_state.customizePrefs;
    out->firstHandleCode = kCustomizeHandles;
}

// The index counts rows of the table for the view's own mode, and a row whose element does not
// exist is passed over.
void GmViewApplyCustomization(FrameId view, uint32_t index) {
    uint32_t count = 0;
    const GmCustomizeRow* rows = GmViewGetCustomizeRows(s_state.observing, &count);
    ASSERTMSG(index < count, "customizeIndex < create.codeCount");
    const GmCustomizeRow& row = rows[index];
    const FrameId child = FrameGetChild(view, row.code);
    if (!child)
        return;
    bool visible = true;
    // Without preferences the element keeps its place and counts as visible.
    if (PrefIsInitialized()) {
        PrefWindowState state;
        PrefGetWindow(row.pref, &state);
        // The edges are not stored in the order they are passed: y2 goes before x2, and y1 comes
        // last.
        FrameSetPosition(child, {GmViewAnchorsFromState(state.flags), state.x1, state.y2, state.x2, state.y1});
        visible = state.flags & 1;
    }
    // Flags 1 and 4 keep the player's choice from hiding an element, as with code 11. Flag 2
    // alone, as on code 82, does not. Other reasons can still hide it.
    GmViewSetHidden(view, row.code, visible || (row.flags & (0x1 | 0x4)), GM_VIEW_HIDE_CUSTOMIZE);
}

void GmViewApplyCustomizationOfPref(FrameId view, uint32_t pref) {
    uint32_t count = 0;
    const GmCustomizeRow* rows = GmViewGetCustomizeRows(s_state.observing, &count);
    for (uint32_t i = 0; i < count; ++i)
        if (rows[i].pref == pref)
            GmViewApplyCustomization(view, i);
}

void GmViewDestroyChildren(FrameId view, uint32_t code) {
    // Ends when no child with the code is left, so it relies on FrameGetChild no longer finding a
    // child once it is destroyed.
    while (GmViewDestroyChild(view, code)) {
    }
}

// The hide mask of the code stays, so an element made again through CreateRow starts under the
// same reasons.
bool GmViewDestroyChild(FrameId view, uint32_t code) {
    const FrameId child = view ? FrameGetChild(view, code) : 0;
    if (!child)
        return false;
    FrameDestroy(child);
    return true;
}

// Zero on both axes before the first layout and after the view is destroyed.
MathVec2 GmViewGetSize() {
    return s_state.viewSize;
}

bool GmViewIsMobileHud() {
    return s_state.mobileHud;
}

uint32_t GmViewGetFlags() {
    return s_state.viewFlags;
}

const GmViewCamera& GmViewGetCamera() {
    return s_state.camera;
}

void GmViewSetFlags(uint32_t set, uint32_t clear) {
    // Clears before it sets, so a bit in both arguments ends up set: flags 3 with set 4 and clear
    // 1 become 6.
    s_state.viewFlags = (s_state.viewFlags & ~clear) | set;
}

uint32_t GmViewGetHoveredAgent() {
    return s_state.hoveredAgent;
}

void GmViewSetHoveredAgent(uint32_t agent) {
    // Goes through the same step as the pick, so hoverChanged is called here too, and only on a
    // change.
    SetHovered(agent);
}

void GmViewNotePointer(MathVec2 point, bool overWorld) {
    // Only a real move raises the pending flag; a repeated position still updates whether the
    // pointer is over the world.
    if (point.x != s_state.lastPointer.x || point.y != s_state.lastPointer.y) {
        s_state.lastPointer = point;
        s_state.viewFlags |= GM_VIEW_FLAG_HOVER_PENDING;
    }
    s_state.viewFlags = overWorld ? s_state.viewFlags | GM_VIEW_FLAG_POINTER_OVER_WORLD
                                  : s_state.viewFlags & ~uint32_t(GM_VIEW_FLAG_POINTER_OVER_WORLD);
    // Every noted pointer position drops gadget picking, so a caller that wants it must set the
    // flag after this call.
    s_state.viewFlags &= ~uint32_t(GM_VIEW_FLAG_PICK_GADGETS);
}

MathVec2 GmViewGetLastPointer() {
    return s_state.lastPointer;
}

float GmViewGetAttackClickLoad() {
    return s_state.attackClickLoad;
}

void GmViewSetAttackClickLoad(float load) {
    // Taken as given; each later Tick lowers it by the time passed until it reaches 0.
    s_state.attackClickLoad = load;
}
