// The skill icon stand-in (see GmSkIcon.h).
#include "Game/Ui/Game/Hud/GmSkIcon.h"

#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Ui/Game/Hud/GmCombatParts.h"

#include <algorithm>
#include <cmath>

namespace {

// Runs a skill icon as a frame with one image child, driven by messages. The frame keeps the
// skill, the time and how it ended in an Icon behind its param slot, and passes the skill and the
// times on to the image. A timer tells the parent when the time is up, and a click is passed on as
// a notification.
constexpr uint32_t kTimerTimeUp = 1;

struct Icon {
    GmSkIconState state = {0, 0, GM_SK_ICON_RUNNING};
};

// Reads through hdr.param untested, so the proc must first turn away messages without a slot. The
// result is null until FRAME_MSG_CREATE has stored an Icon.
Icon* IconOf(const FrameMsgHdr& hdr) {
    return reinterpret_cast<Icon*>(*hdr.param);
}

FrameId Image(FrameId icon) {
    return FrameGetChild(icon, GM_SK_ICON_CODE_IMAGE);
}

// Remaining and total go as a pair; the pair 0, 0 is sent when no time is to be shown.
void ShowTime(FrameId icon, float remaining, float total) {
    const float seconds[2] = {remaining, total};
    FrameSend(Image(icon), GM_PART_IMAGE_MSG_SET_DURATION, const_cast<float*>(seconds), nullptr);
}

// Killing the timer keeps a time-up notification from following an ending. The seconds stay as
// they were, so callers that want none clear them themselves.
void End(FrameId frame, Icon& icon, uint32_t end) {
    icon.state.end = end;
    FrameKillTimer(frame, kTimerTimeUp);
    ShowTime(frame, 0, 0);
}

}  // namespace

int32_t GmSkIconProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (!hdr.param)
        return FrameCallBase(hdr, data, out);  // class messages
    Icon* icon = IconOf(hdr);
    switch (hdr.msgId) {
        case FRAME_MSG_CREATE: {
            *hdr.param = reinterpret_cast<uintptr_t>(new Icon);
            const FrameId image = FrameCreate(hdr.frameId, 0, GM_SK_ICON_CODE_IMAGE, GmPartImageProc, 0, nullptr);
            // The image gives up its mouse flags so that presses reach the icon frame, which takes
            // the left button.
            FrameSetMouseFlags(image, 0, 0xFFFFFFFF);
            FrameSetMouseFlags(hdr.frameId, FRAME_MOUSE_LEFT, 0);
            return 1;
        }
        case FRAME_MSG_DESTROY:
            delete icon;
            *hdr.param = 0;
            // The local pointer still holds the freed address from here on. The switch below has
            // no case for this message, so it only reaches FrameCallBase; a case added there must
            // not touch icon.
            break;
        default:
            break;
    }
    if (!icon)
        return FrameCallBase(hdr, data, out);
    switch (hdr.msgId) {
        case GM_SK_ICON_MSG_SET_SKILL:
            // The skill travels as the pointer's own value, not behind it, and goes to the image
            // in the same form.
            icon->state.skill = uint32_t(reinterpret_cast<uintptr_t>(data));
            FrameSend(Image(hdr.frameId), GM_PART_IMAGE_MSG_SET_SKILL, data, nullptr);
            return 1;
        case GM_SK_ICON_MSG_SET_TIME: {
            const float seconds = data ? *static_cast<const float*>(data) : 0;
            // A server's time: anything but a positive finite count is none.
            if (!(std::isfinite(seconds) && seconds > 0)) {
                End(hdr.frameId, *icon, GM_SK_ICON_NO_TIME);
                icon->state.seconds = 0;
                return 1;
            }
            // Keeps the skill, but puts the state back to running, so an icon that had ended can
            // be timed again.
            icon->state = {icon->state.skill, seconds, GM_SK_ICON_RUNNING};
            FrameKillTimer(hdr.frameId, kTimerTimeUp);
            FrameSetTimer(hdr.frameId, kTimerTimeUp, seconds);
            ShowTime(hdr.frameId, seconds, seconds);
            return 1;
        }
        case GM_SK_ICON_MSG_INSTANT:
            icon->state.seconds = 0;
            End(hdr.frameId, *icon, GM_SK_ICON_NO_TIME);
            return 1;
        case GM_SK_ICON_MSG_DONE:
        case GM_SK_ICON_MSG_CANCELLED:
            // Both endings stop the timer and clear the shown time; only the stored reason
            // differs.
            End(hdr.frameId, *icon, hdr.msgId == GM_SK_ICON_MSG_DONE ? GM_SK_ICON_ENDED : GM_SK_ICON_ENDED_OTHERWISE);
            return 1;
        case GM_SK_ICON_MSG_GET_SKILL:
            if (out)
                *static_cast<uint32_t*>(out) = icon->state.skill;
            return 1;
        case GM_SK_ICON_MSG_GET_STATE:
            if (out)
                *static_cast<GmSkIconState*>(out) = icon->state;
            return 1;
        case FRAME_MSG_TIMER: {
            const auto* rec = static_cast<const FrameTimerRec*>(data);
            if (rec && rec->id == kTimerTimeUp) {
                // Only the display is cleared. The state stays GM_SK_ICON_RUNNING until a done,
                // cancelled or instant message or a new time changes it.
                ShowTime(hdr.frameId, 0, 0);
                // The parent may destroy the icon here: nothing follows.
                FrameNotify(hdr.frameId, GM_SK_ICON_NOTIFY_TIME_UP, 0, nullptr);
                return 1;
            }
            break;
        }
        case FRAME_MSG_MOUSE_DOWN:
            FrameNotify(hdr.frameId, GM_SK_ICON_NOTIFY_CLICK, 0, nullptr);
            return 1;
        case FRAME_MSG_LAYOUT: {
            const int32_t r = FrameCallBase(hdr, data, out);
            // The skill's square at the left of an icon wider than high.
            if (const auto* rec = static_cast<const FrameLayoutRec*>(data)) {
                // A client area of 120 by 40 gives a square of 40. A negative size is raised to 0.
                const float side = std::max(0.0f, std::min(rec->clientWidth, rec->clientHeight));
                FrameSetRect(Image(hdr.frameId), {0, 0}, {side, side});
            }
            return r;
        }
        default:
            break;
    }
    return FrameCallBase(hdr, data, out);
}

// Without an icon the caller gets skill 0, no seconds and GM_SK_ICON_RUNNING, so that end value
// alone does not prove that an icon exists.
GmSkIconState GmSkIconGetState(FrameId icon) {
    GmSkIconState state = {0, 0, GM_SK_ICON_RUNNING};
    if (icon)
        FrameSend(icon, GM_SK_ICON_MSG_GET_STATE, nullptr, &state);
    return state;
}
