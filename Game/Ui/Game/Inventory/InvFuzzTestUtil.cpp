// The inventory windows' fuzz target's steps (see InvFuzzTestUtil.h).
#include "Game/Ui/Game/Inventory/InvFuzzTestUtil.h"

#include "Engine/Controls/CtlBtn.h"
#include "Engine/Dialog/DlgMsg.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameInputObj.h"  // the routers' resets between inputs
#include "Engine/Frame/FrameObj.h"       // the drawing parts without a device
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Text/Text.h"
#include "Game/Item/ItemCli.h"
#include "Game/Pref/Pref.h"
#include "Game/Ui/Game/Hud/GmSplit.h"
#include "Game/Ui/Game/Inventory/InvAccount.h"
#include "Game/Ui/Game/Inventory/InvAccountTab.h"
#include "Game/Ui/Game/Inventory/InvAggregate.h"
#include "Game/Ui/Game/Inventory/InvAuxiliary.h"
#include "Game/Ui/Game/Inventory/InvBag.h"
#include "Game/Ui/Game/Inventory/InvSalvage.h"
#include "Game/Ui/Game/Inventory/InvSlot.h"
#include "Game/Ui/Game/Inventory/InvTestUtil.h"
#include "Game/Ui/Game/Inventory/InvTrash.h"
#include "Game/Ui/Game/Inventory/InvUpgrade.h"
#include "Game/Ui/Game/Inventory/Inventory.h"
// Last: its text layout call shares a name the drawing parts use as a type.
#include "Engine/Frame/FrameText.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Plays a byte string as up to 300 steps on the inventory windows over a fake client, and checks
// after each step that their requests name held items and keep the gold total.
// InventoryEventFuzzOneInput builds the world, the root frame and a host; Step then reads a byte
// to choose between opening windows, broadcasting, sending input and changing the fake. Steps find
// their targets by walking the frames under the host, since earlier steps may have destroyed them.
// Reader yields zeros once the input is spent, so a step begun near the end still completes. Held
// must run before the next step, because the fake's items may change there.
struct Reader {
    const uint8_t* at;
    const uint8_t* end;
    uint32_t Byte() { return at < end ? *at++ : 0; }
    // Takes the low byte first: the bytes 1, 2, 0, 0 give 0x0201, or 513.
    uint32_t Word() {
        uint32_t v = 0;
        for (unsigned i = 0; i < 4; ++i)
            v |= Byte() << (8 * i);
        return v;
    }
    // Asked between steps only; within a step the reads simply run on into zeros.
    bool More() const { return at < end; }
    // Mostly small values, now and then anything.
    uint32_t Small(uint32_t range) { return Byte() & 0x80 ? Word() : Byte() % range; }
};

// The fake's items are 50..57 (bags) and 60..99; now and then any id.
uint32_t PickItem(Reader& in) { return in.Byte() & 0x40 ? in.Word() : 50 + in.Byte() % 50; }

// The host's answer to the query for all bags. Step flips it, and each input starts it at 0 again.
uint32_t s_allBags = 0;
// Stands as the parent of all the windows and consumes each notice that carries data, answering
// only the bag query.
int32_t HostProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == FRAME_MSG_NOTIFY && data) {
        auto* rec = static_cast<FrameNotifyRec*>(data);
        if (rec->notifyId == INV_NOTIFY_QUERY_ALL_BAGS && rec->out)
            *static_cast<uint32_t*>(rec->out) = s_allBags;
        return 1;
    }
    return FrameCallBase(hdr, data, out);
}

// Lists a frame's descendants, each parent before its children and without the frame itself. The
// list is complete before a step acts, so a step that destroys frames does not disturb the walk.
void Collect(FrameId frame, std::vector<FrameId>* all) {
    for (FrameId child = FrameGetRelative(frame, FRAME_REL_FIRST_CHILD, 0); child;
         child = FrameGetRelative(frame, FRAME_REL_NEXT_CHILD, child)) {
        all->push_back(child);
        Collect(child, all);
    }
}

// A frame of the windows, preferring the ones the steps address.
FrameId PickFrame(Reader& in, FrameId host, bool (*wanted)(FrameId)) {
    std::vector<FrameId> all, chosen;
    Collect(host, &all);
    for (FrameId f : all)
        if (wanted(f))
            chosen.push_back(f);
    // Returns before the modulo below, which would divide by zero on an empty list; callers take 0
    // to mean there is nothing to act on.
    if (chosen.empty())
        return 0;
    return chosen[in.Byte() % chosen.size()];
}

