// World input and key actions of the game view: the pointer, buttons,
// wheel, sticks, drags and drops over the world become camera moves,
// walking, targets and interactions; key actions (numbered commands the
// key bindings map from keys and gamepad buttons) open windows, target,
// use skills and walk. The walking input, the agent views' selection, the
// core actions and the character client are other units', reached through
// GmViewInputServices; a service left null does nothing. An observer's
// input never walks, interacts or drops. Game thread only.
#pragma once

#include "Base/Rtl/Math.h"
#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

// The selection broadcast: {select flags, agent id}; its twin names a
// player instead of the agent.
constexpr uint32_t GM_MSG_GAME_SELECT = 0x100000b1;
constexpr uint32_t GM_MSG_GAME_SELECT_PLAYER = 0x100000b2;
constexpr uint32_t GM_MSG_HIGHLIGHT_AGENT = 0x10000188;
constexpr uint32_t GM_MSG_SHOW_HINT = 0x100000df;
enum : uint32_t {
    GM_SELECT_DBL_CLICK = 0x1,
    GM_SELECT_DUE_TO_CLICK = 0x2,
    GM_SELECT_NO_INTERACT = 0x4,
};
struct GmGameSelect {
    uint32_t flags;
    uint32_t id;
};

constexpr uint32_t GM_INTERACT_NONE = 6;
constexpr uint32_t GM_AGENT_KIND_CHARACTER = 219;
constexpr uint32_t GM_AGENT_KIND_GADGET = 512;
constexpr uint32_t GM_MAP_NEVER_WALKS = 467;
constexpr uint32_t GM_CAMERA_MODE_MOUSE_LOOK = 5;
constexpr uint32_t GM_CAMERA_MODE_FLY = 2;

// The camera swipe zone's notifications to the view (the touch layout's
// child 12); the parameter is a const GmSwipeNotice*.
enum : uint32_t {
    GM_SWIPE_NOTIFY_TOUCH = 7,  // the touch point
    GM_SWIPE_NOTIFY_TAP = 8,    // the start point
    GM_SWIPE_NOTIFY_START = 9,  // the start point
    GM_SWIPE_NOTIFY_MOVE = 10,  // the scaled delta since the last report
    GM_SWIPE_NOTIFY_END = 11,   // the start point
};
struct GmSwipeNotice {
    uint32_t touch;
    float x, y;
};
constexpr uint32_t GM_VIEW_CODE_SWIPE_ZONE = 12;
// The camera input flags of a swipe's deltas (as a drag with the right button).
constexpr uint32_t GM_SWIPE_CAMERA_FLAGS = 4;

