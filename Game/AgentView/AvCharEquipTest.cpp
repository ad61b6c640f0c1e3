/*
 * Equips weapons, sets status words and attaches link objects on the view of agent 41, then reads
 * back its stance, sound class, slots and link object counts. Both fixtures copy the world that
 * the base SetUp leaves and swap in callbacks of their own. Those lambdas capture nothing, so they
 * reach the test's data through file-level variables that must be set before a call runs them.
 * Equip changes and aura events are checked after a Frame, status changes right after the call.
 */
#include "Game/AgentView/AvChar.h"

#include "Game/AgentView/AvCharTestUtil.h"

#include <map>
#include <utility>

namespace {

// Items the item client knows, by id: {type, value 587}.
const std::map<uint32_t, std::pair<uint32_t, uint32_t>> kItems = {
    {100, {2, 0}},    // a sword
    {101, {5, 0}},    // a bow
    {102, {22, 9}},   // a staff with sound kind 9
    {103, {24, 0}},   // a shield
    {104, {27, 0}},   // a dagger
    {105, {36, 0}},   // a spear
    {106, {26, 0}},   // a wand without a sound kind
};

// Points at the running fixture's map, keyed by composite and slot, so that the setEquipSlot
// lambda can record its writes. It is set in SetUp and null again after TearDown.
std::map<std::pair<uintptr_t, uint32_t>, uint32_t>* s_slots = nullptr;

class AvCharEquipTest : public AvCharTest {
protected:
    void SetUp() override {
        AvCharTest::SetUp();
        s_slots = &slots;
        AvCharWorld w = AvCharGetWorld();
        w.itemType = [](uint32_t item) {
            auto it = kItems.find(item);
            // This result makes EquipItem refuse the item. Item 0 does not get here: ItemType
            // answers for it first.
            return it == kItems.end() ? AV_CHAR_ITEM_NONE : it->second.first;
        };
        w.itemValue = [](uint32_t item, uint32_t modifier) {
            auto it = kItems.find(item);
            // The double-handed query (598) gets 0 here, as does 587 for the wand, which sends
            // SetWeapons to its default sound 14.
            return it != kItems.end() && modifier == 587 ? it->second.second : 0u;
        };
        w.setEquipSlot = [](uintptr_t composite, uint32_t slot, uint32_t item) { (*s_slots)[{composite, slot}] = item; };
        AvCharSetWorld(w);
        view = Add(41, kAvTestWolfClass, 0);
        Frame();
    }
    void TearDown() override {
        s_slots = nullptr;
        AvCharTest::TearDown();
    }
    // Gives 0 both for a slot written with 0 and for one without a write; look in slots itself to
    // tell them apart.
    uint32_t Slot(uint32_t slot) const {
        auto it = slots.find({view->Composite(), slot});
        return it == slots.end() ? 0 : it->second;
    }

    std::map<std::pair<uintptr_t, uint32_t>, uint32_t> slots;
    AvChar* view = nullptr;
};

// One view runs through the rows, so each row sets both hands to replace the weapons of the row
// before. For {100, 103} the main type 2 gives stance 2 and sound 2, then the off-hand type 24
// turns the stance to 1 and leaves the sound.
TEST_F(AvCharEquipTest, WeaponsSetTheStanceAndSound) {
    struct Case {
        uint32_t main, off;
        uint32_t stance, sound;
    } kCases[] = {
        {100, 0, 2, 2},    {101, 0, 4, 1},   {102, 0, 7, 9},  {106, 0, 8, 14}, {104, 0, 2, 7},
        {100, 103, 1, 2},  // a shield makes the stance 1 ...
        {102, 103, 7, 9},  // ... but not with a staff
        {105, 103, 11, 6}, // ... nor with a spear
        {0, 0, 0, 0},
    };
    for (const Case& c : kCases) {
        AvCharEquip(41, 0, c.main);
        AvCharEquip(41, 1, c.off);
        Frame();
        EXPECT_EQ(view->Stance(), c.stance) << c.main << " " << c.off;
        EXPECT_EQ(view->WeaponSound(), c.sound) << c.main << " " << c.off;
        EXPECT_EQ(Slot(0), c.main);
        EXPECT_EQ(Slot(1), c.off);
    }
}

TEST_F(AvCharEquipTest, UnknownItemsAndSlotsChangeNothing) {
    AvCharEquip(41, 0, 100);
    Frame();
    AvCharEquip(41, 0, 999);  // the item client does not know it
    AvCharEquip(41, 9, 100);  // past the composite's slots
    AvCharEquip(41, 0xffffffff, 100);
    AvCharUnequip(41, 7);
    Frame();
    EXPECT_EQ(Slot(0), 100u);
    EXPECT_EQ(view->MainType(), 2u);
    EXPECT_EQ(view->Stance(), 2u);
    // Slot(9) would be 0 even after a wrong write of item 0, so the key itself is looked for.
    EXPECT_EQ(slots.count({view->Composite(), 9}), 0u);
    AvCharUnequip(41, 0);
    Frame();
    EXPECT_EQ(Slot(0), 0u);
    EXPECT_EQ(view->MainType(), AV_CHAR_ITEM_NONE);
    EXPECT_EQ(view->Stance(), 0u);
}

// For 3u << 16 the kind is 3: over type 2 the table gives stance 1, over the bow's type 5 no
// stance is chosen and the bow's 4 stays. 2u << 24 leaves the first kind 0, and the second kind 2
// with type 2 gives 9.
TEST_F(AvCharEquipTest, OverridesByTheStatusWord) {
    struct Case {
        uint32_t main;
        uint32_t status;
        uint32_t stance;
    } kCases[] = {
        {100, 3u << 16, 1},      // kind 3 over a sword: stance 1
        {104, 3u << 16, 1},      // over a dagger too
        {101, 3u << 16, 4},      // over a bow: nothing changes
        {101, 1u << 16, 11},     // kind 1
        {100, 2u << 24, 9},      // second kind 2 over a sword
        {101, 0, 4},             // no override: the weapon's own stance
    };
    for (const Case& c : kCases) {
        // Without this the previous row's override would still be on while the next weapon is
        // equipped, and EquipItem would take its override path instead of writing the slot.
        AvCharSetStatus(41, 0);
        AvCharEquip(41, 0, c.main);
        Frame();
        AvCharSetStatus(41, c.status);
        EXPECT_EQ(view->Stance(), c.stance) << c.main << " " << std::hex << c.status;
    }
}

}  // namespace

