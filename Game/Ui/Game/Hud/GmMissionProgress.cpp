// The mission progress bars (see GmMissionProgress.h).
#include "Game/Ui/Game/Hud/GmMissionProgress.h"

#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlProgress.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Text/Text.h"
#include "Game/Mission/MissionCli.h"
#include "Game/Ui/Controls/UiCtlProgress.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Shows the mission's bars through three nested frame procedures: the container makes one entry
// per bar id, the entry holds a caption and a bar, and the bar drives the progress control. The
// mission messages are used only for their id; what is shown is read through s_getBar when a
// message, a creation or a tick asks for it. Orientation travels the other way, decided by the
// container at layout and passed to the entry and then to its bar. Each frame's state is allocated
// in its create message, kept in the slot behind hdr.param and deleted in its destroy message.
uint32_t (*s_getBar)(uint32_t id, MissionBarInfo* out) = MissionCliGetBar;
uint32_t (*s_mapId)() = MissionCliGetMission;

constexpr uint32_t kEntryStyles = 0x100, kBarStyles = 0x300, kCaptionStyles = 0x80300;
constexpr float kFadeIn = 0.2f, kFadeOut = 0.4f;
// The thickness is fixed, while the length is a minimum: a bar offered more room takes all of it.
constexpr float kBarThickness = 16, kBarLength = 150;
// kEntryGap separates horizontal bars stacked in y, kVerticalGap vertical bars standing side by
// side in x.
constexpr float kEntryGap = 3, kVerticalGap = 2;

// False without a map source, so the bar then follows its data directly.
bool SmoothMap() {
    return s_mapId && s_mapId() == GM_PROGRESS_SMOOTH_MAP;
}

// Messages carry a pointer to a MissionMsgId; missing data yields 0xFFFFFFFF instead of a read
// through null.
uint32_t BarOf(const void* data) {
    return data ? static_cast<const MissionMsgId*>(data)->id : ~0u;
}

// hdr.param points at the frame's own slot, which holds the state's address as an integer. A slot
// of 0 gives null, so callers test the result.
template <class T>
T* State(const FrameMsgHdr& hdr) {
    return hdr.param ? reinterpret_cast<T*>(*hdr.param) : nullptr;
}

// Needs a non-null hdr.param, which the procedures check first. The slot is overwritten without
// freeing what it held, so this belongs in the create message alone.
template <class T>
T* Attach(const FrameMsgHdr& hdr) {
    auto* state = new T;
    state->frame = hdr.frameId;
    *hdr.param = reinterpret_cast<uintptr_t>(state);
    return state;
}

// Zeroing the slot makes State return null for a message that arrives after the delete.
template <class T>
void Detach(const FrameMsgHdr& hdr) {
    delete State<T>(hdr);
    *hdr.param = 0;
}

// The answer goes through the record's desired pointer, width first. Without a record or that
// pointer nothing is written.
void Measured(void* data, float width, float height) {
    auto* rec = static_cast<FrameMeasureRec*>(data);
    if (rec && rec->desired) {
        rec->desired[0] = width;
        rec->desired[1] = height;
    }
}

// Container ---------------------------------------------------------------------

struct Container {
    // Attach writes this member for every state type, so it has to stay even where the procedure
    // uses hdr.frameId.
    FrameId frame = 0;
};

// Lower and left halves: where the container's centre lies on the screen.
void Halves(FrameId frame, bool* lower, bool* left) {
    // y grows upwards, so the smaller centre is the lower one. A 300 x 100 container at (20, 20)
    // on a 1280 x 720 screen has its centre at (170, 70) against (640, 360): lower and left. A
    // centre exactly in the middle counts as upper and right.
    const MathRect r = FrameGetOuterRect(frame);
    const MathRect screen = FrameGetOuterRect(FrameGetRoot());
    *lower = (r.y0 + r.y1) * 0.5f < (screen.y0 + screen.y1) * 0.5f;
    *left = (r.x0 + r.x1) * 0.5f < (screen.x0 + screen.x1) * 0.5f;
}

