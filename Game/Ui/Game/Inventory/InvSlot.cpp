// The item slot and the drag rules of the inventory (see InvSlot.h).
#include "Game/Ui/Game/Inventory/InvSlot.h"

#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Item/ItemCli.h"
#include "Game/Ui/Game/Controls/GmCtlItemImage.h"
#include "Game/Ui/Game/GmItemHelpers.h"
#include "Game/Ui/Game/Inventory/InvWorld.h"
#include "Game/Ui/Game/View/GmView.h"

namespace {

// Frame messages come in through InvSlotProc to a Slot object and leave as a new draw state, an
// answer to a drag or a notification to the parent. A slot can be either end of a drag. As the
// source it goes from press to move to drag start, and the drag end message releases it. As the
// target, OnDragOver gathers facts, asks InvSlotDragEffect and stores the effect that OnDrop later
// acts on, so a drop relies on an earlier drag over. The free functions at the end wrap the slot's
// messages and carry out targeted drops.
constexpr uint32_t kBagSlotFour = 4;
constexpr uint32_t kTimerRest = 0;
constexpr float kRestSeconds = 0.5f;
// Bits of m_track for the current press. Once the second bit is set, the press can neither start
// another drag nor end as a click.
constexpr uint32_t kTrackPressed = 0x1, kTrackDragging = 0x2;
constexpr uint32_t kMouseButtonPrimary = 0;
// Item flags the salvage and upgrade rules read.
constexpr uint32_t kFlagSalvageable = 0x4110000;
constexpr uint32_t kFlagSalvageAlt = 0x420000;
constexpr uint32_t kFlagSalvageRefused = 0x800000;
constexpr uint32_t kFlagSalvageValue = 0x1100;
constexpr uint32_t kFlagNoSalvage = 0x10000000;
constexpr uint32_t kFlagUpgradeNeedsSlot = 0x4000000;
constexpr uint32_t kFlagUpgradeSlot = 0x8000000;
constexpr uint32_t kSalvageSpecialValue = 1498;
constexpr uint32_t kToolKindSalvageAlt = 3;
constexpr uint32_t kToolKindExpert = 6;
// A salvage goes on only for a slot item with this target type; any other value refuses it.
constexpr uint32_t kNoTargetType = 46;

// Types a salvage is refused on whatever their flags say. The drag then gets the fallback answer:
// bag in use, or none.
bool SalvageRefusesType(uint32_t type) {
    return type == 3 || type == 9 || type == 18 || type == 29 || type == 31;
}

// State of one slot. The owner sets item, flags, background, equip mask, key and lock by message;
// the other fields serve drags and the highlight. A change to anything DrawState reads has to be
// followed by Update, which hands the new state to the item image.
class Slot : public CtlInstance {
public:
    uint32_t m_item = 0;
    // The owner's flags with the slot's own dragging bit mixed in; mask that bit before comparing
    // with what the owner set.
    uint32_t m_flags = 0;
    uint32_t m_background = INV_BACKGROUND_NONE;
    uint32_t m_equipMask = 0;
    uint32_t m_track = 0;
    // Item noted by the last drag over, 0 if the rule named none. It can be set although the
    // effect is none.
    uint32_t m_candidate = 0;
    uint32_t m_key = 0;
    uint32_t m_targeted = 0;
    // Answer to the last drag over. OnDrop uses it as it stands and does not work out the rule
    // again.
    uint32_t m_effect = 0;
    bool m_highlighted = false;
    // Changes the picture alone; drags and equips are stopped by INV_SLOT_LOCKED in m_flags.
    bool m_locked = false;
    MathVec2 m_press = {0, 0};

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) {
        FrameSetMouseFlags(hdr.frameId, FRAME_MOUSE_LEFT | FRAME_MOUSE_HOVER | FRAME_MOUSE_DROP, 0);
        FrameRegisterMsg(hdr.frameId, ITEM_MSG_ITEM_TAKEN);
        FrameRegisterMsg(hdr.frameId, ITEM_MSG_CHANGED);
        Update();
    }

