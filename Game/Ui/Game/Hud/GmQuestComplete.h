// The quest and mission completion display: a line of completion notes
// near the top of the game view, a rewards blurb near the bottom and the
// same rewards written into the chat, with a short animation of the
// completion's model where the game has one. The view makes it as its
// child 8 on the first completion the character client relays and hands it
// every later one; a new completion replaces the notes, rewards and
// animation of the last. The notes and rewards fade out after 7 s, and the
// frame goes within a second once nothing of it is left.
//
// The completions come from the server: a simple reward among others, a
// medal outside 1 to 3 or a mission completion that gained no flags is
// logged, and what can be shown (the notes, the rewards as a list) still
// shows, without the animation. Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"
#include "Engine/Text/Text.h"

#include <cstdint>

constexpr uint32_t GM_VIEW_CODE_QUEST_COMPLETE = 8;
// The relayed completions (their records in Game/Char/CharRelay.h).
enum : uint32_t {
    GM_COMPLETE_QUEST = 0x10000153,
    GM_COMPLETE_QUEST_CHAT = 0x10000154,
    GM_COMPLETE_MISSION_MEDAL = 0x10000155,
    GM_COMPLETE_MISSION = 0x10000156,
    GM_COMPLETE_OTHER = 0x10000157,
};
enum : uint32_t {
    GM_COMPLETE_CHILD_NOTES = 0,
    GM_COMPLETE_CHILD_REWARDS = 1,
};
enum : uint32_t {
    GM_COMPLETE_TIMER_ANIMATION = 0,
    GM_COMPLETE_TIMER_NOTES = 1,
    GM_COMPLETE_TIMER_REWARDS = 2,
    GM_COMPLETE_TIMER_CHECK = 3,
};
constexpr uint32_t GM_COMPLETE_MSG_SHOW = 84;  // data: const GmCompletion*
constexpr uint32_t GM_COMPLETE_CHAT_CHANNEL = 10;
constexpr uint32_t GM_COMPLETE_REWARD_SIMPLE = 4;
constexpr float GM_COMPLETE_HOLD_SECONDS = 7.0f;

struct GmQuestReward {
    uint32_t type;
    uint32_t first, second, third;
};
struct GmCompletion {
    uint32_t kind;  // GM_COMPLETE_*
    TextCodedString notes;  // null: none
    uint32_t rewardCount;
    const GmQuestReward* rewards;
    uint32_t medal;  // GM_COMPLETE_MISSION_MEDAL: 1 to 3
    uint32_t held, gained;  // GM_COMPLETE_MISSION: bit 0 primary, bit 1 secondary
};

// The animation a completion plays: its model's file name (two units) and
// sequence; none when the completion's values name none.
struct GmCompletionAnimation {
    char16_t model[2];
    uint32_t sequence;
};
// False (logged) when the completion has no animation.
bool GmQuestCompleteChooseAnimation(const GmCompletion& completion, bool leaderFlag, uint32_t mapKind,
                                    GmCompletionAnimation* out);

int32_t GmQuestCompleteProc(const FrameMsgHdr& hdr, void* data, void* out);

// Reads a relayed completion broadcast (id and payload) into a completion;
// false (logged) for a payload that is none.
bool GmQuestCompleteRead(uint32_t msgId, const void* payload, GmCompletion* out, GmQuestReward storage[],
                         uint32_t storageCount);
// Shows a completion on the view, making the display when it is missing.
void GmQuestCompleteShow(FrameId view, const GmCompletion& completion);

// The routing's hook: a relayed completion broadcast onto the view.
void GmQuestCompleteOnRelay(FrameId view, uint32_t msgId, const void* payload);

// What the display asks of the game; null members give the defaults.
struct GmCompleteWorld {
    void (*showMessage)(uint32_t channel, TextCodedString coded);
    bool (*leaderFlag)();
    uint32_t (*mapKind)();
    TextCodedString (*mapName)();
    // Starts the completion's animation; its length in seconds, 0 when the
    // model or its sequence cannot be had (then no animation plays).
    float (*startAnimation)(const GmCompletionAnimation& animation);
    void (*stopAnimation)();
};
void GmQuestCompleteSetWorld(const GmCompleteWorld* world);  // null: the defaults
