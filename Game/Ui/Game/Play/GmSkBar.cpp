// The skill bar container (see GmSkBar.h).
#include "Game/Ui/Game/Play/GmSkBar.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/FileId.h"
#include "Engine/Controls/CtlImage.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Ui/UiInput.h"
#include "Game/Char/CharMapKind.h"
#include "Game/Ui/Game/GmDeckBuilder.h"
#include "Game/Ui/Game/Play/GmSkSlot.h"
#include "Game/Ui/Game/View/GmViewHud.h"

#include <algorithm>
#include <utility>
#include <cmath>

namespace {

// Frame messages carry one pointer-sized payload. An integer such as an agent id travels in the
// pointer's own bits, so the receiver must cast it back and never dereference it.
void* Value(uintptr_t v) {
    return reinterpret_cast<void*>(v);
}

// Private message between GmSkBarGetMode and Bar::OnMessage. Its out parameter is a GmSkSlotMode.
constexpr uint32_t kMsgGetMode = 0x7EC41001;
constexpr uint32_t kHintIcon = 0;
constexpr float kHintArtSide = 64, kHintIconSide = 26;

// The bars' frame art, by mode type (locked, unlocked) and edge. Every
// record's art is 64 x 64, cut in thirds.
const GmSkBarArt kArt[GM_SK_BAR_MODE_TYPES][GM_SK_BAR_MODE_EDGES] = {
    {
        {143021, "/Art/Ui/Game/SkillBar/SkillBarLockedHorz.tga", {16, 11, 16, 7}, {0, 0, 0, 18}, 0},
        {143022, "/Art/Ui/Game/SkillBar/SkillBarLockedVert.tga", {11, 16, 7, 16}, {0, 0, 18, 0}, 0},
        {143022, "/Art/Ui/Game/SkillBar/SkillBarLockedVert.tga", {7, 16, 11, 16}, {0, 0, -18, 0}, 1},
        {143021, "/Art/Ui/Game/SkillBar/SkillBarLockedHorz.tga", {16, 7, 16, 11}, {0, 0, 0, -18}, 2},
    },
    {
        {143023, "/Art/Ui/Game/SkillBar/SkillBarUnlockedHorz.tga", {16, 11, 16, 7}, {0, 0, 0, 18}, 0},
        {143024, "/Art/Ui/Game/SkillBar/SkillBarUnlockedVert.tga", {11, 16, 7, 16}, {0, 0, 18, 0}, 0},
        {143024, "/Art/Ui/Game/SkillBar/SkillBarUnlockedVert.tga", {7, 16, 11, 16}, {0, 0, -18, 0}, 1},
        {143023, "/Art/Ui/Game/SkillBar/SkillBarUnlockedHorz.tga", {16, 7, 16, 11}, {0, 0, 0, -18}, 2},
    },
};

// One query shared by every bar. It is asked afresh at each layout and hint update, but changing
// it notifies nobody: an existing bar adds or drops its hints only on its next
// FRAME_MSG_GAMEPAD_MODE.
bool (*s_gamepadMode)() = FrameIsGamepadActive;

bool GamepadMode() {
    return s_gamepadMode && s_gamepadMode();
}

// A gamepad modifier's hint over the first slot of its half: the hint art
// and the icon of the button bound to the modifier.
int32_t HintProc(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
        case FRAME_MSG_CREATE: {
            // The creation value arrives by address: data points to the number UpdateHints gave
            // FrameCreate, 1 or 2. Without it the modifier is 0.
            const uintptr_t modifier = data ? *static_cast<uintptr_t*>(data) : 0;
            // The hint has the same rectangle as a slot that handles presses and drops itself, so
            // the mouse flags are cleared here and on the icon below.
            FrameSetMouseFlags(hdr.frameId, 0, 0xFFFFFFFF);
            const FrameId icon = FrameCreate(hdr.frameId, 0, kHintIcon, CtlImageListProc, 0, nullptr);
            FrameSetMouseFlags(icon, 0, 0xFFFFFFFF);
            HFrameImageList list = nullptr;
            uint32_t index = 0;
            const uint32_t key = FrameGetGamepadModifierKey(uint32_t(modifier));
            // The icon needs a key bound to the modifier, a successful lookup and a non-null list.
            // If one of them is lacking the icon is hidden, while the hint art is still drawn.
            const bool bound = key && UiInputGetHotkeyIcon(key, &list, &index, nullptr, nullptr) && list;
            if (bound)
                CtlImageListSetImage(icon, list, int32_t(index));
            FrameShow(icon, bound);
            return FrameCallBase(hdr, data, out);
        }
        case FRAME_MSG_REPAINT: {
            const auto* rec = static_cast<const FrameRepaintRec*>(data);
            if (rec && (rec->layers & 1) && rec->width > 0) {
                char16_t path[FILE_ID_MAX_PATH];
                FileIdToPath(GM_SK_BAR_HINT_ART, path);
                // The art shrinks with a hint narrower than 64 and keeps to the upper left corner,
                // since y counts from the bottom. A 50 x 50 hint gets {0, 0, 50, 50}, a 100 x 100
                // one {0, 36, 64, 100}.
                const float side = std::min(kHintArtSide, rec->width);
                FrameAddArtModel(hdr.frameId, {0, rec->height - side, side, rec->height}, path, {64, 64}, {0, 0},
                                 {64, 64}, 0, 0, 0, nullptr);
            }
            return FrameCallBase(hdr, data, out);
        }
        case FRAME_MSG_LAYOUT: {
            // The base runs first, so the icon's rectangle set here is the one that stands. It
            // sticks out 2 units past the left and upper edges: at a client height of 50 it spans
            // y 26 to 52.
            const int32_t r = FrameCallBase(hdr, data, out);
            if (const auto* rec = static_cast<const FrameLayoutRec*>(data))
                FrameSetRect(FrameGetChild(hdr.frameId, kHintIcon), {-2, rec->clientHeight - kHintIconSide + 2},
                             {kHintIconSide, kHintIconSide});
            return r;
        }
        default:
            return FrameCallBase(hdr, data, out);
    }
}