bool IsDropTarget(FrameId f) {
    return FrameHasClass(f, InvSlotProc) || FrameHasClass(f, InvTrashProc) || FrameHasClass(f, InvAccountTabProc);
}
bool IsSlot(FrameId f) { return FrameHasClass(f, InvSlotProc); }
bool IsButton(FrameId f) { return FrameHasClass(f, CtlBtnProc); }
bool IsBox(FrameId f) { return FrameHasClass(f, DlgMsgProc); }
// The same six classes that OpenWindow creates; a new kind of window has to be added to both.
bool IsWindow(FrameId f) {
    return FrameHasClass(f, InventoryProc) || FrameHasClass(f, InvAggregateProc) ||
           FrameHasClass(f, InvAuxiliaryProc) || FrameHasClass(f, InvSalvageProc) || FrameHasClass(f, InvUpgradeProc) ||
           FrameHasClass(f, InvAccountProc);
}

void Broadcast(Reader& in, uint32_t msg, unsigned words) {
    // Holds four words, the most a caller may ask for; those not filled stay zero.
    uint32_t w[4] = {};
    // For items put or taken, word 1 is the item and is drawn from 50 to 99, so that it often
    // names one the fake holds. The other words are mostly below 24.
    for (unsigned i = 0; i < words; ++i)
        w[i] = i == 1 && (msg == ITEM_MSG_ITEM_PUT || msg == ITEM_MSG_ITEM_TAKEN) ? 50 + in.Byte() % 50 : in.Small(24);
    FrameBroadcast(msg, w, nullptr);
}

void OpenWindow(Reader& in, FrameId host) {
    const uint32_t which = in.Byte() % 6;
    const uint32_t code = 10 + which;
    // The code depends on the kind alone, so at most one window of each kind is open and opening
    // it again replaces the old one.
    if (const FrameId old = FrameGetChild(host, code))
        FrameDestroy(old);
    FrameId window = 0;
    switch (which) {
    case 0: window = FrameCreate(host, 0, code, InventoryProc, in.Byte() & 1, u"Inventory"); break;
    case 1: window = FrameCreate(host, 0, code, InvAggregateProc, 0, u"InvAggregate"); break;
    case 2: window = FrameCreate(host, 0, code, InvAuxiliaryProc, 0, u"InvAuxiliary"); break;
    case 3: {
        // A braced list is evaluated from left to right, so the input bytes fill the fields in
        // order. The record ends with this case, so the window must take what it needs while it is
        // being created.
        const InvSalvageCreate record = {PickItem(in), {PickItem(in), in.Byte() & 1 ? PickItem(in) : 0, 0},
                                         PickItem(in), PickItem(in)};
        window = FrameCreate(host, 0, code, InvSalvageProc, uintptr_t(&record), u"Salvage");
        break;
    }
    case 4: {
        const InvAccountCreate record = {in.Word(), in.Byte() % 3, in.Byte() % 3};
        window = FrameCreate(host, 0, code, InvAccountProc, uintptr_t(&record), u"InvAccount");
        break;
    }
    default: {
        const InvUpgradeCreate record = {PickItem(in), in.Byte(), PickItem(in), PickItem(in)};
        window = FrameCreate(host, 0, code, InvUpgradeProc, uintptr_t(&record), u"InvUpgrade");
        break;
    }
    }
    // Shifts each kind by 20 so the windows do not cover each other exactly: the salvage window,
    // kind 3, starts at 60.
    if (window)
        FrameSetRect(window, {float(which) * 20, 0}, {300, 500});
}

// Sends a drag over a target and, half the time, the drop itself, with any of nine drag codes
// whether or not the target accepts it.
void Drop(Reader& in, FrameId host) {
    static const uint32_t kCodes[] = {INV_DRAG_BOOK_PAGE, 4, INV_DRAG_ITEM, INV_DRAG_BAG, INV_DRAG_UPGRADE,
                                      INV_DRAG_DYE,       INV_DRAG_KIT, INV_DRAG_SALVAGE, INV_DRAG_TARGETED_21};
    const FrameId target = PickFrame(in, host, IsDropTarget);
    if (!target)
        return;
    uint32_t payload[2] = {PickItem(in), in.Byte() % 20};
    // The record points to this and to the payload, both locals, so they have to stay in place
    // until the last send below.
    int32_t result = 0;
    FrameDragRec rec = {0, 0, kCodes[in.Byte() % 9], payload, 0, &result, in.Byte() & FRAME_MOD_SHIFT, 0};
    FrameSendSys(target, FRAME_MSG_DRAG_OVER, &rec, nullptr);
    // The drag-over message may have destroyed the target, so it is checked again before the drop.
    if (FrameIsValid(target) && (in.Byte() & 1))
        FrameSendSys(target, FRAME_MSG_DROP, &rec, nullptr);
}

