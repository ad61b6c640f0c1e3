// The item slot: one square of an inventory window that shows an item
// picture (the item image control, GmCtlItemImage.h, with the slot added
// as a further class), starts drags, accepts drops and is double-clicked
// to use its item. Bags, the bags bar, the equipment panel and the storage
// panes each make one slot per place, set its flags, background and equip
// mask, and turn its notifications into the player's requests.
//
// It also holds the drag language of the inventory: the drag codes, the
// effect a slot answers to a drag over it (InvSlotDragEffect) and the draw
// state its picture gets (InvSlotDrawState), both as plain rules so that
// the tables of cases test them without frames. Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

// Drag codes.
enum : uint32_t {
    INV_DRAG_BOOK_PAGE = 1,  // data: {book item, page index - 1}
    INV_DRAG_ITEM = 5,       // data: the item id
    INV_DRAG_BAG = 6,        // data: the bag item's id
    INV_DRAG_UPGRADE = 11,
    INV_DRAG_DYE = 12,
    INV_DRAG_KIT = 13,
    INV_DRAG_SALVAGE = 14,
    INV_DRAG_TARGETED_21 = 15,
};

// Effects a slot answers to a drag over it (0 refuses).
enum : uint32_t {
    INV_EFFECT_NONE = 0,
    INV_EFFECT_UPGRADE = 2,
    INV_EFFECT_PLACE = 3,
    INV_EFFECT_EQUIP = 6,
    INV_EFFECT_DYE = 7,
    INV_EFFECT_BAG_IN_USE = 8,  // shows acceptance, a drop does nothing
    INV_EFFECT_SALVAGE = 11,
    INV_EFFECT_SALVAGE_ALT = 12,
    INV_EFFECT_KIT = 13,
};

// Slot flags (message 94).
enum : uint32_t {
    INV_SLOT_ACCEPT_EMPTY_BAG = 0x1,
    INV_SLOT_ACCEPT_FULL_BAG = 0x2,
    INV_SLOT_ACCEPT_ITEM = 0x4,
    INV_SLOT_DIMMED = 0x8,
    INV_SLOT_SET_MARK = 0x20,
    INV_SLOT_DRAW_80 = 0x40,
    INV_SLOT_HAND = 0x80,
    INV_SLOT_LOCKED = 0x100,
    INV_SLOT_NO_EQUIPPED_ONTO_ITEM = 0x200,
    INV_SLOT_ALWAYS_HIGHLIGHTED = 0x400,
    INV_SLOT_STACK_COUNT = 0x800,
    INV_SLOT_DRAGGING = 0x1000,  // set by the slot itself
};

// Background indexes.
enum : uint32_t {
    INV_BACKGROUND_BAG_OPEN = 13,
    INV_BACKGROUND_NONE = 15,
    INV_BACKGROUND_EQUIPPED = 16,
};

// Messages to a slot.
enum : uint32_t {
    INV_SLOT_MSG_SET_BACKGROUND = 92,  // data: index as a value
    INV_SLOT_MSG_SET_EQUIP_MASK = 93,  // data: mask as a value
    INV_SLOT_MSG_SET_FLAGS = 94,       // data: flags as a value
    INV_SLOT_MSG_SET_KEY = 95,         // data: key code as a value, 0 none
    INV_SLOT_MSG_SET_ITEM = 96,        // data: item id as a value
    INV_SLOT_MSG_SET_LOCK = 97,        // data: 0 or 1 as a value
    INV_SLOT_MSG_GET_STATE = 98,       // out: InvSlotState (windows, tests)
    INV_SLOT_MSG_BEGIN_TARGETED = 91,  // data: drag code as a value; the slot's item aimed at another
};

// Notifications a slot sends its parent.
enum : uint32_t {
    INV_SLOT_NOTIFY_PAGE = 7,          // param: the page data
    INV_SLOT_NOTIFY_CLICK = 8,         // param: MathVec2* release point in the parent
    INV_SLOT_NOTIFY_DOUBLE_CLICK = 9,  // param: MathVec2* press point in the parent
    INV_SLOT_NOTIFY_REST = 10,         // param: the slot's item
    INV_SLOT_NOTIFY_PLACE = 11,        // param: InvSlotDrop*
    INV_SLOT_NOTIFY_EQUIP = 12,        // param: the item
    INV_SLOT_NOTIFY_DRAG_ENDED = 13,
};

