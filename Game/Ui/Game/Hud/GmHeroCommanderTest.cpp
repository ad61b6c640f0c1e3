// The hero commander slots over a party of the test's: slots taken lowest
// first, a leaving hero frees its slot and renumbers the later ones, other
// players' heroes are not counted, and a party listing more heroes than
// there are slots leaves the rest out.
#include "Game/Ui/Game/Hud/GmHeroCommander.h"

#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/Frame.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

constexpr uint32_t kMe = 3, kOtherPlayer = 4;

struct Fake {
    std::vector<PartyHeroEntry> party;
    std::map<uint32_t, uint32_t> agents;  // hero -> agent
    std::vector<uint32_t> visiblePrefs;
    std::vector<std::pair<uint32_t, uint32_t>> heard;  // {msg, data}
};
Fake* s_fake = nullptr;

int32_t Listener(const FrameMsgHdr& hdr, void* data, void* out) {
    // The data pointer carries the id itself, so it is converted to a number and not dereferenced.
    if (hdr.msgId == GM_MSG_HERO_COMMANDER_SHOW || hdr.msgId == GM_MSG_HERO_COMMANDER_RENUMBERED)
        s_fake->heard.push_back({hdr.msgId, uint32_t(reinterpret_cast<uintptr_t>(data))});
    return FrameCallBase(hdr, data, out);
}

class GmHeroCommanderTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        // Set before the world and the listener are installed, since both read through this
        // pointer.
        s_fake = &m_fake;
        GmContextCreate();
        GmHeroCommanderWorld w{};
        w.partyHero = [](uint32_t position) -> const PartyHeroEntry* {
            return position < s_fake->party.size() ? &s_fake->party[position] : nullptr;
        };
        w.ownPlayer = [] { return kMe; };
        w.windowVisible = [](uint32_t pref) {
            return std::find(s_fake->visiblePrefs.begin(), s_fake->visiblePrefs.end(), pref) !=
                   s_fake->visiblePrefs.end();
        };
        w.heroAgent = [](uint32_t hero) {
            auto it = s_fake->agents.find(hero);
            return it == s_fake->agents.end() ? 0u : it->second;
        };
        // w is a local; this works because the call copies the struct.
        GmHeroCommanderSetWorld(&w);
        m_listener = FrameCreate(0, 0, 99, Listener, 0, nullptr);
        FrameRegisterMsg(m_listener, GM_MSG_HERO_COMMANDER_SHOW);
        FrameRegisterMsg(m_listener, GM_MSG_HERO_COMMANDER_RENUMBERED);
    }
    // Undoes SetUp in reverse: the listener goes while s_fake is still set, and the client's
    // functions are back before the fixture's data goes.
    void TearDown() override {
        FrameDestroy(m_listener);
        GmHeroCommanderSetWorld(nullptr);
        GmContextDestroy();
        s_fake = nullptr;
        CtlTest::TearDown();
    }
    // Agent ids are the hero id plus 1000, so a test can tell whether a broadcast carried the hero
    // or the agent. Joining appends to the party and leaves the slots alone until a refresh.
    void Join(uint32_t hero, uint32_t owner = kMe) {
        m_fake.party.push_back({1000 + hero, owner, hero, 0, 0, 0});
        m_fake.agents[hero] = 1000 + hero;
    }
    // Takes the hero out of the party list alone. Its agent entry, record and slot remain, as they
    // do between a party change and the call that handles it.
    void Leave(uint32_t hero) {
        std::erase_if(m_fake.party, [hero](const PartyHeroEntry& e) { return e.heroId == hero; });
    }
    static std::vector<uint32_t> Slots() {
        const GmContext* c = GmContextGet();
        return std::vector<uint32_t>(std::begin(c->heroCommanderSlot), std::end(c->heroCommanderSlot));
    }
    Fake m_fake;
    FrameId m_listener = 0;
};