struct GmViewInputServices {
    // Agents.
    uint32_t (*pick)(MathVec2 point, uint32_t mask, uint32_t kindFilter);
    bool (*agentValid)(uint32_t agent);
    uint32_t (*agentKind)(uint32_t agent);
    uint32_t (*agentAllegiance)(uint32_t agent);
    bool (*agentDead)(uint32_t agent);
    uint32_t (*agentPlayer)(uint32_t agent);  // 0: not a player's
    uint32_t (*playerAgent)(uint32_t player);
    uint32_t (*controlledAgent)();
    uint32_t (*interactionKind)(uint32_t agent);  // the core actions' kind, 0..5
    void (*startInteraction)(uint32_t kind, uint32_t agent, bool single);
    // Selection.
    uint32_t (*target)();
    bool (*targetIsManual)();
    void (*setTarget)(uint32_t agent);
    void (*clearTarget)();
    void (*targetNearest)(uint32_t mask);
    void (*targetNext)(uint32_t mask, bool forward);
    void (*cameraFollow)(uint32_t agent);
    // Walking.
    void (*walkPointer)(MathVec2 point);
    void (*walkButtons)(uint32_t mask, bool pressed);
    void (*walkRunning)(bool on);
    void (*walkTo)(MathVec2 point);
    bool (*walkKeyDown)(uint32_t action);
    bool (*walkKeyUp)(uint32_t action);
    void (*walkDirection)(MathVec2 direction);
    void (*walkStop)();
    // Character client and the rest.
    void (*sendAgentRequest)(uint32_t code, uint32_t agent);
    void (*requestFocusAgent)(uint32_t agent);
    void (*requestFocusPlayer)(uint32_t player);
    bool (*calloutKeyDown)();
    bool (*missionFlag2)();
    uint32_t (*mapId)();
    bool (*inGameMap)();
    bool (*cinematicRunning)();
    // The map's record asks for the attack hint (word 2 of 7 or 11, no
    // flag 0x40000 in word 4).
    bool (*mapWantsAttackHint)();
    uint32_t (*gold)();
    void (*dropGold)(uint32_t amount);
    void (*openGoldDialog)();
    void (*useSkillOnAgent)(uint32_t skillId, uint32_t agent);
    void (*cancelAction)();
    bool (*dropBundle)();  // false: nothing carried
    void (*useSkill)(uint32_t hero, uint32_t slot);  // hero 0xFFFFFFFF: the controlled agent
    void (*selectPartySlot)(uint32_t slot);
    void (*cyclePartyTarget)(bool forward);
    void (*openChat)(bool whisperTarget);
    void (*toggleWorldMapFull)();
    bool (*worldMapFullOpen)();
    void (*togglePartyWindow)();
    void (*toggleStartMenu)();
    // The start menu's items bound to an action: whether any exists and
    // whether one of them is usable (null: the start menu's own items).
    bool (*menuItemsForAction)(uint32_t action, bool* anyUsable);
    bool (*isGameMaster)();
    // The player's character is a competitive character (player flag 11):
    // it makes competitive items in an outpost.
    bool (*competitiveCharacter)();
    // The agent views' always-labelled filter and label mask.
    void (*setNameMask)(uint32_t mask);
    void (*setLabelMask)(uint32_t mask);
};
void GmViewSetInputServices(const GmViewInputServices* services);
const GmViewInputServices& GmViewGetInputServices();

// Frame messages of the view's input (the view's procedure hands them on).
// Returns true when the message was the input's.
bool GmViewInputMessage(FrameId view, uint32_t msgId, void* data, void* out);

void GmViewClickWorld(FrameId view, const struct FrameMouseRec& rec);
uint32_t GmViewChooseAction(uint32_t agent, bool forClick, uint32_t selectFlags);
void GmViewInteract(FrameId view, uint32_t agent, bool forClick, uint32_t selectFlags);
void GmViewOnGameSelect(FrameId view, const GmGameSelect& select, bool byPlayer);

// The camera's zoom steps of a wheel amount: a notch is 120; less than a
// notch is dropped.
float GmViewWheelSteps(float amount);

// Key actions: pressed (frame message 32) and released (34).
void GmViewOnKeyAction(FrameId view, uint32_t action, uint32_t flags);
void GmViewOnKeyActionUp(FrameId view, uint32_t action, uint32_t flags);
void GmViewRegisterKeys(FrameId view);
// The window a key action toggles (registry row, touch page), false when
// the action toggles none.
bool GmViewActionWindow(uint32_t action, uint32_t* row, uint32_t* page);

// The agent name labels the view's name flags ask for (0x4000 and 0x8000),
// and the label mask of the labels preference.
uint32_t GmViewNameMask(uint32_t viewFlags, bool gameMap, bool observing);
uint32_t GmViewLabelMask(bool labelsOn, bool gameMapWithLabels, bool observing);
void GmViewApplyNameMask();

// The attack hint's count: +1 per attack click, lowered by the tick; the
// hint shows when it reaches this.
constexpr float GM_ATTACK_HINT_LOAD = 5.0f;

// A notification of the camera swipe zone: the first touch is followed, its
// swipe turns the camera until it ends. False for any other child's.
bool GmViewOnSwipeNotify(FrameId view, const FrameNotifyRec& rec);
// The touch the view follows, -1 when none (tests).
int64_t GmViewGetSwipeTouch();
