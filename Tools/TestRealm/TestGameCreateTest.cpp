// The realm's maps as the client meets them: a play map loads once the
// client has its manifest's files and then sets the world up, and sends a
// player who travels to a district to the instance that holds it; the
// creation map, entered through the creation key, loads at once, then
// answers profession, dye and create requests.
#include "Tools/TestRealm/TestGameCreate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "Base/Os/ExeAddr.h"
#include "Base/Rtl/ByteOrder.h"
#include "Game/Char/CharAppearance.h"
#include "Tools/TestRealm/TestGameMission.h"
#include "Tools/TestRealm/TestWorldScript.h"

namespace {

uint32_t Word(const std::vector<uint8_t>& msg, size_t index) {
    return msg.size() >= 4 * (index + 1) ? ByteGetLe32(msg.data() + 4 * index) : 0xffffffffu;
}

std::vector<uint8_t> Msg(std::initializer_list<uint32_t> words) {
    std::vector<uint8_t> out(words.size() * 4);
    size_t at = 0;
    for (uint32_t w : words) {
        BytePutLe32(out.data() + at, w);
        at += 4;
    }
    return out;
}

// {0x8b, name (20 units), appearance word, 0}.
std::vector<uint8_t> CreateMsg(const std::u16string& name, uint32_t appearance) {
    std::vector<uint8_t> out(4 + 40 + 8, 0);
    BytePutLe32(out.data(), 0x8b);
    for (size_t i = 0; i < name.size() && i < 19; ++i)
        BytePutLe16(out.data() + 4 + 2 * i, name[i]);
    BytePutLe32(out.data() + 44, appearance);
    return out;
}

std::vector<uint8_t> ConnectData(uint32_t key, uint32_t mission) {
    std::vector<uint8_t> data(64, 0);
    BytePutLe32(data.data() + 12, key);
    BytePutLe32(data.data() + 16, mission);
    return data;
}

std::vector<uint32_t> Ids(const std::vector<std::vector<uint8_t>>& messages) {
    std::vector<uint32_t> ids;
    for (const auto& m : messages)
        ids.push_back(Word(m, 0));
    return ids;
}

bool Has(const std::vector<uint32_t>& ids, uint32_t id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

TEST(TestGameMission, APlayMapLoadsOnceItsFilesAreThereAndThenTheWorldIsReady) {
    struct Case {
        const char* what;
        bool worldReady;
        std::vector<uint32_t> afterFiles;
    };
    const Case kCases[] = {
        {"the character set up last", true, {0x194, 0x18d, 0xaa}},
        {"a scene without it", false, {0x194, 0x18d}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        TestMissionScene scene;
        scene.worldReady = c.worldReady;
        const TestGameResponder responder = TestMissionResponder(scene);
        // The entry describes the map and sends its manifest; nothing loads
        // before the client has the files.
        const std::vector<uint32_t> entry = Ids(responder(0, {}, ConnectData(7, 0)));
        EXPECT_TRUE(Has(entry, 0x198));
        EXPECT_TRUE(Has(entry, 0x196));
        EXPECT_FALSE(Has(entry, 0x194));
        EXPECT_FALSE(Has(entry, 0xaa));
        EXPECT_EQ(Ids(responder(0x88, Msg({0x88}), {})), c.afterFiles);
        EXPECT_TRUE(responder(0x88, Msg({0x88}), {}).empty()) << "one load per entry";
    }
    // The creation map loads at once and sets no world up.
    const TestGameResponder responder = TestMissionResponder(TestMissionScene{});
    const std::vector<uint32_t> creation = Ids(responder(0, {}, ConnectData(TEST_REALM_CREATION_KEY, 0)));
    EXPECT_TRUE(Has(creation, 0x194));
    EXPECT_FALSE(Has(creation, 0xaa));
    EXPECT_TRUE(responder(0x88, Msg({0x88}), {}).empty());
}

TEST(TestGameCreate, OnlyACreationHandoverEntersTheCreationMap) {
    const TestGameResponder responder = TestMissionResponder(TestMissionScene{});
    const auto normal = responder(0, {}, ConnectData(7, 0));
    ASSERT_FALSE(normal.empty());
    for (const auto& m : normal)
        EXPECT_NE(Word(m, 0), 0x189u);
    EXPECT_TRUE(responder(0x60, Msg({0x60, 3, 2}), {}).empty()) << "outside the creation map nothing answers";

    const auto creation = responder(0, {}, ConnectData(TEST_REALM_CREATION_KEY, 0));
    ASSERT_FALSE(creation.empty());
    EXPECT_EQ(Word(creation.back(), 0), 0x189u) << "the prompt to create comes once everything else is there";
    bool ready = false, professionSet = false;
    for (const auto& m : creation) {
        ready = ready || Word(m, 0) == 0x18d;
        professionSet = professionSet || (Word(m, 0) == 0xb6 && Word(m, 2) == 1);
    }
    EXPECT_TRUE(ready);
    EXPECT_TRUE(professionSet);
    const auto answer = responder(0x60, Msg({0x60, 3, 9}), {});
    ASSERT_EQ(answer.size(), 1u);
    EXPECT_EQ(Word(answer[0], 0), 0xb6u);
    EXPECT_EQ(Word(answer[0], 2), 9u);
}

TEST(TestGameCreate, RequestsAreAnsweredAsTheServerDoes) {
    TestCreateState state;
    const auto enter = TestCreateEnter(&state);
    ASSERT_FALSE(enter.empty());

    struct Case {
        uint32_t chapter, profession, answered;
    };
    for (const Case& c : {Case{3, 10, 10}, Case{1, 0, 10}, Case{2, 11, 10}, Case{1, 4, 4}}) {
        const auto a = TestCreateAnswer(&state, 0x60, Msg({0x60, c.chapter, c.profession}));
        ASSERT_EQ(a.size(), 1u);
        EXPECT_EQ(Word(a[0], 1), state.scene.agent);
        EXPECT_EQ(Word(a[0], 2), c.answered) << c.profession;
    }

    // A dye comes back as the piece in its slot, replaced with the dye, and
    // the item-changed message that ends the client's request.
    const auto dyed = TestCreateAnswer(&state, 0x84, Msg({0x84, 3, 5}));
    ASSERT_EQ(dyed.size(), 2u);
    EXPECT_EQ(Word(dyed[0], 0), 0x161u);
    EXPECT_EQ(Word(dyed[0], 1), state.scene.firstItem + 3);
    EXPECT_EQ(Word(dyed[1], 0), 0x15au);
    EXPECT_EQ(Word(dyed[1], 1), state.scene.firstItem + 3);
    EXPECT_EQ(Word(dyed[1], 2), state.scene.firstItem + 3);
    EXPECT_EQ(state.dyes[3], 5u);
    // A slot without a piece, or none at all, still ends the request.
    for (const std::vector<uint8_t>& request : {Msg({0x84, 8, 5}), Msg({0x84})}) {
        const auto answer = TestCreateAnswer(&state, 0x84, request);
        ASSERT_EQ(answer.size(), 2u);
        EXPECT_EQ(Word(answer[1], 0), 0x15au);
        EXPECT_NE(Word(answer[1], 1), 0u);
        EXPECT_EQ(Word(answer[1], 1), Word(answer[1], 2));
    }

    const auto taken = TestCreateAnswer(&state, 0x8b, CreateMsg(state.scene.takenName, 0x1234));
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(Word(taken[0], 0), 0x18au);
    EXPECT_EQ(Word(taken[0], 1), TEST_CREATE_NAME_TAKEN);

    const auto created = TestCreateAnswer(&state, 0x8b, CreateMsg(u"Mira Thorn", 0x1234));
    ASSERT_EQ(created.size(), 1u);
    const std::vector<uint8_t>& m = created[0];
    ASSERT_EQ(m.size(), 4u + 16 + 40 + 4 + 4 + 1024);
    EXPECT_EQ(Word(m, 0), 0x187u);
    std::u16string name;
    for (size_t i = 0; i < 20 && ByteGetLe16(m.data() + 20 + 2 * i); ++i)
        name.push_back(char16_t(ByteGetLe16(m.data() + 20 + 2 * i)));
    EXPECT_EQ(name, u"Mira Thorn");
    const uint32_t bytes = ByteGetLe32(m.data() + 64);
    ASSERT_GT(bytes, 0u);
    ASSERT_LE(bytes, 64u) << "the creation screen keeps at most 64 summary bytes";
    SummaryAppearance look{};
    EXPECT_EQ(MissionCliReadAppearance(m.data() + 68, bytes, &look, nullptr), 1);
    // The same name again is taken now.
    EXPECT_EQ(Word(TestCreateAnswer(&state, 0x8b, CreateMsg(u"Mira Thorn", 1))[0], 0), 0x18au);
    EXPECT_EQ(state.created.size(), 1u);
}

// With the account's slots full every name is refused for want of a slot
// (a taken name is still refused as taken), and nothing is created.
TEST(TestGameCreate, FullSlotsRefuseEveryNewCharacter) {
    TestMissionScene scene;
    scene.creationSlotsFull = true;
    const TestGameResponder responder = TestMissionResponder(scene);
    ASSERT_FALSE(responder(0, {}, ConnectData(TEST_REALM_CREATION_KEY, 0)).empty());
    struct Case {
        std::u16string name;
        uint32_t code;
    };
    for (const Case& c : {Case{u"Mira Thorn", TEST_CREATE_NO_SLOT}, Case{u"Taken Name", TEST_CREATE_NAME_TAKEN},
                          Case{u"Mira Thorn", TEST_CREATE_NO_SLOT}}) {
        const auto answer = responder(0x8b, CreateMsg(c.name, 0x1234), {});
        ASSERT_EQ(answer.size(), 1u);
        EXPECT_EQ(Word(answer[0], 0), 0x18au);
        EXPECT_EQ(Word(answer[0], 1), c.code);
    }
}

TEST(TestGameCreate, ACreatedCharacterIsSentOnToPlayWhenItTravels) {
    TestMissionScene scene;
    scene.playAddr = 0x7F000003;
    scene.playKey = 0x2002;
    const TestGameResponder responder = TestMissionResponder(scene);
    const std::vector<uint8_t> travel = Msg({0xb1, 12, 2, 0, 1, 0});
    responder(0, {}, ConnectData(7, 0));
    EXPECT_TRUE(responder(0xb1, travel, {}).empty()) << "outside the creation map nothing answers";
    responder(0, {}, ConnectData(TEST_REALM_CREATION_KEY, 0));
    EXPECT_TRUE(responder(0xb1, travel, {}).empty()) << "nothing was created yet";
    ASSERT_EQ(Word(responder(0x8b, CreateMsg(u"Mira Thorn", 1), {})[0], 0), 0x187u);

    struct Case {
        uint32_t id;
        std::vector<uint8_t> msg;
        uint32_t map;
    };
    const Case kCases[] = {{0xb1, travel, 12}, {0xb2, Msg({0xb2, 0}), 0}, {0xb1, Msg({0xb1, 900, 2, 0, 1, 0}), 0}};
    for (const Case& c : kCases) {
        const auto answer = responder(c.id, c.msg, {});
        ASSERT_EQ(answer.size(), 1u) << c.id;
        const std::vector<uint8_t>& m = answer[0];
        ASSERT_EQ(m.size(), 4u + 24 + 5 * 4);
        EXPECT_EQ(Word(m, 0), 0x1a4u);
        ExeAddr address;
        memcpy(&address, m.data() + 4, sizeof(address));
        char16_t text[32] = {};
        ExeAddrToString(&address, text, 32, 0);
        EXPECT_EQ(std::u16string(text).substr(0, 9), u"127.0.0.3");
        EXPECT_EQ(ByteGetLe32(m.data() + 28), scene.playKey);
        EXPECT_EQ(ByteGetLe32(m.data() + 36), c.map) << c.id;
    }
}

// The district selector's travel (0xb1 {map, territory, district,
// language, option}) from either instance reaches the other: district 2 is
// the second instance's, every other the first's; each instance tells the
// client its district with the map's information (0x198).
TEST(TestGameCreate, ADistrictTravelGoesToTheInstanceThatHoldsTheDistrict) {
    TestMissionScene scene;
    scene.playAddr = 0x7F000003;
    scene.playKey = 0x2002;
    scene.secondKey = 0x2002;
    scene.homeAddr = 0x7F000002;
    scene.homeKey = 0;
    scene.world = std::make_shared<TestWorldScript>(TestWorldFacts{});
    const TestGameResponder responder = TestMissionResponder(scene);
    struct Case {
        uint32_t key;            // the instance the client is in
        uint32_t shownDistrict;  // word 4 of its 0x198
        uint32_t travelTo;       // the district chosen
        const char16_t* addr;
        uint32_t serverKey;
    };
    const Case kCases[] = {{0, 1, 2, u"127.0.0.3", 0x2002}, {0x2002, 2, 1, u"127.0.0.2", 0}};
    for (const Case& c : kCases) {
        const auto entry = responder(0, {}, ConnectData(c.key, 0));
        const auto info = std::find_if(entry.begin(), entry.end(), [](const auto& m) { return Word(m, 0) == 0x198; });
        ASSERT_NE(info, entry.end()) << c.key;
        EXPECT_EQ(Word(*info, 4), c.shownDistrict) << c.key;
        const auto answer = responder(0xb1, Msg({0xb1, 0, 2, c.travelTo, 0, 0}), {});
        ASSERT_EQ(answer.size(), 1u) << c.key;
        EXPECT_EQ(Word(answer[0], 0), 0x1a4u);
        ExeAddr address;
        memcpy(&address, answer[0].data() + 4, sizeof(address));
        char16_t text[32] = {};
        ExeAddrToString(&address, text, 32, 0);
        EXPECT_EQ(std::u16string(text).substr(0, 9), c.addr) << c.key;
        EXPECT_EQ(ByteGetLe32(answer[0].data() + 28), c.serverKey) << c.key;
    }
    EXPECT_TRUE(responder(0xb1, Msg({0xb1, 0, 2}), {}).empty()) << "a cut travel request";
    scene.homeAddr = 0;
    EXPECT_TRUE(TestMissionResponder(scene)(0xb1, Msg({0xb1, 0, 2, 2, 0, 0}), {}).empty())
        << "a realm of one instance";
}

// With a hold the second instance's load waits until it is released, then
// goes out once, to the client that entered, world set up last; the first
// instance's load goes out at once.
TEST(TestGameMission, AHeldLoadGoesOutOnceReleasedToItsClient) {
    TestMissionScene scene;
    scene.secondKey = 0x2002;
    scene.hold = std::make_shared<TestHeldLoad>();
    const TestGameResponder responder = TestMissionResponder(scene);
    const std::vector<uint8_t> home = ConnectData(0, 0), second = ConnectData(0x2002, 0);
    responder(0, {}, home);
    EXPECT_EQ(Ids(responder(0x88, Msg({0x88}), home)), (std::vector<uint32_t>{0x194, 0x18d, 0xaa}));
    responder(0, {}, second);
    EXPECT_TRUE(responder(0x88, Msg({0x88}), second).empty()) << "held";
    EXPECT_TRUE(scene.hold->Take(second).empty()) << "not released yet";
    scene.hold->Release();
    EXPECT_TRUE(scene.hold->Take(home).empty()) << "another client";
    const auto load = scene.hold->Take(second);
    ASSERT_FALSE(load.empty());
    EXPECT_EQ(Word(load[0], 0), 0x194u);
    EXPECT_EQ(Word(load[0], 1), 0x2001u) << "the second instance's map";
    EXPECT_EQ(Ids(load).back(), 0xaau);
    EXPECT_TRUE(scene.hold->Take(second).empty()) << "once";
}

// An observer's realm says so in the map's information (0x198's last word),
// on every entry; a player's says 0.
TEST(TestGameCreate, TheMapsInformationSaysWhetherThePlayerObserves) {
    for (const bool observer : {false, true}) {
        TestMissionScene scene;
        scene.observer = observer;
        const TestGameResponder responder = TestMissionResponder(scene);
        for (int entry = 0; entry < 2; ++entry) {
            const auto sent = responder(0, {}, ConnectData(7, 0));
            const auto info = std::find_if(sent.begin(), sent.end(), [](const auto& m) { return Word(m, 0) == 0x198; });
            ASSERT_NE(info, sent.end()) << observer;
            ASSERT_EQ(info->size(), 7 * 4u);
            EXPECT_EQ(Word(*info, 6), observer ? 1u : 0u) << "entry " << entry;
        }
    }
}

}  // namespace
