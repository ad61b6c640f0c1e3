// The stylist's option picker and its icons (see GmStylistPicker.h).
#include "Game/Ui/Game/GmStylistPicker.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Log.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Ui/Game/GmDoll.h"
#include "Game/Ui/Game/GmHairStyleRules.h"

#include <algorithm>
#include <cmath>

namespace {

// Shows one figure per choice of an appearance part and reports presses on them. The picker keeps
// a base word, the slot being chosen and the highest index, and has one icon child per index with
// the index as its child code; an icon holds a doll that shows the word from
// GmStylistIconAppearance. A press goes from the icon to the picker as a notification and on to
// the picker's parent; the framed choice changes when the picker is sent a select message, not by
// the press itself. Picker and icon state live behind hdr.param from create to destroy.
constexpr uint32_t kColorNormal = 0xFF100060, kColorSelected = 0xFFF0D050;
constexpr int32_t kNoIcons = -1;

// A message without data reads as 0: a select message then means index 0, not no selection.
uint32_t Word(const void* data, unsigned i) {
    return data ? static_cast<const uint32_t*>(data)[i] : 0;
}

// Picker -----------------------------------------------------------------------

struct Picker {
    uint32_t base = 0;
    uint32_t kind = GM_STYLE_SLOT_FACE;
    int32_t highest = kNoIcons;
    int32_t selected = -1;
};

Picker* PickerOf(const FrameMsgHdr& hdr) {
    return hdr.param ? reinterpret_cast<Picker*>(*hdr.param) : nullptr;
}

void Refresh(FrameId frame, const Picker& p) {
    for (int32_t i = 0; i <= p.highest; ++i) {
        const FrameId doll = FrameGetChild(FrameGetChild(frame, uint32_t(i)), GM_STYLIST_ICON_CHILD_DOLL);
        GmDollSetAppearance(doll, GmStylistIconAppearance(p.base, p.kind, uint32_t(i)));
        GmDollSetFocus(doll, 3, true);
    }
}

// Builds the icons anew when the highest index changes: 3 gives four icons, coded 0 to 3, and a
// value below -1 counts as -1. The new dolls have not been given an appearance yet, so Refresh
// must follow, and the changed set of children needs a new layout.
void SetHighest(FrameId frame, Picker& p, int32_t highest) {
    if (highest == p.highest)
        return;
    FrameDestroyChildren(frame);
    p.highest = std::max(highest, kNoIcons);
    for (int32_t i = 0; i <= p.highest; ++i)
        FrameCreate(frame, 0x1040, uint32_t(i), GmStylistIconProc, uintptr_t(i), nullptr);
    if (p.selected > p.highest)
        p.selected = -1;
    Refresh(frame, p);
    FrameInvalidateLayout(frame);
}

// An index outside 0..highest clears the selection. The old icon is switched off before the new
// one is switched on, so choosing the same index again leaves it on.
void Select(FrameId frame, Picker& p, int32_t index) {
    uint32_t off = 0, on = 1;
    if (p.selected >= 0)
        FrameSend(FrameGetChild(frame, uint32_t(p.selected)), STYLIST_ICON_MSG_SET_SELECTED, &off, nullptr);
    p.selected = index >= 0 && index <= p.highest ? index : -1;
    if (p.selected >= 0)
        FrameSend(FrameGetChild(frame, uint32_t(p.selected)), STYLIST_ICON_MSG_SET_SELECTED, &on, nullptr);
}

// The icons in rows from the top, as large as lets every icon fit (at
// most the icon size; frame space grows upwards).
void LayoutPicker(FrameId frame, const Picker& p, const FrameLayoutRec& rec) {
    const uint32_t count = uint32_t(p.highest + 1);
    float side = GM_STYLIST_ICON_SIDE;
    // Shrinks by 1 until columns times rows hold every icon, or stops at 8. Ten icons in 300 by
    // 200: 84 gives 3 x 2, 67 gives 4 x 2, and 66 gives 4 x 3 and is taken. With no icons the loop
    // ends at once.
    while (side > 8 && uint32_t(rec.clientWidth / side) * uint32_t(rec.clientHeight / side) < count)
        side -= 1;
    // At least 1, since the positions below divide by it and a client narrower than one icon gives
    // 0. In the example icon 5 sits in column 1 of row 1, at x 66 and y 200 - 132 = 68.
    const uint32_t perRow = std::max(1u, uint32_t(rec.clientWidth / side));
    for (uint32_t i = 0; i < count; ++i)
        FrameSetRect(FrameGetChild(frame, i),
                     {float(i % perRow) * side, rec.clientHeight - float(i / perRow + 1) * side}, {side, side});
}

// Icons ------------------------------------------------------------------------

struct Icon {
    uint32_t index = 0;
    bool selected = false;
};

Icon* IconOf(const FrameMsgHdr& hdr) {
    return hdr.param ? reinterpret_cast<Icon*>(*hdr.param) : nullptr;
}

void PaintIcon(FrameId frame, const Icon& icon, const FrameRepaintRec& rec) {
    if (!(rec.layers & 0x80))
        return;
    char16_t path[FILE_ID_MAX_PATH];
    const float* r = rec.clientRect;
    if (icon.selected) {
        FileIdToPath(GM_STYLIST_SELECTED_ART, path);
        // Reaches 4 past the client on each side, so an icon 84 wide gets a frame 92 wide around
        // its figure.
        FrameAddArtModelThirds(frame, {r[0] - 4, r[1] - 4, r[2] + 4, r[3] + 4}, path, {32, 32}, 8, 26, 7, nullptr);
    } else {
        FileIdToPath(GM_STYLIST_FRAME_ART, path);
        FrameAddArtModelThirds(frame, {r[0], r[1], r[2], r[3]}, path, {32, 32}, 9, 26, 7, nullptr);
    }
}

}  // namespace