void SlotNotice(Reader& in, FrameId host) {
    const FrameId slot = PickFrame(in, host, IsSlot);
    if (!slot)
        return;
    static const uint32_t kNotices[] = {INV_SLOT_NOTIFY_CLICK, INV_SLOT_NOTIFY_DOUBLE_CLICK, INV_SLOT_NOTIFY_REST,
                                        INV_SLOT_NOTIFY_PLACE, INV_SLOT_NOTIFY_EQUIP, INV_SLOT_NOTIFY_DRAG_ENDED};
    const uint32_t notice = kNotices[in.Byte() % 6];
    MathVec2 point = {0, 0};
    InvSlotDrop drop = {PickItem(in), in.Byte() & 1};
    // The parameter must fit the notice: a place notice points to a drop record, equip and rest
    // carry an item id by value, and the rest point to a position. A wrong pairing would make the
    // receiver read an item id as an address.
    uintptr_t param = notice == INV_SLOT_NOTIFY_PLACE ? reinterpret_cast<uintptr_t>(&drop)
                      : notice == INV_SLOT_NOTIFY_EQUIP || notice == INV_SLOT_NOTIFY_REST
                          ? uintptr_t(PickItem(in))
                          : reinterpret_cast<uintptr_t>(&point);
    FrameNotify(slot, notice, param, nullptr);
}

// The fake client changes under the windows, sometimes without saying so.
void Mutate(Reader& in, InvFakeWorld& world) {
    // The default branch stands for 4, the only remainder without a case of its own.
    switch (in.Byte() % 6) {
    case 5:
        // Gold and storage of any size, as a server might claim them.
        world.gold = in.Byte() & 1 ? in.Word() : in.Byte() * 1000;
        world.storageGold = in.Byte() & 1 ? in.Word() : in.Byte() * 4000;
        world.storageBags = in.Small(20);
        world.allowedMask = in.Word();
        world.boughtPanes = in.Small(12);
        world.storagePage = in.Small(16);
        break;
    case 0: {
        const uint32_t bag = in.Byte() % INV_BAG_NONE;
        // The modulo keeps bag items within 50 to 57, apart from the ordinary items at 60 to 99;
        // bag 1 gets item 51.
        world.AddBag(bag, 50 + bag % 8, in.Byte() % 30);
        break;
    }
    case 1: {
        const uint32_t bag = in.Byte() % INV_BAG_NONE;
        // A removed bag loses its item, its id and its slots together, so the fake holds no
        // contents without a bag.
        if (world.bagItems[bag]) {
            world.items.items.erase(world.bagItems[bag]);
            world.bagItems[bag] = 0;
            world.bags[bag].clear();
        }
        break;
    }
    case 2: {
        const uint32_t bag = in.Byte() % INV_BAG_NONE;
        // A bag without slots is skipped, since the slot is chosen modulo the slot count.
        if (!world.bags[bag].empty()) {
            const uint32_t slot = in.Byte() % world.bags[bag].size();
            world.Put(bag, slot, 60 + in.Byte() % 40, uint8_t(in.Byte() % 32), 1 + in.Byte() % 4);
        }
        break;
    }
    case 3:
        // Erases from the item table alone, so a bag slot may go on naming an item that is gone.
        // Held checks against this table, so a window that still asks for the item fails the run.
        world.items.items.erase(PickItem(in));
        break;
    default: {
        const uint32_t item = PickItem(in);
        world.toolKinds[item] = in.Byte() % 12;
        if (in.Byte() & 1)
            world.usable.insert(item);
        if (in.Byte() & 1)
            world.formulas.insert(item);
        world.collapse = in.Byte() & 1;
        world.materialKinds[item] = in.Byte() % 45;
        break;
    }
    }
}

