// The service pages' fuzz target's steps (see VnOfferFuzzTestUtil.h).
#include "Game/Ui/Game/Vendor/VnOfferFuzzTestUtil.h"

#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameInputObj.h"  // the routers' resets between inputs
#include "Engine/Frame/FrameObj.h"       // the drawing parts without a device
#include "Engine/Frame/FrameRect.h"
#include "Engine/Text/Text.h"
#include "Game/Char/CharHero.h"
#include "Game/Char/CharRelay.h"
#include "Game/Char/CharSheet.h"
#include "Game/Ui/Game/Vendor/VnElementCache.h"
#include "Game/Ui/Game/Vendor/VnPrice.h"
#include "Game/Ui/Game/Vendor/VnFrame.h"
#include "Game/Ui/Game/Vendor/VnInventory.h"
#include "Game/Ui/Game/Vendor/VnItem.h"
#include "Game/Ui/Game/Vendor/VnPages.h"
#include "Game/Ui/Game/Vendor/VnTestUtil.h"
#include "Game/Ui/Game/Vendor/VnUnlockRules.h"
// Last: its text layout call shares a name the drawing parts use as a type.
#include "Engine/Frame/FrameText.h"

#include <vector>

namespace {

// Turns a byte buffer into the life of one service page: the first bytes fill a fake world, the
// next build the offer, and the rest pay for up to 200 broadcasts, presses and selections. One
// Reader runs through all these stages and yields zeros once it is empty, so even an empty input
// makes a complete run. Since every read shifts the meaning of the bytes after it, adding or
// removing one changes what a saved input does. At the end the requests recorded by the world are
// checked, and the frames and the global input and text state are reset for the next input.
constexpr uint32_t kItems = 24;  // ids 1..24 are the client's; others are not
constexpr uint32_t kRequestItems = 16;

// Borrows the buffer, which must outlive the reader; at never moves past end.
struct Reader {
    const uint8_t* at;
    const uint8_t* end;
    uint8_t Byte() { return at < end ? *at++ : 0; }
    // Lowest byte first: 01 02 00 00 gives 0x0201, which is 513.
    uint32_t Word() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= uint32_t(Byte()) << (8 * i);
        return v;
    }
    bool More() const { return at < end; }
    // Mostly small values, now and then anything.
    uint32_t Small(uint32_t range) { return Byte() & 0x80 ? Word() : Byte() % range; }
    // Small spends one byte on the choice and then one or four on the value: 05 1E gives 30 % 27 =
    // 3, while a first byte of 80 or more takes a whole word. Ids such as 0, 25 and 26 therefore
    // turn up, which FillItems never defines.
    uint32_t Item() { return Small(kItems + 3); }
    // The count runs from 0 to most inclusive, and ids may repeat: with most at 20, a byte of 41
    // gives 41 % 21 = 20 ids.
    std::vector<uint32_t> Items(uint32_t most) {
        std::vector<uint32_t> ids(Byte() % (most + 1));
        for (uint32_t& id : ids)
            id = Item();
        return ids;
    }
};

// Each page with the child codes of its radio buttons (none: count 0).
struct Page {
    uint32_t service;
    FrameProc proc;
    uint32_t radioFirst, radioCount;
};
// Indexed by a byte modulo 8 both in Step and in the entry function, so those literals have to
// change together with the number of rows.
const Page kPages[] = {
    {CHAR_TRANSACTION_COLLECT, VnCollectProc, 0, 0},
    {CHAR_TRANSACTION_CRAFT, VnCraftProc, 0, 0},
    {CHAR_TRANSACTION_LEARN_SKILL, VnLearnSkillProc, 0, 0},
    {CHAR_TRANSACTION_TRADE_BUY, VnTradeBuyProc, 3, 11},
    {CHAR_TRANSACTION_TRADE_SELL, VnTradeSellProc, 0, 0},
    {CHAR_TRANSACTION_UNLOCK_HERO, VnUnlockHeroProc, 0, 0},
    {CHAR_TRANSACTION_UNLOCK_ITEM, VnUnlockItemProc, 9, VN_ITEM_TYPE_BUTTONS},
    {CHAR_TRANSACTION_UNLOCK_SKILL, VnUnlockSkillProc, VN_UNLOCK_SKILL_CODE_PROF_FIRST, VN_SKILL_PROF_BUTTONS},
};

