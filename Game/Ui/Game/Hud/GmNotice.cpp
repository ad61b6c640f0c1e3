// The notify text and the hint (see GmNotice.h).
#include "Game/Ui/Game/Hud/GmNotice.h"

#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlImage.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Controls/CtlTextMlCtl.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameText.h"
#include "Game/Char/CharRelay.h"
#include "Game/Net/Platform/GcPlatform.h"
#include "Game/Ui/Controls/UiCtlHint.h"
#include "Game/Ui/Game/View/GmApi.h"
#include "Game/Ui/Game/View/GmView.h"
#include "Game/Ui/PreGame/UiFrameQueue.h"
#include "Game/Ui/UiMissionImage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace {

constexpr uint32_t kNotifyTextStyles = 0x24300, kNotifyTextStyle = 8, kNotifyLayoutValue = 8;
constexpr uint32_t kHintTextStyles = 768, kHintPictureStyles = 0x8000, kHintTextStyle = 7;
constexpr uint32_t kMsgGetState = 0x7EC40002;  // out: uintptr_t, the item's state
// Items of a queue are told apart by their child codes.
uint32_t s_nextItemCode = 1;

// Read only while GmHintProc creates a hint, so a world set later leaves hints already queued as
// they are.
GmNoticeWorld s_world = GmNoticeDefaultWorld();

// One per item, owned by its frame: the item's create message allocates it into *hdr.param and
// CommonMessage deletes it on destroy. An item starts once two things have happened, in either
// order: its stay is known (seconds above 0) and its queue has made it current.
struct ItemState {
    float seconds = 0;       // 0 until the text is decoded
    bool started = false;
    bool leaving = false;
    bool isHint = false;
    float holdSeconds = 0;   // a hint's own duration, 0: the reading time
    uint32_t hintId = 0;
    bool pictureLeft = true;
};

ItemState* StateOf(const FrameMsgHdr& hdr) {
    return reinterpret_cast<ItemState*>(*hdr.param);
}

bool IsCurrent(FrameId item) {
    uint32_t current = 0;
    FrameNotify(item, UI_FRAME_QUEUE_NOTIFY_IS_SHOWN, 0, &current);
    return current != 0;
}

// Called both when the queue shows the item and when its text is decoded; the call that finds the
// other condition still open returns, and the later one starts the item. started keeps a repeat
// from restarting fade and timer, and leaving keeps a late decode from bringing back an item that
// is fading out.
void Start(FrameId item, ItemState& state) {
    if (state.started || state.leaving || !(state.seconds > 0))
        return;
    state.started = true;
    FrameKillTimer(item, GM_NOTICE_TIMER_DONE);
    FrameFadeOpacity(item, 0, 1, GM_NOTICE_FADE, FRAME_FADE_FROM_SOURCE);
    FrameSetTimer(item, GM_NOTICE_TIMER_DONE, state.seconds);
    if (state.isHint) {
        // Sent once per hint, thanks to the started guard; listeners get a pointer to this local,
        // good only during the broadcast.
        uint32_t id = state.hintId;
        LogWrite(LOG_DEBUG, "Hint %u shown for %.1f s", id, double(state.seconds));
        FrameBroadcast(GM_MSG_HINT_SHOWN, &id, nullptr);
    }
}

// The text is known: how long the item stays.
void OnDecoded(FrameId item, ItemState& state, const std::u16string& text) {
    // The first decode fixes the stay; a further notice, or one after a stay was preset at
    // creation, changes nothing.
    if (state.seconds > 0)
        return;
    const float reading = GmApiGetTextDisplaySeconds(text.c_str());
    // One second is added to the reading time or to the hint's own duration. With a reading time
    // of 2.5 s a notify text gets max(4, 3.5) = 4 s and a hint 3.5 s; a hint with 5000 ms gets 6 s
    // however long its text is.
    if (state.isHint)
        state.seconds = (state.holdSeconds > 0 ? state.holdSeconds : reading) + 1;
    else
        state.seconds = std::max(GM_NOTIFY_MIN_SECONDS, reading + 1);
    // Measured before its text was decoded, the item had the size of an
    // empty one: its queue places it again.
    FrameInvalidateLayout(item);
    if (const FrameId queue = FrameGetParent(item)) {
        FrameInvalidateLayout(queue);
        FrameQueueLayout(queue);
    }
    if (IsCurrent(item))
        Start(item, state);
}

