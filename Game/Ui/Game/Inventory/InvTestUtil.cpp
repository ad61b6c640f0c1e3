// The inventory windows' fake item client (see InvTestUtil.h).
#include "Game/Ui/Game/Inventory/InvTestUtil.h"

#include "Engine/Frame/Frame.h"
#include "Game/Ui/Game/GmGold.h"
#include "Game/Ui/Game/View/GmView.h"

#include <cstdio>

namespace {

// Stands in for the item client with plain containers that a test fills in. The constructor
// installs two function tables whose entries reach the live fake through one file-wide pointer.
// Queries read its fields, requests append a line of text to its log, and a hidden frame adds the
// windows' broadcasts to that same log. A test sets up bags and items, drives a window, then takes
// the log to see what was asked for and in which order.
InvFakeWorld* s_fake = nullptr;

// Formats may use fewer than four values, since snprintf ignores surplus arguments. Text beyond
// 127 characters is cut off.
std::string Line(const char* format, uint32_t a, uint32_t b = 0, uint32_t c = 0, uint32_t d = 0) {
    char text[128];
    snprintf(text, sizeof(text), format, a, b, c, d);
    return text;
}

// Uses find rather than the index operator, so that asking about an unknown key does not add it to
// the map.
uint32_t Lookup(const std::map<uint32_t, uint32_t>& map, uint32_t key, uint32_t otherwise) {
    auto it = map.find(key);
    return it == map.end() ? otherwise : it->second;
}

// Entries match InvWorld's members by position, so a member added or moved there needs the same
// change here. They use s_fake unchecked and may only run while a fake exists. The second entry
// answers 1000 plus the bag slot, so a filled slot 2 gives 1002; an empty or out-of-range slot
// gives 0.
const InvWorld kFake = {
    [](int32_t bag) { return bag >= 0 && bag < int32_t(INV_BAG_NONE) ? s_fake->bagItems[bag] : 0u; },
    [](int32_t bag) { return bag >= 0 && bag < int32_t(INV_BAG_NONE) && s_fake->bagItems[bag] ? 1000u + bag : 0u; },
    [](int32_t bag, std::vector<uint32_t>* ids) {
        // Cleared before the range check, so a bag out of range yields an empty list and not the
        // caller's old contents.
        ids->clear();
        if (bag >= 0 && bag < int32_t(INV_BAG_NONE))
            *ids = s_fake->bags[bag];
    },
    [](uint32_t item) { return s_fake->usable.count(item) != 0; },
    [](uint32_t item) { return Lookup(s_fake->equipMasks, item, 0); },
    [](uint32_t item) { return Lookup(s_fake->targetTypes, item, 46); },
    [](uint32_t item) { return Lookup(s_fake->toolKinds, item, 10); },
    [](uint32_t, uint32_t) { return false; },
    [](uint32_t) { return 0u; },
    [](uint32_t inventory, uint32_t slot, bool* active) {
        // An unknown inventory or a slot past the end of its list reads as item 0, which is never
        // reported active.
        auto it = s_fake->equipment.find(inventory);
        const uint32_t item = it != s_fake->equipment.end() && slot < it->second.size() ? it->second[slot] : 0u;
        *active = item && !s_fake->inactive.count(item);
        return item;
    },
    [] { return s_fake->remembered; },
    [](uint32_t value) {
        // Stored as well as logged, so a window that reads the value back sees its own change.
        s_fake->remembered = value;
        s_fake->log.push_back(Line("remember %u", value));
    },
    [](uint32_t item, int32_t bag) {
        // A negative bag is logged as its unsigned value: -1 appears as 4294967295.
        s_fake->log.push_back(Line("equip bag %u %u", item, uint32_t(bag)));
        return true;
    },
    [](int32_t from, int32_t to) {
        s_fake->log.push_back(Line("move bag %u %u", uint32_t(from), uint32_t(to)));
        return true;
    },
    [](uint32_t item, int32_t bag, uint32_t slot) {
        s_fake->log.push_back(Line("bag to slot %u %u %u", item, uint32_t(bag), slot));
        return true;
    },
    [](int32_t bag) {
        s_fake->log.push_back(Line("accept all %u", uint32_t(bag)));
        return true;
    },
    [] { return s_fake->collapse; },
    [](uint32_t item) {
        s_fake->log.push_back(Line("destroy %u", item));
        return true;
    },
    [](bool apply) {
        s_fake->log.push_back(apply ? "upgrade apply" : "upgrade cancel");
        return true;
    },
    [] {
        s_fake->log.push_back("salvage cancel");
        return true;
    },
    [] {
        s_fake->log.push_back("salvage materials");
        return true;
    },
    [](uint32_t choice) {
        s_fake->log.push_back(Line("salvage component %u", choice));
        return true;
    },
    [](uint32_t item) { return s_fake->formulas.count(item) != 0; },
    [](uint32_t title) { return Lookup(s_fake->titleMax, title, 0); },
    [] { return s_fake->storageBags; },
    [] { return s_fake->allowedMask; },
    [] { return s_fake->boughtPanes; },
    [] { return s_fake->storagePage; },
    [](uint32_t page) {
        s_fake->storagePage = page;
        s_fake->log.push_back(Line("storage page %u", page));
    },
    [](uint32_t carried, uint32_t stored) {
        // Only the request is recorded; gold and storageGold keep their values until the test
        // changes them.
        s_fake->log.push_back(Line("gold move %u %u", carried, stored));
        return true;
    },
    [](uint32_t item) {
        s_fake->log.push_back(Line("use %u", item));
        return true;
    },
    [](uint32_t item) { return Lookup(s_fake->materialKinds, item, INV_MATERIAL_NONE); },
    [](uint32_t kit, uint32_t item) {
        s_fake->log.push_back(Line("use on item %u %u", kit, item));
        return true;
    },
    [](uint32_t inventory, uint32_t tool, uint32_t item) {
        s_fake->log.push_back(Line("use tool %u %u %u", inventory, tool, item));
        return true;
    },
    [](uint32_t item, uint32_t dyeItem) {
        s_fake->log.push_back(Line("dye %u %u", item, dyeItem));
        return true;
    },
    [](uint32_t type) { return s_fake->wornTypes.count(type) != 0; },
};

const GmGoldSource kGold = {[] { return s_fake->gold; }, [] { return s_fake->storageGold; }};

// Payloads are read as arrays of 32-bit words: four for MOVE and UPGRADE, two for the others, so a
// sender must supply at least that many. The s_fake test covers a frame that outlives the fake.
int32_t ListenerProc(const FrameMsgHdr& hdr, void* data, void* out) {
    const auto* w = static_cast<const uint32_t*>(data);
    if (s_fake && w && hdr.msgId == UI_MSG_INV_MOVE_ITEM)
        s_fake->log.push_back(Line("MOVE %u %u %u %u", w[0], w[1], w[2], w[3]));
    else if (s_fake && w && hdr.msgId == UI_MSG_INV_USE_ITEM)
        s_fake->log.push_back(Line("USE %u %u", w[0], w[1]));
    else if (s_fake && w && hdr.msgId == UI_MSG_INV_SALVAGE_TARGET)
        s_fake->log.push_back(Line("SALVAGE %u %u", w[0], w[1]));
    else if (s_fake && w && hdr.msgId == UI_MSG_INV_DYE_ITEM)
        s_fake->log.push_back(Line("DYE %u %u", w[0], w[1]));
    else if (s_fake && w && hdr.msgId == UI_MSG_INV_UPGRADE_ITEM)
        s_fake->log.push_back(Line("UPGRADE %u %u %u %u", w[0], w[1], w[2], w[3]));
    return FrameCallBase(hdr, data, out);
}

}  // namespace