// Items of every kind the pages tell apart: types (bags, components,
// dyes, materials, trophies), flags, elements, stacks, professions and
// formulas, some without a definition or a usable formula.
void FillItems(VnFakeWorld& w, Reader& in) {
    // The bag's id lies outside 1..kItems, so the loop below cannot overwrite it.
    w.bagItems[0] = 100;
    w.items[100].data.type = VN_ITEM_TYPE_BAG;
    // Four bytes an item, so that most of the input is left for the steps.
    for (uint32_t id = 1; id <= kItems; ++id) {
        // Separate declarators are evaluated in order, so a is always the first of the four bytes.
        // The bytes are shared between fields: a = 0x4A gives type 74 % 48 = 26 and, through bit
        // 0x40, no definition.
        const uint8_t a = in.Byte(), b = in.Byte(), c = in.Byte(), d = in.Byte();
        VnFakeItem& item = w.items[id];
        item.data.type = uint8_t(a % 48);
        item.data.flags = (b & 1 ? uint32_t(VN_ITEM_FLAG_STACKABLE) : 0u) | (b & 2 ? 0x2u : 0u) |
                          (b & 4 ? 0x20u : 0u) | (b & 8 ? 0x100u : 0u) | (b & 16 ? 0x800000u : 0u);
        item.data.value = uint32_t(c) * 7;
        // Either a stack of 250 or 0 to 11 pieces, so an empty stack occurs too.
        item.quantity = b & 0x20 ? 250u : uint32_t(d % 12);
        item.element = c % 45;
        item.hasDefinition = (a & 0x40) == 0;
        item.profession = d % 13;
        item.unlockCost = uint32_t(d) * 9;
        item.facts.targetType = (c >> 2) % 48;
        item.hasFormula = (b & 0x40) == 0;
        item.formulaCount = d % 3;
        item.formula = VnCraftFormula{uint32_t(c), uint32_t(d % 5), {}};
        // Makes 0 to 4 rows, with r counting down to 0. For c = 10 and d = 35 there are 35 >> 4 =
        // 2 rows: {11, 3} for r = 1, then {10, 2} for r = 0.
        for (uint32_t r = (d >> 4) % 5; r-- > 0;)
            item.formula.rows.push_back({(c + r) % 45, (d + r) % 11});
        // Without this bit the item is defined but not carried, so offers can name it while the
        // player has none.
        if (b & 0x80) {
            w.bags[0].push_back(id);
            w.carried.push_back(id);
        }
    }
    w.gold = in.Small(100000);
    w.primaryProfession = in.Byte() % 13;
    w.stats[VN_STAT_REWARD_POINTS] = in.Small(5000);
    w.stats[VN_STAT_FREE_SKILL_POINTS] = in.Small(30);
    w.stats[VN_STAT_SKILL_POINTS] = in.Small(40);
    for (uint32_t& u : w.unlocks)
        u = in.Byte() % 3;
    for (uint32_t n = in.Byte() % 6; n-- > 0;)
        w.skills.insert(in.Small(3500));
    w.prefs[61] = true;
}

// The vector is a copy that ends with this call, so the words can be read only while the broadcast
// runs.
void Words(uint32_t msg, std::vector<uint32_t> words) {
    FrameBroadcast(msg, words.data(), nullptr);
}

