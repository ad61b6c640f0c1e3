// The mercenary roster's picker, icons and preview (see GmMercenaryRoster.h).
#include "Game/Ui/Game/GmMercenaryRoster.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Item/ItemBag.h"
#include "Game/Item/ItemCli.h"
#include "Game/Ui/Game/GmDoll.h"
#include "Game/Ui/Game/GmItemHelpers.h"
#include "Game/Ui/Game/GmStylistPicker.h"

#include <algorithm>

namespace {

// Handles the messages of the mercenary picker, of its icons and of the large preview. The picker
// and the preview each keep a small heap state behind hdr.param, made on create and deleted on
// destroy; messages that find no state go to the base. A chosen icon is only reported upwards, and
// the picker marks a selection when it is sent MERC_PICKER_MSG_SELECT. The preview rebuilds its
// doll from a mercenary's record or, for an empty slot, from the current character.
constexpr uint32_t kEquipSlots = 9;
constexpr uint32_t kCostumeBody = 0x10, kCostumeHat = 0x40;

// Null data reads as 0, so a select message without data means slot 0 and a count message without
// data means no icons.
uint32_t Word(const void* data, unsigned i) {
    return data ? static_cast<const uint32_t*>(data)[i] : 0;
}

void SetComponent(FrameId doll, uint32_t model, uint32_t slot, uint32_t dye) {
    uint32_t words[3] = {model, slot, dye};
    FrameSend(doll, DOLL_MSG_SET_COMPONENT, words, nullptr);
}

void DressMercenary(FrameId doll, const GmMercenary& m) {
    // A piece with model 0 is an unused entry and is skipped.
    for (const GmMercenaryPiece& piece : m.pieces)
        if (piece.model)
            SetComponent(doll, piece.model, piece.slot, piece.dye);
}

// Preview ----------------------------------------------------------------------

struct Preview {
    uint32_t slot = 0;
};

Preview* PreviewOf(const FrameMsgHdr& hdr) {
    return hdr.param ? reinterpret_cast<Preview*>(*hdr.param) : nullptr;
}

// A mercenary in its own look, or (an empty slot) the current character
// in the armour it wears, its costumes only where it shows them.
void RebuildPreview(FrameId frame, const Preview& p) {
    const FrameId doll = FrameGetChild(frame, GM_MERC_PREVIEW_CHILD_DOLL);
    // Sent before either branch, so that both dress the doll from the same start and not over the
    // look of the slot shown before.
    FrameSend(doll, DOLL_MSG_SET_COMPOSITE, nullptr, nullptr);
    const GmMercenary m = GmMercenaryOfSlot(p.slot);
    if (m.occupied) {
        GmDollSetAppearance(doll, m.appearance);
        // Takes off the items a previous rebuild may have put on for the current character; the
        // mercenary's look comes from its pieces alone.
        for (uint32_t slot = 0; slot < kEquipSlots; ++slot)
            GmDollSetEquipment(doll, 0, slot, 0);
        DressMercenary(doll, m);
    } else {
        GmDollSetAppearance(doll, GmMercenaryWorldGet().appearance());
        const uint32_t inventory = GmItemWorldGet().ownInventory();
        const uint32_t flags = GmMercenaryWorldGet().characterFlags();
        for (uint32_t slot = 0; slot < kEquipSlots; ++slot) {
            uint32_t shown = 0;
            // Without an own inventory the doll wears nothing, and slots 0 and 1 stay empty in
            // either case.
            uint32_t item = inventory && slot >= 2 ? ItemCliGetEquipped(inventory, slot, &shown) : 0;
            // Slot 7 needs flag 0x10 and slot 8 needs flag 0x40. Flags of 0x50 show both, while
            // 0x10 alone clears slot 8.
            if ((slot == 7 && !(flags & kCostumeBody)) || (slot == 8 && !(flags & kCostumeHat)))
                item = 0;
            GmDollSetEquipment(doll, item, slot, 0);
        }
    }
    GmDollSetFocus(doll, 6, true);
}

// Picker -----------------------------------------------------------------------

struct Picker {
    uint32_t count = 0;
    int32_t selected = -1;
};

Picker* PickerOf(const FrameMsgHdr& hdr) {
    return hdr.param ? reinterpret_cast<Picker*>(*hdr.param) : nullptr;
}

// Icons are children whose code is their slot number, and each holds its doll as a child of its
// own. An empty slot gets appearance 0 and neither pieces nor a focus.
void RefreshIcons(FrameId frame, const Picker& p) {
    for (uint32_t slot = 0; slot < p.count; ++slot) {
        const FrameId doll = FrameGetChild(FrameGetChild(frame, slot), GM_MERC_ICON_CHILD_DOLL);
        const GmMercenary m = GmMercenaryOfSlot(slot);
        GmDollSetAppearance(doll, m.occupied ? m.appearance : 0);
        if (m.occupied) {
            DressMercenary(doll, m);
            GmDollSetFocus(doll, 0, true);
        }
    }
}

void SetCount(FrameId frame, Picker& p, uint32_t count) {
    count = std::min(count, GM_MERCENARY_SLOTS);
    // An unchanged count keeps the existing icons; changed records are shown through
    // MERC_PICKER_MSG_REFRESH instead.
    if (count == p.count)
        return;
    // The old icons go first because the new ones reuse the codes from 0 upwards.
    FrameDestroyChildren(frame);
    p.count = count;
    for (uint32_t slot = 0; slot < count; ++slot)
        FrameCreate(frame, 0x1040, slot, GmMercenaryIconProc, uintptr_t(slot), nullptr);
    if (p.selected >= int32_t(count))
        p.selected = -1;
    // Needs the new icons, whose dolls it dresses; the layout is invalidated after it because the
    // new frames have no places yet.
    RefreshIcons(frame, p);
    FrameInvalidateLayout(frame);
}

// Turns the old icon off before the new one on, so choosing the selected slot again leaves it on.
// A slot outside the count, -1 included, leaves nothing selected.
void SelectIcon(FrameId frame, Picker& p, int32_t slot) {
    uint32_t off = 0, on = 1;
    if (p.selected >= 0)
        FrameSend(FrameGetChild(frame, uint32_t(p.selected)), STYLIST_ICON_MSG_SET_SELECTED, &off, nullptr);
    p.selected = slot >= 0 && slot < int32_t(p.count) ? slot : -1;
    if (p.selected >= 0)
        FrameSend(FrameGetChild(frame, uint32_t(p.selected)), STYLIST_ICON_MSG_SET_SELECTED, &on, nullptr);
}

// One row of figures from the left, as large as lets every one fit (at
// most the icon size).
void LayoutPicker(FrameId frame, const Picker& p, const FrameLayoutRec& rec) {
    if (!p.count)
        return;
    float side = GM_STYLIST_ICON_SIDE;
    // Shrinks the side until whole columns times whole rows hold the count. For eight icons in 400
    // by 50, a side of 51 gives 7 x 0 = 0 and goes on, while 50 gives 8 x 1 = 8 and stops. The
    // loop ends at about 8 units even if they do not fit.
    while (side > 8 && uint32_t(rec.clientWidth / side) * uint32_t(rec.clientHeight / side) < p.count)
        side -= 1;
    // At least one column, since a client area narrower than the side would otherwise make the
    // remainder below divide by zero.
    const uint32_t perRow = std::max(1u, uint32_t(rec.clientWidth / side));
    // Heights count from the bottom, so the first row sits at the top. With four in a row, icon 5
    // goes to column 1 of the second row, at x = side and y = height - 2 * side.
    for (uint32_t i = 0; i < p.count; ++i)
        FrameSetRect(FrameGetChild(frame, i),
                     {float(i % perRow) * side, rec.clientHeight - float(i / perRow + 1) * side},
                     {side, side});
}

}  // namespace

