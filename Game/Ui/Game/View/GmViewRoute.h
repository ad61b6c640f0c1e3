// The game view's routing of the game modules' UI broadcasts: one constant
// table says, per broadcast id, when the view subscribes to it and which
// handler turns it into an effect on the screen (a registry window opened
// with the payload, a heads-up display element messaged, a per-agent frame
// made or removed, the camera called, a chat line written, an answer
// filled in). What the handlers need of the rest of the client (the camera,
// the chat, the character and account facts) comes through GmRouteEffects;
// until effects are installed the view routes nothing, so a client that
// has not wired them shows exactly what it showed before. The procedures of
// the per-agent frames and of queued items belong to their own units and
// are registered here; a missing one leaves its frame unmade (logged).
// Game thread only.
#pragma once

#include "Base/Rtl/Math.h"
#include "Engine/Frame/FrameImageList.h"
#include "Engine/Frame/FrameMsg.h"
#include "Engine/Text/Text.h"

#include <cstdint>

// When the view subscribes to a routed id.
enum GmRouteSubscribe : uint8_t {
    GM_ROUTE_ALWAYS = 0,
    GM_ROUTE_PLAYING,    // only while the local player does not observe
    GM_ROUTE_OBSERVING,  // only while the local player observes
    GM_ROUTE_DEVELOPER,  // by the developer key's toggle (GmViewRouteSetDeveloper)
    // The element the broadcast is for subscribes itself (the notify text
    // and hint queues), so the view leaves it alone.
    GM_ROUTE_ELEMENT,
    GM_ROUTE_IGNORED,    // subscribed, received and ignored
    GM_ROUTE_VIEW,       // the view's own message switch handles it
};

using GmRouteHandler = void (*)(FrameId view, uint32_t msgId, void* data, void* out);

struct GmRouteRow {
    uint32_t id;
    GmRouteSubscribe subscribe;
    GmRouteHandler handler;  // null for GM_ROUTE_IGNORED, GM_ROUTE_VIEW, GM_ROUTE_ELEMENT
};
const GmRouteRow* GmRouteGetRows(uint32_t* count);
const GmRouteRow* GmRouteFind(uint32_t id);  // null: not routed

// Per-agent frame ranges (child codes base + agent; an agent id must be
// below GM_ROUTE_AGENT_RANGE).
enum : uint32_t {
    GM_ROUTE_AGENT_TEXT = 0x1000000,
    GM_ROUTE_BUBBLE = 0x2000000,
    GM_ROUTE_NAME_LABEL = 0x3000000,
    GM_ROUTE_PLAYER_NAME = 0x4000000,
    GM_ROUTE_AGENT_RANGE = 0x1000000,
};

// The frame procedures the routing creates frames with.
enum GmRouteProc : uint32_t {
    GM_ROUTE_PROC_FLOAT_TEXT = 0,
    GM_ROUTE_PROC_FLOAT_NUMBER,
    GM_ROUTE_PROC_MODEL_TEXT,
    GM_ROUTE_PROC_BUBBLE,
    GM_ROUTE_PROC_NAME_LABEL,
    GM_ROUTE_PROC_PARTY_TEXT,
    GM_ROUTE_PROC_DIALOGUE_LINE,  // item builder of the dialogue elements' queues
    GM_ROUTE_PROC_WORLD_MAP,      // the full-screen world map
    GM_ROUTE_PROC_OVERLAY,        // a colour over the whole view (create parameter: ARGB)
    GM_ROUTE_PROC_BOOK,           // the book window (child 10; message 84 takes the item client's words)
    GM_ROUTE_PROC_REDIRECT,       // the party's redirect popup (child 100)
    GM_ROUTE_PROC_AGENT_IMAGE,    // a picture over an agent (create parameter: GmPadPromptRecord)
    GM_ROUTE_PROCS,
};
void GmViewSetRouteProc(GmRouteProc kind, FrameProc proc);  // null: none
FrameProc GmViewGetRouteProc(GmRouteProc kind);