// One broadcast or press; false once the input is used up.
bool Step(Reader& in, VnFakeWorld& w, const Page& kind, FrameId page) {
    // Checked only at the start: a step that runs out of bytes midway is finished with zeros.
    if (!in.More())
        return false;
    // Even bytes pick the service of one of the pages, so replies often concern the open page; odd
    // ones give a number that may belong to no service.
    const uint32_t service = in.Byte() & 1 ? in.Small(20) : kPages[in.Byte() % 8].service;
    // Cases 0 to 14 are spelled out, so the default stands for 15 alone. Presses own two values
    // and come up twice as often as the other steps.
    switch (in.Byte() % 16) {
        case 0: {
            std::vector<uint32_t> ids = in.Items(20), prices(ids.size());
            for (uint32_t& p : prices)
                p = in.Small(1000);
            CharMsgLists list{service, uint32_t(ids.size()), ids.data(), prices.data()};
            FrameBroadcast(UI_MSG_TRADER_LIST, &list, nullptr);
            break;
        }
        case 1: {
            // A braced list is evaluated from left to right, so the item's bytes are read before
            // the price's.
            CharMsgPair quote{in.Item(), in.Small(1000)};
            FrameBroadcast(UI_MSG_TRADER_QUOTE, &quote, nullptr);
            break;
        }
        case 2: {
            CharMsgKindValue refused{service, in.Small(21)};
            FrameBroadcast(UI_MSG_TRANSACTION_FAILED, &refused, nullptr);
            break;
        }
        case 3: {
            CharMsgByte done{service};
            FrameBroadcast(UI_MSG_TRANSACTION_DONE, &done, nullptr);
            break;
        }
        case 4: {
            std::vector<CharHeroData> heroes(in.Byte() % 6);
            for (CharHeroData& h : heroes) {
                h = CharHeroData{};
                h.hero = in.Small(40);
                h.value1 = in.Small(1000);
                h.flags = in.Byte();
            }
            CharMsgHeroList list{service, uint32_t(heroes.size()), heroes.data()};
            FrameBroadcast(CHAR_MSG_HERO_LIST, &list, nullptr);
            break;
        }
        case 5: {
            std::vector<uint32_t> ids = in.Items(20);
            CharMsgList list{service, uint32_t(ids.size()), ids.data()};
            FrameBroadcast(CHAR_MSG_LIST0, &list, nullptr);
            break;
        }
        case 6: {
            std::vector<uint32_t> a(in.Byte() % 8), b(in.Byte() % 8);
            for (uint32_t& s : a)
                s = in.Small(3500);
            for (uint32_t& s : b)
                s = in.Small(3500);
            CharMsgListsFlag lists{service, uint32_t(a.size()), a.data(), uint32_t(b.size()), b.data()};
            FrameBroadcast(CHAR_MSG_LISTS_FLAG, &lists, nullptr);
            break;
        }
        case 7: {
            CharMsgTriple swap{15, in.Item(), in.Item()};
            FrameBroadcast(CHAR_MSG_PAIR15, &swap, nullptr);
            break;
        }
        case 8: {
            const uint32_t stat = in.Byte() % 16;
            // Stored before the broadcast, because the message names only the stat and a page has
            // to look the value up.
            w.stats[stat] = in.Small(5000);
            FrameBroadcast(CHAR_MSG_STAT, reinterpret_cast<void*>(uintptr_t(stat)), nullptr);
            break;
        }
        case 9:
            w.gold = in.Small(100000);
            Words(ITEM_BROADCAST_GOLD, {w.inventory, w.gold});
            break;
        case 10: {
            // An item arrives in, leaves or changes in the backpack.
            const uint32_t item = in.Item();
            const uint32_t change = in.Byte() % 3;
            if (change == 0) {
                w.bags[0].push_back(item);
                w.carried.push_back(item);
                Words(UI_MSG_ITEM_ADDED, {w.inventory, item, 0, in.Byte()});
            } else if (change == 1) {
                Words(UI_MSG_ITEM_REMOVED, {w.inventory, item, 0, in.Byte()});
            } else {
                // The range check keeps operator[] from creating an entry for an unknown id, which
                // would then pass the check on requested items at the end of the run.
                if (item >= 1 && item <= kItems)
                    w.items[item].quantity = in.Small(300);
                Words(UI_MSG_ITEM_CHANGED, {item});
            }
            break;
        }
        case 11:
            Words(in.Byte() & 1 ? VN_MSG_SKILL_ADDED : VN_MSG_SKILL_UNLOCKED, {in.Small(3500), in.Word()});
            break;
        case 12:
        case 13: {
            // A press of any button of the page.
            const FrameId child = FrameGetChild(page, in.Byte() % 24);
            // Codes 0 to 23 are tried; those without a child give 0 and are passed over. A
            // disabled button is not pressed, as a player could not press it either.
            if (child && FrameIsEnabled(child))
                FrameNotify(child, CTL_BTN_NOTIFY_CLICK, 0, nullptr);
            break;
        }
        case 14: {
            // A radio button of the page checked.
            const FrameId child =
                kind.radioCount ? FrameGetChild(page, kind.radioFirst + in.Byte() % kind.radioCount) : 0;
            if (child) {
                // Checked before the notification goes out, so a page that reads the button's
                // state while handling it finds the new one.
                CtlBtnSetChecked(child, true);
                FrameNotify(child, CTL_BTN_NOTIFY_CHECKED, 0, nullptr);
            }
            break;
        }
        default: {
            // An entry chosen in the page's list.
            const uint32_t id = in.Item();
            // Both getters are asked whatever page is open, so a missing list has to be skipped,
            // and an id is selected only if the list has an entry for it.
            for (FrameId list : {VnCraftGetList(page), VnTradeBuyGetList(page)})
                if (list && CtlFrameListGetItemFrameId(list, id))
                    CtlFrameListSelectItem(list, id);
            break;
        }
    }
    return true;
}

}  // namespace