int32_t GmMercenaryPickerProc(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
        case FRAME_MSG_CREATE:
            // A slot that already held a value would lose its state to the new one.
            ASSERTMSG(hdr.param && !*hdr.param, "!*hdr.param");
            *hdr.param = reinterpret_cast<uintptr_t>(new Picker);
            return FrameCallBase(hdr, data, out);
        case FRAME_MSG_DESTROY:
            // Clearing the parameter afterwards makes any later message find no state and go to
            // the base, not to freed memory.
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
            if (const auto* n = static_cast<const FrameNotifyRec*>(data);
                n && n->notifyId == GM_STYLIST_NOTIFY_CHOSEN) {
                // The bound is the current count and not the maximum, so whoever receives the
                // notification gets a slot that has an icon.
                if (n->param >= p->count) {
                    LogWrite(LOG_ERROR, "Mercenary picker: slot %u past the %u slots.", uint32_t(n->param),
                             p->count);
                    return 1;
                }
                FrameNotify(hdr.frameId, GM_MERC_NOTIFY_CHOSEN, n->param, nullptr);
                return 1;
            }
            break;
        case MERC_PICKER_MSG_SELECT:
            SelectIcon(hdr.frameId, *p, int32_t(Word(data, 0)));
            return 1;
        case MERC_PICKER_MSG_SET_COUNT:
            SetCount(hdr.frameId, *p, Word(data, 0));
            return 1;
        case MERC_PICKER_MSG_REFRESH:
            RefreshIcons(hdr.frameId, *p);
            return 1;
        default:
            break;
    }
    return FrameCallBase(hdr, data, out);
}

