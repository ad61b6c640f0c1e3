// The competitive item window fed what a hostile server may send, from a
// seeded generator: equipment records naming any base item, unlock count and
// unlocks, heroes of any profession, equipped items of any type and flags,
// unlock bits, the equipment record and unlock broadcasts, and choices, tabs, colours,
// agents and Create in any order. Nothing may assert, and every request
// names a base item of the table, at most three upgrades, a slot of the
// tabs (or none) and an equip flag of 0 or 255.
#include "Game/Ui/Game/PvpItem/PvpItemCreate.h"

#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlPage.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/Frame.h"
#include "Game/Ui/Game/GmPosseRoster.h"
#include "Game/Ui/Game/PvpItem/PvpItemList.h"
#include "Game/Ui/Game/PvpItem/PvpItemTestUtil.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Builds one window over a fake world with random tables, puts it through 300 random steps and
// then checks the requests that came out. Each step either changes the world, sometimes with a
// broadcast, or acts on the window as a player would, or lets a pass run. The world's changes are
// not always announced, so the window also meets data that moved since it last looked. The checks
// at the end cover the requests; the steps themselves only have to get through without an assert.
const GmPosseRosterWorld kRoster = {
    []() -> uint32_t { return 1; },
    []() -> uint32_t { return 1; },
    []() -> uint32_t { return 1; },
    [](std::vector<GmRosterHero>* heroes) { *heroes = {{7, 1}, {8, 1}}; },
};

class PvpItemHostileTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        GmPosseRosterSetWorld(&kRoster);
    }
    void TearDown() override {
        GmPosseRosterSetWorld(nullptr);
        CtlTest::TearDown();
    }
};

