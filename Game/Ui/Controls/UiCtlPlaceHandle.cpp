// The placement handle (see UiCtlPlaceHandle.h), over the place control's
// rectangle, client-following and painting helpers.
#include "Game/Ui/Controls/UiCtlPlaceHandle.h"

#include "Base/Os/OsInput.h"
#include "Base/Rtl/Assert.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Pref/Pref.h"
#include "Game/Ui/Controls/UiCtlPlace.h"
#include "Game/Ui/UiFrameAnchors.h"

#include <cstring>

namespace {

// Links a handle frame, its target window and that window's preference, in both directions. Keys
// and drags move the target first, then Save reads its position back and stores it. A preference
// changed elsewhere arrives as a broadcast, which makes the handle wait for a tick and then lie
// over the target again. The record is allocated on create, reached through the frame's parameter
// slot and deleted on destroy, so code that may destroy the frame has to check it before touching
// the record again.
struct PlaceHandle {
    UiCtlPlaceRecord place;  // waiting flag, target child code, pressed element, frame
    uint32_t windowPref = 0;
    // Read once at creation and left alone by Save, so one double click takes back every move and
    // resize since then.
    PrefWindowState saved = {};
    bool saving = false;  // the change being broadcast is the handle's own
};

// Null before the create message has filled the slot and after destroy has cleared it; the
// procedure then goes straight to the base.
PlaceHandle* Object(const FrameMsgHdr& hdr) {
    return hdr.param ? reinterpret_cast<PlaceHandle*>(*hdr.param) : nullptr;
}

FrameId TargetOf(const PlaceHandle& handle) {
    const FrameId parent = FrameGetParent(handle.place.frameId);
    return parent ? FrameGetChild(parent, handle.place.clientChildId) : 0;
}

uint32_t Save(PlaceHandle& handle) {
    const FrameId target = TargetOf(handle);
    if (!target || !PrefIsInitialized())
        return 0;
    FramePosition position;
    FrameGetPosition(target, &position);
    uint32_t placement[5];
    // The position is copied word for word into five 32-bit values; a change in the size of
    // FramePosition stops the build here instead of storing a cut-off placement.
    static_assert(sizeof(placement) == sizeof(position));
    memcpy(placement, &position, sizeof(placement));
    PrefWindowState state;
    PrefWindowStateFromPlacement(placement, &state);
    // The handle and its target are in place already: its own change needs
    // no following (the target's rectangle is only worked out at the next
    // layout, so following it now would move both back).
    handle.saving = true;
    // The broadcast comes back to this procedure from inside the call, which is why a plain flag
    // set around it is enough.
    PrefSetWindow(handle.windowPref, &state);
    handle.saving = false;
    return 1;
}

// Both frames get the same offset, size and anchors in one step, so the handle needs no tick to
// catch up with its target.
void PlaceBoth(FrameId target, FrameId handle, MathVec2 offset, MathVec2 size, MathVec2 parentSize) {
    const bool noCentre = FrameTestStyles(target, UI_PLACE_STYLE_NO_CENTRE) != 0;
    const uint32_t anchors = UiFrameChooseAnchors(offset, size, parentSize, noCentre);
    FrameSetRectAnchored(target, offset, size, anchors);
    FrameSetRectAnchored(handle, offset, size, anchors);
}

bool Nudge(PlaceHandle* handle, uint32_t key) {
    MathVec2 step = {0, 0};
    // One step is one pixel at the current UI scale. y grows upward: at scale 1, KEY_UP takes an
    // offset of (100, 100) to (100, 101).
    const float s = FrameGetUiScale();
    switch (key) {
    case KEY_DOWN: step.y = -s; break;
    case KEY_LEFT: step.x = -s; break;
    case KEY_RIGHT: step.x = s; break;
    case KEY_UP: step.y = s; break;
    // Leaves before anything is moved or saved, so the caller can hand the key on to the base.
    default: return false;
    }
    const FrameId target = TargetOf(*handle);
    MathVec2 offset{}, size{}, parentSize{};
    FrameGetMetrics(handle->place.frameId, &offset, &size, &parentSize, nullptr);
    PlaceBoth(target, handle->place.frameId, {offset.x + step.x, offset.y + step.y}, size, parentSize);
    // Has to follow PlaceBoth, because Save reads the position from the target.
    Save(*handle);
    return true;
}

void OnElementState(PlaceHandle* handle, const FrameNonClientRec& rec) {
    const FrameId self = handle->place.frameId;
    if (rec.click)
        FrameSetFocus(self);
    if ((rec.clickFlags & 1) && rec.click == UI_PLACE_ZONE_MOVE && PrefIsInitialized()) {
        // Undo: the placement from the handle's creation, the visibility of now.
        const bool visible = PrefIsWindowVisible(handle->windowPref);
        // The visibility is read before this call and written back after it, so the saved state
        // cannot change it. Unlike in Save, the saving flag is false here, so the broadcast makes
        // the handle follow the target to its restored place.
        PrefSetWindow(handle->windowPref, &handle->saved);
        PrefSetWindowVisible(handle->windowPref, visible);
    }
    // The focus change and the broadcasts above run other procedures, which may destroy this frame
    // and free the record. self is a local copy, so the check itself does not read the record.
    if (!FrameIsValid(self))
        return;
    // Kept for OnLayoutPre, which needs the zone to know which edges stay put; a click of 0 clears
    // it.
    handle->place.pressed = rec.click;
    FrameInvalidateLayers(self, 1);
}

void OnLayoutPre(PlaceHandle* handle, const FrameLayoutPreRec& rec) {
    const FrameId target = TargetOf(*handle);
    // While waiting, the handle follows the target. Laying the target under the handle's old
    // rectangle now would undo the change being waited for.
    if (handle->place.waitingForClientPosition || !target)
        return;
    // The target may take another size than the handle offers. An axis measured as 0 takes the
    // handle's size.
    MathVec2 m = FrameMeasure(target, {rec.width, rec.height});
    if (m.x == 0)
        m.x = rec.width;
    if (m.y == 0)
        m.y = rec.height;
    const MathVec2 at = UiCtlPlaceFollowDrag(handle->place.pressed, rec.x, rec.y, rec.width, rec.height, m);
    const bool noCentre = FrameTestStyles(target, UI_PLACE_STYLE_NO_CENTRE) != 0;
    // Moves the target alone; the handle keeps the dragged rectangle until the end of the move or
    // resize snaps it to the target.
    FrameSetRectAnchored(target, at, m,
                         UiFrameChooseAnchors(at, m, {rec.parentWidth, rec.parentHeight}, noCentre));
    FrameInvalidateLayers(handle->place.frameId, 1);
}

}  // namespace

