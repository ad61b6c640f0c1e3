// The gamepad input guide (see GmInputGuide.h).
#include "Game/Ui/Game/Hud/GmInputGuide.h"

#include "Engine/Controls/CtlImage.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Text/Text.h"
#include "Game/Ui/UiApi.h"
#include "Game/Ui/UiInput.h"

#include <algorithm>
#include <utility>

namespace {

constexpr GmInputGuideEntry kTable[GM_INPUT_GUIDE_TABLE_ROWS] = {
    {14, 79590, 0, 0}, {16, 79591, 0, 0}, {15, 79580, 1, 0}, {13, 79580, 1, 0}, {14, 79581, 1, 0},
    {16, 79582, 1, 0}, {12, 79584, 1, 0}, {15, 79585, 2, 0}, {13, 79586, 2, 0}, {14, 79587, 2, 0},
    {16, 79588, 2, 0}, {12, 79589, 2, 0}, {8, 79583, 0, 2},  {4, 79579, 0, 1},  {14, 79590, 0, 1},
    {16, 79591, 0, 1}, {15, 79580, 1, 1}, {13, 79580, 1, 1}, {14, 79581, 1, 1}, {16, 79582, 1, 1},
    {12, 79584, 1, 1}, {15, 79585, 2, 1}, {13, 79586, 2, 1}, {14, 79587, 2, 1}, {16, 79588, 2, 1},
    {12, 79589, 2, 1},
};

constexpr uint32_t kRowStyles = 768, kLeftTextStyles = 0x22300, kRightTextStyles = 0x28300;
constexpr float kTextWidth = 134, kLine = 32, kPicture = 32, kTextLeft = 41;

uint32_t DefaultHeld() {
    for (uint32_t m : {1u, 2u})
        if (FrameIsGamepadModifierActive(m))
            return m;
    return 0;
}

bool DefaultButtonImage(uint32_t button, void** list, uint32_t* index) {
    const uint32_t family = UiGetGamepadFamily();
    if (family == GAMEPAD_FAMILY_NONE || family >= GAMEPAD_FAMILY_COUNT || button == 0 || button > 20)
        return false;
    HFrameImageList images = nullptr;
    UiInputGetGamepadButtonIcon(button, family, &images, index);
    *list = images;
    return images != nullptr;
}

GmInputGuideWorld DefaultWorld() {
    return {DefaultHeld, FrameIsGamepadActive, DefaultButtonImage};
}

GmInputGuideWorld s_world = DefaultWorld();

// A row's state for tests: out GmInputGuideRowState.
constexpr uint32_t kMsgGetRow = 0x7EC40901;

class Row : public CtlInstance {
public:
    uint32_t m_index = 0, m_group = 0;
    bool m_left = true;
    int32_t m_tableRow = -1;
    bool m_drawn = false;

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t param) {
        m_index = uint32_t(param & 0xFF);
        m_group = uint32_t(param >> 8);
        for (uint32_t msg : {uint32_t(FRAME_MSG_GAMEPAD_MODE), uint32_t(FRAME_MSG_GAMEPAD_OVERRIDES),
                             uint32_t(FRAME_MSG_GAMEPAD_MODIFIER)})
            FrameRegisterMsg(hdr.frameId, msg);
        for (auto [code, styles] : {std::pair{GM_INPUT_ROW_CODE_LEFT_TEXT, kLeftTextStyles},
                                    std::pair{GM_INPUT_ROW_CODE_RIGHT_TEXT, kRightTextStyles}}) {
            const FrameId text = FrameCreate(hdr.frameId, styles, code, CtlTextProc, 0, nullptr);
            FrameSetMouseFlags(text, 0, 0xFFFFFFFF);
        }
        const FrameId picture = FrameCreate(hdr.frameId, 0, GM_INPUT_ROW_CODE_PICTURE, CtlImageListProc, 0, nullptr);
        FrameSetMouseFlags(picture, 0, 0xFFFFFFFF);
        FrameSetMouseFlags(hdr.frameId, 0, 0xFFFFFFFF);
        Lookup();
    }

    void Lookup() {
        m_tableRow = GmInputGuideLookup(m_index, m_group, s_world.heldModifier ? s_world.heldModifier() : 0);
        Show();
    }

