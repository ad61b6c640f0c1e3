// The dialogue window of non-player characters and gadgets: the speaker's
// name, the dialogue text in a scroll view with its answers as buttons
// under it (the choices of the text's markup first, then the server's
// buttons), and the server's bottom-row buttons. Choosing an answer sends
// it (GmNpcAnswer); the server's next dialogue replaces the window. The
// game view creates it on registry row NPCInteract with the dialogue as
// create parameter. Procedures GmNpcProc, GmNpcContentProc and
// GmNpcButtonProc. Game thread only.
#pragma once

#include <cstdint>

#include "Engine/Frame/FrameMsg.h"
#include "Engine/Text/Text.h"

// Create parameter of the window and the content (by address, required,
// with a text).
struct NpcInteractMsg {
    uint32_t kind;  // NPC_KIND_GADGET or NPC_KIND_CHARACTER
    uint32_t agentId;
    TextCodedString codedText;
};

// A server's answer button, as broadcast (UI_MSG_NPC_BUTTON); also the
// create record of every answer button.
struct NpcButtonMsg {
    uint32_t icon;
    TextCodedString codedText;
    uint32_t value;
    uint32_t param;
};

enum : uint32_t {
    UI_MSG_NPC_BUTTON = 0x100000A1,
    UI_MSG_NPC_INTERACT = 0x100000A4,
};

// Children of the window.
enum : uint32_t {
    NPC_CODE_NAME = 0,
    NPC_CODE_VIEW = 2,
    NPC_CODE_BOTTOM_FIRST = 16,  // bottom-row button i is 16 + i
};
// Children of the content.
enum : uint32_t {
    NPC_CONTENT_CODE_TEXT = 0,
    NPC_CONTENT_CODE_SERVER_FIRST = 64,   // the server's answers in arrival order
    NPC_CONTENT_CODE_MARKUP_FIRST = 192,  // the markup's choices in text order
};
// Children of an answer button.
enum : uint32_t {
    NPC_BUTTON_CODE_LABEL = 0,
    NPC_BUTTON_CODE_ICON = 1,
    NPC_BUTTON_CODE_SKILL = 2,
};

// Messages of the content (the view passes them on).
enum : uint32_t {
    NPC_CONTENT_MSG_SEND = 84,         // data: the value as a word
    NPC_CONTENT_MSG_ANSWER_COUNT = 85,  // result: the answer buttons
};
// Notifications: the content to the window (7: close, 8: a bottom-row
// button, param const NpcButtonMsg*), an answer button to the content
// (7: chosen, param const uint32_t[3] {icon, value, param}).
enum : uint32_t {
    NPC_NOTIFY_CHOSEN = 7,
    NPC_NOTIFY_CLOSE = 7,
    NPC_NOTIFY_BOTTOM_BUTTON = 8,
};

constexpr uint32_t NPC_ART_ICONS_LARGE = 144536, NPC_ART_ICONS_SMALL = 144537;
constexpr uint32_t NPC_ART_BUTTON = 134696, NPC_ART_BUTTON_HIGHLIGHT = 134698;
constexpr float NPC_WINDOW_MIN_WIDTH = 272, NPC_WINDOW_MAX_HEIGHT = 350, NPC_BOTTOM_MIN_WIDTH = 100;
constexpr float NPC_ANSWER_MAX_WIDTH = 250;

// Where the window reads the speaker's name (null when none); null
// restores the agent views and the character and gadget clients.
void GmNpcSetNameSource(TextCodedString (*name)(uint32_t kind, uint32_t agent));

int32_t GmNpcProc(const FrameMsgHdr& hdr, void* data, void* out);
// Registers the window on the game view's NPCInteract row, which the view's
// dialogue broadcast (UI_MSG_NPC_INTERACT) opens, replaces and closes.
void GmNpcInstall();
int32_t GmNpcContentProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t GmNpcButtonProc(const FrameMsgHdr& hdr, void* data, void* out);

// The content of a window (tests, the fuzz target).
FrameId GmNpcGetContent(FrameId window);