// One byte picks the step: 0 to 14 have their own cases and 15 changes the fake.
void Step(Reader& in, InvFakeWorld& world, FrameId host) {
    switch (in.Byte() % 16) {
    case 0: OpenWindow(in, host); break;
    case 1: Broadcast(in, ITEM_MSG_BAG_ATTACHED, 3); break;
    case 2: Broadcast(in, ITEM_MSG_BAGS_SWAPPED, 3); break;
    case 3: Broadcast(in, ITEM_MSG_BAG_DETACHED, 2); break;
    case 4: Broadcast(in, ITEM_MSG_BAG_RESIZED, 3); break;
    case 5: Broadcast(in, in.Byte() & 1 ? ITEM_MSG_ITEM_PUT : ITEM_MSG_ITEM_TAKEN, 4); break;
    case 6: {
        static const uint32_t kTwoWords[] = {ITEM_MSG_CHANGED, ITEM_MSG_BAG_COMPACTED, ITEM_MSG_GOLD,
                                             ITEM_MSG_STORAGE_GOLD};
        Broadcast(in, kTwoWords[in.Byte() % 4], 2);
        break;
    }
    case 7: Drop(in, host); break;
    case 8: SlotNotice(in, host); break;
    case 9:
        if (const FrameId button = PickFrame(in, host, IsButton))
            FrameNotify(button, CTL_BTN_NOTIFY_CLICK, 0, nullptr);
        break;
    case 10:
        // An open gold prompt is answered first, and the break leaves the switch; a message box
        // gets its answer only when no prompt is found.
        if (const FrameId ask = PickFrame(in, host, [](FrameId f) { return FrameHasClass(f, GmGoldSplitProc); })) {
            // Sends any 32-bit amount or a small one, so the windows meet figures far beyond the
            // gold at hand.
            FrameNotify(ask, GM_SPLIT_NOTIFY_CHOSEN, in.Byte() & 1 ? in.Word() : in.Byte(), nullptr);
            break;
        }
        if (const FrameId box = PickFrame(in, host, IsBox)) {
            static const uint32_t kAnswers[] = {DLG_MSG_NOTIFY_CANCEL, DLG_MSG_NOTIFY_NO, DLG_MSG_NOTIFY_OK,
                                                DLG_MSG_NOTIFY_YES};
            FrameNotify(box, kAnswers[in.Byte() % 4], 0, nullptr);
        }
        break;
    case 11: {
        PrefChangeMsg change = {in.Byte() & 1 ? INV_PREF_COLLAPSE_BAGS : in.Small(100), in.Byte() & 1};
        FrameBroadcast(UI_MSG_PREF_FLAG_CHANGED, &change, nullptr);
        break;
    }
    case 12: {
        // One frame's worth of time, about a sixtieth of a second, for whatever the windows do on
        // a tick.
        FrameTickRec tick = {0.016f, 0.016f};
        FrameBroadcastSys(FRAME_MSG_TICK, &tick, nullptr);
        break;
    }
    case 13:
        // Closes the window by request or destroys it outright, so both ways out are covered.
        if (const FrameId window = PickFrame(in, host, IsWindow))
            in.Byte() & 1 ? void(FrameClose(window)) : FrameDestroy(window);
        break;
    case 14: {
        if (const FrameId window = PickFrame(in, host, [](FrameId f) { return FrameHasClass(f, InventoryProc); }))
            FrameSend(window, 84 + in.Byte() % 4, reinterpret_cast<void*>(uintptr_t(in.Small(24))), nullptr);
        s_allBags = in.Byte() & 1;
        break;
    }
    default: Mutate(in, world); break;
    }
}