    uint32_t DrawState() const {
        return InvSlotDrawState(m_flags, m_background, m_highlighted, m_locked, m_item != 0);
    }
    void Update() {
        GmCtlItemImageSetStyle(m_frameId, DrawState());
        FrameInvalidate(m_frameId);
    }
    // A different item clears the lock. Setting the same item again returns early and leaves the
    // lock as it was.
    void SetItem(uint32_t item) {
        if (item == m_item)
            return;
        m_item = item;
        m_locked = false;
        GmCtlItemImageSetItem(m_frameId, 0, item, item ? GM_CTL_ITEM_CLIENT : GM_CTL_ITEM_TYPES);
        Update();
    }
    // OnDragOver calls this on each message, so an unchanged highlight returns before the redraw.
    void SetHighlight(bool on) {
        if (on == m_highlighted)
            return;
        m_highlighted = on;
        Update();
    }
    // The drag of the slot's item is over: its picture is back in place.
    void EndOwnDrag() {
        m_flags &= ~INV_SLOT_DRAGGING;
        m_targeted = 0;
        FrameDragFrameEnd();
        Update();
    }
    // The click notifications carry a point in the parent's space, while mouse records are in the
    // slot's own.
    MathVec2 InParent(float x, float y) const {
        return FrameMapPoint(m_frameId, {x, y}, FrameGetParent(m_frameId));
    }