// Places the entries in child order, the first one at the chosen edge and the rest towards the
// opposite side. It runs on every layout, so it also tells the entries when the container has
// changed shape.
void Arrange(FrameId frame, float width, float height) {
    bool lower = false, left = false;
    Halves(frame, &lower, &left);
    // A square container counts as vertical, since the comparison is strict.
    const uint32_t orientation = width > height ? GM_PROGRESS_HORIZONTAL : GM_PROGRESS_VERTICAL;
    float along = 0;  // the next entry's edge: y for horizontal bars, x for vertical ones
    if (orientation == GM_PROGRESS_HORIZONTAL)
        along = lower ? 0 : height;
    else
        along = left ? 0 : width;
    for (FrameId entry = FrameGetRelative(frame, FRAME_REL_FIRST_CHILD, 0); entry;
         entry = FrameGetRelative(frame, FRAME_REL_NEXT_CHILD, entry)) {
        // A dying entry takes no room: it is skipped before the running edge moves, so the others
        // close up.
        if (FrameIsDestroying(entry))
            continue;
        // Has to come before the measuring, because the entry's size depends on its orientation.
        // The value itself travels in the pointer.
        FrameSend(entry, GM_PROGRESS_MSG_ORIENTATION, reinterpret_cast<void*>(uintptr_t(orientation)),
                  nullptr);
        // Each entry is offered the whole container rather than the room left over by those before
        // it.
        const MathVec2 size = FrameMeasure(entry, {width, height});
        MathVec2 at{};
        if (orientation == GM_PROGRESS_HORIZONTAL) {
            at.x = left ? 0 : width - size.x;
            // With entries 30 high in a container 200 high, the lower half gives y = 0, 33, 66,
            // and the upper half y = 170, 137, 104.
            if (lower) {
                at.y = along;
                along += size.y + kEntryGap;
            } else {
                at.y = along - size.y;
                along = at.y - kEntryGap;
            }
        } else {
            at.y = lower ? 0 : height - size.y;
            // With bars 16 wide in a container 100 wide, the left half gives x = 0, 18, 36, and
            // the right half x = 84, 66, 48.
            if (left) {
                at.x = along;
                along += size.x + kVerticalGap;
            } else {
                at.x = along - size.x;
                along = at.x - kVerticalGap;
            }
        }
        FrameSetRect(entry, at, size);
    }
}

// The bar id doubles as the entry's child code, so a second announcement of the same bar finds the
// existing entry instead of making another.
void Added(FrameId frame, uint32_t id) {
    FrameId entry = FrameGetChild(frame, id);
    if (!entry) {
        // Lives only until this block ends; the entry copies the id out while it handles its
        // create message.
        MissionMsgId create{id};
        entry = FrameCreate(frame, kEntryStyles, id, GmMissionProgressEntryProc,
                            reinterpret_cast<uintptr_t>(&create), nullptr);
        if (!entry)
            return;
        // A new entry starts invisible, otherwise it could show at full opacity before the fade
        // takes hold.
        FrameSetOpacity(entry, 0);
    }
    // A bar added again while its entry fades out fades back in from there.
    FrameFadeOpacity(entry, 0, 1, kFadeIn, 0);
    // The new entry has no place until Arrange runs.
    FrameQueueLayout(frame);
}

// The entry stays a child while it fades, which is what lets Added find it and bring it back. An
// id without an entry is ignored.
void Removed(FrameId frame, uint32_t id) {
    if (const FrameId entry = FrameGetChild(frame, id))
        FrameFadeOpacity(entry, 1, 0, kFadeOut, FRAME_FADE_DESTROY);
}

// Entry ----------------------------------------------------------------------------

struct Entry {
    FrameId frame = 0;
    uint32_t id = 0;
    // Must match Bar's default and a caption that starts out shown: an orientation equal to the
    // current one is dropped, so a mismatch here would never be passed on.
    uint32_t orientation = GM_PROGRESS_HORIZONTAL;
};

// The caption from the bar's data; a bar gone or without a caption (a
// change racing a removal) leaves the entry as it is.
void RefreshCaption(const Entry& e) {
    MissionBarInfo info{};
    if (!s_getBar || !s_getBar(e.id, &info)) {
        LogWrite(LOG_DEBUG, "Mission progress: bar %u has no data; caption kept", e.id);
        return;
    }
    const FrameId caption = FrameGetChild(e.frame, GM_PROGRESS_CODE_CAPTION);
    // No caption text keeps the old caption, as does missing data.
    if (!caption || !info.text1)
        return;
    // The caption is the server's coded text.
    if (!TextValidateCoded(info.text1)) {
        // The check stands before the control is touched, so a bad text leaves the caption as it
        // was.
        LogWrite(LOG_ERROR, "Mission progress: bar %u's caption is no valid coded text; not shown", e.id);
        return;
    }
    CtlTextSetCodedText(caption, info.text1);
}