    // The picture and the text of the row's side, in gamepad input only.
    void Show() {
        const bool gamepad = s_world.gamepadMode && s_world.gamepadMode();
        const GmInputGuideEntry* entry = m_tableRow >= 0 ? &kTable[m_tableRow] : nullptr;
        m_drawn = gamepad && entry && entry->button >= 1 && entry->button <= 20;
        const FrameId shown = FrameGetChild(m_frameId, m_left ? GM_INPUT_ROW_CODE_LEFT_TEXT : GM_INPUT_ROW_CODE_RIGHT_TEXT);
        const FrameId other = FrameGetChild(m_frameId, m_left ? GM_INPUT_ROW_CODE_RIGHT_TEXT : GM_INPUT_ROW_CODE_LEFT_TEXT);
        if (m_drawn)
            CtlTextSetCodedText(shown, TextEncodeId(entry->textId));
        else
            CtlTextSetText(shown, u"");
        CtlTextSetText(other, u"");
        const FrameId picture = FrameGetChild(m_frameId, GM_INPUT_ROW_CODE_PICTURE);
        void* list = nullptr;
        uint32_t index = 0;
        const bool image = m_drawn && s_world.buttonImage && s_world.buttonImage(entry->button, &list, &index);
        if (image)
            CtlImageListSetImage(picture, static_cast<HFrameImageList>(list), int32_t(index));
        FrameShow(picture, image);
        FrameInvalidate(m_frameId);
    }

    // The side's picture stands at the row's outer edge, its text beside it.
    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        const int32_t r = FrameCallBase(hdr, rec, nullptr);
        if (!rec)
            return r;
        const float w = rec->clientWidth, h = rec->clientHeight;
        const float textY = -(h - kLine) / 2 + (h - kLine);
        const float textX = m_left ? kTextLeft : std::max(0.0f, w - kTextLeft - kTextWidth);
        for (uint32_t code : {GM_INPUT_ROW_CODE_LEFT_TEXT, GM_INPUT_ROW_CODE_RIGHT_TEXT})
            FrameSetRect(FrameGetChild(m_frameId, code), {textX, textY}, {kTextWidth, kLine});
        FrameSetRect(FrameGetChild(m_frameId, GM_INPUT_ROW_CODE_PICTURE), {m_left ? 0 : w - kPicture, h - kPicture},
                     {kPicture, kPicture});
        return r;
    }

    int32_t OnMeasure(const FrameMsgHdr& hdr, FrameMeasureRec* rec) {
        if (!rec || !rec->desired)
            return FrameCallBase(hdr, rec, nullptr);
        rec->desired[0] = GM_INPUT_GUIDE_ROW_WIDTH;
        rec->desired[1] = GM_INPUT_GUIDE_ROW_HEIGHT;
        return 1;
    }

    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        switch (hdr.msgId) {
            case FRAME_MSG_GAMEPAD_MODE:
                Show();
                return FrameCallBase(hdr, data, out);
            case FRAME_MSG_GAMEPAD_OVERRIDES:
            case FRAME_MSG_GAMEPAD_MODIFIER:
                Lookup();
                return FrameCallBase(hdr, data, out);
            case GM_INPUT_GUIDE_MSG_SET_GROUP:
                m_group = uint32_t(reinterpret_cast<uintptr_t>(data));
                Lookup();
                return 1;
            case kMsgGetRow:
                if (out)
                    *static_cast<GmInputGuideRowState*>(out) = {m_tableRow, m_left, m_drawn};
                return 1;
            case FRAME_MSG_LAYOUT_PRE: {
                if (const auto* rec = static_cast<const FrameLayoutPreRec*>(data)) {
                    const MathVec2 centre = FrameClientToScreen(FrameGetParent(m_frameId),
                                                                {rec->x + rec->width / 2, rec->y + rec->height / 2});
                    const bool left = centre.x < FrameGetScreenSize().x / 2;
                    if (left != m_left) {
                        m_left = left;
                        Show();
                        FrameQueueLayout(m_frameId);
                    }
                }
                return FrameCallBase(hdr, data, out);
            }
            default:
                return FrameCallBase(hdr, data, out);
        }
    }
};

bool RowShown(FrameId row) {
    return GmInputGuideGetRow(row).tableRow >= 0;
}