TEST_F(PvpItemHostileTest, RandomSpecsProfessionsAndClicksNeverAssert) {
    // The fixed seed makes a failing run repeat in the same build. Adding or moving a draw changes
    // every step after it.
    std::mt19937 gen(1217);
    auto rng = [&]() -> uint32_t { return uint32_t(gen()); };
    // Three draws in four are below 48, close to the real item types and small indices, so that
    // many values get past the range checks; the fourth is any 32-bit number.
    auto word = [&]() -> uint32_t { return rng() % 4 ? rng() % 48 : rng(); };
    PvpItemFakeWorld w;
    w.heroes = {7, 8};
    w.inventory[7] = 107;
    w.inventory[8] = 108;
    // Types run up to 46, which is PVP_ITEM_TYPE_NONE, so the table also holds base items that no
    // tab accepts.
    for (uint32_t i = 0; i < 30; ++i)
        w.AddBase(rng() % 47, rng() % 12, rng() % 4, (rng() & 1) ? 0xFFFFFFFF : rng());
    // The mask is one of the three lists' own, so each unlock belongs to exactly one upgrade list.
    for (uint32_t i = 0; i < 40; ++i)
        w.AddUnlock(rng() % 47, PVP_ITEM_UPGRADE_MASKS[rng() % 3], rng() % 9, rng() % 2, rng() % 12, rng() % 4);
    const FrameId window = Make(0, PvpItemCreate, 0, 1, {0, 0}, {700, 520});
    for (int step = 0; step < 300; ++step) {
        switch (rng() % 9) {
        case 0: {
            ItemEquipSpec spec{};
            // The count may be far larger than the array of entries; PvpItemSpecFind has to cut it
            // down before it reads.
            spec.count = word();
            for (ItemEquipSpecEntry& e : spec.entries)
                e = {rng() % 10, word() * ((rng() & 1) ? 1 : 37), word() % 6, {word(), word() * 13, word()}, word()};
            // Inventory 108 never gets a record here, so hero 8 also covers the case where Create
            // must wait.
            w.specs[(rng() & 1) ? 100u : 107u] = spec;
            FrameBroadcast(UI_MSG_ITEM_EQUIP_SPEC_READY, nullptr, nullptr);
            break;
        }
        case 1:
            // May lie past the professions, which PvpItemProfession logs and takes as none.
            w.profession[7 + rng() % 2] = word();
            w.profession[1] = rng() % 14;
            w.Unlock(rng() % 420);
            FrameBroadcast(UI_MSG_ACCOUNT_UNLOCKS_LOADED, nullptr, nullptr);
            break;
        case 2: {
            const uint32_t item = 50 + rng() % 4;
            w.equipped[{(rng() & 1) ? 100u : 107u, rng() % 9}] = item;
            w.itemType[item] = word();
            // Half of the items carry both flag bits, which is what leads a checked Create to the
            // refusal; random flags mostly lead to the question or to a plain send.
            w.itemFlags[item] = (rng() & 1) ? PVP_ITEM_FLAGS_MADE : rng();
            break;
        }
        case 3:
            // Gives agent 1 two times in three, else 1 + 6 = 7 or 1 + 7 = 8.
            GmPosseRosterSelect(FrameGetChild(window, PVP_ITEM_CODE_ROSTER), 1 + (rng() % 3 ? 0 : 6 + rng() % 2));
            break;
        case 4: {
            const uint32_t kind = rng() % PVP_ITEM_KINDS;
            CtlPageSelect(FrameGetChild(window, PVP_ITEM_CODE_PAGES), int32_t(kind));
            FrameNotify(FrameGetChild(window, PVP_ITEM_CODE_PAGES), CTL_PAGE_NOTIFY_SELECT, kind, nullptr);
            break;
        }
        case 5: {
            const int32_t kind = CtlPageGetCurrent(FrameGetChild(window, PVP_ITEM_CODE_PAGES));
            const FrameId tab = CtlPageGetPageFrame(FrameGetChild(window, PVP_ITEM_CODE_PAGES), kind);
            const uint32_t codes[] = {PVP_ITEM_TAB_CODE_BASE, PVP_ITEM_TAB_CODE_UPGRADE1, PVP_ITEM_TAB_CODE_UPGRADE2,
                                      PVP_ITEM_TAB_CODE_UPGRADE3};
            if (const FrameId list = FrameGetChild(tab, codes[rng() % 4])) {
                // Codes go up to 44 whatever the list holds, so an entry that is not there gets
                // chosen as well.
                const uint32_t code = rng() % 45;
                FrameSend(list, PVP_ITEM_LIST_MSG_SELECT, reinterpret_cast<void*>(uintptr_t(code)), nullptr);
                FrameNotify(list, FRAME_NOTIFY_EX, code, nullptr);
            }
            break;
        }
        case 6:
            CtlBtnSetChecked(FrameGetChild(window, PVP_ITEM_CODE_EQUIP), rng() & 1);
            FrameNotify(FrameGetChild(window, PVP_ITEM_CODE_CREATE), CTL_BTN_NOTIFY_CLICK, 0, nullptr);
            // A dialog that the click opened is answered in the same step, with 11 to go ahead or
            // with 8, so it does not stay in the way of later steps.
            if (const FrameId question = FrameGetChild(window, PVP_ITEM_CODE_QUESTION))
                FrameNotify(question, (rng() & 1) ? 11 : 8, 0, nullptr);
            if (const FrameId refused = FrameGetChild(window, PVP_ITEM_CODE_REFUSED))
                FrameNotify(refused, 11, 0, nullptr);
            break;
        case 7: {
            const int32_t current = CtlPageGetCurrent(FrameGetChild(window, PVP_ITEM_CODE_PAGES));
            // Colours 8 to 11 are past PVP_ITEM_COLORS, and code 8 is a notification other than
            // the choice of a colour.
            const CtlPageNotifyRec page = {current, (rng() & 1) ? FRAME_NOTIFY_EX : 8u, rng() % 12};
            FrameNotify(FrameGetChild(window, PVP_ITEM_CODE_PAGES), CTL_PAGE_NOTIFY_PAGE, uintptr_t(&page), nullptr);
            break;
        }
        default:
            // Passes come only in about one step of nine, so several changes can pile up before
            // the window is processed.
            Pass();
            break;
        }
    }
    // Without this the loop below would pass on an empty list and prove nothing.
    EXPECT_FALSE(w.itemRequests.empty()) << "the steps reached no request";
    for (const PvpItemRequest& r : w.itemRequests) {
        EXPECT_LT(r.base, ITEM_PVP_ITEM_COUNT);
        EXPECT_LE(r.upgrades.size(), 3u);
        // 6 is the highest slot in the table of kinds.
        EXPECT_TRUE(r.slot <= 6 || r.slot == PVP_ITEM_SLOT_NONE) << r.slot;
        EXPECT_TRUE(r.equip == 0 || r.equip == PVP_ITEM_EQUIP_NONE) << r.equip;
    }
    // The window must be gone before w leaves scope, since its procedures read the world.
    FrameDestroy(window);
    Pass();
}

}  // namespace
