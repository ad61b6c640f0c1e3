// The dye window, its slots and its preview (see GmDye.h).
#include "Game/Ui/Game/GmDye.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Char/CharAgent.h"
#include "Game/Char/CharSheet.h"
#include "Game/Item/ItemBag.h"
#include "Game/Item/ItemReq.h"
#include "Game/Ui/Controls/UiCtlBtn.h"
#include "Game/Ui/Game/Controls/GmCtlItemImage.h"
#include "Game/Ui/Game/GmDoll.h"
#include "Game/Ui/Game/GmDyeRules.h"
#include "Game/Ui/Game/GmItemHelpers.h"

#include <algorithm>

namespace {

// Runs the dye window as three cooperating frame procedures: the window, its dye slots and the
// preview with the doll. A slot or the preview changes its own picture first and then notifies the
// window, which holds the ids that are sent. The window answers a slot change by emptying slots
// the stack cannot fill, mixing the colours, passing the mix to the preview and working out the
// warning that enables Apply. Messages from the window to its children cause no notification back,
// so the exchange ends there. Each frame keeps its state behind hdr.param from create to destroy.
constexpr uint32_t kTextApply = 56283, kTextCancel = 24, kTextEmpty = 1;
constexpr uint32_t kButtonStyles = 0x40000, kPreviewStyles = 0x1040;
constexpr uint32_t kWarningColor = 0xfffc423b;
// A kDragDye drag starts in one of this window's slots. Slots accept both drag types, the preview
// accepts kDragItem alone.
constexpr uint32_t kDragDye = 2, kDragItem = 5, kDropAccept = 3;
constexpr uint32_t kSlotFlags = 0x400, kSlotDragOver = 0x800;
// Also used as the value for no slot: it is one past the last valid index, so it matches none in a
// loop over the slots.
constexpr uint32_t kEquipSlots = 9;
constexpr float kSlotSide = 48, kButtonWidth = 100, kButtonHeight = 28, kGap = 8;

// Null means that Apply sends through ItemCliDye.
bool (*s_sender)(uint32_t, unsigned, const uint32_t[]) = nullptr;

uint32_t Word(const void* data, unsigned i) {
    // A null payload reads as 0. Otherwise the caller must know that the message carries at least
    // i + 1 words.
    return data ? static_cast<const uint32_t*>(data)[i] : 0;
}

const ItemData* DataOf(uint32_t item) {
    // An id held by a frame can outlive its item, so it is validated before its data is fetched.
    // Callers get null for 0 and for an item that is gone.
    const GmItemWorld& w = GmItemWorldGet();
    return item && w.validate(item) ? w.data(item) : nullptr;
}

// A dye's colour list, 0 for anything that is no dye.
uint32_t DyeColors(uint32_t item) {
    const ItemData* data = DataOf(item);
    return data && data->type == GM_DYE_ITEM_TYPE ? data->dyeColor : 0;
}


// Slots ------------------------------------------------------------------------

struct Slot {
    // The item id of the dye shown, 0 when empty. The window holds its own copy in Dye::dyes, and
    // the notifications keep the two in step.
    uint32_t dye = 0;
};

Slot* SlotOf(const FrameMsgHdr& hdr) {
    // Null before creation has stored the state and after destruction has zeroed the word; the
    // procedures then pass the message to the base.
    return hdr.param ? reinterpret_cast<Slot*>(*hdr.param) : nullptr;
}

void ShowDye(FrameId frame, Slot& s, uint32_t dye, uint32_t flags) {
    // Changes this slot alone. When the change starts in the slot, the caller must also notify the
    // window, or the window would go on mixing and sending the old dye.
    s.dye = dye;
    GmCtlItemImageSetItem(frame, 0, dye, dye ? GM_CTL_ITEM_CLIENT : GM_CTL_ITEM_TYPES);
    GmCtlItemImageSetStyle(frame, flags);
}

// Preview ----------------------------------------------------------------------

struct Preview {
    uint32_t item = 0;
    // The result of GmDyeMix as last sent by the window; it is kept when the item changes, so a
    // new item appears in the current mix.
    uint32_t mix = 0;
};

Preview* PreviewOf(const FrameMsgHdr& hdr) {
    return hdr.param ? reinterpret_cast<Preview*>(*hdr.param) : nullptr;
}

// The camera view that shows an equipment slot; 0 for a slot no view shows.
uint32_t ViewOfSlot(uint32_t slot) {
    // Slots 7 and 8 share the views of slots 2 and 4, 9 and 11.
    static const uint32_t kViews[kEquipSlots] = {7, 8, 9, 10, 11, 12, 13, 9, 11};
    return slot < kEquipSlots ? kViews[slot] : 0;
}

void ShowPreview(FrameId frame, const Preview& p) {
    const FrameId doll = FrameGetChild(frame, GM_DYE_PREVIEW_CHILD_DOLL);
    const GmItemWorld& w = GmItemWorldGet();
    const ItemData* data = DataOf(p.item);
    // Without an item this is kEquipSlots, so the loop leaves out no slot on the item's account
    // and the doll shows what the player wears.
    const uint32_t itemSlot = data ? ItemCliGetTypeEquipSlot(data->type) : kEquipSlots;
    const uint32_t inventory = w.ownInventory();
    const uint32_t flags = CharCliGetContextValue();
    for (uint32_t slot = 0; slot < kEquipSlots; ++slot) {
        // The item's own slot is left to the call after the loop, which dresses it with the mix.
        // Slots 7 and 8 get a message only while their bit (0x20, 0x80) is set in the context
        // value.
        if (slot == itemSlot || (slot == 7 && !(flags & 0x20)) || (slot == 8 && !(flags & 0x80)))
            continue;
        uint32_t shown = 0;
        // Without an inventory the id is 0, which empties the slot on the doll.
        const uint32_t equipped = inventory ? ItemCliGetEquipped(inventory, slot, &shown) : 0;
        GmDollSetEquipment(doll, equipped, slot, 0);
    }
    // With no item to show, the worn equipment is all there is to do, and the camera stays at its
    // present view.
    if (!data)
        return;
    if (itemSlot >= kEquipSlots) {
        LogWrite(LOG_ERROR, "Dye window: item %u has no equipment slot to show it in.", p.item);
        return;
    }
    GmDollSetEquipment(doll, p.item, itemSlot, p.mix);
    // The input focus has to be set before the focus: the camera zooms in on a preset that equals
    // its input focus and zooms out for another. Without snap it glides there.
    GmDollSetInput(doll, true, true, ViewOfSlot(itemSlot));
    GmDollSetFocus(doll, ViewOfSlot(itemSlot), false);
}

// Window -----------------------------------------------------------------------

struct Dye {
    FrameId frame = 0;
    // Item ids by slot, 0 for empty. One id may stand in several slots when its stack is large
    // enough.
    uint32_t dyes[GM_DYE_SLOTS] = {};
    uint32_t item = 0;
    uint32_t mix = 0;
    // The result of GmDyeWarning, used both as the condition for Apply and as the id of the text
    // to show.
    uint32_t warning = 0;
};

Dye* WindowOf(const FrameMsgHdr& hdr) {
    return hdr.param ? reinterpret_cast<Dye*>(*hdr.param) : nullptr;
}

FrameId SlotFrame(const Dye& d, uint32_t slot) {
    return FrameGetChild(d.frame, GM_DYE_CHILD_SLOT_FIRST + slot);
}

void UpdateWarning(Dye& d) {
    GmDyeWarningInput in{};
    // Taken from the id and not from the data. For an item whose data cannot be read, the flags
    // and colours below stay 0.
    in.hasItem = d.item != 0;
    for (uint32_t slot = 0; slot < GM_DYE_SLOTS; ++slot)
        in.slotColors[slot] = DyeColors(d.dyes[slot]);
    if (const ItemData* data = DataOf(d.item)) {
        in.itemFlags = data->flags;
        in.itemColors = data->dyeColor;
    }
    d.warning = GmDyeWarning(in);
    const FrameId text = FrameGetChild(d.frame, GM_DYE_CHILD_WARNING);
    CtlTextSetCodedText(text, TextEncodeId(d.warning ? d.warning : kTextEmpty));
    // The button follows the warning, and Apply tests the same condition again before it sends.
    FrameEnable(FrameGetChild(d.frame, GM_DYE_CHILD_APPLY), d.warning == GM_DYE_WARN_NONE);
}

void UpdateMix(Dye& d) {
    uint32_t colors[GM_DYE_SLOTS];
    for (uint32_t slot = 0; slot < GM_DYE_SLOTS; ++slot)
        colors[slot] = DyeColors(d.dyes[slot]);
    d.mix = GmDyeMix(colors);
    // Sent even when the mix is unchanged. The preview dresses the doll again and sets the
    // background tint on this message.
    FrameSend(FrameGetChild(d.frame, GM_DYE_CHILD_PREVIEW), GM_DYE_PREVIEW_MSG_SET_MIX, &d.mix, nullptr);
}

void SetSlot(Dye& d, uint32_t slot, uint32_t dye) {
    ASSERTMSG(slot < GM_DYE_SLOTS, "slot < arrsize(m_dyeId)");
    // A repeated id ends here, which saves clearing, mixing and dressing the doll again for
    // nothing.
    if (d.dyes[slot] == dye)
        return;
    if (dye) {
        // The answer has one bit for each slot: 5 (binary 101) empties slots 0 and 2. Clearing
        // them does not notify the window, so SetSlot is not entered again.
        const uint32_t empty = GmDyeSlotsToEmpty(d.dyes, slot, dye, GmItemWorldGet().quantity(dye));
        for (uint32_t other = 0; other < GM_DYE_SLOTS; ++other)
            if (empty & (1u << other)) {
                d.dyes[other] = 0;
                FrameSend(SlotFrame(d, other), GM_DYE_SLOT_MSG_CLEAR, nullptr, nullptr);
            }
    }
    // The id must be stored before the mix and the warning are worked out, since both read d.dyes.
    d.dyes[slot] = dye;
    FrameSend(SlotFrame(d, slot), GM_DYE_SLOT_MSG_SET_DYE, &dye, nullptr);
    UpdateMix(d);
    UpdateWarning(d);
}

void Apply(Dye& d) {
    if (!d.item || d.warning != GM_DYE_WARN_NONE)
        return;
    // The filled slots are packed to the front, because the sender takes a count and not slot
    // positions: slots 7, 0, 9, 0 become ids 7, 9 with count 2.
    uint32_t ids[GM_DYE_SLOTS] = {};
    unsigned count = 0;
    for (uint32_t dye : d.dyes)
        if (dye)
            ids[count++] = dye;
    if (!count)
        return;
    (s_sender ? s_sender : ItemCliDye)(d.item, count, ids);
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(GM_DYE_APPLY_SOUND, path);
    GmItemWorldGet().playSound(path);
    // The window's state is freed with its frame, so the close comes last and nothing reads it
    // afterwards.
    FrameClose(d.frame);
}

FrameId Button(FrameId window, uint32_t code, uint32_t text) {
    const FrameId button = FrameCreate(window, kButtonStyles, code, UiCtlBtnProc, 0, nullptr);
    CtlBtnSetCodedText(button, TextEncodeId(text));
    return button;
}

void CreateWindow(const FrameMsgHdr& hdr, const GmDyeCreate* create) {
    ASSERTMSG(hdr.param && !*hdr.param, "!*hdr.param");
    auto* d = new Dye;
    d->frame = hdr.frameId;
    *hdr.param = reinterpret_cast<uintptr_t>(d);
    const FrameId f = hdr.frameId;
    Button(f, GM_DYE_CHILD_APPLY, kTextApply);
    Button(f, GM_DYE_CHILD_CANCEL, kTextCancel);
    for (uint32_t slot = 0; slot < GM_DYE_SLOTS; ++slot)
        FrameCreate(f, 0, GM_DYE_CHILD_SLOT_FIRST + slot, GmDyeSlotProc, 0, nullptr);
    // An item that cannot be dyed becomes 0 before the preview is made, so the window and the
    // preview start with the same item.
    d->item = create && GmDyeCanDyeItem(create->item) ? create->item : 0;
    // The id itself is passed as the creation parameter, not a pointer to it.
    FrameCreate(f, kPreviewStyles, GM_DYE_CHILD_PREVIEW, GmDyePreviewProc, d->item, nullptr);
    const FrameId warning = FrameCreate(f, 0x300, GM_DYE_CHILD_WARNING, CtlTextProc, 0, nullptr);
    CtlTextSetColor(warning, kWarningColor);
    // This waits until all children exist, because SetSlot sends to the slots, the preview, the
    // warning text and the Apply button.
    if (create && create->firstDye && DyeColors(create->firstDye))
        SetSlot(*d, 0, create->firstDye);
    // Needed even without a first dye, when SetSlot has not run: it gives the background its tint,
    // and the next call sets the warning and the Apply button.
    UpdateMix(*d);
    UpdateWarning(*d);
}

// The preview above; under it the four slots in a row, the warning line
// and Apply and Cancel at the bottom right (frame space grows upwards).
void LayoutWindow(FrameId f, const FrameLayoutRec& rec) {
    // Built from the bottom up. For a client area of 400 by 400, Cancel is at x 300 and Apply at
    // 192, the warning at y 36 and the slots at y 64. The row is 4 * 48 + 3 * 8 = 216 wide and
    // starts at x 92; the preview takes y 120 to 400. The maxima keep positions and the preview's
    // height from going negative in a small window.
    const float w = rec.clientWidth, h = rec.clientHeight;
    FrameSetRect(FrameGetChild(f, GM_DYE_CHILD_CANCEL), {std::max(0.0f, w - kButtonWidth), 0}, {kButtonWidth, kButtonHeight});
    FrameSetRect(FrameGetChild(f, GM_DYE_CHILD_APPLY), {std::max(0.0f, w - 2 * kButtonWidth - kGap), 0},
                 {kButtonWidth, kButtonHeight});
    const float warning = kButtonHeight + kGap;
    FrameSetRect(FrameGetChild(f, GM_DYE_CHILD_WARNING), {0, warning}, {w, 20});
    const float slots = warning + 20 + kGap;
    const float row = GM_DYE_SLOTS * kSlotSide + (GM_DYE_SLOTS - 1) * kGap;
    for (uint32_t slot = 0; slot < GM_DYE_SLOTS; ++slot)
        FrameSetRect(FrameGetChild(f, GM_DYE_CHILD_SLOT_FIRST + slot),
                     {std::max(0.0f, (w - row) / 2) + float(slot) * (kSlotSide + kGap), slots}, {kSlotSide, kSlotSide});
    const float preview = slots + kSlotSide + kGap;
    FrameSetRect(FrameGetChild(f, GM_DYE_CHILD_PREVIEW), {0, preview}, {w, std::max(0.0f, h - preview)});
}

}  // namespace