class Guide : public CtlInstance {
public:
    uint32_t m_group = 0;

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t group) {
        m_group = uint32_t(group & 0xFF);
        FrameSetMouseFlags(hdr.frameId, 0, 0xFFFFFFFF);
        for (uint32_t i = 0; i < GM_INPUT_GUIDE_ROWS; ++i)
            FrameCreate(hdr.frameId, kRowStyles, i, GmInputGuideRowProc, i | (m_group << 8), nullptr);
        // A held modifier's change shows other rows: the guide re-stacks.
        FrameRegisterMsg(hdr.frameId, FRAME_MSG_GAMEPAD_MODIFIER);
        FrameRegisterMsg(hdr.frameId, FRAME_MSG_GAMEPAD_OVERRIDES);
    }

    // The shown rows read top to bottom in child order; rectangles count up
    // from the bottom, so the last shown row stands at 0.
    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        const int32_t r = FrameCallBase(hdr, rec, nullptr);
        if (!rec)
            return r;
        float y = 0;
        for (uint32_t i = GM_INPUT_GUIDE_ROWS; i-- > 0;) {
            const FrameId row = FrameGetChild(m_frameId, i);
            if (!row || !RowShown(row))
                continue;
            const float h = FrameMeasureUnconstrained(row).y;
            FrameSetRect(row, {0, y}, {rec->clientWidth, h});
            y += h;
        }
        return r;
    }

    int32_t OnMeasure(const FrameMsgHdr& hdr, FrameMeasureRec* rec) {
        if (!rec || !rec->desired)
            return FrameCallBase(hdr, rec, nullptr);
        float w = GM_INPUT_GUIDE_ROW_WIDTH, h = 0;
        for (uint32_t i = 0; i < GM_INPUT_GUIDE_ROWS; ++i) {
            const FrameId row = FrameGetChild(m_frameId, i);
            if (!row || !RowShown(row))
                continue;
            const MathVec2 size = FrameMeasureUnconstrained(row);
            w = std::max(w, size.x);
            h += size.y;
        }
        rec->desired[0] = w;
        rec->desired[1] = h;
        return 1;
    }

    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        switch (hdr.msgId) {
            case GM_INPUT_GUIDE_MSG_SET_GROUP: {
                const uint32_t group = uint32_t(reinterpret_cast<uintptr_t>(data));
                if (group != m_group) {
                    m_group = group;
                    for (uint32_t i = 0; i < GM_INPUT_GUIDE_ROWS; ++i)
                        FrameSend(FrameGetChild(m_frameId, i), GM_INPUT_GUIDE_MSG_SET_GROUP, data, nullptr);
                    FrameQueueLayout(m_frameId);
                    FrameNotifySys(m_frameId, FRAME_NOTIFY_RESIZE, 0, nullptr);
                }
                return 1;
            }
            case FRAME_MSG_GAMEPAD_MODIFIER:
            case FRAME_MSG_GAMEPAD_OVERRIDES:
                FrameQueueLayout(m_frameId);
                FrameNotifySys(m_frameId, FRAME_NOTIFY_RESIZE, 0, nullptr);
                return FrameCallBase(hdr, data, out);
            default:
                return FrameCallBase(hdr, data, out);
        }
    }
};

}  // namespace

const GmInputGuideEntry* GmInputGuideTable() {
    return kTable;
}

int32_t GmInputGuideLookup(uint32_t index, uint32_t group, uint32_t heldModifier) {
    uint32_t counted = 0;
    for (uint32_t row = 0; row < GM_INPUT_GUIDE_TABLE_ROWS; ++row) {
        const GmInputGuideEntry& e = kTable[row];
        if (e.group != group)
            continue;
        // A held modifier shows its own rows only; none held, the plain ones.
        const bool counts = heldModifier == 1 || heldModifier == 2 ? e.modifier == heldModifier : e.modifier == 0;
        if (counts && counted++ == index)
            return int32_t(row);
    }
    return -1;
}

void GmInputGuideSetWorld(const GmInputGuideWorld* world) {
    s_world = world ? *world : DefaultWorld();
}

int32_t GmInputGuideProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<Guide>(hdr, data, out);
}

int32_t GmInputGuideRowProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<Row>(hdr, data, out);
}

GmInputGuideRowState GmInputGuideGetRow(FrameId row) {
    GmInputGuideRowState state = {-1, true, false};
    if (row)
        FrameSend(row, kMsgGetRow, nullptr, &state);
    return state;
}

unsigned GmInputGuideShownRows(FrameId guide) {
    unsigned count = 0;
    for (uint32_t i = 0; i < GM_INPUT_GUIDE_ROWS; ++i)
        if (const FrameId row = FrameGetChild(guide, i); row && RowShown(row))
            ++count;
    return count;
}