void EntryLayout(const Entry& e, const FrameLayoutRec* rec) {
    if (!rec)
        return;
    // Both placements share these margins. The caption goes first and consumes its height, and the
    // bar then fills the rest; in reverse order the bar would cover the caption.
    MathRect margins = {0, 0, rec->clientWidth, rec->clientHeight};
    const FrameId caption = FrameGetChild(e.frame, GM_PROGRESS_CODE_CAPTION);
    if (caption && e.orientation == GM_PROGRESS_HORIZONTAL)
        FramePlaceInMargins(caption, FRAME_MARGIN_X0 | FRAME_MARGIN_Y1 | FRAME_MARGIN_CONSUME_HEIGHT,
                            &margins, nullptr);
    if (const FrameId bar = FrameGetChild(e.frame, GM_PROGRESS_CODE_BAR))
        FramePlaceInMargins(bar, FRAME_MARGIN_FILL_WIDTH | FRAME_MARGIN_FILL_HEIGHT, &margins, nullptr);
}

void EntryMeasure(const Entry& e, void* data) {
    const auto* rec = static_cast<const FrameMeasureRec*>(data);
    if (!rec)
        return;
    const FrameId bar = FrameGetChild(e.frame, GM_PROGRESS_CODE_BAR);
    const MathVec2 barSize =
        bar ? FrameMeasure(bar, {rec->availableWidth, rec->availableHeight}) : MathVec2{};
    // A vertical entry is as wide as its bar and as tall as the room offered; the hidden caption
    // does not count.
    if (e.orientation == GM_PROGRESS_VERTICAL)
        return Measured(data, barSize.x, rec->availableHeight);
    const FrameId caption = FrameGetChild(e.frame, GM_PROGRESS_CODE_CAPTION);
    const float captionHeight = caption ? FrameMeasure(caption, {rec->availableWidth, 0}).y : 0;
    // The full width offered, and the caption's height on top of the bar's: a caption 14 high over
    // a bar of 16 gives 30.
    Measured(data, rec->availableWidth, captionHeight + barSize.y);
}

// Bar ---------------------------------------------------------------------------------

struct Bar {
    FrameId frame = 0;
    uint32_t id = 0;
    uint32_t orientation = GM_PROGRESS_HORIZONTAL;
    // Settled once, when the bar is created.
    bool smooth = false;
    // The shown value starts at 0, so in the smoothing map even a bar announced half full glides
    // up from empty.
    SmoothDamp spring = {GM_PROGRESS_SMOOTH_TIME, 0, 0, 0};
};

// Sends the control everything afresh from the bar's data. It runs at creation, on a change and,
// for a smooth bar, on each tick.
void Update(Bar& b) {
    MissionBarInfo info{};
    if (!s_getBar || !s_getBar(b.id, &info)) {
        LogWrite(LOG_DEBUG, "Mission progress: bar %u has no data; not updated", b.id);
        return;
    }
    const FrameId control = FrameGetChild(b.frame, GM_PROGRESS_CODE_CONTROL);
    if (!control)
        return;
    uint32_t fill = 0;
    // A smooth bar only gets a new target here, and the fill sent is the spring's present value.
    // With value 0 and target 1 the control still shows 0 until a tick moves the spring.
    if (b.smooth) {
        b.spring.target = info.fraction;
        fill = GmMissionProgressFill(b.spring.value);
    } else {
        fill = GmMissionProgressFill(info.fraction);
        // From fractions to control steps per second: 0.25 becomes 512. A smooth bar is sent no
        // rate, so the spring alone moves it.
        float rate = info.rate * float(GM_PROGRESS_RANGE);
        FrameSend(control, CTL_PROGRESS_MSG_SET_INCREMENTS_PER_SECOND, &rate, nullptr);
    }
    FrameSend(control, CTL_PROGRESS_MSG_SET_POS, reinterpret_cast<void*>(uintptr_t(fill)), nullptr);
    // Goes through intptr_t because the value is signed; the fill above is unsigned. Both travel
    // in the pointer itself, unlike the rate and the colours, which are passed by address.
    FrameSend(control, UI_CTL_PROGRESS_FADE_MSG_SET_ARROWS, reinterpret_cast<void*>(intptr_t(info.value)),
              nullptr);
    uint32_t fillColor = info.a, borderColor = info.b;
    FrameSend(control, UI_CTL_PROGRESS_FADE_MSG_SET_FILL, &fillColor, nullptr);
    FrameSend(control, UI_CTL_PROGRESS_FADE_MSG_SET_BORDER, &borderColor, nullptr);
}