// Holds the agent and the mode, and pushes both down to the slots, which keep their own copies.
// Before a layout, OnLayoutPre picks the docked edge. That edge selects the art insets, the insets
// give SlotArea, and Grid turns that area into columns, rows and a slot size. OnMeasure, OnLayout
// and OnRepaint go through the same SlotArea, so a change to it moves the slots and the art
// together.
class Bar : public CtlInstance {
public:
    uint32_t m_agent = 0;
    GmSkSlotMode m_mode = {0, 0};

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) {
        // The index serves both as child code and as the slot's creation value, its hotkey. Codes
        // 0 to 7 are therefore taken, and the hints use 9 and 10.
        for (uint32_t i = 0; i < GM_SK_SLOT_HOTKEYS; ++i)
            FrameCreate(hdr.frameId, hdr.styles & GM_SK_BAR_SLOT_STYLES, i, GmSkSlotProc, i, nullptr);
        const GmSkSlotWorld& w = GmSkSlotGetWorld();
        // Without a mapKind query the kind is MISSION_MAP_NONE and the bar is locked. The world
        // must therefore be set before a bar is created, because the type is not read again.
        const uint32_t kind = w.mapKind ? w.mapKind() : MISSION_MAP_NONE;
        // An outpost's bar is unlocked; the type is chosen at creation only.
        m_mode = {0, kind == MISSION_MAP_OUTPOST ? 1u : 0u};
        SendMode();
        FrameRegisterMsg(hdr.frameId, FRAME_MSG_GAMEPAD_MODE);
        UpdateHints();
    }

    // Slots learn the mode only from this message, so each change of m_mode has to be followed by
    // a call. The invalidation redraws the bar's own art, which depends on the mode too.
    void SendMode() {
        for (uint32_t i = 0; i < GM_SK_SLOT_HOTKEYS; ++i)
            FrameSend(FrameGetChild(m_frameId, i), GM_SK_SLOT_MSG_SET_MODE, &m_mode, nullptr);
        FrameInvalidate(m_frameId);
    }

    // The two modifiers' hints exist exactly in gamepad input.
    void UpdateHints() {
        const bool gamepad = GamepadMode();
        bool changed = false;
        // m is the modifier's number and becomes the hint's creation value. Looking the child up
        // first makes repeated calls harmless: a hint is neither made twice nor destroyed twice.
        for (uint32_t m = 1; m <= 2; ++m) {
            const uint32_t code = m == 1 ? GM_SK_BAR_CODE_HINT_1 : GM_SK_BAR_CODE_HINT_2;
            const FrameId hint = FrameGetChild(m_frameId, code);
            if (gamepad && !hint) {
                const FrameId made = FrameCreate(m_frameId, 0, code, HintProc, m, nullptr);
                FrameSetLayer(made, 1);
                changed = true;
            } else if (!gamepad && hint) {
                FrameDestroy(hint);
                changed = true;
            }
        }
        if (changed)
            FrameQueueLayout(m_frameId);
    }

    GmSkBarGrid Grid(float w, float h) const {
        return GmSkBarGetGrid(w, h, FrameTestStyles(m_frameId, GM_SK_BAR_STYLE_SINGLE_ROW) != 0,
                              GamepadMode() ? GM_SK_BAR_GAMEPAD_GAP : 0);
    }

    // With its art the bar keeps the art's edges round the slots: the slots
    // take the rectangle less the mode's insets, and the art, grown by them
    // again, covers the bar (a frame's drawing stays inside its rectangle).
    MathRect SlotArea(float w, float h) const {
        // Without the art style the slots get the full rectangle, and the mode's edge has no
        // effect on the layout.
        if (!FrameTestStyles(m_frameId, GM_SK_BAR_STYLE_ART))
            return {0, 0, w, h};
        const GmSkBarArt& art = GmSkBarGetArt(m_mode.type, m_mode.edge);
        // The upper corner is kept from falling below the lower one. At w = 20 with insets of 16
        // on both sides, x1 would be 4; it becomes 16, the area has width 0, and the grid answers
        // with slot size 0.
        return {art.insets[0], art.insets[1], std::max(art.insets[0], w - art.insets[2]),
                std::max(art.insets[1], h - art.insets[3])};
    }

    // Slot 0 at the left of the top row; rectangles count from the bottom.
    // The gap comes after the fourth slot: downwards in one column,
    // rightwards in one row.
    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        if (!rec)
            return FrameCallBase(hdr, rec, nullptr);
        const MathRect area = SlotArea(rec->clientWidth, rec->clientHeight);
        const float areaW = area.x1 - area.x0, areaH = area.y1 - area.y0;
        // Grid subtracts the gap when it computes the slot size, and the loop below adds it to the
        // positions. Both must use the same gap, or the last slots leave the area.
        const GmSkBarGrid g = Grid(areaW, areaH);
        const float gap = GamepadMode() ? GM_SK_BAR_GAMEPAD_GAP : 0;
        for (uint32_t i = 0; i < GM_SK_SLOT_HOTKEYS; ++i) {
            float x = area.x0 + float(i % g.columns) * g.slotSize;
            // Rows count down from the top while y counts up, hence the + 1 for a slot's lower
            // edge. In a 200 x 100 area with 4 columns of 50, slot 5 is in row 1, column 1: x =
            // 50, y = 100 - 50 * 2 = 0. Space left over stays at the right and the bottom.
            float y = area.y0 + areaH - g.slotSize * float(i / g.columns + 1);
            // With one column in a 50 x 406 area and a gap of 6, the size is (406 - 6) / 8 = 50.
            // Slot 3 lies at y = 206, slot 4 at 406 - 250 - 6 = 150, and slot 7 ends exactly at 0.
            // With two or four columns no gap is added.
            if (i >= 4 && g.columns == 1)
                y -= gap;
            if (i >= 4 && g.rows == 1)
                x += gap;
            FrameSetRect(FrameGetChild(m_frameId, i), {x, y}, {g.slotSize, g.slotSize});
            // Slots 0 and 4 start the two halves of four. Their hints exist only in gamepad input,
            // so a missing child is normal here.
            if (i == 0 || i == 4)
                if (const FrameId hint =
                        FrameGetChild(m_frameId, i == 0 ? GM_SK_BAR_CODE_HINT_1 : GM_SK_BAR_CODE_HINT_2))
                    FrameSetRect(hint, {x, y}, {g.slotSize, g.slotSize});
        }
        return 1;
    }
    int32_t OnMeasure(const FrameMsgHdr& hdr, FrameMeasureRec* rec) {
        if (!rec || !rec->desired)
            return FrameCallBase(hdr, rec, nullptr);
        const MathRect area = SlotArea(rec->availableWidth, rec->availableHeight);
        const GmSkBarGrid g = Grid(area.x1 - area.x0, area.y1 - area.y0);
        // What SlotArea took for the insets is added back to the grid's size. For 432 x 68
        // available and the lower edge's art, the area is 400 x 50, the grid 8 slots of 50, and
        // the result 8 * 50 + 32 = 432 by 50 + 18 = 68.
        const float extraW = rec->availableWidth - (area.x1 - area.x0), extraH = rec->availableHeight - (area.y1 - area.y0);
        rec->desired[0] = float(g.columns) * g.slotSize + std::max(0.0f, extraW);
        rec->desired[1] = float(g.rows) * g.slotSize + std::max(0.0f, extraH);
        return 1;
    }

    // The record's position is relative to the parent, so the centre is converted to screen
    // coordinates before the edge is chosen. A new edge brings other insets, hence the queued
    // layout. That pass finds the same edge for the same rectangle and returns early, so it does
    // not repeat itself.
    void OnLayoutPre(const FrameLayoutPreRec& rec) {
        const MathVec2 centre =
            FrameClientToScreen(FrameGetParent(m_frameId), {rec.x + rec.width / 2, rec.y + rec.height / 2});
        const uint32_t edge = GmSkBarChooseEdge(centre, {rec.width, rec.height}, FrameGetScreenSize());
        if (edge == m_mode.edge)
            return;
        m_mode.edge = edge;
        SendMode();
        FrameQueueLayout(m_frameId);
    }

    int32_t OnRepaint(const FrameMsgHdr& hdr, FrameRepaintRec* rec) {
        // The base draws first and its result is returned in every case. The art is added only for
        // layer bit 0 and a rectangle that is not empty.
        const int32_t r = FrameCallBase(hdr, rec, nullptr);
        if (!rec || !(rec->layers & 1) || !FrameTestStyles(m_frameId, GM_SK_BAR_STYLE_ART) || rec->width <= 0 ||
            rec->height <= 0)
            return r;
        const GmSkBarArt& art = GmSkBarGetArt(m_mode.type, m_mode.edge);
        char16_t path[FILE_ID_MAX_PATH];
        FileIdToPath(art.fileId, path);
        // Growing the slot area by the insets undoes SlotArea: for the lower edge {16, 11, w - 16,
        // h - 7} becomes {0, 0, w, h}. For the right edge x0 and x1 then change places, which
        // mirrors the art.
        const MathRect rect = GmSkBarArtRect(m_mode.type, m_mode.edge, SlotArea(rec->width, rec->height));
        FrameAddArtModelThirds(m_frameId, rect, path, {64, 64}, 0, 0, 0, nullptr);
        return r;
    }

    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        switch (hdr.msgId) {
            case FRAME_MSG_LAYOUT_PRE:
                if (data)
                    OnLayoutPre(*static_cast<const FrameLayoutPreRec*>(data));
                return FrameCallBase(hdr, data, out);
            case FRAME_MSG_GAMEPAD_MODE:
                UpdateHints();
                // UpdateHints queues a layout only when a hint came or went. The gap changes with
                // the input mode as well, so the layout is queued here regardless.
                FrameQueueLayout(m_frameId);
                return FrameCallBase(hdr, data, out);
            case kMsgGetMode:
                if (out)
                    *static_cast<GmSkSlotMode*>(out) = m_mode;
                return 1;
            case GM_SK_BAR_MSG_SET_AGENT: {
                const uint32_t agent = uint32_t(reinterpret_cast<uintptr_t>(data));
                // A repeated agent stops here and the slots hear nothing. A change of skills for
                // the same agent reaches them through the character messages they follow
                // themselves.
                if (agent == m_agent)
                    return 1;
                m_agent = agent;
                for (uint32_t i = 0; i < GM_SK_SLOT_HOTKEYS; ++i)
                    FrameSend(FrameGetChild(m_frameId, i), GM_SK_SLOT_MSG_SET_AGENT, Value(agent), nullptr);
                return 1;
            }
            case GM_SK_BAR_MSG_GET_SLOT_SIZE:
                if (out) {
                    // The slots share one size, so slot 0 stands for the rest. The answer is that
                    // of the last layout.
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
    // The negated tests also catch NaN, and keep w / h below from dividing by zero. Callers still
    // get a nonzero column count, which OnLayout divides by.
    if (!(h > 0) || !(w > 0))
        return {8, 1, 0};
    if (singleRow)
        return {8, 1, std::max(std::min(h, (w - gap) / 8), 0.0f)};
    uint32_t best = 1;
    float bestDistance = INFINITY;
    for (uint32_t c : {1u, 2u, 4u, 8u}) {
        // c columns and 8 / c rows of square slots have the shape c * c / 8, so the candidates are
        // 0.125, 0.5, 2 and 8. For 200 x 100 the ratio 2 picks 4 columns. A ratio of 1.25 is 0.75
        // away from both 0.5 and 2, and the strict comparison keeps the earlier 2 columns.
        const float distance = std::fabs(w / h - float(c * c) / 8);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = c;
        }
    }
    const uint32_t rows = 8 / best;
    // The slots must fit both ways, so the smaller quotient wins. The gap counts only along a
    // single column or row: 406 x 50 with gap 6 gives min(50, 400 / 8) = 50. A gap larger than the
    // rectangle would make the size negative, which the last line turns into 0.
    const float size = std::min((h - (best == 1 ? gap : 0)) / float(rows), (w - (rows == 1 ? gap : 0)) / float(best));
    return {best, rows, std::max(size, 0.0f)};
}