InvFakeWorld::InvFakeWorld() {
    // The pointer is set before the tables go in, because their entries use it at once when
    // called. Only one fake may exist at a time, as a second would take over the pointer.
    s_fake = this;
    InvWorldSet(&kFake);
    GmGoldSetSource(&kGold);
}

InvFakeWorld::~InvFakeWorld() {
    // Both tables are withdrawn before the pointer is cleared, the reverse of the constructor's
    // order.
    InvWorldSet(nullptr);
    GmGoldSetSource(nullptr);
    s_fake = nullptr;
}

void InvFakeWorld::AddBag(uint32_t bag, uint32_t bagItem, uint32_t slots) {
    bagItems[bag] = bagItem;
    // Item 0 marks an empty slot. Adding the same bag again discards what its slots held.
    bags[bag].assign(slots, 0);
    GmFakeItem& it = items.items[bagItem];
    it.data.type = 3;
    it.bagNumber = bag;
}

// The bag must have been added with enough slots first, because neither index is checked.
void InvFakeWorld::Put(uint32_t bag, uint32_t slot, uint32_t item, uint8_t type, uint32_t quantity) {
    bags[bag][slot] = item;
    GmFakeItem& it = items.items[item];
    it.data.type = type;
    it.quantity = quantity;
    // The count lives on the bag's own item. After AddBag(2, 52, 5), Put(2, 0, 70) raises item
    // 52's occupied from 0 to 1, and the trash then refuses that bag.
    for (uint32_t b = 0; b < INV_BAG_NONE; ++b)
        if (bagItems[b] && b == bag)
            items.items[bagItems[b]].occupied++;
}

// A message that ListenerProc handles must be registered here too.
void InvFakeWorld::Listen() {
    listener = FrameCreate(0, FRAME_STYLE_HIDDEN, 0x7FFF0001, ListenerProc, 0, nullptr);
    FrameRegisterMsg(listener, UI_MSG_INV_MOVE_ITEM);
    FrameRegisterMsg(listener, UI_MSG_INV_USE_ITEM);
    FrameRegisterMsg(listener, UI_MSG_INV_SALVAGE_TARGET);
    FrameRegisterMsg(listener, UI_MSG_INV_DYE_ITEM);
    FrameRegisterMsg(listener, UI_MSG_INV_UPGRADE_ITEM);
}

std::vector<std::string> InvFakeWorld::Take() {
    std::vector<std::string> taken;
    // The swap leaves the log empty, so each call returns just the lines added since the last one.
    taken.swap(log);
    return taken;
}