    // A single press just records where it began; OnMouseMove and OnMouseUp decide whether it
    // becomes a drag or a click. A double press does not set kTrackPressed, so its release adds no
    // click.
    int32_t OnMouseDown(const FrameMsgHdr& hdr, FrameMouseRec* rec, void* out) {
        if (!rec || rec->button != kMouseButtonPrimary)
            return FrameCallBase(hdr, rec, out);
        if (!(rec->clickFlags & FRAME_CLICK_DOUBLE)) {
            m_press = {rec->x, rec->y};
            m_track |= kTrackPressed;
        } else if (m_item) {
            MathVec2 point = InParent(rec->x, rec->y);
            // The point is a local variable, so the parent has to use it during the notification.
            FrameNotify(m_frameId, INV_SLOT_NOTIFY_DOUBLE_CLICK, reinterpret_cast<uintptr_t>(&point), nullptr);
        }
        return 1;
    }
    // Turns a held press into a drag once the pointer is far enough away. The distance is compared
    // squared: a move of (2, 2) gives 8 and stays a press, a move of (3, 0) gives 9 and starts the
    // drag.
    int32_t OnMouseMove(const FrameMsgHdr& hdr, FrameMouseRec* rec, void* out) {
        if (!rec || (m_track & (kTrackPressed | kTrackDragging)) != kTrackPressed)
            return FrameCallBase(hdr, rec, out);
        const float dx = rec->x - m_press.x, dy = rec->y - m_press.y;
        if (dx * dx + dy * dy < INV_SLOT_DRAG_START_SQ || !m_item || (m_flags & INV_SLOT_LOCKED))
            return FrameCallBase(hdr, rec, out);
        const ItemData* data = GmItemWorldGet().validate(m_item) ? GmItemWorldGet().data(m_item) : nullptr;
        if (!data) {
            LogWrite(LOG_DEBUG, "Inventory: item %u is gone; no drag", m_item);
            return 1;
        }
        // Taken before the dragging mark is set, so the mark's 0x1000 does not reach the moving
        // picture. The mask strips the two lowest bits: the 3 of an open bag becomes 0.
        const GmCtlItemImageCreateParam picture = {DrawState() & ~0x3u, 0, m_item, GM_CTL_ITEM_CLIENT};
        FrameDragFrameBegin(0, GmCtlItemImageProc, reinterpret_cast<uintptr_t>(&picture),
                            {INV_SLOT_WIDTH, INV_SLOT_HEIGHT}, {INV_SLOT_WIDTH / 2, INV_SLOT_HEIGHT / 2});
        const uint32_t item = m_item;
        // Both marks are set before FrameDragBegin, so whatever the slot handles during that call
        // already sees a drag.
        m_track |= kTrackDragging;
        m_flags |= INV_SLOT_DRAGGING;
        Update();
        FrameDragBegin(m_frameId, kMouseButtonPrimary, 0, data->type == ITEM_TYPE_BAG ? INV_DRAG_BAG : INV_DRAG_ITEM,
                       &item, sizeof(item));
        return 1;
    }
    int32_t OnMouseUp(const FrameMsgHdr& hdr, FrameMouseRec* rec, void* out) {
        if (!rec || rec->button != kMouseButtonPrimary)
            return FrameCallBase(hdr, rec, out);
        // A click needs a release over the slot and a press that did not become a drag. It is
        // worked out first because the next line clears m_track.
        const bool click = rec->over && (m_track & (kTrackPressed | kTrackDragging)) == kTrackPressed;
        m_track = 0;
        if (click) {
            MathVec2 point = InParent(rec->x, rec->y);
            FrameNotify(m_frameId, INV_SLOT_NOTIFY_CLICK, reinterpret_cast<uintptr_t>(&point), nullptr);
        }
        return 1;
    }
    // Fires when a drag has stayed on the slot for kRestSeconds. If the slot holds the bag of slot
    // four and the noted candidate is not usable, the parent hears nothing, in line with the
    // refusal in InvSlotDragEffect.
    int32_t OnTimer(const FrameMsgHdr& hdr, FrameTimerRec* rec) {
        if (!rec || rec->id != kTimerRest)
            return FrameCallBase(hdr, rec, nullptr);
        uint32_t bag = INV_BAG_NONE, occupied = 0;
        if (m_item && GmItemWorldGet().validate(m_item))
            GmItemWorldGet().bagInfo(m_item, &bag, &occupied);
        if (bag == kBagSlotFour && m_candidate && !InvWorldGet().isUsable(m_candidate))
            return 1;
        FrameNotify(m_frameId, INV_SLOT_NOTIFY_REST, m_item, nullptr);
        return 1;
    }
    // The candidate is reset first because InvSlotDragEffect writes it on some paths only. A book
    // page skips the fact gathering, as it needs nothing but an empty slot.
    void OnDragOver(FrameDragRec* rec) {
        m_candidate = 0;
        // Missing data gives item 0, which InvSlotGatherFacts turns into a refusal.
        const uint32_t dragged = rec->data && rec->type != INV_DRAG_BOOK_PAGE ? *static_cast<const uint32_t*>(rec->data) : 0;
        const uint32_t effect =
            rec->type == INV_DRAG_BOOK_PAGE
                ? (m_item ? INV_EFFECT_NONE : INV_EFFECT_PLACE)
                : InvSlotDragEffect(InvSlotGatherFacts(rec->type, m_flags, m_equipMask, m_item, dragged),
                                    &m_candidate);
        if (rec->resultOut)
            *rec->resultOut = int32_t(effect);
        m_effect = effect;
        SetHighlight(effect != INV_EFFECT_NONE);
    }
    // The highlight goes before the checks, so a refused drop loses it too.
    void OnDrop(FrameDragRec* rec) {
        const uint32_t effect = m_effect;
        SetHighlight(false);
        if (effect == INV_EFFECT_BAG_IN_USE || effect == INV_EFFECT_NONE || !rec->data)
            return;
        if (rec->type == INV_DRAG_BOOK_PAGE) {
            FrameNotify(m_frameId, INV_SLOT_NOTIFY_PAGE, reinterpret_cast<uintptr_t>(rec->data), nullptr);
            return;
        }
        const uint32_t dragged = *static_cast<const uint32_t*>(rec->data);
        // Codes 11 to 14 are matched as a range, so renumbering them changes what comes here.
        if (rec->type >= INV_DRAG_UPGRADE && rec->type <= INV_DRAG_SALVAGE) {
            InvSlotTargetedDrop(rec->type, dragged, m_item);
            return;
        }
        InvSlotDrop drop = {dragged, (rec->mods & FRAME_MOD_SHIFT) ? 1u : 0u};
        // The equip answer is tested first: a slot with a matching mask may also accept items and
        // would otherwise ask for a placement.
        if (rec->type == INV_DRAG_ITEM && effect == INV_EFFECT_EQUIP)
            FrameNotify(m_frameId, INV_SLOT_NOTIFY_EQUIP, dragged, nullptr);
        else if ((rec->type == INV_DRAG_ITEM && (m_flags & INV_SLOT_ACCEPT_ITEM)) || rec->type == INV_DRAG_BAG)
            FrameNotify(m_frameId, INV_SLOT_NOTIFY_PLACE, reinterpret_cast<uintptr_t>(&drop), nullptr);
    }

