// The place control's rectangles, its step onto the client and its painter.
#include "Game/Ui/Controls/UiCtlPlace.h"

#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameMsg.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Ui/UiFrameAnchors.h"

namespace {

// Keeps a control frame in step with the sibling it covers and draws how far the two agree.
// UiCtlPlaceSyncToClient copies the client's offset and size to the control, or subscribes to the
// tick and leaves a flag in the record until there is a size to copy. UiCtlPlacePaint reads the
// client's metrics afresh, so a control that lags behind shows as a second, dashed outline.
// Painter and hit test share UiCtlPlaceZoneRect, so a handle is hit where it is drawn.
constexpr float HANDLE_HALF = 4.0f;
// A size difference up to this (squared) between the client and the control
// is a rounding matter and draws no dashed outline.
constexpr float SIZE_SLACK_SQUARED = 64.0f;

// Looked up on each call instead of stored, so a client made later is found and a destroyed one
// gives 0.
FrameId ClientOf(const UiCtlPlaceRecord& record) {
    return FrameGetChild(FrameGetParent(record.frameId), record.clientChildId);
}

void AddOutline(FrameId frame, const MathRect& rect, uint32_t argb, uint32_t pattern, uint32_t layer) {
    HGrModel model = FrameModelOutline(rect, argb, pattern);
    FrameContentAddModels(frame, 1, &model, layer, true);
}

}  // namespace

MathRect* UiCtlPlaceHandleRect(MathRect* out, MathVec2 point) {
    *out = MathRect{point.x - HANDLE_HALF, point.y - HANDLE_HALF, point.x + HANDLE_HALF, point.y + HANDLE_HALF};
    return out;
}

MathRect* UiCtlPlaceZoneRect(MathRect* out, uint32_t zone, const MathRect& r) {
    const float midX = (r.x0 + r.x1) * 0.5f;
    const float midY = (r.y0 + r.y1) * 0.5f;
    // y grows upward, so y1 is the top: 4 and 5 are the top corners, 6 and 7 the bottom ones. On
    // {0, 0, 100, 50} zone 9 centres on (100, 25) and gives {96, 21, 104, 29}.
    switch (zone) {
        case 4: return UiCtlPlaceHandleRect(out, {r.x0, r.y1});
        case 5: return UiCtlPlaceHandleRect(out, {r.x1, r.y1});
        case 6: return UiCtlPlaceHandleRect(out, {r.x1, r.y0});
        case 7: return UiCtlPlaceHandleRect(out, {r.x0, r.y0});
        case 8: return UiCtlPlaceHandleRect(out, {midX, r.y1});
        case 9: return UiCtlPlaceHandleRect(out, {r.x1, midY});
        case 10: return UiCtlPlaceHandleRect(out, {midX, r.y0});
        case 11: return UiCtlPlaceHandleRect(out, {r.x0, midY});
        case UI_PLACE_ZONE_MOVE: *out = r; return out;
        default: *out = MathRect{0, 0, 0, 0}; return out;
    }
}

void UiCtlPlaceSyncToClient(UiCtlPlaceRecord* record) {
    const FrameId client = ClientOf(*record);
    MathVec2 offset{}, size{}, parentSize{};
    if (client)
        FrameGetMetrics(client, &offset, &size, &parentSize, nullptr);
    // One positive axis is enough: 0 x 5 is followed, 0 x 0 keeps waiting.
    if (client && (size.x > 0.0f || size.y > 0.0f)) {
        const bool noCentre = FrameTestStyles(client, UI_PLACE_STYLE_NO_CENTRE) != 0;
        FrameSetRectAnchored(record->frameId, offset, size, UiFrameChooseAnchors(offset, size, parentSize, noCentre));
        if (record->waitingForClientPosition) {
            record->waitingForClientPosition = 0;
            FrameUnregisterMsg(record->frameId, FRAME_MSG_TICK);
        }
        return;
    }
    // The flag mirrors the subscription, so repeated calls without a client register once and the
    // branch above unregisters once.
    if (!record->waitingForClientPosition) {
        record->waitingForClientPosition = 1;
        FrameRegisterMsg(record->frameId, FRAME_MSG_TICK);
    }
}

void UiCtlPlacePaint(const UiCtlPlaceRecord& record, const FrameRepaintRec& paint) {
    const FrameId client = ClientOf(record);
    if (!client)
        return;
    const FrameId self = record.frameId;
    const MathRect clientRect{paint.clientRect[0], paint.clientRect[1], paint.clientRect[2], paint.clientRect[3]};
    // Bit n of the mask stands for layer n: 0x1 guards the outlines in layer 0, 0x8 the title in
    // layer 3.
    if (paint.layers & 0x1) {
        const bool focused = FrameGetFocus() == self;
        const uint32_t argb = focused ? UI_PLACE_COLOR_FOCUS : paint.ncTracked ? UI_PLACE_COLOR_TRACKED : UI_PLACE_COLOR;
        MathVec2 offset{}, size{};
        FrameGetMetrics(client, &offset, &size, nullptr, nullptr);
        // The client's offset is in the parent's coordinates, while the models are drawn in the
        // control's own.
        const MathVec2 p = FrameMapPoint(FrameGetParent(self), offset, self);
        AddOutline(self, MathRect{p.x, p.y, p.x + size.x, p.y + size.y}, argb, UI_PLACE_PATTERN_SOLID, 0);
        const float dw = size.x - paint.width;
        const float dh = size.y - paint.height;
        // The comparison is strict: a difference of 8 on one axis gives 64 and draws nothing, 9
        // gives 81 and draws the dashed outline.
        if (dw * dw + dh * dh > SIZE_SLACK_SQUARED)
            AddOutline(self, clientRect, argb, UI_PLACE_PATTERN_DASHED, 0);
        if (focused) {
            for (uint32_t zone = UI_PLACE_ZONE_FIRST; zone <= UI_PLACE_ZONE_LAST_HANDLE; ++zone) {
                MathRect handle;
                AddOutline(self, *UiCtlPlaceZoneRect(&handle, zone, clientRect), argb, UI_PLACE_PATTERN_SOLID, 0);
            }
        }
    }
    if (paint.layers & 0x8) {
        const char16_t* title = FrameGetTitle(client);
        const uint32_t options[4] = {0, 0xFFFFFFFF, 0x40, UI_PLACE_COLOR_FOCUS};
        const MathRect captionRect{clientRect.x0 + 1, clientRect.y0 + 1, clientRect.x1 + 1, clientRect.y1 + 1};
        FrameAddTextModels(self, title ? title : u"", 0xFFFFFFFF, captionRect, options, nullptr, nullptr, 3);
    }
}
