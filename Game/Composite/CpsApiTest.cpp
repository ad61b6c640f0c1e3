#include "Game/Composite/CpsApi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Base/Rtl/LogTestUtil.h"
#include "Game/Composite/CpsBase.h"
#include "Game/Composite/CpsModelOps.h"
#include "Game/Composite/CpsModelOpsTestUtil.h"
#include "Game/Composite/CpsPlayer.h"
#include "Game/Composite/Data/CpsDataTestUtil.h"
#include "Game/Const/CharData.h"
#include "Game/Const/ConstItem.h"
#include "Game/Const/ConstVisual.h"

namespace {

// Model calls recorded instead of made (CpsModelOpsTestUtil.h).
using Recorder = TestCompositeRecorder;

// Makes a handle value that is not null without any model behind it; good for comparing, not for
// passing to Of.
HModel AsHandle(uintptr_t id) {
    return reinterpret_cast<HModel>(id);
}
TestCompositeModel& Of(HModel model) {
    return TestCompositeModelOf(model);
}
const CompositeModelOps& kFakeOps = TestCompositeRecordingOps();

std::map<uint32_t, ItemData> s_items;
// Null plays the part of an item the client does not know. The pointer leads into the map, whose
// entries stay in place when others are added.
const ItemData* FakeItem(uint32_t itemId) {
    auto found = s_items.find(itemId);
    return found == s_items.end() ? nullptr : &found->second;
}

// Global because the requester is a plain function pointer: the lambda that fills it in SetUp
// cannot capture the fixture.
std::vector<uint32_t> s_requests;

// Height is signed and kept in four bits: -8 is stored as 8 and 7 as 7, which the mask ensures.
uint32_t Appearance(unsigned race, unsigned sex, unsigned profession, unsigned face = 0, unsigned hairStyle = 0,
                    int height = 0) {
    return CharDataAppearanceSet(COMPOSITE_APP_RACE, race) | CharDataAppearanceSet(COMPOSITE_APP_SEX, sex) |
           CharDataAppearanceSet(COMPOSITE_APP_PROFESSION, profession) |
           CharDataAppearanceSet(COMPOSITE_APP_FACE, face) | CharDataAppearanceSet(COMPOSITE_APP_HAIR_STYLE, hairStyle) |
           CharDataAppearanceSet(COMPOSITE_APP_HEIGHT, uint32_t(height) & 0xF);
}

// Geometry file ids that say what they are: 0xRSPTTI (race, sex, profession, type, index).
uint32_t GeometryOf(unsigned race, unsigned sex, unsigned prof, unsigned type, unsigned index = 0) {
    // GeometryOf(2, 1, 4, 10, 1) is 0x1214A1. The type has a single hex digit, so types above 15
    // would spill into the profession: type 17 of profession 1 would read as type 1 of profession
    // 2. Pieces of such types use ids of their own, such as 0x700000.
    return 0x100000 + (race << 16) + (sex << 12) + (prof << 8) + (type << 4) + index;
}

class CpsApiTest : public ::testing::Test {
protected:
    // The recorder goes in first, so that no composite can reach the real model calls.
    void SetUp() override {
        TestCompositeRecorderInstall(&m_rec);
        CompositeSetItemSource(FakeItem);
        CompositeSetFileRequester([](uint32_t id) { s_requests.push_back(id); });
        s_requests.clear();
        s_items.clear();
        m_log = LogQueueCreate(0);
    }
    void TearDown() override {
        // Must come first: it releases a composite still set as current while the recorder is
        // installed, so that its model is closed there and not counted as left open.
        CompositeReset();
        CompositeSetItemSource(nullptr);
        CompositeSetFileRequester(nullptr);
        LogQueueDestroy(m_log);
        // Catches handles leaked by the module as well as by the test itself.
        EXPECT_TRUE(m_rec.models.empty()) << "models left open";
        EXPECT_EQ(m_rec.strayCalls, 0u);
        TestCompositeRecorderInstall(nullptr);
    }
    // Pieces for (race, profession) of both sexes; two faces and hair styles each.
    void AddCharacter(TestCompositeData* data, unsigned race, unsigned prof) {
        // One skeleton record serves both sexes, with file slot 0 for sex 0 and slot 5 for sex 1.
        TestCompositeItem skeleton;
        skeleton.type = 1;
        skeleton.profession = prof;
        skeleton.file[0] = GeometryOf(race, 0, prof, 1);
        skeleton.file[5] = GeometryOf(race, 1, prof, 1);
        data->AddToList(race, prof, 1, data->AddItem(skeleton));
        // Faces and hair have types of their own for each sex: 11 and 13 for sex 0, 10 and 12 for
        // sex 1. Only the file slot of that sex is filled, so a piece picked for the wrong sex
        // would have no geometry.
        for (unsigned sex = 0; sex < 2; ++sex)
            for (unsigned type : {sex ? 10u : 11u, sex ? 12u : 13u})
                for (unsigned index = 0; index < 2; ++index) {
                    TestCompositeItem piece;
                    piece.type = type;
                    piece.profession = prof;
                    piece.file[sex ? 5 : 0] = GeometryOf(race, sex, prof, type, index);
                    data->AddToList(race, prof, type, data->AddItem(piece));
                }
        // Body pieces are shared records again. The texture ids are two apart, 0x900006 for type 3
        // and 0x900008 for type 4, which keeps id + 1 free for the half-size companion.
        for (unsigned type : {3u, 4u, 5u, 6u}) {
            TestCompositeItem piece;
            piece.type = type;
            piece.profession = prof;
            piece.file[0] = GeometryOf(race, 0, prof, type);
            piece.file[5] = GeometryOf(race, 1, prof, type);
            piece.file[3] = 0x900000 + type * 2;  // a skin texture
            data->AddToList(race, prof, type, data->AddItem(piece));
        }
    }
    std::vector<std::string> Log() { return TestLogTake(m_log); }