int32_t BarMessage(Bar& b, const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
        case MISSION_MSG_BAR_CHANGED:
            // The change reaches every registered bar, so each picks out its own id.
            if (BarOf(data) == b.id)
                Update(b);
            break;
        case FRAME_MSG_TICK:
            if (b.smooth) {
                const auto* tick = static_cast<const FrameTickRec*>(data);
                // The spring steps towards the target stored by the last Update; the Update that
                // follows shows the result and reads the target again. A tick without data counts
                // as 0 seconds and moves nothing.
                GmMissionProgressSmooth(&b.spring, tick ? tick->smoothed : 0);
                Update(b);
            }
            break;
        case GM_PROGRESS_MSG_ORIENTATION: {
            const uint32_t orientation = uint32_t(reinterpret_cast<uintptr_t>(data));
            if (orientation >= GM_PROGRESS_ORIENTATIONS) {
                LogWrite(LOG_ERROR, "Mission progress: orientation %u is none", orientation);
                return 1;
            }
            if (orientation != b.orientation) {
                b.orientation = orientation;
                FrameInvalidateLayout(b.frame);
            }
            return 1;
        }
        case FRAME_MSG_MEASURE: {
            const auto* rec = static_cast<const FrameMeasureRec*>(data);
            if (!rec)
                break;
            // Offered 300 along its length a bar takes 300, offered 100 it still asks for 150.
            if (b.orientation == GM_PROGRESS_HORIZONTAL)
                Measured(data, std::max(kBarLength, rec->availableWidth), kBarThickness);
            else
                Measured(data, kBarThickness, std::max(kBarLength, rec->availableHeight));
            return 1;
        }
        default:
            break;
    }
    return FrameCallBase(hdr, data, out);
}

}  // namespace

uint32_t GmMissionProgressFill(float progress) {
    // Written as a negated comparison because every comparison with NaN is false; progress <= 0
    // would let NaN through to the conversion.
    if (!(progress > 0))
        return 0;  // below 0, or not a number
    // 0.75 becomes 1536. Progress above 1 is not cut to the range: 1.5 gives 3072.
    const double fill = std::round(double(progress) * GM_PROGRESS_RANGE);
    // Converting a double that does not fit uint32_t is undefined, so huge values and infinity
    // saturate.
    return fill < 4294967295.0 ? uint32_t(fill) : 0xFFFFFFFFu;
}

// A step that is zero, negative, infinite or NaN leaves the spring untouched, so one bad frame
// time cannot spoil its value.
void GmMissionProgressSmooth(SmoothDamp* spring, float seconds) {
    if (std::isfinite(seconds) && seconds > 0)
        SmoothDampStep(spring, seconds);
}

// Neither pointer is null afterwards. Existing bars read the new data at their next update but
// keep the smoothing chosen when they were made.
void GmMissionProgressSetSource(uint32_t (*getBar)(uint32_t id, MissionBarInfo* out), uint32_t (*mapId)()) {
    s_getBar = getBar ? getBar : MissionCliGetBar;
    s_mapId = mapId ? mapId : MissionCliGetMission;
}

int32_t GmMissionProgressProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (!hdr.param)
        return FrameCallBase(hdr, data, out);
    switch (hdr.msgId) {
        case FRAME_MSG_CREATE:
            Attach<Container>(hdr);
            FrameSetMouseFlags(hdr.frameId, 0, 0xFFFFFFFF);
            FrameRegisterMsg(hdr.frameId, MISSION_MSG_BAR_ADDED);
            FrameRegisterMsg(hdr.frameId, MISSION_MSG_BAR_REMOVED);
            break;
        case FRAME_MSG_DESTROY:
            Detach<Container>(hdr);
            break;
        case MISSION_MSG_BAR_ADDED:
            Added(hdr.frameId, BarOf(data));
            return 1;
        case MISSION_MSG_BAR_REMOVED:
            Removed(hdr.frameId, BarOf(data));
            return 1;
        case FRAME_MSG_LAYOUT: {
            // The base goes first so that Arrange has the last word on the entries' rectangles.
            const int32_t result = FrameCallBase(hdr, data, out);
            if (const auto* rec = static_cast<const FrameLayoutRec*>(data))
                Arrange(hdr.frameId, rec->clientWidth, rec->clientHeight);
            return result;
        }
        case FRAME_MSG_MEASURE:
            // Takes whatever is offered; the number of bars has no influence on the container's
            // size.
            if (const auto* rec = static_cast<const FrameMeasureRec*>(data))
                Measured(data, rec->availableWidth, rec->availableHeight);
            return 1;
        default:
            break;
    }
    return FrameCallBase(hdr, data, out);
}