    // Setters carry their value in the data pointer itself, hence the cast. Cases that return have
    // finished the message; those that break also pass it to the base class.
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        const uintptr_t value = reinterpret_cast<uintptr_t>(data);
        switch (hdr.msgId) {
        case INV_SLOT_MSG_SET_BACKGROUND:
            m_background = uint32_t(value);
            Update();
            return 1;
        case INV_SLOT_MSG_SET_EQUIP_MASK:
            m_equipMask = uint32_t(value);
            return 1;
        case INV_SLOT_MSG_SET_FLAGS:
            if (uint32_t(value) != m_flags) {
                // The slot's own dragging mark survives its owner's updates.
                m_flags = uint32_t(value) | (m_flags & INV_SLOT_DRAGGING);
                Update();
            }
            return 1;
        case INV_SLOT_MSG_SET_KEY:
            m_key = uint32_t(value);
            GmCtlItemImageSetKey(m_frameId, m_key);
            return 1;
        case INV_SLOT_MSG_SET_ITEM:
            SetItem(uint32_t(value));
            return 1;
        case INV_SLOT_MSG_SET_LOCK:
            m_locked = value != 0;
            Update();
            return 1;
        case INV_SLOT_MSG_GET_STATE:
            if (out)
                *static_cast<InvSlotState*>(out) = {m_item,        m_flags,  m_background, m_equipMask,
                                                    DrawState(), m_highlighted, m_locked, m_candidate, m_key,
                                                    m_targeted};
            return 1;
        // An empty slot or an item that is gone starts nothing. The dragging mark is set as for a
        // pointer drag, but m_track stays untouched, since no held press drives this drag.
        case INV_SLOT_MSG_BEGIN_TARGETED:
            if (m_item && GmItemWorldGet().validate(m_item)) {
                const uint32_t item = m_item;
                m_targeted = uint32_t(value);
                m_flags |= INV_SLOT_DRAGGING;
                Update();
                FrameDragBegin(m_frameId, kMouseButtonPrimary, FRAME_DRAG_CLICK_TO_END, m_targeted, &item,
                               sizeof(item));
            }
            return 1;
        // A non-zero value means the drag has come onto the slot, zero that it has left. Without
        // the kill, a rest notice could fire for a drag that has moved on.
        case FRAME_MSG_DRAG_TARGET:
            if (value) {
                FrameSetTimer(m_frameId, kTimerRest, kRestSeconds);
            } else {
                FrameKillTimer(m_frameId, kTimerRest);
                SetHighlight(false);
            }
            break;
        case FRAME_MSG_DRAG_OVER:
            if (data)
                OnDragOver(static_cast<FrameDragRec*>(data));
            return 1;
        case FRAME_MSG_DROP:
            if (data)
                OnDrop(static_cast<FrameDragRec*>(data));
            return 1;
        // Cleans up before notifying, so a parent that reads the state in reply finds the dragging
        // mark and the targeted code gone.
        case FRAME_MSG_DRAG_END:
            EndOwnDrag();
            FrameNotify(m_frameId, INV_SLOT_NOTIFY_DRAG_ENDED, 0, nullptr);
            return 1;
        case ITEM_MSG_ITEM_TAKEN: {
            // {inventory, item, bag, slot}: the item dragged from here is gone.
            const auto* words = static_cast<const uint32_t*>(data);
            // The source check keeps this slot from cancelling a drag that another frame started.
            if (words && m_item && words[1] == m_item && (m_flags & INV_SLOT_DRAGGING) &&
                FrameGetDragSource() == m_frameId)
                FrameDragCancel();
            break;
        }
        case ITEM_MSG_CHANGED:
            if (data && *static_cast<const uint32_t*>(data) == m_item && m_item)
                FrameInvalidate(m_frameId);
            break;
        default:
            break;
        }
        return FrameCallBase(hdr, data, out);
    }
};

}  // namespace

