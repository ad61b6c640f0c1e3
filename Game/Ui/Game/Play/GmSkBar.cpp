// The skill bar container (see GmSkBar.h).
#include "Game/Ui/Game/Play/GmSkBar.h"

#include "Engine/Controls/CtlInstance.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Char/CharMapKind.h"
#include "Game/Ui/Game/GmDeckBuilder.h"
#include "Game/Ui/Game/Play/GmSkSlot.h"
#include "Game/Ui/Game/View/GmViewHud.h"

#include <algorithm>
#include <cmath>

namespace {

void* Value(uintptr_t v) {
    return reinterpret_cast<void*>(v);
}

class Bar : public CtlInstance {
public:
    uint32_t m_agent = 0;
    GmSkSlotMode m_mode = {0, 0};

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) {
        for (uint32_t i = 0; i < GM_SK_SLOT_HOTKEYS; ++i)
            FrameCreate(hdr.frameId, hdr.styles & GM_SK_BAR_SLOT_STYLES, i, GmSkSlotProc, i, nullptr);
        const GmSkSlotWorld& w = GmSkSlotGetWorld();
        const uint32_t kind = w.mapKind ? w.mapKind() : MISSION_MAP_NONE;
        // An outpost's bar is unlocked; the type is chosen at creation only.
        m_mode = {0, kind == MISSION_MAP_OUTPOST ? 1u : 0u};
        for (uint32_t i = 0; i < GM_SK_SLOT_HOTKEYS; ++i)
            FrameSend(FrameGetChild(hdr.frameId, i), GM_SK_SLOT_MSG_SET_MODE, &m_mode, nullptr);
    }

    GmSkBarGrid Grid(float w, float h) const {
        return GmSkBarGetGrid(w, h, FrameTestStyles(m_frameId, GM_SK_BAR_STYLE_SINGLE_ROW) != 0);
    }

    // Slot 0 at the left of the top row; rectangles count from the bottom.
    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        if (!rec)
            return FrameCallBase(hdr, rec, nullptr);
        const GmSkBarGrid g = Grid(rec->clientWidth, rec->clientHeight);
        for (uint32_t i = 0; i < GM_SK_SLOT_HOTKEYS; ++i) {
            const float x = float(i % g.columns) * g.slotSize;
            const float y = rec->clientHeight - g.slotSize * float(i / g.columns + 1);
            FrameSetRect(FrameGetChild(m_frameId, i), {x, y}, {g.slotSize, g.slotSize});
        }
        return 1;
    }
    int32_t OnMeasure(const FrameMsgHdr& hdr, FrameMeasureRec* rec) {
        if (!rec || !rec->desired)
            return FrameCallBase(hdr, rec, nullptr);
        const GmSkBarGrid g = Grid(rec->availableWidth, rec->availableHeight);
        rec->desired[0] = float(g.columns) * g.slotSize;
        rec->desired[1] = float(g.rows) * g.slotSize;
        return 1;
    }

    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        switch (hdr.msgId) {
            case GM_SK_BAR_MSG_SET_AGENT: {
                const uint32_t agent = uint32_t(reinterpret_cast<uintptr_t>(data));
                if (agent == m_agent)
                    return 1;
                m_agent = agent;
                for (uint32_t i = 0; i < GM_SK_SLOT_HOTKEYS; ++i)
                    FrameSend(FrameGetChild(m_frameId, i), GM_SK_SLOT_MSG_SET_AGENT, Value(agent), nullptr);
                return 1;
            }
            case GM_SK_BAR_MSG_GET_SLOT_SIZE:
                if (out) {
                    const MathRect r = FrameGetOuterRect(FrameGetChild(m_frameId, 0));
                    static_cast<float*>(out)[0] = r.x1 - r.x0;
                    static_cast<float*>(out)[1] = r.y1 - r.y0;
                }
                return 1;
            default:
                return FrameCallBase(hdr, data, out);
        }
    }
};

}  // namespace

GmSkBarGrid GmSkBarGetGrid(float w, float h, bool singleRow, float gap) {
    if (!(h > 0) || !(w > 0))
        return {8, 1, 0};
    if (singleRow)
        return {8, 1, std::max(std::min(h, (w - gap) / 8), 0.0f)};
    uint32_t best = 1;
    float bestDistance = INFINITY;
    for (uint32_t c : {1u, 2u, 4u, 8u}) {
        const float distance = std::fabs(w / h - float(c * c) / 8);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = c;
        }
    }
    const uint32_t rows = 8 / best;
    const float size = std::min((h - (best == 1 ? gap : 0)) / float(rows), (w - (rows == 1 ? gap : 0)) / float(best));
    return {best, rows, std::max(size, 0.0f)};
}

GmSkBarTipPlacement GmSkBarGetTipPlacement(uint32_t, uint32_t edge) {
    switch (edge) {
        case 1:  // docked left: the tip right of the slot, top edges level
            return {FRAME_TIP_RIGHT | FRAME_TIP_TOP, FRAME_TIP_LEFT | FRAME_TIP_TOP, {18, 0}};
        case 2:  // docked right: the tip left of the slot
            return {FRAME_TIP_LEFT | FRAME_TIP_TOP, FRAME_TIP_RIGHT | FRAME_TIP_TOP, {-18, 0}};
        case 3:  // docked at the top: the tip below the slot
            return {FRAME_TIP_BOTTOM | FRAME_TIP_LEFT, FRAME_TIP_LEFT | FRAME_TIP_TOP, {0, -18}};
        default:  // docked at the bottom: the tip above the slot, left edges level
            return {FRAME_TIP_LEFT | FRAME_TIP_TOP, FRAME_TIP_BOTTOM | FRAME_TIP_LEFT, {0, 18}};
    }
}

int32_t GmSkBarProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<Bar>(hdr, data, out);
}

int32_t GmSkBarHudProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == GM_SK_BAR_MSG_SET_AGENT)
        return GmSkBarProc(hdr, Value(data ? *static_cast<const uint32_t*>(data) : 0), out);
    return GmSkBarProc(hdr, data, out);
}

void GmSkBarInstall() {
    GmSkSlotSetWorld(GmSkSlotWorldDefault());
    GmDeckBuilderSetSkillBar(GmSkBarProc);
    GmViewRegisterHudProc(GM_SK_BAR_HUD_CODE, GmSkBarHudProc);
}
