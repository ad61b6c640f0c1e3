// The mission status area of the heads-up display (the view's child 91,
// "MissionStatus"): up to three status items, each a line of coded text
// with an optional clock and buttons, and the score box panel below them
// while neither item 1 nor item 2 is shown. Item 1 is the redirect line
// (a party vote or the leader wait), item 2 the party wait (a tournament
// notice), item 3 the game clock; each comes from its own broadcast, so
// all three may show at once. Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"
#include "Engine/Text/Text.h"

#include <cstdint>

enum : uint32_t {
    GM_STATUS_CHILD_SCORE = 0,
    GM_STATUS_CHILD_REDIRECT = 1,
    GM_STATUS_CHILD_PARTY_WAIT = 2,
    GM_STATUS_CHILD_CLOCK = 3,
};
// An item's children.
enum : uint32_t {
    GM_STATUS_ITEM_BUTTON_READY = 0,   // text 1210
    GM_STATUS_ITEM_BUTTON_CANCEL = 1,  // text 24
    GM_STATUS_ITEM_BUTTON_ENTER = 2,   // text 63139
    GM_STATUS_ITEM_CLOCK = 3,
    GM_STATUS_ITEM_TEXT = 4,
};
// Item flags.
enum : uint32_t {
    GM_STATUS_FLAG_SELF_MESSAGE = 0x01,
    GM_STATUS_FLAG_READY = 0x02,
    GM_STATUS_FLAG_BLINK = 0x04,  // set by the item: the ready button blinks
    GM_STATUS_FLAG_CANCEL = 0x08,
    GM_STATUS_FLAG_TOOLTIP = 0x10,
    GM_STATUS_FLAG_LEADER = 0x20,
    GM_STATUS_FLAG_ENTER = 0x40,
};
enum : uint32_t {
    GM_STATUS_TIMER_NONE = 0,
    GM_STATUS_TIMER_DOWN = 1,
    GM_STATUS_TIMER_UP = 2,
    GM_STATUS_TIMER_MISSION = 3,
};
constexpr float GM_STATUS_BLINK_SECONDS = 30.0f;
constexpr float GM_STATUS_TICK_SECONDS = 0.25f;
constexpr uint32_t GM_STATUS_ITEM_MSG_RECORD = 84;  // data: const GmStatusRecord*
constexpr uint32_t GM_STATUS_ITEM_MSG_GET = 85;     // out: GmStatusItemState (tests)
// To the area: the leader wait, data is the value itself (0 removes it).
// Not 84: the view tells the element it made with 84 after creation.
constexpr uint32_t GM_STATUS_MSG_LEADER_WAIT = 86;

struct GmStatusRecord {
    uint32_t clockSeconds;
    uint32_t flags;
    TextCodedString text;
    uint32_t timerType;
    uint32_t extra;
};
struct GmStatusItemState {
    uint32_t flags;
    uint32_t timerType;
    double seconds;
    int64_t shownSeconds;  // the whole seconds the clock shows, -1 before the first
    uint32_t clockTexts;   // how often the clock's text changed
};

int32_t GmMissionStatusProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t GmMissionStatusItemProc(const FrameMsgHdr& hdr, void* data, void* out);

// Where the party's and mission's facts come from; null members answer no
// or nothing.
struct GmStatusWorld {
    bool (*leaderWaitHidden)();       // the party shows its own wait
    bool (*leaderWaitOnEntry)();      // an entry state of 0 brings the leader wait
    bool (*cancelAllowed)();          // the game clock offers the cancel button
    TextCodedString (*leaderName)();  // null: unknown
    uint32_t (*missionClockMs)();
    void (*sendCancel)();
};
GmStatusWorld GmStatusDefaultWorld();
void GmStatusSetWorld(const GmStatusWorld* world);  // null: the defaults