int32_t GmMissionProgressEntryProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (!hdr.param)
        return FrameCallBase(hdr, data, out);
    Entry* e = State<Entry>(hdr);
    switch (hdr.msgId) {
        case FRAME_MSG_CREATE: {
            e = Attach<Entry>(hdr);
            // The create data points at the value given to FrameCreate, and that value is the
            // address of the MissionMsgId, hence two steps to reach the id.
            e->id =
                BarOf(data ? reinterpret_cast<const void*>(*static_cast<const uintptr_t*>(data)) : nullptr);
            MissionMsgId create{e->id};
            FrameCreate(hdr.frameId, kBarStyles, GM_PROGRESS_CODE_BAR, GmMissionProgressBarProc,
                        reinterpret_cast<uintptr_t>(&create), nullptr);
            FrameCreate(hdr.frameId, kCaptionStyles, GM_PROGRESS_CODE_CAPTION, CtlTextProc, 0, nullptr);
            // Needs the caption child made just above, which it looks up by code, and the id set
            // before.
            RefreshCaption(*e);
            FrameRegisterMsg(hdr.frameId, MISSION_MSG_BAR_CHANGED);
            break;
        }
        case FRAME_MSG_DESTROY:
            // e dangles from here on; only the base call may follow.
            Detach<Entry>(hdr);
            break;
        case MISSION_MSG_BAR_CHANGED:
            if (e && BarOf(data) == e->id)
                RefreshCaption(*e);
            return 1;
        case GM_PROGRESS_MSG_ORIENTATION:
            if (e) {
                const uint32_t orientation = uint32_t(reinterpret_cast<uintptr_t>(data));
                if (orientation >= GM_PROGRESS_ORIENTATIONS || orientation == e->orientation)
                    return 1;  // the container tells it at every layout
                // Reached only on a real change. Invalidating every time would have each container
                // layout ask for another one.
                e->orientation = orientation;
                if (const FrameId bar = FrameGetChild(hdr.frameId, GM_PROGRESS_CODE_BAR))
                    FrameSend(bar, GM_PROGRESS_MSG_ORIENTATION, data, nullptr);
                if (const FrameId caption = FrameGetChild(hdr.frameId, GM_PROGRESS_CODE_CAPTION))
                    FrameShow(caption, orientation == GM_PROGRESS_HORIZONTAL);
                FrameInvalidateLayout(hdr.frameId);
            }
            return 1;
        case FRAME_MSG_LAYOUT: {
            const int32_t result = FrameCallBase(hdr, data, out);
            if (e)
                EntryLayout(*e, static_cast<const FrameLayoutRec*>(data));
            return result;
        }
        case FRAME_MSG_MEASURE:
            if (e) {
                EntryMeasure(*e, data);
                return 1;
            }
            break;
        default:
            break;
    }
    return FrameCallBase(hdr, data, out);
}

int32_t GmMissionProgressBarProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (!hdr.param)
        return FrameCallBase(hdr, data, out);
    Bar* b = State<Bar>(hdr);
    switch (hdr.msgId) {
        case FRAME_MSG_CREATE: {
            b = Attach<Bar>(hdr);
            b->id =
                BarOf(data ? reinterpret_cast<const void*>(*static_cast<const uintptr_t*>(data)) : nullptr);
            // Read before Update, which branches on it. A later change of map does not affect this
            // bar.
            b->smooth = SmoothMap();
            const FrameId control = FrameCreate(hdr.frameId, FRAME_STYLE_FILL_PARENT,
                                                GM_PROGRESS_CODE_CONTROL, UiCtlProgressFadeProc, 0, nullptr);
            // The control needs its range before Update sends the first position, which is counted
            // in 2048ths.
            if (control)
                CtlProgressSetMax(control, GM_PROGRESS_RANGE);
            FrameSetMouseFlags(hdr.frameId, 0, 0xFFFFFFFF);
            Update(*b);
            FrameRegisterMsg(hdr.frameId, MISSION_MSG_BAR_CHANGED);
            // Other bars stay off the tick and are updated by change messages alone.
            if (b->smooth)
                FrameRegisterMsg(hdr.frameId, FRAME_MSG_TICK);
            return FrameCallBase(hdr, data, out);
        }
        case FRAME_MSG_DESTROY:
            Detach<Bar>(hdr);
            break;
        default:
            if (b)
                return BarMessage(*b, hdr, data, out);
            break;
    }
    return FrameCallBase(hdr, data, out);
}