// Reached from the done timer or from the queue's leaving message, which may come before the item
// has started or in the middle of its fade in. Fading from the present opacity avoids a jump to
// full, and the killed timer cannot finish the item a second time.
void Finish(FrameId item, ItemState& state) {
    FrameKillTimer(item, GM_NOTICE_TIMER_DONE);
    state.leaving = true;
    FrameFadeOpacity(item, FrameGetOpacity(item), 0, GM_NOTICE_FADE, FRAME_FADE_DESTROY);
}

// Messages both items share; true when handled.
bool CommonMessage(const FrameMsgHdr& hdr, void* data, void* out, int32_t* result) {
    const FrameId item = hdr.frameId;
    ItemState* state = StateOf(hdr);
    switch (hdr.msgId) {
    case kMsgGetState:
        if (out)
            *static_cast<uintptr_t*>(out) = *hdr.param;
        *result = 1;
        return true;
    case UI_FRAME_QUEUE_ITEM_SHOWN:
        if (state)
            Start(item, *state);
        *result = 1;
        return true;
    case UI_FRAME_QUEUE_ITEM_LEAVING:
        if (out)
            *static_cast<uint32_t*>(out) = 0;
        if (state)
            Finish(item, *state);
        *result = 1;
        return true;
    case FRAME_MSG_TIMER: {
        const auto* rec = static_cast<const FrameTimerRec*>(data);
        if (!rec || rec->id != GM_NOTICE_TIMER_DONE || !state)
            return false;
        // leaving is set before the queue hears of the step, so nothing it sends back in answer
        // can start this item again.
        Finish(item, *state);
        FrameNotify(item, UI_FRAME_QUEUE_NOTIFY_STEP_BACK, 0, nullptr);
        *result = 1;
        return true;
    }
    case FRAME_MSG_DESTROY:
        // The cleared slot makes StateOf give null from here on, and returning false lets the base
        // class see the destroy too.
        delete state;
        *hdr.param = 0;
        return false;
    default:
        return false;
    }
}

uint32_t DefaultPicture(uint32_t fileId) {
    return UiMaterialFromFileId(fileId);
}

bool DefaultGamepad() {
    return FrameIsGamepadActive();
}

}  // namespace

GmNoticeWorld GmNoticeDefaultWorld() {
    return {GcPlatformIsMobile, DefaultGamepad, DefaultPicture};
}

// The struct is copied, so the caller's may go away; null brings the default back. Null members
// are allowed because GmHintProc tests each one before calling it.
void GmNoticeSetWorld(const GmNoticeWorld* world) {
    s_world = world ? *world : GmNoticeDefaultWorld();
}

