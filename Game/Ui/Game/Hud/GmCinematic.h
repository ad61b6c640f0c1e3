// The cinematic frame: what the game view lays over the world while a
// cinematic plays. Black letterbox bars at the top and bottom, a
// full-screen colour fade, subtitles centred on the lower bar, title
// labels, and a skip button with the count of the players who voted to
// skip. It reacts only to the cinematic client's broadcasts; the view makes
// it as its child 1 in layer 5. The server drives every broadcast, so any
// order of them is taken: a second start replaces the skip button and its
// count, an end without a start only ends the bars, subtitle and fade, and
// a count without a running start is dropped. Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

// Children by code.
enum : uint32_t {
    GM_CINE_CHILD_SKIP = 0,
    GM_CINE_CHILD_BAR_BOTTOM = 1,
    GM_CINE_CHILD_BAR_TOP = 2,
    GM_CINE_CHILD_FADE = 3,
    GM_CINE_CHILD_LABEL = 4,
    GM_CINE_CHILD_SKIP_COUNT = 5,
    GM_CINE_CHILD_SUBTITLE = 6,
};
constexpr uint32_t GM_CINE_TIMER_SUBTITLE = 0;
constexpr uint32_t GM_CINE_LAYER = 5;
constexpr uint32_t GM_CINE_BAR_COLOR = 0xFF000000;
constexpr uint32_t GM_CINE_TEXT_SKIP = 755;
constexpr uint32_t GM_CINE_TEXT_SKIP_COUNT = 756;
constexpr uint32_t GM_CINE_TEXT_OPENING_TITLE = 47340;
constexpr uint32_t GM_CINE_TEXT_OPENING_SUB = 47341;
constexpr float GM_CINE_OPENING_SECONDS = 5.0f;
constexpr float GM_CINE_END_FADE_SECONDS = 0.5f;
// The key action that clicks the skip button (the view's cancel key).
constexpr uint32_t GM_CINE_SKIP_ACTION = 302;
// 'B' with Ctrl and Shift toggles the bars while the mission allows it.
constexpr uint32_t GM_CINE_BARS_KEY = 66;

// The bars broadcast {on as a value}; the cinematic client's others are in
// Game/Cinematic/CiCli.h and CiPlay.h.
constexpr uint32_t GM_MSG_CINE_BARS = 0x10000078;

// The height of each bar for a root of W x H: half of what a 1.85 : 1
// picture leaves of the height, at least a sixteenth and at most a quarter
// of the height.
float GmCinematicBarHeight(float rootWidth, float rootHeight);

int32_t GmCinematicEffectsProc(const FrameMsgHdr& hdr, void* data, void* out);
// The skip button: a game button whose key action clicks it.
int32_t GmCinematicSkipProc(const FrameMsgHdr& hdr, void* data, void* out);

// What the frame asks of the game; null members answer no.
struct GmCinematicWorld {
    // Sends the player's skip vote; false when no cinematic runs.
    bool (*sendSkip)();
    // The local player's mission flag 2: the bars' key is live.
    bool (*barsKeyAllowed)();
};
GmCinematicWorld GmCinematicDefaultWorld();
void GmCinematicSetWorld(const GmCinematicWorld* world);  // null: the defaults