// The stylist's icon (its frame art, selection and press), its figure
// standing still at the whole-body view.
int32_t GmMercenaryIconProc(const FrameMsgHdr& hdr, void* data, void* out) {
    // The stylist's procedure runs first because on create it makes the doll that the next step
    // looks up.
    const int32_t result = GmStylistIconProc(hdr, data, out);
    if (hdr.msgId == FRAME_MSG_CREATE)
        GmDollSetInput(FrameGetChild(hdr.frameId, GM_MERC_ICON_CHILD_DOLL), false, false, 0);
    return result;
}

int32_t GmMercenaryPreviewProc(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
        case FRAME_MSG_CREATE: {
            ASSERTMSG(hdr.param && !*hdr.param, "!*hdr.param");
            auto* p = new Preview;
            *hdr.param = reinterpret_cast<uintptr_t>(p);
            const FrameId doll =
                FrameCreate(hdr.frameId, uint32_t(DOLL_STYLE_BACKGROUND) | FRAME_STYLE_FILL_PARENT,
                            GM_MERC_PREVIEW_CHILD_DOLL, GmDollProc, 0, nullptr);
            GmDollSetBackgroundColor(doll, 0xFF808080, true);
            GmDollSetInput(doll, true, true, 6);
            FrameSetMouseFlags(hdr.frameId, 9, 0xFFFFFFFF);
            // Registered so that a change of the worn items reaches this frame, since an empty
            // slot's preview shows them.
            FrameRegisterMsg(hdr.frameId, ITEM_MSG_EQUIPPED);
            FrameRegisterMsg(hdr.frameId, ITEM_MSG_UNEQUIPPED);
            // The doll has to exist by now. The new state starts at slot 0, so the preview shows
            // something before any selection arrives.
            RebuildPreview(hdr.frameId, *p);
            return FrameCallBase(hdr, data, out);
        }
        case FRAME_MSG_DESTROY:
            delete PreviewOf(hdr);
            if (hdr.param)
                *hdr.param = 0;
            return FrameCallBase(hdr, data, out);
        default:
            break;
    }
    Preview* p = PreviewOf(hdr);
    if (!p)
        return FrameCallBase(hdr, data, out);
    switch (hdr.msgId) {
        case MERC_PREVIEW_MSG_SELECT: {
            const uint32_t slot = Word(data, 0);
            // A refused slot keeps the previous one and its picture, and the message still counts
            // as handled.
            if (slot >= GM_MERCENARY_SLOTS) {
                LogWrite(LOG_ERROR, "Mercenary preview: slot %u past the %u slots; ignored", slot,
                         GM_MERCENARY_SLOTS);
                return 1;
            }
            p->slot = slot;
            RebuildPreview(hdr.frameId, *p);
            return 1;
        }
        case ITEM_MSG_EQUIPPED:
        case ITEM_MSG_UNEQUIPPED:
            // Rebuilds whichever slot is shown, although an occupied slot takes nothing from the
            // character's items.
            RebuildPreview(hdr.frameId, *p);
            return 1;
        default:
            break;
    }
    return FrameCallBase(hdr, data, out);
}