uint32_t UiCtlPlaceHitTest(float x, float y, float w, float h, uint32_t element) {
    const MathRect rect = {0, 0, w, h};
    for (uint32_t zone = UI_PLACE_ZONE_FIRST; zone <= UI_PLACE_ZONE_LAST_HANDLE; ++zone) {
        MathRect r;
        UiCtlPlaceZoneRect(&r, zone, rect);
        // Left and bottom edges count, right and top do not: at x = 4 the left handle, -4 to 4, is
        // already missed.
        if (x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1)
            return zone;
    }
    if (x >= 0 && x < w && y >= 0 && y < h)
        return UI_PLACE_ZONE_MOVE;
    return element;
}

MathVec2 UiCtlPlaceFollowDrag(uint32_t element, float x, float y, float w, float h, MathVec2 size) {
    const bool keepRight = element == 4 || element == 7 || element == 11;
    const bool keepBottom = element == 4 || element == 5 || element == 8;
    // Zones that drag neither the left nor the top edge, the move zone included, keep the left and
    // top edges. With y 50, h 80 and a measured height of 60, zone 10 gives y = 70, so the top
    // stays at 130.
    return {keepRight ? x + w - size.x : x, keepBottom ? y : y + h - size.y};
}

// The first switch handles what must work without a record, the second what needs one. A break
// there still passes the message to the base, a return does not.
int32_t UiCtlPlaceProc(const FrameMsgHdr& hdr, void* data, void* out) {
    const FrameId frameId = hdr.frameId;
    switch (hdr.msgId) {
    case FRAME_MSG_CLASS_CREATE:
        *static_cast<FrameClassCreateRec*>(data)->styles |= FRAME_STYLE_POPUP;
        return 0;
    case FRAME_MSG_CREATE: {
        ASSERTMSG(hdr.param && !*hdr.param, "!*hdr.param");
        // data points to the create parameter, which is itself the address of a UiCtlPlaceCreate.
        // Its fields are copied below, so the caller's struct may live on the stack.
        const uintptr_t param = data ? *static_cast<uintptr_t*>(data) : 0;
        ASSERTMSG(param, "msg.createParam");
        const auto* create = reinterpret_cast<const UiCtlPlaceCreate*>(param);
        ASSERTMSG(create->windowPref < PREF_WINDOWS, "windowPref < PREF_WINDOWS");
        PlaceHandle* handle = new PlaceHandle();
        handle->place.frameId = frameId;
        handle->place.clientChildId = create->targetChildCode;
        handle->windowPref = create->windowPref;
        if (PrefIsInitialized())
            PrefGetWindow(create->windowPref, &handle->saved);
        *hdr.param = reinterpret_cast<uintptr_t>(handle);
        // The corner and edge handles reach half outside the rect: the hit
        // tests must ask there too.
        FrameSetMouseFlags(frameId, FRAME_MOUSE_HIT_OUTSIDE, 0);
        // Needs frameId and clientChildId set above; a target without a size yet leaves the handle
        // waiting for the tick.
        UiCtlPlaceSyncToClient(&handle->place);
        FrameRegisterMsg(frameId, UI_MSG_CUSTOMIZE_END);
        FrameRegisterMsg(frameId, UI_MSG_OPTIONS_CUSTOMIZE_SHOWN);
        FrameRegisterMsg(frameId, UI_MSG_PREF_WINDOW_CHANGED);
        return 0;
    }
    case FRAME_MSG_DESTROY:
        delete Object(hdr);
        if (hdr.param)
            *hdr.param = 0;
        break;
    default:
        break;
    }
    PlaceHandle* handle = Object(hdr);
    if (!handle)
        return FrameCallBase(hdr, data, out);
    switch (hdr.msgId) {
    case FRAME_MSG_REPAINT:
        if (data)
            UiCtlPlacePaint(handle->place, *static_cast<const FrameRepaintRec*>(data));
        break;
    case FRAME_MSG_HIT_TEST: {
        auto* rec = static_cast<FrameHitTestRec*>(data);
        if (rec && rec->result)
            *rec->result = UiCtlPlaceHitTest(rec->x, rec->y, rec->width, rec->height, *rec->result);
        return 1;
    }
    case FRAME_MSG_CHAR: {
        const auto* rec = static_cast<const FrameKeyCodeRec*>(data);
        // Nudge does not check its target, so this test has to come first.
        if (rec && TargetOf(*handle) && Nudge(handle, rec->key))
            return 1;
        break;
    }
    case FRAME_MSG_FOCUS:
        FrameInvalidate(frameId);
        break;
    case FRAME_MSG_NONCLIENT_STATE:
        if (data && TargetOf(*handle)) {
            OnElementState(handle, *static_cast<const FrameNonClientRec*>(data));
            // If the frame is gone the record is freed too, so neither it nor the base may be
            // used.
            if (!FrameIsValid(frameId))
                return 0;
        }
        break;
    case FRAME_MSG_LAYOUT_PRE:
        if (data)
            OnLayoutPre(handle, *static_cast<const FrameLayoutPreRec*>(data));
        break;
    case FRAME_MSG_MOVE_END:
    case FRAME_MSG_SIZE_END:
        // Takes up the size the target really has, which may differ from the dragged one, before
        // the result is saved.
        UiCtlPlaceSyncToClient(&handle->place);
        Save(*handle);
        break;
    case FRAME_MSG_TICK:
        ASSERTMSG(handle->place.waitingForClientPosition, "m_waitingForClientPosition");
        UiCtlPlaceSyncToClient(&handle->place);
        break;
    case UI_MSG_PREF_WINDOW_CHANGED: {
        uintptr_t change[2] = {};
        if (data)
            memcpy(change, data, sizeof(change));
        // Skips other windows, the handle's own save and a wait already under way, which would
        // subscribe a second time.
        if (change[0] == handle->windowPref && !handle->saving && !handle->place.waitingForClientPosition) {
            handle->place.waitingForClientPosition = 1;
            FrameRegisterMsg(frameId, FRAME_MSG_TICK);
        }
        break;
    }
    case UI_MSG_CUSTOMIZE_END:
        // Destroying the frame frees the record, so the case returns at once.
        FrameDestroy(frameId);
        return 0;
    case UI_MSG_OPTIONS_CUSTOMIZE_SHOWN: {
        // The options window sends a u32: 1 while its customization page
        // is the shown page, 0 otherwise.
        uint32_t shown = 0;
        if (data)
            memcpy(&shown, data, sizeof(shown));
        // A broadcast without data counts as 0 and hides the handle.
        FrameShow(frameId, shown != 0);
        break;
    }
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}
