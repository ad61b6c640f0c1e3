// The non-player dialogue line: what a non-player character says, with the
// speaker's name, held on screen for a time that depends on the text's
// length and then faded out. A line is an item of one of the game view's
// two dialogue queues (the view's routing queues it when the character
// client relays a line); the queue shows one line at a time. When its turn
// comes the line plays its chime and writes itself into the chat log.
// Procedure GmAgentDialogueProc; the create record is the relayed
// CharMsgAgentText {agent, coded name, coded text, milliseconds (0:
// the text's reading time), queue}.
// Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

enum : uint32_t {
    GM_DIALOGUE_CHILD_NAME = 0,
    GM_DIALOGUE_CHILD_TEXT = 1,
};
constexpr uint32_t GM_DIALOGUE_TIMER_DONE = 0;
constexpr uint32_t GM_DIALOGUE_SOUND_FILE = 175322;
constexpr uint32_t GM_DIALOGUE_CHAT_CHANNEL = 11;
// A line that others wait behind is cut to this (seconds).
constexpr float GM_DIALOGUE_HURRIED_SECONDS = 4.0f;
constexpr float GM_DIALOGUE_FADE_SECONDS = 1.0f;

int32_t GmAgentDialogueProc(const FrameMsgHdr& hdr, void* data, void* out);

// The time a line stays once shown (seconds), 0 until it started.
float GmAgentDialogueGetSeconds(FrameId line);

// The clock and the sound; null members give the defaults (the program's
// clock, the interface sound).
struct GmDialogueWorld {
    uint64_t (*nowMs)();
    void (*playSound)(uint32_t fileId);
};
void GmAgentDialogueSetWorld(const GmDialogueWorld* world);  // null: the defaults