bool VnOfferFuzzOneInput(const uint8_t* data, size_t size) {
    // A static local is initialised once, so these installs run for the first input only and serve
    // the whole process.
    static const bool installed = [] {
        FrameInputInstall();
        FrameDrawRegister();
        FrameTextInstall();
        return true;
    }();
    (void)installed;
    Reader in = {data, data + size};
    VnFakeWorld world;
    FillItems(world, in);
    FrameRootCreate();
    FrameApplyScreenSize(1000, 1000, 1);

    // The offer, as the relay hands it on.
    const Page& kind = kPages[in.Byte() % 8];
    const std::vector<uint32_t> items = in.Items(20);
    // The length is even by construction, 0 to 14 words: a byte of 11 gives 11 % 8 = 3 pairs, 6
    // words.
    std::vector<uint32_t> pairs(2 * (in.Byte() % 8));
    for (size_t i = 0; i < pairs.size(); ++i)
        pairs[i] = i % 2 ? in.Byte() % 2 : in.Small(3500);
    VendorService service{kind.service, 77, in.Small(500), 1, 1.0f, uint32_t(items.size()), items.data()};
    service.trophy = in.Item();
    service.traderKind = in.Byte() & 1 ? 257 : in.Small(260);
    service.tradeUnit = in.Small(12);
    service.skillPairs = pairs.data();
    // The trainer counts pairs where the others count items. With 20 items and 3 pairs, the item
    // count would send the page far past the end of pairs.
    if (kind.service == CHAR_TRANSACTION_LEARN_SKILL)
        service.count = uint32_t(pairs.size() / 2);

    const FrameId parent = FrameCreate(0, 0, 1, nullptr, 0, nullptr);
    FrameSetRect(parent, {0, 0}, {560, 540});
    const FrameId page = FrameCreate(parent, 0, 2, kind.proc, reinterpret_cast<uintptr_t>(&service), nullptr);
    // The cap bounds the time a long input can take; a short one ends when Step finds no bytes
    // left.
    for (int steps = 0; steps < 200 && Step(in, world, kind, page); ++steps) {
    }
    bool ok = true;
    for (const VnFakeRequest& r : world.requests) {
        // Exactly sixteen on either side still passes.
        if (r.firstItems.size() > kRequestItems || r.secondItems.size() > kRequestItems)
            ok = false;
        // count looks the id up without inserting it, as operator[] would.
        for (uint32_t item : r.firstItems)
            ok = ok && world.items.count(item) != 0;
    }
    // The page is destroyed while the service, its arrays and the world are still in scope. The
    // dead ids are released after the last frame has gone, and the resets keep this input's
    // keyboard, mouse and text state from reaching the next one.
    FrameDestroy(parent);
    FrameRootDestroy();
    FrameReleaseDeadIds();
    FrameKbReset();
    FrameMouseReset();
    TextRecycleBuffers();
    return ok;
}
