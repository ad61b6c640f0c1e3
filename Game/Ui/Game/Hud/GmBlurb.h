// The blurb panel: the short list of lines (headings and bulleted lines) the
// game server sends about the current situation, the one item of the game
// view's "Blurb" queue. A line that arrives brings the panel in with a
// sound; it holds 21 s and fades out over a second; a clear from the server
// sends it away and lets the next line start a new list. The list keeps at
// most as many lines as the character client's event log, the oldest going
// first. Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"
#include "Engine/Text/Text.h"

#include <cstdint>

constexpr uint32_t GM_BLURB_QUEUE = 105;
constexpr uint32_t GM_BLURB_PANEL_CODE = 1;
// The character client's broadcasts: a line (CharMsgTextValue: coded text,
// line flags) and the clear (no data).
constexpr uint32_t GM_MSG_BLURB_LINE = 0x1000014a;
constexpr uint32_t GM_MSG_BLURB_CLEAR = 0x1000014b;
enum : uint32_t {
    GM_BLURB_LINE_HEADING = 0x1,
    GM_BLURB_LINE_NEW_LIST = 0x2,  // the list is emptied before the line
};
enum : uint32_t {
    GM_BLURB_TIMER_HOLD = 0,
    GM_BLURB_TIMER_FADED = 1,
};
enum : uint32_t {
    GM_BLURB_LINE_CHILD_TEXT = 0,
    GM_BLURB_LINE_CHILD_BULLET = 1,
};
constexpr float GM_BLURB_HOLD_SECONDS = 21.0f;
constexpr float GM_BLURB_FADE_SECONDS = 1.0f;
constexpr float GM_BLURB_MAX_WIDTH = 500.0f;
constexpr uint32_t GM_BLURB_SOUND_FILE = 144773;

// The queue's class over the frame queue (row 105 of the view): the view's
// request to build its item makes the panel.
int32_t GmBlurbQueueProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t GmBlurbProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t GmBlurbLineProc(const FrameMsgHdr& hdr, void* data, void* out);

// Makes the panel in a queue (once); the panel.
FrameId GmBlurbCreate(FrameId queue);
// The panel's line frames, oldest first (tests and the walk's log).
uint32_t GmBlurbLineCount(FrameId panel);
FrameId GmBlurbLineAt(FrameId panel, uint32_t index);

// Where the lines the character client already keeps and the sound come
// from; null members give none.
struct GmBlurbLine {
    const char16_t* codedText;
    uint32_t flags;
};
struct GmBlurbWorld {
    // The kept lines one by one from cursor 0; false past the last.
    bool (*keptLine)(unsigned* cursor, GmBlurbLine* line);
    void (*playSound)(uint32_t fileId);
};
GmBlurbWorld GmBlurbDefaultWorld();
void GmBlurbSetWorld(const GmBlurbWorld* world);  // null: the defaults
