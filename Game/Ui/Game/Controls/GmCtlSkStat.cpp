// The stat badge: an image-list icon, the value text and the tooltip.
#include "Game/Ui/Game/Controls/GmCtlSkStat.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/FileId.h"
#include "Engine/Controls/CtlImage.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameImageList.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Text/Text.h"
#include "Game/Ui/Controls/UiTip.h"

#include <algorithm>

namespace {

// Builds a badge from two children, an icon and a text, and keeps a small state record in the
// frame's parameter slot. Registering the class opens one image list that the badges share, so it
// must come before the first badge, and unregistering closes it. Creation fills both children and
// the tooltip from the skill and kind; measuring and layout then work from the children's own
// sizes.
constexpr uint32_t ICON_STYLES = 0x300;
constexpr uint32_t TEXT_STYLES = 0x88300;
constexpr uint32_t LIST_FORMAT = 19, LIST_TEX_OP = 7, LIST_FLAGS = 18;
constexpr uint32_t ICONS = 11;

HFrameImageList s_iconImageList = nullptr;

struct StatState {
    uint32_t skill;
    uint32_t kind;
};

// Returns null when the frame has no slot or the slot is empty.
StatState* StateOf(const FrameMsgHdr& hdr) {
    return hdr.param ? reinterpret_cast<StatState*>(*hdr.param) : nullptr;
}

void Create(const FrameMsgHdr& hdr, const GmCtlSkStatCreateParam& param) {
    // A kind outside the table becomes 0, so 99 is shown as kind 0. The image, value and tooltip
    // below all read the kind from the state, so they agree.
    auto* state = new StatState{param.skill, param.kind < GM_CTL_SKILL_STAT_TYPES ? param.kind : 0};
    *hdr.param = reinterpret_cast<uintptr_t>(state);
    const FrameId icon = FrameCreate(hdr.frameId, ICON_STYLES, GM_CTL_SK_STAT_CHILD_ICON, CtlImageListProc, 0,
                                     nullptr);
    CtlImageListSetImage(icon, s_iconImageList, int32_t(GmCtlSkStatGetImage(state->kind)));
    const FrameId text = FrameCreate(hdr.frameId, TEXT_STYLES, GM_CTL_SK_STAT_CHILD_TEXT, CtlTextProc, 0, nullptr);
    CtlTextSetCodedText(text, GmCtlSkStatGetValueText(state->skill, state->kind));
    const TextCodedString tip = GmCtlSkStatGetTipText(state->skill, state->kind);
    // The size is in bytes and counts the terminating word: a text of 5 words passes 6 x
    // sizeof(TextWord).
    FrameSetTooltip(hdr.frameId, 0, UiTipProc, uintptr_t(tip), (TextCodedLength(tip) + 1) * sizeof(TextWord));
}

}  // namespace

int32_t GmCtlSkStatProc(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
    case FRAME_MSG_CLASS_REGISTER: {
        ASSERT(!s_iconImageList);
        char16_t path[FILE_ID_MAX_PATH];
        FileIdStreamToPath(GM_CTL_SK_STAT_ART, 0, path);
        // A 128 x 32 sheet holds 8 x 2 = 16 cells of 16 x 16, of which the first eleven are icons.
        s_iconImageList = FrameImageListCreate(LIST_FORMAT, LIST_TEX_OP, LIST_FLAGS, {16, 16}, {128, 32}, path, ICONS);
        return 1;
    }
    case FRAME_MSG_CLASS_UNREGISTER:
        ASSERT(s_iconImageList);
        FrameImageListClose(s_iconImageList);
        s_iconImageList = nullptr;
        return 1;
    case FRAME_MSG_CREATE: {
        // The slot must still be empty, since Create overwrites it and a record already there
        // would be lost.
        ASSERTMSG(hdr.param && !*hdr.param, "!*hdr.param");
        // The data points to a word that holds the parameter's address, so there are two steps to
        // the struct. Create copies its fields, so the caller may drop it afterwards.
        const auto* param = reinterpret_cast<const GmCtlSkStatCreateParam*>(data ? *static_cast<uintptr_t*>(data) : 0);
        ASSERTMSG(param, "msg.createParam");
        Create(hdr, *param);
        return FrameCallBase(hdr, data, out);
    }
    case FRAME_MSG_DESTROY:
        // The slot is cleared after the delete, so the base call that follows finds no dangling
        // pointer.
        delete StateOf(hdr);
        if (hdr.param)
            *hdr.param = 0;
        return FrameCallBase(hdr, data, out);
    case FRAME_MSG_LAYOUT:
        if (const auto* rec = static_cast<const FrameLayoutRec*>(data)) {
            const float w = rec->clientWidth, h = rec->clientHeight;
            const MathVec2 icon = FrameMeasure(FrameGetChild(hdr.frameId, GM_CTL_SK_STAT_CHILD_ICON), {w, h});
            // The icon is a square no taller than the badge. With a 16 wide icon in 60 x 20 it
            // sits at y 2, and the text gets x 16 to 60.
            const float side = std::min(icon.x, h);
            FrameSetRect(FrameGetChild(hdr.frameId, GM_CTL_SK_STAT_CHILD_ICON), {0, (h - side) * 0.5f}, {side, side});
            FrameSetRect(FrameGetChild(hdr.frameId, GM_CTL_SK_STAT_CHILD_TEXT), {side, 0}, {std::max(w - side, 0.0f), h});
        }
        return 1;
    case FRAME_MSG_MEASURE:
        if (auto* rec = static_cast<FrameMeasureRec*>(data); rec && rec->desired) {
            // A practically unlimited size makes the children report their natural extents: widths
            // add up and the taller one sets the height.
            const MathVec2 unconstrained = {1e6f, 1e6f};
            const MathVec2 icon = FrameMeasure(FrameGetChild(hdr.frameId, GM_CTL_SK_STAT_CHILD_ICON), unconstrained);
            const MathVec2 text = FrameMeasure(FrameGetChild(hdr.frameId, GM_CTL_SK_STAT_CHILD_TEXT), unconstrained);
            rec->desired[0] = icon.x + text.x;
            rec->desired[1] = std::max(icon.y, text.y);
            return 1;
        }
        break;
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}