    Recorder m_rec;
    LogQueue* m_log = nullptr;
};

// Takes the data file through its three conditions in one run: missing, corrupt and good.
TEST_F(CpsApiTest, WithoutTheDataFileCompositesHaveNoFigureUntilItArrives) {
    TestDefaultArchive archive("hm-cps-api");
    ASSERT_TRUE(archive.Made());
    CompositeInit();
    EXPECT_FALSE(CompositeIsReady());
    EXPECT_EQ(s_requests, std::vector<uint32_t>{COMPOSITE_DATA_FILE_ID});
    // Starts as something other than null, so the check after the call proves that the null was
    // written.
    HModel model = AsHandle(1);
    HCompositePlayer player = CompositeCreatePlayer(0, 0, Appearance(0, 0, 1), {0, 0, 0}, &model, nullptr);
    EXPECT_EQ(model, nullptr);
    // The file is still missing, so this must neither load nor ask again; the request count
    // further down would show it.
    CompositeUpdate();
    HandleClose(HandleRecOf(player));

    // A corrupt copy arrives: it is removed and asked for again.
    const uint8_t corrupt[] = {1, 0xFF};
    HFile file = FileOpenId(COMPOSITE_DATA_FILE_ID, FILE_OPEN_WRITE | FILE_OPEN_RESIZE, nullptr);
    ASSERT_TRUE(FileWrite(file, corrupt, sizeof corrupt));
    HandleClose(HandleRecOf(file));
    CompositeUpdate();
    EXPECT_FALSE(CompositeIsReady());
    EXPECT_FALSE(FileExistsId(nullptr, COMPOSITE_DATA_FILE_ID, 0));
    // One request came from CompositeInit and one from the corrupt copy.
    EXPECT_EQ(s_requests.size(), 2u);

    TestCompositeData data;
    AddCharacter(&data, 0, 1);
    const std::vector<uint8_t> bytes = data.Bytes();
    file = FileOpenId(COMPOSITE_DATA_FILE_ID, FILE_OPEN_WRITE | FILE_OPEN_RESIZE, nullptr);
    ASSERT_TRUE(FileWrite(file, bytes.data(), uint32_t(bytes.size())));
    HandleClose(HandleRecOf(file));
    CompositeUpdate();
    EXPECT_TRUE(CompositeIsReady());
    // The first player was made before the data and has no figure, so a new one is created to see
    // the effect of the load.
    player = CompositeCreatePlayer(0, 0, Appearance(0, 0, 1), {0, 0, 0}, &model, nullptr);
    EXPECT_NE(model, nullptr);
    kFakeOps.close(model);
    HandleClose(HandleRecOf(player));
}

TEST_F(CpsApiTest, HeightScalesSpanTheProfessionsRange) {
    struct Case {
        unsigned sex;
        int height;
        float scale;
    };
    // Heights -8 to 7 are 15 equal steps across a range of 0.16. Height 0 is step 8, which for sex
    // 0 gives 0.92 + 8 * 0.16 / 15, about 1.005.
    const Case cases[] = {{0, -8, 0.92f}, {0, 7, 1.08f}, {1, -8, 0.86f}, {1, 7, 1.02f}, {0, 0, 0.92f + 8 * 0.16f / 15}};
    for (const Case& c : cases)
        EXPECT_NEAR(CompositeHeightScale(Appearance(0, c.sex, 0, 0, 0, c.height), c.sex, 0), c.scale, 1e-5)
            << c.sex << " " << c.height;
}

TEST_F(CpsApiTest, LinkedModelsAreScaledByTheCharactersSize) {
    // The scale is 1 at 48, 60 and 96 units and differs only outside them. 30 and 40 units give
    // the same 0.8, so it does not keep shrinking with the height.
    const std::pair<float, float> cases[] = {{40, 0.8f}, {48, 1.0f}, {60, 1.0f}, {96, 1.0f}, {120, 1.2f}, {30, 0.8f}};
    for (auto [h, s] : cases)
        EXPECT_FLOAT_EQ(CompositeLinkScaleForHeight(h), s) << h;
}

TEST_F(CpsApiTest, PlayersOfEveryRaceAndSexGetTheirPiecesGeometry) {
    TestCompositeData data;
    // Profession 1 and 4 for each of the three races: with both sexes, twelve kinds of character
    // are created below.
    for (unsigned race = 0; race < 3; ++race)
        for (unsigned prof : {1u, 4u})
            AddCharacter(&data, race, prof);
    ASSERT_TRUE(data.Load());
    for (unsigned race = 0; race < 3; ++race)
        for (unsigned sex = 0; sex < 2; ++sex)
            for (unsigned prof : {1u, 4u}) {
                SCOPED_TRACE(testing::Message() << race << "/" << sex << "/" << prof);
                // Emptied for every character, so that the count of one combine below belongs to
                // this one alone.
                m_rec.combines.clear();
                HModel model = nullptr;
                // Face 1 and hair style 3 are asked for. The lists hold only two styles, and the
                // piece expected for style 3 is the one at index 1.
                HCompositePlayer player =
                    CompositeCreatePlayer(0, 0, Appearance(race, sex, prof, 1, 3), {0, 0, 0}, &model, nullptr);
                ASSERT_NE(model, nullptr);
                EXPECT_EQ(Of(model).file, GeometryOf(race, sex, prof, 1));
                EXPECT_TRUE(Of(model).composite);
                CompositeUpdate();
                ASSERT_EQ(m_rec.combines.size(), 1u);
                // The whole list is compared, so the order counts: face, hair, then body types 3,
                // 5, 6 and 4.
                const std::vector<uint32_t> expected = {
                    GeometryOf(race, sex, prof, sex ? 10 : 11, 1), GeometryOf(race, sex, prof, sex ? 12 : 13, 1),
                    GeometryOf(race, sex, prof, 3), GeometryOf(race, sex, prof, 5), GeometryOf(race, sex, prof, 6),
                    GeometryOf(race, sex, prof, 4)};
                EXPECT_EQ(m_rec.combines[0], expected);
                CompositeUpdate();  // nothing changed: no second combine
                EXPECT_EQ(m_rec.combines.size(), 1u);
                kFakeOps.close(model);
                HandleClose(HandleRecOf(player));
            }
    // Each combination has pieces of its own here, so any substitution in the log would mean that
    // a lookup went wrong.
    for (const std::string& line : Log())
        EXPECT_EQ(line.find("Substituting"), std::string::npos) << line;
}

TEST_F(CpsApiTest, AMissingCombinationIsSubstitutedOnceAndOutOfRangeValuesStartFromZero) {
    TestCompositeData data;
    // Only race 2 with profession 4 exists, so any other request has to end there.
    AddCharacter(&data, 2, 4);
    ASSERT_TRUE(data.Load());
    // Discards the lines logged so far; the count below is about the creation alone.
    Log();
    HModel model = nullptr;
    // Race 0 has no pieces. The race is replaced, while the sex and profession asked for are kept.
    HCompositePlayer player = CompositeCreatePlayer(0, 0, Appearance(0, 1, 4), {0, 0, 0}, &model, nullptr);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(Of(model).file, GeometryOf(2, 1, 4, 1));
    unsigned substituting = 0;
    // Each matching line adds 1, so a message logged once per piece instead of once per composite
    // would show in the total.
    for (const std::string& line : Log())
        substituting += line.find("Substituting [race 2, sex 1, profession 4]") != std::string::npos;
    EXPECT_EQ(substituting, 1u);
    // Every piece comes from the race it was built as, whose lists it has:
    // the face and hair of race 2, not of the asked race 0 (whose lists are empty).
    CompositeUpdate();
    ASSERT_FALSE(m_rec.combines.empty());
    EXPECT_EQ(m_rec.combines.back()[0], GeometryOf(2, 1, 4, 10));
    EXPECT_EQ(m_rec.combines.back()[1], GeometryOf(2, 1, 4, 12));
    kFakeOps.close(model);
    HandleClose(HandleRecOf(player));
    // Race 3 and profession 15 do not exist: the search starts from 0.
    player = CompositeCreatePlayer(0, 0, Appearance(3, 0, 15), {0, 0, 0}, &model, nullptr);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(Of(model).file, GeometryOf(2, 0, 4, 1));
    kFakeOps.close(model);
    HandleClose(HandleRecOf(player));
    // Nothing at all: a composite without a figure, logged.
    CompositeDataClear();
    player = CompositeCreatePlayer(0, 0, Appearance(0, 0, 1), {0, 0, 0}, &model, nullptr);
    // The variable still held the closed handle of the previous player, so null proves that it was
    // overwritten.
    EXPECT_EQ(model, nullptr);
    HandleClose(HandleRecOf(player));
}

TEST_F(CpsApiTest, AppearanceChangesApplyInPlaceUnlessTheKindChanges) {
    TestCompositeData data;
    AddCharacter(&data, 1, 4);
    ASSERT_TRUE(data.Load());
    HModel model = nullptr;
    HCompositePlayer player = CompositeCreatePlayer(0, 0, Appearance(1, 0, 4), {0, 0, 0}, &model, nullptr);
    CompositeUpdate();
    // Drops the combine of the first appearance, leaving only the one caused by the change.
    m_rec.combines.clear();
    float scale = 0;
    // Race, sex and profession stay the same, only face and height differ, so the change can be
    // applied to the existing model.
    EXPECT_EQ(CompositeSetAppearance(player, Appearance(1, 0, 4, 1, 0, 7), &scale), 1);
    EXPECT_FLOAT_EQ(scale, CompositeHeightScale(Appearance(1, 0, 4, 1, 0, 7), 0, 4));
    // The scale reaches the model at once, while the new face waits for the next CompositeUpdate.
    EXPECT_FLOAT_EQ(Of(model).scale, scale);
    CompositeUpdate();
    ASSERT_EQ(m_rec.combines.size(), 1u);
    EXPECT_EQ(m_rec.combines[0][0], GeometryOf(1, 0, 4, 11, 1));
    // AddCharacter made pieces for both sexes, so the 0 comes from the change of kind and not from
    // missing data.
    EXPECT_EQ(CompositeSetAppearance(player, Appearance(1, 1, 4), &scale), 0);  // sex changed
    kFakeOps.close(model);
    HandleClose(HandleRecOf(player));
}

TEST_F(CpsApiTest, AHelmetHidesTheHairUntilRemovedAndSummariesReportDyes) {
    TestCompositeData data;
    AddCharacter(&data, 0, 1);
    TestCompositeItem helmet;
    helmet.type = 17;
    helmet.profession = 1;
    helmet.file[0] = 0x700000;
    const uint16_t helmetId = data.AddItem(helmet);
    TestCompositeItem coat;
    coat.type = 14;
    coat.profession = 1;
    coat.file[0] = 0x710000;
    coat.extraHeader = COMPOSITE_HEADER_OVERLAY;
    const uint16_t coatId = data.AddItem(coat);
    ASSERT_TRUE(data.Load());
    // The helmet has the new colour format but no tint, the coat has the older format. That is why
    // the summary below must give 43 for one and 0 for the other.
    s_items[501] = ItemData{helmetId, 0, 0, 5, 0, ITEM_FLAG_COMPOSITE | ITEM_FLAG_NEW_COLOR, 0};
    s_items[502] = ItemData{coatId, 0, 9, 57400, 0, ITEM_FLAG_COMPOSITE, 0};
    HModel model = nullptr;
    HCompositePlayer player = CompositeCreatePlayer(0, 0, Appearance(0, 0, 1), {0, 0, 0}, &model, nullptr);
    HComposite any = CompositeOf(player);
    ASSERT_TRUE(CompositeSetEquipSlot(any, 4, 501, 0));
    ASSERT_TRUE(CompositeSetEquipSlot(any, 2, 502, 0));
    // Valid slots end at 8, so 9 is the first one refused.
    EXPECT_FALSE(CompositeSetEquipSlot(any, 9, 501, 0));  // refused, logged
    CompositeUpdate();
    // A copy, because the recorder's list grows with the next update.
    std::vector<uint32_t> last = m_rec.combines.back();
    EXPECT_EQ(std::count(last.begin(), last.end(), GeometryOf(0, 0, 1, 13)), 0);  // hair hidden
    EXPECT_EQ(std::count(last.begin(), last.end(), 0x700000u), 1);
    // The overlay keeps its component's base geometry (component 6: type 4's body part).
    EXPECT_EQ(std::count(last.begin(), last.end(), GeometryOf(0, 0, 1, 4)), 1);
    EXPECT_EQ(std::count(last.begin(), last.end(), 0x710000u), 1);

    CompositeSummary summary;
    // Slot 4 is reported before slot 2 whatever the order of equipping, and the empty slots leave
    // no gaps between the two entries.
    ASSERT_EQ(CompositeGetSummary(any, &summary), 1);
    EXPECT_EQ(summary.count, 2u);
    EXPECT_EQ(summary.compositeId[0], helmetId);  // slot 4 first
    EXPECT_EQ(summary.tint[0], COMPOSITE_DEFAULT_TINT);
    EXPECT_EQ(summary.compositeId[1], coatId);
    EXPECT_EQ(summary.colour[1], 57400u);
    EXPECT_EQ(summary.tint[1], 0u);  // older format

    // Item id 0 empties the slot; the hair must return without the appearance being set again.
    ASSERT_TRUE(CompositeSetEquipSlot(any, 4, 0, 0));
    CompositeUpdate();
    last = m_rec.combines.back();
    EXPECT_EQ(std::count(last.begin(), last.end(), GeometryOf(0, 0, 1, 13)), 1);  // hair back
    EXPECT_EQ(std::count(last.begin(), last.end(), 0x700000u), 0);
    kFakeOps.close(model);
    HandleClose(HandleRecOf(player));
}

TEST_F(CpsApiTest, ABodyCostumeOfSetFifteenHidesTheHeadUntilRemoved) {
    TestCompositeData data;
    AddCharacter(&data, 0, 1);
    // The costume tables' set 15 body for profession 1 is the piece 20563.
    const uint32_t costumeId = ConstCostumeBodyGetItem(15, 3, 0);
    ASSERT_EQ(ConstCostumeBodyFind(costumeId, 0), 15u);
    TestCompositeItem filler;
    uint16_t id = 0;
    // Ids are handed out in sequence and cannot be chosen, so empty records fill the table until
    // the next id is the costume's: the loop ends when 20562 has been given out. The character's
    // 13 records are already in the table and count towards this.
    while ((id = data.AddItem(filler)) + 1u < costumeId) {
    }
    TestCompositeItem costume;
    costume.type = 15;
    costume.profession = 1;
    costume.file[0] = 0x720000;
    ASSERT_EQ(data.AddItem(costume), costumeId);
    ASSERT_TRUE(data.Load());
    s_items[700] = ItemData{costumeId, 0, 0, 0, 0, ITEM_FLAG_COMPOSITE, 0};
    HModel model = nullptr;
    HCompositePlayer player = CompositeCreatePlayer(0, 0, Appearance(0, 0, 1), {0, 0, 0}, &model, nullptr);
    HComposite any = CompositeOf(player);
    const uint32_t face = GeometryOf(0, 0, 1, 11), hair = GeometryOf(0, 0, 1, 13);
    // Looks at the latest combine only, so it needs a CompositeUpdate after each change and at
    // least one recorded combine.
    auto Has = [&](uint32_t file) {
        const std::vector<uint32_t>& last = m_rec.combines.back();
        return std::count(last.begin(), last.end(), file) != 0;
    };
    // The costume goes into slot 3, not the helmet's slot 4, and still has to take both face and
    // hair away.
    ASSERT_TRUE(CompositeSetEquipSlot(any, 3, 700, 0));
    CompositeUpdate();
    EXPECT_TRUE(Has(0x720000));
    EXPECT_FALSE(Has(face));
    EXPECT_FALSE(Has(hair));
    // Removing the costume must bring both back, which shows that the hiding is worked out anew
    // and not left over.
    ASSERT_TRUE(CompositeSetEquipSlot(any, 3, 0, 0));
    CompositeUpdate();
    EXPECT_FALSE(Has(0x720000));
    EXPECT_TRUE(Has(face));
    EXPECT_TRUE(Has(hair));
    kFakeOps.close(model);
    HandleClose(HandleRecOf(player));
}

TEST_F(CpsApiTest, ATwoHandedItemLinksAtBothHandsAndBadServerIdsAreLeftOut) {
    TestCompositeData data;
    AddCharacter(&data, 0, 1);
    ASSERT_TRUE(data.Load());
    // Without the composite flag, the file id names a model to link to the character instead of a
    // record in the composite table.
    s_items[600] = ItemData{0x800000, 32, 0, 0, 0, 0, 0};
    s_items[601] = ItemData{0xFFF0, 0, 0, 0, 0, ITEM_FLAG_COMPOSITE, 0};  // no such composite id
    m_rec.files.insert(0x800000);
    HModel model = nullptr;
    HCompositePlayer player = CompositeCreatePlayer(0, 0, Appearance(0, 0, 1), {0, 0, 0}, &model, nullptr);
    HComposite any = CompositeOf(player);
    // Set before the update that links the item, because the linked model's scale comes from this
    // height: 120 units give 1.2.
    Of(model).height = 120;
    ASSERT_TRUE(CompositeSetEquipSlot(any, 0, 600, 0));
    ASSERT_TRUE(CompositeSetEquipSlot(any, 3, 601, 0));
    // The call succeeds all the same, as the slot is valid; the slot's item then reads 0 below.
    ASSERT_TRUE(CompositeSetEquipSlot(any, 1, 999, 0));  // unknown item: nothing equipped
    CompositeUpdate();
    // Both links belong to item 600, one for each hand. The unknown item and the bad composite id
    // add none.
    EXPECT_EQ(Of(model).links.size(), 2u);
    // Each call gives a handle of its own, which is closed below along with the character's model.
    HModel first = CompositeGetSlotModel(any, 0, false);
    HModel second = CompositeGetSlotModel(any, 0, true);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(Of(first).file, 0x800000u);
    EXPECT_FLOAT_EQ(Of(first).scale, 1.2f);  // 120 units tall
    kFakeOps.close(first);
    kFakeOps.close(second);
    EXPECT_EQ(CompositeGetSlotItem(any, 0), 600u);
    EXPECT_EQ(CompositeGetSlotItem(any, 1), 0u);
    // Emptying the slot has to remove the links at both hands, not just the first.
    ASSERT_TRUE(CompositeSetEquipSlot(any, 0, 0, 0));
    CompositeUpdate();
    EXPECT_TRUE(Of(model).links.empty());
    kFakeOps.close(model);
    HandleClose(HandleRecOf(player));
}

TEST_F(CpsApiTest, TheCurrentCompositeIsHeldUntilReplaced) {
    TestCompositeData data;
    AddCharacter(&data, 0, 1);
    ASSERT_TRUE(data.Load());
    CompositeSummary summary;
    // A stale value, to show that the summary is cleared even when there is no composite to
    // describe.
    summary.count = 9;
    EXPECT_EQ(CompositeGetSummary(nullptr, &summary), 0);
    EXPECT_EQ(summary.count, 0u);
    // Both outputs may be null. No model handle is handed out then, so there is none to close.
    HCompositePlayer player = CompositeCreatePlayer(0, 0, Appearance(0, 0, 1), {0, 0, 0}, nullptr, nullptr);
    CompositeSetCurrent(player);
    CompositeSetCurrent(CompositeGetCurrent());  // the same again keeps it alive
    // Closes the creator's handle; from here on only the module's own reference keeps the
    // composite alive.
    HandleClose(HandleRecOf(player));
    EXPECT_EQ(CIComposite::All().size(), 1u);
    EXPECT_EQ(CompositeGetSummary(nullptr, &summary), 1);
    EXPECT_EQ(summary.appearance, Appearance(0, 0, 1));
    // Releases that last reference, and the composite must be destroyed with it.
    CompositeSetCurrent(nullptr);
    EXPECT_TRUE(CIComposite::All().empty());
}

TEST_F(CpsApiTest, QueriesAndManifestFiles) {
    TestCompositeData data;
    TestCompositeItem armour;
    armour.type = 15;
    armour.profession = 3;
    armour.file[0] = 100;
    armour.file[1] = 200;
    armour.file[3] = 300;
    const uint16_t armourId = data.AddItem(armour);
    // Copied from the armour, so it names files 200 and 300 as well; if DEV records were not
    // skipped, they would appear twice in the full list.
    TestCompositeItem dev = armour;
    dev.extraHeader = COMPOSITE_HEADER_DEV;
    dev.file[0] = 400;
    const uint16_t devId = data.AddItem(dev);
    TestCompositeItem face;
    face.type = 11;
    face.file[0] = 500;
    const uint16_t faceId = data.AddItem(face);
    ASSERT_TRUE(data.Load());
    EXPECT_EQ(CompositeGetType(0), 20u);
    EXPECT_EQ(CompositeGetType(armourId), 15u);
    EXPECT_TRUE(CompositeIsItem(armourId));
    EXPECT_FALSE(CompositeIsItem(faceId));
    // One past the last record, so an id beyond the table must be answered with false.
    EXPECT_FALSE(CompositeIsItem(faceId + 1));
    EXPECT_TRUE(CompositeMatches(armourId, 3, 15));
    EXPECT_FALSE(CompositeMatches(armourId, 2, 15));
    std::vector<uint32_t> all;
    CompositeEnumAllFiles(&all);
    // Geometry ids 100 and 500 come out unchanged, while the textures 200 and 300 are listed as
    // their companions 201 and 301.
    EXPECT_EQ(all, (std::vector<uint32_t>{100, 201, 301, 500}));
    std::vector<uint32_t> some;
    // Only the face gives a file: the DEV record is skipped, and neither 0 nor an id beyond the
    // table adds anything. Its id is 500 exactly, as this function does not shift ids.
    const uint32_t ids[] = {devId, faceId, 0, 0xFFFF};
    CompositeEnumFiles(4, ids, &some);
    EXPECT_EQ(some, std::vector<uint32_t>{500});
    // No composite is current here, so the answer comes straight from the record, as for sex 0.
    EXPECT_EQ(CompositeGetGeometry(faceId), 500u);
}

}  // namespace