// The heads-up notices that the routing hands relayed broadcasts to, made
// by their own units: the completion display (0x10000153 to 0x10000157),
// the animation monitor (0x10000015 and 0x10000016) and the unlock blurb
// (0x100000c1, a skill; 0x100000c0, a map: {map id, shown}). Null members
// leave the broadcast unshown.
struct GmRouteNoticeHooks {
    void (*completion)(FrameId view, uint32_t msgId, const void* data);
    void (*animation)(FrameId view, uint32_t msgId, const void* data);
    void (*unlock)(FrameId view, uint32_t msgId, const void* data);
    // The promotion notice (0x10000147 to 0x10000149: its types 0 to 2).
    void (*promotion)(FrameId view, uint32_t msgId, const void* data);
    // A caption over the world for the map labels (0x10000029: the
    // character relay's CharMsgNotice2 {main, sub, large-sub flag, hold,
    // colour}).
    void (*caption)(FrameId view, uint32_t msgId, const void* data);
    // The match's score summary (0x1000015b: the relay's CharMsgTexts).
    void (*scoreSummary)(FrameId view, uint32_t msgId, const void* data);
    // The rolling credits of a chapter (0x10000097: {chapter}) and the
    // credits window (GM_ROUTE_MSG_CREDITS_WINDOW, no payload).
    void (*credits)(FrameId view, uint32_t msgId, const void* data);
};
void GmViewSetRouteNoticeHooks(const GmRouteNoticeHooks* hooks);  // null: none

// The person tracker, made by its own unit: a friend's change (the friend
// module's FriendChange, which the tracker reads itself), another guild
// member who came online or went offline (member and character name), and
// the view's tick that counts its pending entries down. Null members leave
// them alone.
struct GmRoutePersonHooks {
    void (*friendChanged)(const void* change);
    void (*guildMember)(bool online, const char16_t* member, const char16_t* character);
    void (*tick)(float elapsed);
};
void GmViewSetRoutePersonHooks(const GmRoutePersonHooks* hooks);  // null: none
const GmRoutePersonHooks& GmViewGetRoutePersonHooks();
constexpr uint32_t GM_ROUTE_MSG_CREDITS_WINDOW = 0x1000016e;

// A speech bubble's create record.
struct GmBubbleRecord {
    uint32_t agent;
    const void* text;  // a literal (kind 0) or a coded line (kinds 1 and 3)
    uint32_t milliseconds;
    uint32_t kind;
};
// A gamepad prompt's create record: the button's picture and the agent it
// stands over.
struct GmPadPromptRecord {
    HFrameImageList list;
    uint32_t index;
    MathRect rect;
    uint32_t agent;
};
// The gamepad prompts the view shows over an agent: the target's (child 80)
// and the one of the entry the proximity list selected (child 81).
constexpr uint32_t GM_VIEW_CODE_PROMPT_TARGET = 80, GM_VIEW_CODE_PROMPT_PROXIMITY = 81;
// Replaces the prompt of the code: none while the gamepad is not in use,
// for no agent or one the player cannot act on, or when the key action has
// no button.
void GmViewShowPadPrompt(FrameId view, uint32_t agent, uint32_t code, uint32_t keyAction);

// A player name frame's create record.
struct GmPlayerNameRecord {
    uint32_t player;
    uint32_t kind;
    uint32_t color;
};