// The marks add up independently. The background bits are added only without 0x1000, so a dragged
// or locked slot has none. Among them the first match wins: a dimmed slot with the equipped
// background gives 6, not 3.
uint32_t InvSlotDrawState(uint32_t flags, uint32_t background, bool highlighted, bool locked, bool hasItem) {
    uint32_t state = 0;
    if (flags & INV_SLOT_SET_MARK)
        state |= 0x40;
    if (flags & INV_SLOT_DRAW_80)
        state |= 0x80;
    if (flags & INV_SLOT_STACK_COUNT)
        state |= 0x20;
    if (highlighted || (flags & INV_SLOT_ALWAYS_HIGHLIGHTED))
        state |= 0x800;
    if ((flags & INV_SLOT_DRAGGING) || locked)
        state |= 0x1000;
    if (flags & INV_SLOT_HAND)
        state |= 0x100;
    if (!(state & 0x1000)) {
        if (flags & INV_SLOT_DIMMED)
            state |= 6;
        else if (background == INV_BACKGROUND_BAG_OPEN || background == INV_BACKGROUND_EQUIPPED)
            state |= 3;
        else if (!hasItem && background != INV_BACKGROUND_NONE)
            state |= 1;
    }
    return state;
}

// Each code has its own rule and otherwise falls back to `effect`: bag in use if S is one, else
// none. `candidate` is written just where a rule names X, so the caller has to set it to 0 first.
uint32_t InvSlotDragEffect(const InvSlotDragFacts& f, uint32_t* candidate) {
    const uint32_t S = f.slotItem, X = f.dragged;
    // The bag in slot four takes no unusable X. The answer is then none, yet the candidate is
    // still set, which lets OnTimer hold back the rest notice.
    const bool bagFourRefuses = f.slotIsBagInUse && f.slotBag == kBagSlotFour && !f.draggedUsable;
    uint32_t effect = INV_EFFECT_NONE;
    switch (f.code) {
    case INV_DRAG_ITEM:
    case INV_DRAG_BAG:
    case INV_DRAG_UPGRADE:
    case INV_DRAG_DYE:
    case INV_DRAG_KIT:
    case INV_DRAG_SALVAGE:
        if (f.slotIsBagInUse)
            effect = INV_EFFECT_BAG_IN_USE;
        break;
    default:
        break;
    }
    switch (f.code) {
    case INV_DRAG_BOOK_PAGE:
        return S ? INV_EFFECT_NONE : INV_EFFECT_PLACE;
    case INV_DRAG_ITEM:
        // Equipping comes before placing and needs one bit shared by both masks: 0x2 against 0x2
        // equips, while a mask of 0 matches nothing.
        if (f.draggedUsable && (f.draggedEquipMask & f.equipMask) && !(f.flags & INV_SLOT_LOCKED))
            return INV_EFFECT_EQUIP;
        if ((f.flags & INV_SLOT_ACCEPT_ITEM) && X != S &&
            !(S && (f.flags & INV_SLOT_NO_EQUIPPED_ONTO_ITEM) && f.draggedEquipped)) {
            *candidate = X;
            return bagFourRefuses ? INV_EFFECT_NONE : INV_EFFECT_PLACE;
        }
        return effect;
    case INV_DRAG_BAG:
        // Empty and full bags need different flags: with flags 0x1 an empty bag is placed and one
        // holding items is not.
        if (X != S && ((!f.draggedBagHoldsItems && (f.flags & INV_SLOT_ACCEPT_EMPTY_BAG)) ||
                       (f.draggedBagHoldsItems && (f.flags & INV_SLOT_ACCEPT_FULL_BAG)))) {
            *candidate = X;
            return bagFourRefuses ? INV_EFFECT_NONE : INV_EFFECT_PLACE;
        }
        return effect;
    case INV_DRAG_UPGRADE:
        // An X with flag 0x4000000 also needs 0x8000000 on S; without that flag, canUpgrade
        // decides.
        if (S && X != S && f.canUpgrade &&
            (!(f.draggedItemFlags & kFlagUpgradeNeedsSlot) || (f.slotItemFlags & kFlagUpgradeSlot)))
            return INV_EFFECT_UPGRADE;
        return effect;
    case INV_DRAG_DYE:
        return S && f.slotCanBeDyed ? INV_EFFECT_DYE : effect;
    case INV_DRAG_KIT:
        return S && X != S ? INV_EFFECT_KIT : effect;
    case INV_DRAG_SALVAGE: {
        if (!S || X == S || (f.slotItemFlags & kFlagNoSalvage) || SalvageRefusesType(f.slotType) ||
            f.slotTargetType != kNoTargetType)
            return effect;
        const uint32_t k = f.draggedToolKind;
        // q stays true if S has neither the special value nor a bit of 0x1100 and the tool is not
        // kind 6. Kind 2 on an item without flags then answers INV_EFFECT_SALVAGE_ALT; with item
        // flag 0x10000 it answers INV_EFFECT_SALVAGE. Kind 6 on an item without flags makes q
        // false and is refused by the next test.
        const bool q = !(f.slotValue == kSalvageSpecialValue || k == kToolKindExpert ||
                         (f.slotItemFlags & kFlagSalvageValue));
        if (!q && ((f.slotItemFlags & kFlagSalvageRefused) || !(f.slotItemFlags & kFlagSalvageable)))
            return effect;
        if (k != kToolKindSalvageAlt &&
            (!q || (f.slotItemFlags & kFlagSalvageable) || (f.slotItemFlags & kFlagSalvageAlt)))
            return INV_EFFECT_SALVAGE;
        return INV_EFFECT_SALVAGE_ALT;
    }
    default:
        return INV_EFFECT_NONE;
    }
}