// The mode type is ignored. An edge outside 1 to 3 gets the placement of the lower edge.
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

// Opposite edges share a file: the right one mirrors the left one's art and the upper one the
// lower one's. Their insets are exchanged to match, {11, 16, 7, 16} becoming {7, 16, 11, 16}, so
// an edit to one record usually concerns its partner.
const GmSkBarArt& GmSkBarGetArt(uint32_t modeType, uint32_t modeEdge) {
    ASSERTMSG(modeType < GM_SK_BAR_MODE_TYPES, "(unsigned)modeType < SKILL_BAR_MODE_TYPES");
    ASSERTMSG(modeEdge < GM_SK_BAR_MODE_EDGES, "(unsigned)modeEdge < SKILL_BAR_MODE_EDGES");
    return kArt[modeType][modeEdge];
}

MathRect GmSkBarArtRect(uint32_t modeType, uint32_t modeEdge, const MathRect& bar) {
    const GmSkBarArt& art = GmSkBarGetArt(modeType, modeEdge);
    MathRect r = {bar.x0 - art.insets[0], bar.y0 - art.insets[1], bar.x1 + art.insets[2], bar.y1 + art.insets[3]};
    if (art.mirror & 1)
        std::swap(r.x0, r.x1);
    if (art.mirror & 2)
        std::swap(r.y0, r.y1);
    // A mirrored result has x0 > x1 or y0 > y1. It is meant for drawing; a width computed from it
    // would be negative.
    return r;
}