uint32_t GmStylistIconAppearance(uint32_t base, uint32_t kind, uint32_t index) {
    const uint32_t below = kind == GM_STYLE_SLOT_HAIR_STYLE ? 64 : 32;
    // An index past the slot's limit gives the base unchanged: 40 is taken for a hair style but
    // not for a face.
    uint32_t word = index < below ? GmStyleWith(base, kind, index) : base;
    if (kind == GM_STYLE_SLOT_HAIR_COLOR) {
        const uint32_t style = GmStyleHairShownOnColorIcon(GmStyleGet(word, GM_STYLE_SLOT_PROFESSION),
                                                           GmStyleGet(word, GM_STYLE_SLOT_SEX),
                                                           GmStyleGet(word, GM_STYLE_SLOT_HAIR_STYLE));
        word = GmStyleWith(word, GM_STYLE_SLOT_HAIR_STYLE, style);
    }
    return word;
}

int32_t GmStylistPickerProc(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
    case FRAME_MSG_CREATE:
        ASSERTMSG(hdr.param && !*hdr.param, "!*hdr.param");
        *hdr.param = reinterpret_cast<uintptr_t>(new Picker);
        return FrameCallBase(hdr, data, out);
    case FRAME_MSG_DESTROY:
        delete PickerOf(hdr);
        if (hdr.param)
            *hdr.param = 0;
        return FrameCallBase(hdr, data, out);
    default:
        break;
    }
    Picker* p = PickerOf(hdr);
    if (!p)
        return FrameCallBase(hdr, data, out);
    switch (hdr.msgId) {
    case FRAME_MSG_LAYOUT:
        if (data)
            LayoutPicker(hdr.frameId, *p, *static_cast<const FrameLayoutRec*>(data));
        return 1;
    case FRAME_MSG_NOTIFY:
        if (const auto* n = static_cast<const FrameNotifyRec*>(data); n && n->notifyId == GM_STYLIST_NOTIFY_CHOSEN) {
            if (int32_t(n->param) > p->highest) {
                LogWrite(LOG_ERROR, "Stylist picker: choice %u past the highest %d.", uint32_t(n->param), p->highest);
                return 1;
            }
            FrameNotify(hdr.frameId, GM_STYLIST_NOTIFY_CHOSEN, n->param, nullptr);
            return 1;
        }
        break;
    // The icons' own messages reuse 98 and 99; that works because those are sent to the icon
    // frames, not to the picker.
    case STYLIST_PICKER_MSG_SET_BASE:
        p->base = Word(data, 0);
        Refresh(hdr.frameId, *p);
        return 1;
    case STYLIST_PICKER_MSG_SELECT:
        Select(hdr.frameId, *p, int32_t(Word(data, 0)));
        return 1;
    case STYLIST_PICKER_MSG_SET_HIGHEST:
        SetHighest(hdr.frameId, *p, int32_t(Word(data, 0)));
        return 1;
    // Just stores the slot. The figures change at the next refresh, so send this before the base,
    // or follow it with STYLIST_PICKER_MSG_REFRESH.
    case STYLIST_PICKER_MSG_SET_KIND:
        p->kind = Word(data, 0);
        return 1;
    case STYLIST_PICKER_MSG_REFRESH:
        Refresh(hdr.frameId, *p);
        return 1;
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}