// Starts from zeroed facts plus no bag and no target type, so an item that fails validation keeps
// these values. Ids are validated before their data is read.
InvSlotDragFacts InvSlotGatherFacts(uint32_t code, uint32_t flags, uint32_t equipMask, uint32_t slotItem,
                                    uint32_t dragged) {
    const GmItemWorld& g = GmItemWorldGet();
    const InvWorld& w = InvWorldGet();
    InvSlotDragFacts f = {};
    f.code = code;
    f.flags = flags;
    f.equipMask = equipMask;
    f.slotItem = slotItem;
    f.dragged = dragged;
    f.slotBag = INV_BAG_NONE;
    f.slotTargetType = kNoTargetType;
    // Ids come from drags and server data: an item the client no longer
    // holds gives no facts, and a drop of it is refused below.
    if (slotItem && g.validate(slotItem)) {
        uint32_t occupied = 0;
        g.bagInfo(slotItem, &f.slotBag, &occupied);
        f.slotIsBagInUse = f.slotBag != INV_BAG_NONE;
        const ItemData* d = g.data(slotItem);
        f.slotType = d->type;
        f.slotItemFlags = d->flags;
        f.slotValue = d->value;
        f.slotTargetType = w.targetType(slotItem);
        f.slotCanBeDyed = !(d->flags & 0x200) && d->type != 10;
    }
    if (dragged && g.validate(dragged)) {
        const ItemData* d = g.data(dragged);
        f.draggedUsable = w.isUsable(dragged);
        f.draggedEquipMask = w.equipMask(dragged);
        f.draggedEquipped = g.equipSlot(dragged) != GM_ITEM_NOT_EQUIPPED;
        uint32_t bag = INV_BAG_NONE, occupied = 0;
        g.bagInfo(dragged, &bag, &occupied);
        f.draggedBagHoldsItems = occupied != 0;
        f.draggedItemFlags = d->flags;
        f.draggedToolKind = w.toolKind(dragged);
        // The slot item is validated again because this branch also runs when the first one was
        // skipped.
        f.canUpgrade = slotItem && g.validate(slotItem) && w.canUpgrade(slotItem, dragged);
    } else if (code != INV_DRAG_BOOK_PAGE) {
        // A dragged item that is gone is placed nowhere.
        f.code = 0;
    }
    return f;
}

// Layers Slot over the item image control, so messages Slot hands to FrameCallBase go on to that
// control.
int32_t InvSlotProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlClassProc<Slot, GmCtlItemImageProc>(hdr, data, out);
}

FrameId InvSlotCreate(FrameId parent, uint32_t styles, uint32_t childCode, const char16_t name[]) {
    return FrameCreate(parent, styles, childCode, InvSlotProc, 0, name);
}