namespace {

// What stopEmitters reports on a detach: the time the object lives on while fading, with 0 for
// immediate removal. The fixture does not reset it, so a test that raises it puts 0 back.
float s_particles = 0;

class AvCharLinkTest : public AvCharTest {
protected:
    void SetUp() override {
        AvCharTest::SetUp();
        AvCharWorld w = AvCharGetWorld();
        w.stopEmitters = [](HModel) { return s_particles; };
        AvCharSetWorld(w);
        view = Add(41, kAvTestWolfClass, 0);
        Frame();
    }
    AvChar* view = nullptr;
};

// The last argument of LinkObjectCount picks the fading objects (true) or the attached ones
// (false). A fading object is not reused, so one kind and id can have one of each.
TEST_F(AvCharLinkTest, AnAuraWithLiveParticlesFadesUntilItsTrigger) {
    const char16_t* aura = fw.figurePath.c_str();
    ASSERT_TRUE(view->AttachLinkObject(1, 7, aura, 1.0f, 0x3));
    ASSERT_TRUE(view->AttachLinkObject(1, 7, aura, 1.0f, 0x3));  // reused
    EXPECT_EQ(view->LinkObjectCount(1, 7, false), 1u);
    s_particles = 0.5f;
    view->DetachLinkObject(1, 7);
    EXPECT_EQ(view->LinkObjectCount(1, 7, true), 1u);
    // Attached again while the old one fades: a second object.
    ASSERT_TRUE(view->AttachLinkObject(1, 7, aura, 1.0f, 0x3));
    EXPECT_EQ(view->LinkObjectCount(1, 7, false), 1u);
    EXPECT_EQ(view->LinkObjectCount(1, 7, true), 1u);
    Run(0.4f);
    EXPECT_EQ(view->LinkObjectCount(1, 7, true), 1u);
    // 0.4 + 0.2 passes the 0.5 reported at the detach, so the fading object goes while the newer
    // one stays.
    Run(0.2f);
    EXPECT_EQ(view->LinkObjectCount(1, 7, true), 0u);  // trigger 21
    EXPECT_EQ(view->LinkObjectCount(1, 7, false), 1u);
    // Without live particles a detach is immediate.
    s_particles = 0;
    view->DetachLinkObject(1, 7);
    EXPECT_EQ(view->LinkObjectCount(1, 7, false) + view->LinkObjectCount(1, 7, true), 0u);
}

// Lets the auraFile lambda reach the fixture's path; it must be set before aura 12 is looked up,
// since the lambda dereferences it.
std::u16string* s_auraPath = nullptr;

TEST_F(AvCharLinkTest, AurasComeAndGoAsEffects) {
    s_auraPath = &fw.figurePath;
    AvCharWorld w = AvCharGetWorld();
    w.auraFile = [](uint32_t aura) { return aura == 12 ? s_auraPath->c_str() : nullptr; };
    AvCharSetWorld(w);
    AvCharAura(41, 12, true);
    AvCharAura(41, 13, true);  // no file: nothing
    Frame();
    EXPECT_EQ(view->LinkObjectCount(1, 12, false), 1u);
    EXPECT_EQ(view->LinkObjectCount(1, 13, false), 0u);
    s_particles = 0.3f;
    AvCharAura(41, 12, false);
    Frame();
    EXPECT_EQ(view->LinkObjectCount(1, 12, true), 1u);
    Run(0.5f);
    EXPECT_EQ(view->LinkObjectCount(1, 12, true), 0u);
    s_particles = 0;
    s_auraPath = nullptr;
}

// Death takes effect within AvCharSetStatus, so the counts are read without a Frame.
TEST_F(AvCharLinkTest, TheDeadTakeNoLinkObjects) {
    const char16_t* file = fw.figurePath.c_str();
    ASSERT_TRUE(view->AttachLinkObject(3, 1, file, 1.0f, 0x3));
    ASSERT_TRUE(view->AttachLinkObject(1, 2, file, 1.0f, 0x3));
    AvCharSetStatus(41, AV_CHAR_STATUS_DEAD);
    EXPECT_EQ(view->LinkObjectCount(3, 1, false), 0u);  // the marker goes, the aura stays
    EXPECT_EQ(view->LinkObjectCount(1, 2, false), 1u);
    // Kind 1 is refused here although an attached object of that kind outlives the death: the
    // check is on new attachments.
    EXPECT_FALSE(view->AttachLinkObject(1, 3, file, 1.0f, 0x3));
    EXPECT_EQ(view->LinkObjectCount(1, 3, false), 0u);
}

}  // namespace
