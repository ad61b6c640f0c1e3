// The animated selection (see UiCtlAnimSelection.h). The ring is two bands
// (outer and inner half of the art's height) of four sides each; every side
// shows a quarter of the art's width, shifted by the scroll position, so the
// pattern runs round the ring.
#include "Game/Ui/Controls/UiCtlAnimSelection.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/FileId.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"

#include <cmath>

namespace {

constexpr uint32_t kTimer = 0;
constexpr uint32_t kLayer = 9;
constexpr uint32_t kArtWidth = 128, kArtHeight = 32;

struct Selection {
    FrameId frameId = 0;
    float position = 0;
    float speed = 0;
    float width = 0;  // of the ring, in parts of the frame's size
};

Selection* Object(const FrameMsgHdr& hdr) {
    return hdr.param ? reinterpret_cast<Selection*>(*hdr.param) : nullptr;
}

void Paint(const Selection& sel, const FrameRepaintRec& rec) {
    if (!(rec.layers & (1u << kLayer)))
        return;
    const float w = rec.width, h = rec.height;
    if (!(w > 0) || !(h > 0))
        return;
    const float rw = sel.width * w, rh = sel.width * h;
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(UI_CTL_ANIM_SELECTION_ART, path);
    // The four sides: top, right, bottom, left (clockwise from the top left
    // corner, as the art's u runs).
    const MathRect sides[4] = {
        {0, h - rh, w, h}, {w - rw, 0, w, h - rh}, {0, 0, w - rw, rh}, {0, rh, rw, h - rh}};
    const float quarter = kArtWidth / 4.0f;
    for (int band = 0; band < 2; ++band) {
        const float v = band == 0 ? kArtHeight / 2.0f : 0.0f;
        for (int side = 0; side < 4; ++side) {
            float u = std::fmod(side * 0.25f - sel.position + 1.0f, 1.0f) * kArtWidth;
            if (u + quarter > kArtWidth)
                u = kArtWidth - quarter;  // the last quarter: no wrap inside one side
            FrameAddArtModel(sel.frameId, sides[side], path, {kArtWidth, kArtHeight}, {u, v},
                             {quarter, kArtHeight / 2.0f}, 7, 0, kLayer, nullptr);
        }
    }
}

}  // namespace

float UiCtlAnimSelectionStep(float position, float speed, float elapsed) {
    float next = std::fmod(position + speed * elapsed, 1.0f);
    if (next < 0)
        next += 1.0f;
    return std::isfinite(next) ? next : 0.0f;
}

float UiCtlAnimSelectionPosition(FrameId frameId) {
    ASSERTMSG(frameId, "frameId");
    float position = 0;
    FrameSend(frameId, FRAME_MSG_EX, nullptr, &position);
    return position;
}

int32_t UiCtlAnimSelectionProc(const FrameMsgHdr& hdr, void* data, void* out) {
    const FrameId frameId = hdr.frameId;
    switch (hdr.msgId) {
    case FRAME_MSG_CREATE: {
        ASSERTMSG(hdr.param && !*hdr.param, "!obj");
        Selection* sel = new Selection();
        sel->frameId = frameId;
        const bool thin = (hdr.styles & UI_CTL_ANIM_SELECTION_THIN) != 0;
        sel->speed = thin ? 0.2f : 0.5f;
        sel->width = thin ? 4.0f / 77.0f : 10.0f / 77.0f;
        *hdr.param = reinterpret_cast<uintptr_t>(sel);
        FrameSetTimer(frameId, kTimer, UI_CTL_ANIM_SELECTION_PERIOD);
        break;
    }
    case FRAME_MSG_TIMER: {
        Selection* sel = Object(hdr);
        const auto* rec = static_cast<const FrameTimerRec*>(data);
        if (!sel || !rec || rec->id != kTimer)
            break;
        FrameSetTimer(frameId, kTimer, UI_CTL_ANIM_SELECTION_PERIOD);
        sel->position = UiCtlAnimSelectionStep(sel->position, sel->speed, rec->elapsed);
        FrameInvalidate(frameId);
        return 0;
    }
    case FRAME_MSG_REPAINT:
        if (const Selection* sel = Object(hdr); sel && data)
            Paint(*sel, *static_cast<const FrameRepaintRec*>(data));
        break;
    case FRAME_MSG_EX:
        if (const Selection* sel = Object(hdr); sel && out)
            *static_cast<float*>(out) = sel->position;
        return 1;
    case FRAME_MSG_DESTROY:
        delete Object(hdr);
        if (hdr.param)
            *hdr.param = 0;
        break;
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}