void GmDyeSetSender(bool (*send)(uint32_t, unsigned, const uint32_t[])) {
    s_sender = send;
}

int32_t GmDyeProc(const FrameMsgHdr& hdr, void* data, void* out) {
    // Two switches: these messages work without the window's state, the ones below run once it is
    // known to exist.
    switch (hdr.msgId) {
    case FRAME_MSG_CREATE:
        // The data points to a word that holds the pointer to the create record. Both may be null,
        // and the window then opens empty.
        CreateWindow(hdr, reinterpret_cast<const GmDyeCreate*>(data ? *static_cast<const uintptr_t*>(data) : 0));
        return FrameCallBase(hdr, data, out);
    case FRAME_MSG_DESTROY:
        delete WindowOf(hdr);
        // Zeroing the word lets messages that arrive after this fall through to the base and not
        // reach freed state.
        if (hdr.param)
            *hdr.param = 0;
        return FrameCallBase(hdr, data, out);
    case FRAME_MSG_LAYOUT:
        if (data)
            LayoutWindow(hdr.frameId, *static_cast<const FrameLayoutRec*>(data));
        return 1;
    default:
        break;
    }
    Dye* d = WindowOf(hdr);
    if (!d)
        return FrameCallBase(hdr, data, out);
    switch (hdr.msgId) {
    case FRAME_MSG_NOTIFY: {
        const auto* n = static_cast<const FrameNotifyRec*>(data);
        if (!n)
            break;
        if (n->childCode == GM_DYE_CHILD_APPLY && n->notifyId == CTL_BTN_NOTIFY_CLICK) {
            Apply(*d);
            return 1;
        }
        if (n->childCode == GM_DYE_CHILD_CANCEL && n->notifyId == CTL_BTN_NOTIFY_CLICK) {
            FrameClose(d->frame);
            return 1;
        }
        if (n->childCode >= GM_DYE_CHILD_SLOT_FIRST && n->childCode < GM_DYE_CHILD_SLOT_FIRST + GM_DYE_SLOTS &&
            n->notifyId == GM_DYE_SLOT_NOTIFY_DYE) {
            // The parameter is the dye now in the slot, or 0 when it was emptied. Slot codes are
            // consecutive, so subtracting the first gives the index.
            SetSlot(*d, n->childCode - GM_DYE_CHILD_SLOT_FIRST, uint32_t(n->param));
            return 1;
        }
        if (n->childCode == GM_DYE_CHILD_PREVIEW && n->notifyId == GM_DYE_PREVIEW_NOTIFY_ITEM) {
            // The preview already shows the new item, and the mix depends on the slots alone, so
            // just the warning has to be worked out again.
            d->item = uint32_t(n->param);
            UpdateWarning(*d);
            return 1;
        }
        break;
    }
    case GM_DYE_MSG_GET_STATE:
        if (out)
            *static_cast<GmDyeState*>(out) = {{d->dyes[0], d->dyes[1], d->dyes[2], d->dyes[3]}, d->item, d->mix,
                                              d->warning};
        return 1;
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}

int32_t GmDyeSlotProc(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
    // Makes the slot a kind of item image: messages it passes on go to GmCtlItemImageProc, and the
    // GmCtlItemImage calls work on its frame.
    case FRAME_MSG_CLASS_CREATE:
        *static_cast<FrameClassCreateRec*>(data)->baseProc = GmCtlItemImageProc;
        return 1;
    case FRAME_MSG_CREATE: {
        ASSERTMSG(hdr.param && !*hdr.param, "!*hdr.param");
        auto* s = new Slot;
        *hdr.param = reinterpret_cast<uintptr_t>(s);
        const int32_t result = FrameCallBase(hdr, data, out);
        FrameSetMouseFlags(hdr.frameId, 25, 0xFFFFFFFF);
        // The slot must hear when an item is taken, or it could go on showing and offering a dye
        // that is gone.
        FrameRegisterMsg(hdr.frameId, ITEM_MSG_ITEM_TAKEN);
        return result;
    }
    case FRAME_MSG_DESTROY:
        delete SlotOf(hdr);
        if (hdr.param)
            *hdr.param = 0;
        return FrameCallBase(hdr, data, out);
    default:
        break;
    }
    Slot* s = SlotOf(hdr);
    if (!s)
        return FrameCallBase(hdr, data, out);
    switch (hdr.msgId) {
    case FRAME_MSG_MOUSE_DOWN:
        if (data && static_cast<const FrameMouseRec*>(data)->button == 0 && s->dye) {
            // The drag carries a local copy of the id, since ShowDye sets s->dye to 0 right after.
            // The slot is emptied as the drag starts, so dropping on another slot moves the dye
            // and dropping elsewhere removes it.
            const uint32_t dye = s->dye;
            FrameDragBegin(hdr.frameId, 0, 0, kDragDye, &dye, sizeof(dye));
            ShowDye(hdr.frameId, *s, 0, kSlotFlags);
            FrameNotify(hdr.frameId, GM_DYE_SLOT_NOTIFY_DYE, 0, nullptr);
            return 1;
        }
        break;
    case FRAME_MSG_DRAG_OVER:
        if (const auto* drag = static_cast<const FrameDragRec*>(data)) {
            // The drag type is tested before the data is read, because the data is taken as an
            // item id for these two types alone.
            const bool dye = (drag->type == kDragItem || drag->type == kDragDye) && drag->data &&
                             DyeColors(*static_cast<const uint32_t*>(drag->data)) != 0;
            if (dye) {
                GmCtlItemImageSetStyle(hdr.frameId, kSlotFlags | kSlotDragOver);
                if (drag->resultOut)
                    *drag->resultOut = int32_t(kDropAccept);
                return int32_t(kDropAccept);
            }
        }
        return 0;
    case FRAME_MSG_DRAG_TARGET:
        // Takes back the highlight that DRAG_OVER put on.
        GmCtlItemImageSetStyle(hdr.frameId, kSlotFlags);
        break;
    case FRAME_MSG_DROP:
        if (const auto* drag = static_cast<const FrameDragRec*>(data); drag && drag->data) {
            const uint32_t dye = *static_cast<const uint32_t*>(drag->data);
            // The drop tests the dye again and does not rely on the answer given while dragging.
            if ((drag->type == kDragItem || drag->type == kDragDye) && DyeColors(dye)) {
                ShowDye(hdr.frameId, *s, dye, kSlotFlags);
                FrameNotify(hdr.frameId, GM_DYE_SLOT_NOTIFY_DYE, dye, nullptr);
            }
        }
        return 1;
    case GM_DYE_SLOT_MSG_CLEAR:
        ShowDye(hdr.frameId, *s, 0, kSlotFlags);
        return 1;
    case GM_DYE_SLOT_MSG_SET_DYE:
        // After a drop the window sends back the id the slot already shows, and the comparison
        // saves drawing it twice.
        if (Word(data, 0) != s->dye)
            ShowDye(hdr.frameId, *s, Word(data, 0), kSlotFlags);
        return 1;
    case ITEM_MSG_ITEM_TAKEN:
        // The test for a dye comes first: a null payload reads as 0 and would otherwise match an
        // empty slot.
        if (s->dye && Word(data, 1) == s->dye) {
            ShowDye(hdr.frameId, *s, 0, kSlotFlags);
            FrameNotify(hdr.frameId, GM_DYE_SLOT_NOTIFY_DYE, 0, nullptr);
        }
        return 1;
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}

int32_t GmDyePreviewProc(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
    case FRAME_MSG_CREATE: {
        ASSERTMSG(hdr.param && !*hdr.param, "!*hdr.param");
        auto* p = new Preview;
        *hdr.param = reinterpret_cast<uintptr_t>(p);
        p->item = data ? uint32_t(*static_cast<const uintptr_t*>(data)) : 0;
        // GmDollSetBackgroundColor asserts on a doll without the background style, and the mix
        // message calls it.
        const FrameId doll = FrameCreate(hdr.frameId, uint32_t(DOLL_STYLE_BACKGROUND) | FRAME_STYLE_FILL_PARENT,
                                         GM_DYE_PREVIEW_CHILD_DOLL, GmDollProc, 0, nullptr);
        const uint32_t appearance = CharCliAgentGetComposite(GmItemWorldGet().controlledAgent());
        // With no appearance to copy, the doll is left to its default body.
        if (appearance)
            GmDollSetAppearance(doll, appearance);
        FrameSetMouseFlags(hdr.frameId, 9, 0xFFFFFFFF);
        FrameRegisterMsg(hdr.frameId, ITEM_MSG_ITEM_TAKEN);
        // Must follow the creation of the doll, which ShowPreview looks up by its child code.
        ShowPreview(hdr.frameId, *p);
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
    case FRAME_MSG_DRAG_OVER:
        if (const auto* drag = static_cast<const FrameDragRec*>(data);
            drag && drag->type == kDragItem && drag->data && GmDyeCanDyeItem(*static_cast<const uint32_t*>(drag->data))) {
            if (drag->resultOut)
                *drag->resultOut = int32_t(kDropAccept);
            return int32_t(kDropAccept);
        }
        return 0;
    case FRAME_MSG_DROP:
        if (const auto* drag = static_cast<const FrameDragRec*>(data);
            drag && drag->type == kDragItem && drag->data && GmDyeCanDyeItem(*static_cast<const uint32_t*>(drag->data))) {
            // A new item replaces the old one directly. ShowPreview puts the worn piece back into
            // the old item's slot, and the window is told so that it can check the new item
            // against the dyes.
            p->item = *static_cast<const uint32_t*>(drag->data);
            ShowPreview(hdr.frameId, *p);
            FrameNotify(hdr.frameId, GM_DYE_PREVIEW_NOTIFY_ITEM, p->item, nullptr);
        }
        return 1;
    case GM_DYE_PREVIEW_MSG_SET_MIX:
        p->mix = Word(data, 0);
        ShowPreview(hdr.frameId, *p);
        // The tint glides to the new colour, as the last argument asks for no snap.
        GmDollSetBackgroundColor(FrameGetChild(hdr.frameId, GM_DYE_PREVIEW_CHILD_DOLL), GmDyeTint(p->mix), false);
        return 1;
    case GM_DYE_PREVIEW_MSG_CLEAR:
        // Nothing is notified here, unlike when the item is taken, so the sender must already know
        // that the item is gone.
        p->item = 0;
        ShowPreview(hdr.frameId, *p);
        return 1;
    case GM_DYE_PREVIEW_MSG_GET_ITEM:
        if (out)
            *static_cast<uint32_t*>(out) = p->item;
        return 1;
    case ITEM_MSG_ITEM_TAKEN:
        if (p->item && Word(data, 1) == p->item) {
            p->item = 0;
            ShowPreview(hdr.frameId, *p);
            // The window drops the item too, which brings its warning up to date and decides
            // whether Apply stays enabled.
            FrameNotify(hdr.frameId, GM_DYE_PREVIEW_NOTIFY_ITEM, 0, nullptr);
        }
        return 1;
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}

GmDyeState GmDyeGetState(FrameId window) {
    // Zeroed first, so a window that does not answer gives empty slots, no item and a mix of 0.
    GmDyeState state{};
    FrameSend(window, GM_DYE_MSG_GET_STATE, nullptr, &state);
    return state;
}