// Every request the windows made names an item the fake held when it was
// made (the windows act within the step, the fake changes between steps).
bool Held(InvFakeWorld& world) {
    // Longer prefixes first; each names its item as its first number.
    static const char* const kNaming[] = {"equip bag ", "bag to slot ", "destroy ", "MOVE ", "USE ", "use on item ",
                                          "dye ",       "DYE ",         "use "};
    // Take hands over the requests recorded by the fake world; the item world keeps a record of
    // its own, read in the second loop.
    for (const std::string& line : world.Take()) {
        unsigned carried = 0, stored = 0;
        // A gold move states both new totals, so their sum must equal the gold now held in both
        // places. With 100 carried and 50 stored, "gold move 120 30" passes and "gold move 120 50"
        // fails. Both sums are made in 64 bits because two 32-bit amounts could wrap.
        if (sscanf(line.c_str(), "gold move %u %u", &carried, &stored) == 2 &&
            uint64_t(carried) + stored != uint64_t(world.gold) + world.storageGold) {
            fprintf(stderr, "inventory fuzz: \"%s\" makes or loses gold (%u carried, %u stored)\n", line.c_str(),
                    world.gold, world.storageGold);
            return false;
        }
        unsigned a = 0, b = 0, c = 0;
        // Both forms leave the two items in b and c. The upgrade line has four numbers, so a is
        // filled twice and only its second value remains; the count returned shows that the whole
        // line matched.
        if ((sscanf(line.c_str(), "use tool %u %u %u", &a, &b, &c) == 3 ||
             sscanf(line.c_str(), "UPGRADE %u %u %u %u", &a, &a, &b, &c) == 4) &&
            (!world.items.items.count(b) || !world.items.items.count(c))) {
            fprintf(stderr, "inventory fuzz: \"%s\" names an item the client does not hold\n", line.c_str());
            return false;
        }
        for (const char* prefix : kNaming) {
            const size_t n = strlen(prefix);
            // The first prefix that fits settles the line, which is why "use on item " must come
            // before "use ".
            if (line.compare(0, n, prefix) != 0)
                continue;
            unsigned item = 0;
            // A line whose prefix fits but is not followed by a number passes here: "use tool 3 60
            // 61" fits "use " but was already checked above.
            if (sscanf(line.c_str() + n, "%u", &item) == 1 && !world.items.items.count(item)) {
                fprintf(stderr, "inventory fuzz: \"%s\" names an item the client does not hold\n", line.c_str());
                return false;
            }
            break;
        }
    }
    for (const std::string& line : world.items.Take()) {
        unsigned item = 0;
        // The first pattern that matches leaves its number in item, which is then looked up; lines
        // of other kinds are passed over.
        if ((sscanf(line.c_str(), "equip %u", &item) == 1 || sscanf(line.c_str(), "move quantity %u", &item) == 1 ||
             sscanf(line.c_str(), "move %u", &item) == 1) &&
            !world.items.items.count(item)) {
            fprintf(stderr, "inventory fuzz: \"%s\" names an item the client does not hold\n", line.c_str());
            return false;
        }
    }
    return true;
}

}  // namespace

bool InventoryEventFuzzOneInput(const uint8_t* data, size_t size) {
    // A static initialised by a lambda runs once per process, so the drawing, text and input parts
    // are installed for the first input and kept for the later ones.
    static const bool installed = [] {
        FrameInputInstall();
        FrameDrawRegister();
        FrameTextInstall();
        return true;
    }();
    (void)installed;
    bool ok = true;
    {
        // Declared in an inner block and before the frames, so the world is still there while they
        // are destroyed at its end.
        InvFakeWorld world;
        // The starting bags follow the id ranges the steps draw from: bag items 50, 51 and 56,
        // contents 70, 71, 80 and 81.
        world.AddBag(0, 50, 20);
        world.AddBag(1, 51, 10);
        world.AddBag(INV_BAG_AUXILIARY, 56, 3);
        world.Put(0, 0, 70, 2);
        world.Put(0, 1, 71, 2, 5);
        world.Put(INV_BAG_AUXILIARY, 0, 80, 2);
        world.Put(INV_BAG_AUXILIARY, 2, 81, 2);
        FrameRootCreate();
        FrameApplyScreenSize(1000, 1000, 1);
        world.Listen();
        s_allBags = 0;
        const FrameId host = FrameCreate(0, 0, 1, HostProc, 0, nullptr);
        FrameSetRect(host, {0, 0}, {800, 600});
        Reader in = {data, data + size};
        // The step limit bounds the time a long input can take; the loop also ends with the input
        // or at the first bad request.
        for (int steps = 0; steps < 300 && in.More() && ok; ++steps) {
            Step(in, world, host);
            TextRecycleBuffers();
            // Checked after each step, while the item table is still as that step left it.
            ok = Held(world);
        }
        // The windows go before the root, and the dead ids and the keyboard and mouse state after
        // both, so the next input does not start with leftovers of this one. This also runs after
        // a failed check.
        FrameDestroy(host);
        FrameRootDestroy();
        FrameReleaseDeadIds();
        FrameKbReset();
        FrameMouseReset();
        TextRecycleBuffers();
    }
    return ok;
}
