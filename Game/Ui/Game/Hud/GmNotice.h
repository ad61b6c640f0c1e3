// The short-lived notices of the heads-up display that wait their turn in
// the game view's frame queues: the notify text (one line) and the hint (a
// text with an optional picture). Each fades in when its queue makes it
// current, stays for a reading time derived from its text, fades out and
// tells its queue it has finished, so the next one can come. Game thread
// only.
#pragma once

#include "Engine/Frame/FrameMsg.h"
#include "Engine/Text/Text.h"
#include "Game/Ui/Game/View/GmViewHud.h"  // GM_MSG_HINT_SHOWN

#include <cstdint>

// The view's queues.
enum : uint32_t {
    GM_NOTICE_QUEUE_HINT = 106,
    GM_NOTICE_QUEUE_NOTIFY = 107,
};
enum : uint32_t {
    GM_NOTICE_CHILD_TEXT = 0,
    GM_NOTICE_CHILD_PICTURE = 1,
};
constexpr uint32_t GM_NOTICE_TIMER_DONE = 0;
constexpr float GM_NOTICE_FADE = 1.0f;
constexpr float GM_NOTIFY_MIN_SECONDS = 4.0f;
constexpr uint32_t GM_NOTIFY_TEXT_COLOR = 0xFFF0F0F0;
constexpr float GM_HINT_PICTURE_SIDE = 96.0f;
constexpr float GM_HINT_GAP = 4.0f;

struct GmNotifyTextRec {
    TextCodedString text;
};

struct GmHintRec {
    uint32_t reserved;
    TextCodedString text;
    TextCodedString textMobile;
    TextCodedString textGamepad;
    uint32_t image;
    uint32_t imageMobile;
    uint32_t imageGamepad;
    uint32_t durationMs;  // 0: the text's reading time
    uint32_t hintId;
};

// Broadcasts the queues take: a notify text {const TextWord* coded} and a
// hint (UiMsgHint).
constexpr uint32_t GM_MSG_NOTIFY_TEXT = 0x100000a0;
constexpr uint32_t GM_MSG_SHOW_HINT_NOTICE = 0x100000df;

// The view's two queues with the broadcasts that fill them: a class over
// the frame queue, registered on the queues' heads-up rows.
int32_t GmNoticeQueueProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t GmNotifyTextProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t GmHintProc(const FrameMsgHdr& hdr, void* data, void* out);

// Queues a notify text on the view's queue; an empty or missing text is
// dropped with a log line. The item, or 0.
FrameId GmNotifyTextShow(FrameId view, TextCodedString text);
// Queues a hint on the view's hint queue; a hint already queued (by its
// id) is not queued again.
FrameId GmHintShow(FrameId view, const GmHintRec& hint);

// How long an item stays once shown (seconds), 0 while its text is not
// decoded yet.
float GmNoticeGetSeconds(FrameId item);

// What the hint asks of the platform; null members answer no.
struct GmNoticeWorld {
    bool (*mobile)();
    bool (*gamepad)();
    // The material of a picture file, 0 when it cannot be had (released by
    // the caller).
    uint32_t (*pictureMaterial)(uint32_t fileId);
};
GmNoticeWorld GmNoticeDefaultWorld();
void GmNoticeSetWorld(const GmNoticeWorld* world);