// Only a bar taller than wide counts as vertical, so a square one docks below or above. A 50 x 400
// bar centred at x = 1900 on a 1920 wide screen gives 2. A centre exactly in the middle goes to
// the left or lower edge.
uint32_t GmSkBarChooseEdge(MathVec2 centre, MathVec2 size, MathVec2 screen) {
    if (size.y > size.x)
        return centre.x > screen.x / 2 ? 2 : 1;
    // Rectangles count up from the bottom: a centre above the middle is the
    // upper half.
    return centre.y > screen.y / 2 ? 3 : 0;
}

GmSkSlotMode GmSkBarGetMode(FrameId bar) {
    // Starts out of range, {4, 2}, so a null bar or one that does not answer can be told from a
    // real mode.
    GmSkSlotMode mode = {GM_SK_BAR_MODE_EDGES, GM_SK_BAR_MODE_TYPES};
    if (bar)
        FrameSend(bar, kMsgGetMode, nullptr, &mode);
    return mode;
}

void GmSkBarSetGamepadQuery(bool (*gamepadMode)()) {
    // Null selects the default instead of being stored, so a test can restore the normal query
    // this way.
    s_gamepadMode = gamepadMode ? gamepadMode : FrameIsGamepadActive;
}

int32_t GmSkBarProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<Bar>(hdr, data, out);
}

int32_t GmSkBarHudProc(const FrameMsgHdr& hdr, void* data, void* out) {
    // Here data is the address of a record whose first word is the agent, while the bar expects
    // the id itself as the payload. Passing the record through would make its address the agent
    // id. A null record means agent 0.
    if (hdr.msgId == GM_SK_BAR_MSG_SET_AGENT)
        return GmSkBarProc(hdr, Value(data ? *static_cast<const uint32_t*>(data) : 0), out);
    return GmSkBarProc(hdr, data, out);
}

void GmSkBarInstall() {
    // The world comes first: a bar reads the map kind while it is created and keeps the resulting
    // type.
    GmSkSlotSetWorld(GmSkSlotWorldDefault());
    GmDeckBuilderSetSkillBar(GmSkBarProc);
    GmViewRegisterHudProc(GM_SK_BAR_HUD_CODE, GmSkBarHudProc);
}