int32_t GmNotifyTextProc(const FrameMsgHdr& hdr, void* data, void* out) {
    const FrameId item = hdr.frameId;
    int32_t result = 0;
    if (hdr.param && CommonMessage(hdr, data, out, &result))
        return result;
    switch (hdr.msgId) {
    case FRAME_MSG_CREATE: {
        // Stored before the children are made, so a text notice that comes while the text is being
        // set already finds its state.
        auto* state = new ItemState;
        *hdr.param = reinterpret_cast<uintptr_t>(state);
        FrameSetMouseFlags(item, 0, FRAME_MOUSE_DEFAULT);
        FrameSetOpacity(item, 0);
        // data points to the create parameter, whose value is the record's address.
        // GmNotifyTextShow keeps that record on its stack, so it is read here and not remembered.
        const auto* rec = data ? reinterpret_cast<const GmNotifyTextRec*>(*static_cast<uintptr_t*>(data)) : nullptr;
        const FrameId text = FrameCreate(item, kNotifyTextStyles, GM_NOTICE_CHILD_TEXT, CtlTextProc, 0, nullptr);
        FrameSetMouseFlags(text, 0, FRAME_MOUSE_DEFAULT);
        FrameSetTextStyle(text, kNotifyTextStyle);
        CtlTextSetTextFlags(text, kNotifyLayoutValue);
        CtlTextSetColor(text, GM_NOTIFY_TEXT_COLOR);
        if (rec && rec->text && rec->text[0]) {
            CtlTextSetCodedText(text, rec->text);
        } else {
            // Nothing to read: it goes at once when its turn comes.
            LogWrite(LOG_ERROR, "Notify text without a text; shown for the least time");
            // Without a text there is no decode to set the stay, so it is set here; with seconds
            // at 0 Start would refuse the item.
            state->seconds = GM_NOTIFY_MIN_SECONDS;
        }
        return 1;
    }
    case FRAME_MSG_NOTIFY: {
        const auto* n = static_cast<const FrameNotifyRec*>(data);
        ItemState* state = StateOf(hdr);
        if (n && state && n->childCode == GM_NOTICE_CHILD_TEXT && n->notifyId == CTLTEXT_NOTIFY_TEXT_SHOWN) {
            OnDecoded(item, *state, CtlTextGetText(n->childFrameId));
            return 1;
        }
        break;
    }
    case FRAME_MSG_LAYOUT: {
        const int32_t r = FrameCallBase(hdr, data, out);
        if (const auto* rec = static_cast<const FrameLayoutRec*>(data))
            if (const FrameId text = FrameGetChild(item, GM_NOTICE_CHILD_TEXT))
                FrameSetRect(text, {0, 0}, {rec->clientWidth, rec->clientHeight});
        return r;
    }
    case FRAME_MSG_MEASURE: {
        auto* rec = static_cast<FrameMeasureRec*>(data);
        const FrameId text = FrameGetChild(item, GM_NOTICE_CHILD_TEXT);
        if (rec && rec->desired && text) {
            const MathVec2 size = FrameMeasure(text, {rec->availableWidth, rec->availableHeight});
            rec->desired[0] = size.x;
            rec->desired[1] = size.y;
        }
        return 1;
    }
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}

int32_t GmHintProc(const FrameMsgHdr& hdr, void* data, void* out) {
    const FrameId item = hdr.frameId;
    int32_t result = 0;
    if (hdr.param && CommonMessage(hdr, data, out, &result))
        return result;
    switch (hdr.msgId) {
    case FRAME_MSG_CLASS_CREATE:
        // Makes UiCtlHintProc the base, so FrameCallBase leads there for what this procedure does
        // not answer itself.
        if (auto* rec = static_cast<FrameClassCreateRec*>(data)) {
            *rec->styles |= 0x20;
            if (rec->baseProc)
                *rec->baseProc = UiCtlHintProc;
        }
        break;
    case FRAME_MSG_CREATE: {
        auto* state = new ItemState;
        state->isHint = true;
        *hdr.param = reinterpret_cast<uintptr_t>(state);
        FrameSetOpacity(item, 0);
        FrameSetTextStyle(item, kHintTextStyle);
        const auto* rec = data ? reinterpret_cast<const GmHintRec*>(*static_cast<uintptr_t*>(data)) : nullptr;
        const GmHintRec empty = {};
        if (!rec)
            rec = &empty;
        state->hintId = rec->hintId;
        state->holdSeconds = float(rec->durationMs) / 1000.0f;
        TextCodedString text = rec->text;
        uint32_t image = rec->image;
        // Text and picture are replaced separately, and only by a variant that has one. With image
        // 10, imageMobile 20 and imageGamepad 0, a mobile device with a gamepad shows picture 20.
        // The gamepad goes last and so wins over mobile where both are given.
        auto prefer = [&](TextCodedString t, uint32_t i) {
            if (i)
                image = i;
            if (t && t[0])
                text = t;
        };
        if (s_world.mobile && s_world.mobile())
            prefer(rec->textMobile, rec->imageMobile);
        if (s_world.gamepad && s_world.gamepad())
            prefer(rec->textGamepad, rec->imageGamepad);
        if (image) {
            const uint32_t material = s_world.pictureMaterial ? s_world.pictureMaterial(image) : 0;
            if (material) {
                // The child is made only when there is a material, since measure and layout
                // reserve room for a picture by asking whether this child exists.
                const FrameId picture =
                    FrameCreate(item, kHintPictureStyles, GM_NOTICE_CHILD_PICTURE, CtlImgProc, 0, nullptr);
                FrameSetMouseFlags(picture, 0, FRAME_MOUSE_DEFAULT);
                CtlImgSetImage(picture, material, {GM_HINT_PICTURE_SIDE, GM_HINT_PICTURE_SIDE}, {1, 1}, {0, 0});
                const FrameTextureHooks& hooks = FrameTextureHooksGet();
                if (hooks.releaseMaterial)
                    hooks.releaseMaterial(material);  // the image holds its own
            } else {
                LogWrite(LOG_ERROR, "Hint %u: picture file %u could not be loaded; shown without it", rec->hintId,
                         image);
            }
        }
        // With a text, seconds stays 0 until its decode notice arrives. A hint of a picture alone
        // has no text to decode, so its stay is set at once by the same sum as in OnDecoded: 5000
        // ms gives 6 s.
        if (text && text[0]) {
            const FrameId child = FrameCreate(item, kHintTextStyles, GM_NOTICE_CHILD_TEXT, CtlTextMlProc, 0, nullptr);
            FrameSetMouseFlags(child, 0, FRAME_MOUSE_DEFAULT);
            FrameSend(child, CTL_TEXTML_MSG_SET_CODED_TEXT, const_cast<TextWord*>(text), nullptr);
        } else if (state->holdSeconds > 0) {
            state->seconds = state->holdSeconds + 1;
        } else {
            LogWrite(LOG_ERROR, "Hint %u without a text or a time; shown for the least time", rec->hintId);
            state->seconds = GM_NOTIFY_MIN_SECONDS;
        }
        return 1;
    }
    case FRAME_MSG_NOTIFY: {
        const auto* n = static_cast<const FrameNotifyRec*>(data);
        ItemState* state = StateOf(hdr);
        if (n && state && n->childCode == GM_NOTICE_CHILD_TEXT && n->notifyId == CTL_TEXTML_NOTIFY_TEXT) {
            std::u16string text;
            FrameSend(n->childFrameId, CTL_TEXTML_MSG_GET_TEXT, nullptr, &text);
            OnDecoded(item, *state, text);
            return 1;
        }
        break;
    }
    case FRAME_MSG_LAYOUT: {
        const int32_t r = FrameCallBase(hdr, data, out);
        const auto* rec = static_cast<const FrameLayoutRec*>(data);
        ItemState* state = StateOf(hdr);
        if (!rec || !state)
            return r;
        // The picture stands on the side towards the screen's edge.
        const MathRect outer = FrameGetClientRect(item);
        const MathRect root = FrameGetClientRect(FrameGetRoot());
        // The centres are compared: with a root from 0 to 1280, a hint from 100 to 400 has its
        // centre at 250, left of 640, and gets the picture on its left. An exactly centred hint
        // gets it on the right.
        state->pictureLeft = (outer.x0 + outer.x1) / 2 < (root.x0 + root.x1) / 2;
        float x = rec->x0, width = rec->x1 - rec->x0;
        const float height = rec->y1 - rec->y0;
        if (const FrameId picture = FrameGetChild(item, GM_NOTICE_CHILD_PICTURE)) {
            const float side = std::min(GM_HINT_PICTURE_SIDE, height > 0 ? std::max(height, GM_HINT_PICTURE_SIDE) : GM_HINT_PICTURE_SIDE);
            // In a rectangle 300 wide a picture on the left covers 0 to 96 and the text 100 to
            // 300; on the right they cover 204 to 300 and 0 to 200. A height of 120 leaves 12
            // above and below the picture.
            const float px = state->pictureLeft ? x : x + width - side;
            FrameSetRect(picture, {px, rec->y0 + (height - side) / 2}, {side, side});
            width -= side + GM_HINT_GAP;
            if (state->pictureLeft)
                x += side + GM_HINT_GAP;
        }
        if (const FrameId text = FrameGetChild(item, GM_NOTICE_CHILD_TEXT))
            FrameSetRect(text, {x, rec->y0}, {std::max(0.0f, width), height});
        return r;
    }
    case FRAME_MSG_MEASURE: {
        const int32_t r = FrameCallBase(hdr, data, out);
        auto* rec = static_cast<FrameMeasureRec*>(data);
        if (!rec || !rec->desired)
            return r;
        const bool picture = FrameGetChild(item, GM_NOTICE_CHILD_PICTURE) != 0;
        const float pictureWidth = picture ? GM_HINT_PICTURE_SIDE + GM_HINT_GAP : 0;
        MathVec2 textSize = {0, 0};
        if (const FrameId text = FrameGetChild(item, GM_NOTICE_CHILD_TEXT))
            textSize = FrameMeasure(text, {std::max(0.0f, rec->availableWidth - pictureWidth), rec->availableHeight});
        // The base class's size is kept as the least one. A picture beside a text of 150 x 40 asks
        // for at least 250 x 96; the text was measured in the available width less 100, the same
        // 100 that layout takes off.
        rec->desired[0] = std::max(rec->desired[0], pictureWidth + textSize.x);
        rec->desired[1] = std::max(rec->desired[1], std::max(picture ? GM_HINT_PICTURE_SIDE : 0.0f, textSize.y));
        return r;
    }
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}

FrameId GmNotifyTextShow(FrameId view, TextCodedString text) {
    if (!text || !text[0]) {
        LogWrite(LOG_ERROR, "Notify text: an empty text from the server; dropped");
        return 0;
    }
    const FrameId queue = FrameGetChild(view, GM_NOTICE_QUEUE_NOTIFY);
    if (!queue)
        return 0;
    GmNotifyTextRec rec = {text};
    return UiFrameQueueEnqueue(queue, 0, s_nextItemCode++, GmNotifyTextProc, reinterpret_cast<uintptr_t>(&rec));
}

FrameId GmHintShow(FrameId view, const GmHintRec& hint) {
    const FrameId queue = FrameGetChild(view, GM_NOTICE_QUEUE_HINT);
    if (!queue)
        return 0;
    // A hint is queued once: its id is its child code.
    if (hint.hintId && FrameGetChild(queue, hint.hintId))
        return 0;
    // Id 0 names no hint: it passes the check above however often it comes and takes a code from
    // the counter that notify texts use too.
    const uint32_t code = hint.hintId ? hint.hintId : s_nextItemCode++;
    return UiFrameQueueEnqueue(queue, 0, code, GmHintProc, reinterpret_cast<uintptr_t>(&hint));
}

int32_t GmNoticeQueueProc(const FrameMsgHdr& hdr, void* data, void* out) {
    const FrameId queue = hdr.frameId;
    switch (hdr.msgId) {
    case FRAME_MSG_CLASS_CREATE:
        if (auto* rec = static_cast<FrameClassCreateRec*>(data); rec && rec->baseProc)
            *rec->baseProc = UiFrameQueueProc;
        break;
    case FRAME_MSG_CREATE:
        // One procedure serves both queues; each registers for one broadcast, chosen by its own
        // child code.
        FrameRegisterMsg(queue, FrameGetChildCode(queue) == GM_NOTICE_QUEUE_HINT ? GM_MSG_SHOW_HINT_NOTICE
                                                                                  : GM_MSG_NOTIFY_TEXT);
        break;
    case GM_MSG_NOTIFY_TEXT: {
        TextCodedString text = nullptr;
        // data points to the text pointer, so the pointer itself is copied, not the words. Null
        // data leaves text null, which GmNotifyTextShow logs and drops.
        if (data)
            memcpy(&text, data, sizeof(text));
        GmNotifyTextShow(FrameGetParent(queue), text);
        return 1;
    }
    case GM_MSG_SHOW_HINT_NOTICE: {
        const auto* msg = static_cast<const UiMsgHint*>(data);
        // The user who hid the hints gets none.
        if (!msg || (GmViewGetHideMask(GM_NOTICE_QUEUE_HINT) & (1u << GM_VIEW_HIDE_CUSTOMIZE)))
            return 1;
        // Index 0 is the common text and picture, 1 the mobile and 2 the gamepad one; the choice
        // is left to GmHintProc when it creates the item.
        GmHintRec hint{};
        hint.text = msg->text[0];
        hint.textMobile = msg->text[1];
        hint.textGamepad = msg->text[2];
        hint.image = msg->fields[0];
        hint.imageMobile = msg->fields[1];
        hint.imageGamepad = msg->fields[2];
        hint.durationMs = msg->ms;
        hint.hintId = msg->hintId;
        GmHintShow(FrameGetParent(queue), hint);
        return 1;
    }
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}

float GmNoticeGetSeconds(FrameId item) {
    // slot stays 0 when the frame is gone or does not answer, which reads as 0 seconds. The state
    // pointer is used at once and not kept, as it dies with the item.
    uintptr_t slot = 0;
    if (item && FrameIsValid(item))
        FrameSend(item, kMsgGetState, nullptr, &slot);
    const auto* state = reinterpret_cast<const ItemState*>(slot);
    return state ? state->seconds : 0;
}