struct GmRouteEffects {
    // A coded chat line on a channel; textId is the line's text for
    // whoever wants to know which it was.
    void (*chatLine)(uint32_t channel, uint32_t textId, TextCodedString coded);
    // An account feature's state, available count and name text (false:
    // unknown feature).
    bool (*accountFeature)(uint32_t feature, uint32_t* state, uint32_t* count, uint32_t* nameText);
    uint32_t (*playerOfAgent)(uint32_t agent);  // 0: no player's agent
    uint32_t (*localPlayer)();
    // The character client's record of a player: its agent and kind.
    bool (*playerRecord)(uint32_t player, uint32_t* agent, uint32_t* kind);
    const char16_t* (*heroName)(uint32_t hero);  // null: no such hero
    bool (*agentPosition)(uint32_t agent, MathVec3* out);
    uint32_t (*focusAgent)();
    uint32_t (*controlledAgent)();
    void (*cameraForget)(uint32_t agent);
    void (*cameraFollow)(uint32_t agent);
    void (*cameraFollowMarker)(uint32_t marker);
    // An effect on the controlled agent: its skill, value and effect id.
    void (*cameraAddEffect)(uint32_t skill, uint32_t value, uint32_t effect);
    void (*cameraRemoveEffect)(uint32_t effect);
    void (*cameraGetView)(MathVec3* eye, MathVec3* target, float* fov);
    void (*cameraJitter)(float magnitude, float duration);
    void (*cameraShake)(float magnitude, float period, float duration);
    void (*cameraMode)(uint32_t mode, bool on);
    void (*agentViewsShown)(bool shown);
    // Death's darkening of the world with its sound; false restores it.
    void (*worldDarkened)(bool dark);
    // The flows: the clock, the items dropped, the view's sounds.
    uint64_t (*nowMs)();
    uint32_t (*itemQuantity)(uint32_t item);  // 0: no such item
    const char16_t* (*itemName)(uint32_t item);
    void (*dropItem)(uint32_t item);
    void (*playSound)(uint32_t file, uint32_t kind);
    // The trade flow: whether an agent has a view, its view state, the
    // current target, and the trade client's request to trade with an
    // agent and its cancel of the open trade.
    bool (*agentValid)(uint32_t agent);
    uint32_t (*agentViewState)(uint32_t agent);
    uint32_t (*currentTarget)();
    void (*tradeRequest)(uint32_t agent);
    void (*tradeCancel)();
    // The party search's listing of an index: the name its notice shows
    // (null: the listing is gone).
    const char16_t* (*searchPartyName)(uint32_t index);
    uint32_t (*heroAgent)(uint32_t hero);  // 0: no hero record, or not in the world
    // The hero commander slots: a hero of the local player's joined the
    // party (it takes a slot) or left it (its slot is freed).
    void (*commanderAdded)(uint32_t hero);
    void (*commanderRemoved)(uint32_t hero);
    // The character's statistic (the character client's shown value).
    uint32_t (*characterStat)(uint32_t stat);
    // The party client's flags: a battle list is open; the player leads the
    // party (only a leader has the party battle guide).
    bool (*partyBattleListOpen)();
    bool (*partyLeader)();
    // An item's type (false: no such item).
    bool (*itemType)(uint32_t item, uint32_t* type);
    // An agent's name as coded text (null: none) and a skill's name text
    // (0: no such skill), for the developer's skill-use lines.
    TextCodedString (*agentName)(uint32_t agent);
    uint32_t (*skillNameText)(uint32_t skill);
    // A pet's owner agent (0: no pet record) and the hero an agent is (0:
    // none), for the pet commanders.
    uint32_t (*petOwner)(uint32_t pet);
    uint32_t (*heroOfAgent)(uint32_t agent);
    // The guild client's member of a name: its character's name and whether
    // it is online (false: no such member); the player's own character name
    // (null: not known).
    bool (*guildMember)(const char16_t* name, const char16_t** character, bool* online);
    const char16_t* (*ownCharacterName)();
    // The item icons' cache lets go of an item's icon: one whose picture
    // changed is made again by whoever shows it (changed true); one that
    // left its slot or the inventory is only dropped.
    void (*itemIconRelease)(uint32_t item, bool changed);
    // The image of the gamepad button bound to a key action (false: none
    // bound, or the button has no picture).
    bool (*padButtonIcon)(uint32_t keyAction, HFrameImageList* list, uint32_t* index);
    // The salvage flow (GmViewSalvage.h): an item's flags and whether it
    // has a crafting formula (false: no such item), a kit's tool kind, and
    // the answer to the pending salvage.
    bool (*salvageFacts)(uint32_t item, uint32_t* flags, bool* hasFormula);
    uint32_t (*toolKind)(uint32_t kit);
    void (*salvageAnswer)(uint32_t answer);
    // A player met is noted in a local friends list: party members
    // (GM_ROUTE_RECENT_PARTY) and trade partners (GM_ROUTE_RECENT_TRADE).
    void (*noteRecentPlayer)(uint32_t player, uint32_t category);
};
constexpr uint32_t GM_ROUTE_RECENT_PARTY = 3, GM_ROUTE_RECENT_TRADE = 4;
const GmRouteEffects& GmViewGetRouteEffects();
// Installs the effects (copied) and makes the view route; null stops it.
void GmViewSetRouteEffects(const GmRouteEffects* effects);
bool GmViewRouteActive();

// Subscribes the view to every routed id the rules give it now.
void GmViewRouteSubscribe(FrameId view, bool observing);
// The developer key's skill-use lines on or off (the view flag and the
// subscriptions of their broadcasts).
void GmViewRouteSetDeveloper(FrameId view, bool on);
// The agent of the character whose dialogue or skill window the routing
// opened last (0: none since the view was made).
uint32_t GmViewRouteFocusAtWindow();
// The party battle guide (registry row 27) shown or closed; only a party's
// leader has it.
void GmViewOpenBattleGuide(FrameId view, bool show);
// The box of a refused party entry (child GM_VIEW_CODE_ENTRY_REFUSED)
// closed: the battle guide comes back while the battle list is open.
constexpr uint32_t GM_VIEW_CODE_ENTRY_REFUSED = 6;
bool GmViewRouteEntryRefusedClosed(FrameId view);
// Runs a routed id's handler; false when the id is not the routing's.
bool GmViewRouteDispatch(FrameId view, uint32_t msgId, void* data, void* out);

// Per-agent frames.
void GmViewAddAgentFrame(FrameId view, uint32_t base, uint32_t agent, uintptr_t record, GmRouteProc proc);
void GmViewRemoveAgentFrames(FrameId view, uint32_t base, uint32_t agent);
void GmViewShowBubble(FrameId view, const GmBubbleRecord& record);
void GmViewAddPlayerFrame(FrameId view, uint32_t player);