namespace {

// Unlike a player, the monster has its geometry straight after creation; no CompositeUpdate is
// called before the checks.
TEST_F(CpsApiTest, MonstersFromFilesTakeTheirPieceOrStandAsTheSkeleton) {
    TestCompositeData data;
    TestCompositeItem piece;
    piece.type = 7;
    piece.file[0] = 0x650000;
    const uint16_t pieceId = data.AddItem(piece);
    ASSERT_TRUE(data.Load());
    HModel model = nullptr;
    float scale = 0;
    HComposite monster = CompositeCreateMonster(0x640000, pieceId, {0, 0, 0}, &model, &scale);
    ASSERT_NE(model, nullptr);
    EXPECT_TRUE(Of(model).composite);
    EXPECT_EQ(Of(model).geometry, std::vector<uint32_t>{0x650000});
    EXPECT_FLOAT_EQ(scale, 1.0f);
    kFakeOps.close(model);
    HandleClose(HandleRecOf(monster));
    // A composite id from outside that names nothing: the skeleton alone.
    monster = CompositeCreateMonster(0x640000, 0x7777, {0, 0, 0}, &model, nullptr);
    ASSERT_NE(model, nullptr);
    EXPECT_FALSE(Of(model).composite);
    EXPECT_EQ(Of(model).file, 0x640000u);
    kFakeOps.close(model);
    HandleClose(HandleRecOf(monster));
}

}  // namespace