TEST_F(GmHeroCommanderTest, ALeavingHeroFreesItsSlotAndRenumbersTheLaterOnes) {
    Join(21);
    Join(22);
    Join(23);
    GmHeroCommanderRefresh();
    EXPECT_EQ(Slots(), (std::vector<uint32_t>{21, 22, 23, 0, 0, 0, 0}));
    EXPECT_EQ(GmHeroCommanderFind(23)->a, 2u);
    EXPECT_EQ(GmHeroCommanderFind(23)->b, 2u);
    EXPECT_TRUE(m_fake.heard.empty()) << "no commander window is visible";

    Leave(22);
    EXPECT_TRUE(GmHeroCommanderRemove(22));
    // Slot 1 becomes a hole and 23 stays in slot 2: roster indices close up, slots do not.
    EXPECT_EQ(Slots(), (std::vector<uint32_t>{21, 0, 23, 0, 0, 0, 0}));
    EXPECT_EQ(GmHeroCommanderFind(23)->a, 1u);
    EXPECT_EQ(GmHeroCommanderFind(21)->a, 0u);
    using E = std::pair<uint32_t, uint32_t>;
    // 1023 is the agent of hero 23, whose index fell from 2 to 1. Hero 21 stood before the removed
    // one, so nothing is sent for it.
    EXPECT_EQ(m_fake.heard, (std::vector<E>{{GM_MSG_HERO_COMMANDER_RENUMBERED, 1023}}));
    EXPECT_FALSE(GmHeroCommanderRemove(22));

    Join(24);
    GmHeroCommanderRefresh();
    // The party is now 21, 23, 24, so the newcomer is third in the roster yet takes the hole at
    // slot 1. Slot and roster index are independent.
    EXPECT_EQ(GmHeroCommanderFind(24)->b, 1u) << "the lowest free slot";
    EXPECT_EQ(GmHeroCommanderFind(24)->a, 2u);
    EXPECT_EQ(GmHeroCommanderGetSlot(1)->key, 24u);
    EXPECT_EQ(GmHeroCommanderGetSlot(7), nullptr);
    EXPECT_EQ(GmHeroCommanderGetSlot(3), nullptr);
    uint32_t index = 0;
    std::vector<uint32_t> order;
    while (const GmCommanderRecord* r = GmHeroCommanderEnum(&index))
        order.push_back(r->key);
    // The order is by slot, skipping the free ones; by roster or by hero id it would be 21, 23,
    // 24.
    EXPECT_EQ(order, (std::vector<uint32_t>{21, 24, 23}));
}

TEST_F(GmHeroCommanderTest, ARefreshKeepsTheSlotsAndAnnouncesVisibleWindows) {
    Join(21);
    // Placed between the two own heroes, so that counting it by mistake would give hero 22 index 2
    // instead of 1.
    Join(30, kOtherPlayer);  // not counted
    Join(22);
    GmHeroCommanderRefresh();
    EXPECT_EQ(GmHeroCommanderFind(30), nullptr);
    EXPECT_EQ(GmHeroCommanderFind(22)->a, 1u);
    // Made visible after the first refresh, which therefore announced nothing. The second one
    // finds slot 1, hero 22, visible and sends exactly one message.
    m_fake.visiblePrefs = {GmHeroCommanderWindowPref(1)};
    const std::vector<uint32_t> before = Slots();
    GmHeroCommanderRefresh();
    EXPECT_EQ(Slots(), before);
    using E = std::pair<uint32_t, uint32_t>;
    EXPECT_EQ(m_fake.heard, (std::vector<E>{{GM_MSG_HERO_COMMANDER_SHOW, 22}}));
    // Checks both ends of each run of preferences, around the jump from 56 to 97.
    EXPECT_EQ(GmHeroCommanderWindowPref(0), 54u);
    EXPECT_EQ(GmHeroCommanderWindowPref(2), 56u);
    EXPECT_EQ(GmHeroCommanderWindowPref(3), 97u);
    EXPECT_EQ(GmHeroCommanderWindowPref(6), 100u);
    // A hero the party does not list as the player's gets no place.
    EXPECT_EQ(GmHeroCommanderSetRosterIndex(30), nullptr);
    EXPECT_EQ(GmHeroCommanderSetRosterIndex(22)->a, 1u);
}

TEST_F(GmHeroCommanderTest, HeroesBeyondTheSevenSlotsAreLeftOut) {
    // Nine heroes for seven slots: 21 to 27 fill them, 28 and 29 are left over.
    for (uint32_t hero = 21; hero <= 29; ++hero)
        Join(hero);
    GmHeroCommanderRefresh();
    EXPECT_EQ(Slots(), (std::vector<uint32_t>{21, 22, 23, 24, 25, 26, 27}));
    EXPECT_EQ(GmHeroCommanderFind(28), nullptr);
    // This call does not consult the party, so the refusal comes from the slots alone.
    EXPECT_EQ(GmHeroCommanderGetOrCreate(28), nullptr) << "a full table";
    // A hero whose record went before the party said so is not announced.
    m_fake.agents.erase(27);
    Leave(21);
    EXPECT_TRUE(GmHeroCommanderRemove(21));
    // Removing 21 lowers six heroes, 22 to 27. Hero 27 has no agent, which leaves five messages.
    EXPECT_EQ(m_fake.heard.size(), 5u);  // 22 .. 26, not 27
    // The missing agent suppresses just the message; the index still drops from 6 to 5.
    EXPECT_EQ(GmHeroCommanderFind(27)->a, 5u);
}

}  // namespace