int32_t GmStylistIconProc(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
    case FRAME_MSG_CREATE: {
        ASSERTMSG(hdr.param && !*hdr.param, "!*hdr.param");
        auto* icon = new Icon;
        // data points to the create parameter, which is the index itself and not an address.
        icon->index = data ? uint32_t(*static_cast<const uintptr_t*>(data)) : 0;
        *hdr.param = reinterpret_cast<uintptr_t>(icon);
        const FrameId doll = FrameCreate(hdr.frameId, uint32_t(DOLL_STYLE_BACKGROUND) | FRAME_STYLE_FILL_PARENT,
                                         GM_STYLIST_ICON_CHILD_DOLL, GmDollProc, 0, nullptr);
        GmDollSetBackgroundColor(doll, kColorNormal, false);
        GmDollSetInput(doll, false, false, 14);
        // The doll fills the icon, so it must not take the mouse itself: the press has to reach
        // the icon, which sends the choice.
        FrameSetMouseFlags(doll, 0, 0xFFFFFFFF);
        return FrameCallBase(hdr, data, out);
    }
    case FRAME_MSG_DESTROY:
        delete IconOf(hdr);
        if (hdr.param)
            *hdr.param = 0;
        return FrameCallBase(hdr, data, out);
    case FRAME_MSG_MEASURE:
        if (auto* rec = static_cast<FrameMeasureRec*>(data); rec && rec->desired) {
            rec->desired[0] = rec->desired[1] = GM_STYLIST_ICON_SIDE;
            return 1;
        }
        break;
    default:
        break;
    }
    Icon* icon = IconOf(hdr);
    if (!icon)
        return FrameCallBase(hdr, data, out);
    switch (hdr.msgId) {
    case FRAME_MSG_REPAINT:
        if (data)
            PaintIcon(hdr.frameId, *icon, *static_cast<const FrameRepaintRec*>(data));
        return 1;
    case FRAME_MSG_MOUSE_DOWN:
        if (data && static_cast<const FrameMouseRec*>(data)->button == 0)
            FrameNotify(hdr.frameId, GM_STYLIST_NOTIFY_CHOSEN, icon->index, nullptr);
        return 1;
    case STYLIST_ICON_MSG_SET_SELECTED:
        // Selection changes two things: the doll's background, set here, and the frame art, which
        // PaintIcon chooses on the repaint asked for below.
        icon->selected = Word(data, 0) != 0;
        GmDollSetBackgroundColor(FrameGetChild(hdr.frameId, GM_STYLIST_ICON_CHILD_DOLL),
                                 icon->selected ? kColorSelected : kColorNormal, false);
        FrameInvalidate(hdr.frameId);
        return 1;
    case STYLIST_ICON_MSG_GET_STATE:
        if (out) {
            const GmDollState doll = GmDollGetState(FrameGetChild(hdr.frameId, GM_STYLIST_ICON_CHILD_DOLL));
            *static_cast<GmStylistIconState*>(out) = {icon->index, icon->selected, doll.appearance};
        }
        return 1;
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}

GmStylistIconState GmStylistIconGetState(FrameId icon) {
    // Zeroed first, so a frame that does not answer gives index 0, not selected, appearance 0.
    GmStylistIconState state{};
    FrameSend(icon, STYLIST_ICON_MSG_GET_STATE, nullptr, &state);
    return state;
}