// How far the pointer moves with the button held before a press becomes a
// drag (squared, in units).
constexpr float INV_SLOT_DRAG_START_SQ = 9.0f;
constexpr float INV_SLOT_WIDTH = 39.0f;
constexpr float INV_SLOT_HEIGHT = 48.0f;

struct InvSlotDrop {
    uint32_t item;
    uint32_t split;
};

struct InvSlotState {
    uint32_t item;
    uint32_t flags;
    uint32_t background;
    uint32_t equipMask;
    uint32_t drawState;
    bool highlighted;
    bool locked;
    uint32_t candidate;
    uint32_t key;  // the key cap, 0: none
    uint32_t targeted;  // the code of the targeted-use drag started here, 0: none
};

// The picture's draw state for the slot's state.
uint32_t InvSlotDrawState(uint32_t flags, uint32_t background, bool highlighted, bool locked, bool hasItem);

// What a drag over a slot is answered with, from the facts the item client
// gives about the slot's item S and the dragged item X. `candidate` is set
// to X where the rule says so.
struct InvSlotDragFacts {
    uint32_t code;
    uint32_t flags;      // the slot's flags
    uint32_t equipMask;  // the slot's equip mask
    uint32_t slotItem;   // S, 0 for an empty slot
    uint32_t dragged;    // X
    // S: a bag in use (any bag slot) and which; its item type and flags,
    // whether it is no dye, whether it can be dyed, its value and target
    // type.
    bool slotIsBagInUse;
    uint32_t slotBag;
    uint32_t slotType;
    uint32_t slotItemFlags;
    uint32_t slotValue;
    uint32_t slotTargetType;
    bool slotCanBeDyed;
    // X: usable, its equip mask, whether it is equipped, its bag holds
    // items (code 6), its item flags, its tool kind, and whether S takes X
    // as an upgrade.
    bool draggedUsable;
    uint32_t draggedEquipMask;
    bool draggedEquipped;
    bool draggedBagHoldsItems;
    uint32_t draggedItemFlags;
    uint32_t draggedToolKind;
    bool canUpgrade;
};
uint32_t InvSlotDragEffect(const InvSlotDragFacts& facts, uint32_t* candidate);
// The facts from the item client (through the item helpers' and the
// inventory windows' tables).
InvSlotDragFacts InvSlotGatherFacts(uint32_t code, uint32_t flags, uint32_t equipMask, uint32_t slotItem,
                                    uint32_t dragged);

int32_t InvSlotProc(const FrameMsgHdr& hdr, void* data, void* out);

FrameId InvSlotCreate(FrameId parent, uint32_t styles, uint32_t childCode, const char16_t name[]);
void InvSlotSetItem(FrameId slot, uint32_t item);
void InvSlotSetFlags(FrameId slot, uint32_t flags);
void InvSlotSetBackground(FrameId slot, uint32_t background);
void InvSlotSetEquipMask(FrameId slot, uint32_t mask);
void InvSlotSetKey(FrameId slot, uint32_t key);
void InvSlotSetLock(FrameId slot, bool locked);
InvSlotState InvSlotGetState(FrameId slot);
// A targeted drag of `dragged` (codes 11 to 14) dropped on a slot holding
// `target`: an upgrade (the view prepares it), a dye (at once for an item
// never worn, else in the dye window), a kit used on the item, or a salvage
// (the view keeps the target for the salvage window). False when nothing
// was asked: no target, the item itself, or either item gone.
bool InvSlotTargetedDrop(uint32_t code, uint32_t dragged, uint32_t target);
// The upgrade kind a component's item flags give.
uint32_t InvSlotUpgradeKind(uint32_t componentFlags);
// Starts a targeted-use drag of the slot's item (a kit, a dye or an upgrade
// aimed at another item): it follows the pointer until the next click.
void InvSlotBeginTargeted(FrameId slot, uint32_t code);