// This and the other setters pass the number as the pointer's value, not as an address, so 0 is a
// valid argument; here it empties the slot.
void InvSlotSetItem(FrameId slot, uint32_t item) {
    FrameSend(slot, INV_SLOT_MSG_SET_ITEM, reinterpret_cast<void*>(uintptr_t(item)), nullptr);
}
void InvSlotSetFlags(FrameId slot, uint32_t flags) {
    FrameSend(slot, INV_SLOT_MSG_SET_FLAGS, reinterpret_cast<void*>(uintptr_t(flags)), nullptr);
}
void InvSlotSetBackground(FrameId slot, uint32_t background) {
    FrameSend(slot, INV_SLOT_MSG_SET_BACKGROUND, reinterpret_cast<void*>(uintptr_t(background)), nullptr);
}
void InvSlotSetEquipMask(FrameId slot, uint32_t mask) {
    FrameSend(slot, INV_SLOT_MSG_SET_EQUIP_MASK, reinterpret_cast<void*>(uintptr_t(mask)), nullptr);
}
void InvSlotSetKey(FrameId slot, uint32_t key) {
    FrameSend(slot, INV_SLOT_MSG_SET_KEY, reinterpret_cast<void*>(uintptr_t(key)), nullptr);
}
void InvSlotSetLock(FrameId slot, bool locked) {
    FrameSend(slot, INV_SLOT_MSG_SET_LOCK, reinterpret_cast<void*>(uintptr_t(locked ? 1 : 0)), nullptr);
}
// The first match wins: 0x110000 has both of the first two bits and gives 0, while flags of 0 give
// 3.
uint32_t InvSlotUpgradeKind(uint32_t componentFlags) {
    if (componentFlags & 0x10000)
        return 0;
    if (componentFlags & 0x100000)
        return 1;
    return (componentFlags & 0x4000000) ? 2 : 3;
}

// Both items are checked before any request leaves. A kit, a salvage and a dye applied at once
// return what the world call reports; the other two paths broadcast and return true.
bool InvSlotTargetedDrop(uint32_t code, uint32_t dragged, uint32_t target) {
    const GmItemWorld& g = GmItemWorldGet();
    // Either item may have left the inventory since the drag passed over.
    if (!target || dragged == target || !g.validate(target) || !g.validate(dragged)) {
        LogWrite(LOG_DEBUG, "Inventory: a targeted drop of %u on %u finds no item; dropped", dragged, target);
        return false;
    }
    switch (code) {
    case INV_DRAG_UPGRADE: {
        // The order of the words is part of each message: here the target stands before the
        // dragged item, in the dye message after it.
        uint32_t words[4] = {0, InvSlotUpgradeKind(g.data(dragged)->flags), target, dragged};
        FrameBroadcast(UI_MSG_INV_UPGRADE_ITEM, words, nullptr);
        return true;
    }
    case INV_DRAG_DYE:
        // An item that is never worn is dyed here; a worn one in the dye window.
        if (!InvWorldGet().typeIsWorn(g.data(target)->type))
            return InvWorldGet().dye(target, dragged);
        {
            uint32_t words[2] = {dragged, target};
            FrameBroadcast(UI_MSG_INV_DYE_ITEM, words, nullptr);
        }
        return true;
    case INV_DRAG_KIT:
        return InvWorldGet().useOnItem(dragged, target);
    case INV_DRAG_SALVAGE: {
        uint32_t words[2] = {target, dragged};
        // Sent before useTool, so the view has the target by the time the tool is used.
        FrameBroadcast(UI_MSG_INV_SALVAGE_TARGET, words, nullptr);
        return InvWorldGet().useTool(g.inventoryOf(target), dragged, target);
    }
    default:
        return false;
    }
}

void InvSlotBeginTargeted(FrameId slot, uint32_t code) {
    FrameSend(slot, INV_SLOT_MSG_BEGIN_TARGETED, reinterpret_cast<void*>(uintptr_t(code)), nullptr);
}

// Zeroed first, so a frame that does not answer the message yields an empty state.
InvSlotState InvSlotGetState(FrameId slot) {
    InvSlotState state = {};
    FrameSend(slot, INV_SLOT_MSG_GET_STATE, nullptr, &state);
    return state;
}
