/*
 * Runs the mannequin entries against a generated box model and a double of the composite
 * functions, which records what it was asked. The fixture installs the double and starts the agent
 * view; each test then poses and dresses numbers and reads back the double's records, the model's
 * placement or the length of the draw list. The cases cover the number range, the piece limit, a
 * pose that waits for the next dressing, the draw range, and clearing followed by shutdown.
 */
#include "Base/Rtl/FileId.h"
#include "Engine/Model/MdlInstTestUtil.h"
#include "Game/AgentView/AgentView.h"
#include "Game/AgentView/AvMannequin.h"
#include "Game/AgentView/AvModelTestUtil.h"
#include "Game/AgentView/AvWorldTestUtil.h"

#include <vector>

namespace {

constexpr uint32_t kFigureModel = 0x100600;

// What the composite double was asked: the appearance and pieces of each
// figure, and the figures undressed.
struct FakeComposites {
    // The piece arrays are copied, since Dress passes locals that are gone by the time a test
    // looks.
    struct Dressing {
        uint32_t appearance;
        MathVec3 pos;
        std::vector<uint32_t> ids, dyes, tints;
    };
    std::vector<Dressing> dressed;
    std::vector<uintptr_t> undressed;
};
// The world's members are plain function pointers, so the lambdas set there cannot capture the
// fixture and reach its double through this pointer.
FakeComposites* s_fake = nullptr;

class AvMannequinTest : public MdlInstTest {
protected:
    void SetUp() override {
        MdlInstTest::SetUp();
        s_fake = &fake;
        // The sequence id is that of AV_SEQ_MANNEQUIN_POSE, so the model has the pose the dressing
        // plays.
        StoreModel(AvTestBoxModel(kFigureModel, 10, "sequence 0x8985fc38 0 1000 0 0 0 1\n"));
        world.Install();
        AvMannequinWorld w;
        w.dress = [](uint32_t appearance, const MathVec3& pos, uint32_t count, const uint32_t ids[],
                     const uint32_t dyes[], const uint32_t tints[], HModel* model) -> uintptr_t {
            s_fake->dressed.push_back({appearance, pos, {ids, ids + count}, {dyes, dyes + count},
                                       {tints, tints + count}});
            char16_t path[FILE_ID_MAX_PATH];
            FileIdToPath(kFigureModel, path);
            *model = ModelCreate(path, pos, 2, nullptr);
            // The count after the push serves as the composite: 1 for the first figure, 2 for the
            // second, and never 0, which would mean no composite.
            return s_fake->dressed.size();
        };
        w.undress = [](uintptr_t composite) { s_fake->undressed.push_back(composite); };
        AvMannequinSetWorld(w);
        AvInit(AV_MAP_GAME);
        AvSetCamera({0, 0, -100}, {100, 0, -100});
    }
    void TearDown() override {
        // Shutdown comes first because it undresses the remaining figures through the double,
        // which still needs s_fake.
        AvShutdown();
        AvMannequinSetWorld(AvMannequinWorld{});
        s_fake = nullptr;
        MdlInstTest::TearDown();
    }
    bool Dress(uint32_t index, uint32_t appearance = 0x1234) {
        // Ids, dyes and tints have different tens digits, so a mix-up of the three arrays would
        // show in the recorded dressing.
        const uint32_t ids[2] = {11, 12}, dyes[2] = {21, 22}, tints[2] = {31, 32};
        return AvMannequinSet(index, appearance, 2, ids, dyes, tints);
    }
    // The fixture adds no agents, so the length of the list is the number of figures drawn.
    size_t Drawn() {
        std::vector<HGrModel> list;
        AvRender(0.1f, &list, nullptr, nullptr);
        return list.size();
    }

    FakeComposites fake;
    AvFakeWorld world;
};

TEST_F(AvMannequinTest, NumbersFromTheServerPast63AreDroppedNotFatal) {
    // 64 is the first number out of range and 255 the largest a byte can hold.
    const uint32_t kNumbers[] = {64, 65, 200, 255};
    for (uint32_t n : kNumbers) {
        EXPECT_FALSE(Dress(n)) << n;
        EXPECT_FALSE(AvMannequinSetPose(n, {1, 2, 3}, {0, 1})) << n;
        // Clearing returns nothing, so the test looks for a record that should not have been made.
        AvMannequinClear(n);
        EXPECT_FALSE(AvMannequinExists(n)) << n;
    }
    EXPECT_TRUE(fake.dressed.empty());
    // The edges of the range are figures.
    EXPECT_TRUE(Dress(0));
    EXPECT_TRUE(Dress(63));
    EXPECT_NE(AvMannequinModel(0), nullptr);
    EXPECT_NE(AvMannequinModel(63), nullptr);
    EXPECT_EQ(Drawn(), 2u);
}

TEST_F(AvMannequinTest, AFigureWearsItsPiecesAtItsPoseScaledUp) {
    ASSERT_TRUE(AvMannequinSetPose(3, {200, 100, -5}, {0, 1}));
    ASSERT_TRUE(Dress(3, 0x77));
    ASSERT_EQ(fake.dressed.size(), 1u);
    EXPECT_EQ(fake.dressed[0].appearance, 0x77u);
    EXPECT_EQ(fake.dressed[0].ids, (std::vector<uint32_t>{11, 12}));
    EXPECT_EQ(fake.dressed[0].dyes, (std::vector<uint32_t>{21, 22}));
    EXPECT_EQ(fake.dressed[0].tints, (std::vector<uint32_t>{31, 32}));
    HModel model = AvMannequinModel(3);
    ASSERT_NE(model, nullptr);
    EXPECT_FLOAT_EQ(ModelGetPosition(model).x, 200);
    EXPECT_FLOAT_EQ(ModelGetPosition(model).y, 100);
    EXPECT_FLOAT_EQ(ModelGetScale(model), AV_MANNEQUIN_SCALE);
    const uint32_t ids[6] = {1, 2, 3, 4, 5, 6};
    // Six pieces are refused before the record is looked up, so number 4 stays unmade.
    EXPECT_FALSE(AvMannequinSet(4, 0, 6, ids, ids, ids));  // the message carries five at most
}

TEST_F(AvMannequinTest, APoseWaitsForTheNextDressing) {
    ASSERT_TRUE(Dress(5));
    ASSERT_TRUE(AvMannequinSetPose(5, {300, 0, 0}, {1, 0}));
    // The record already holds x = 300, but the model still stands where the first dressing put
    // it.
    EXPECT_FLOAT_EQ(ModelGetPosition(AvMannequinModel(5)).x, 0);
    ASSERT_TRUE(Dress(5));
    // The old figure went before the new one came.
    EXPECT_EQ(fake.undressed, std::vector<uintptr_t>{1});
    EXPECT_FLOAT_EQ(ModelGetPosition(AvMannequinModel(5)).x, 300);
}

TEST_F(AvMannequinTest, DrawnOnlyWithinRangeOfTheEye) {
    struct Case {
        float x;
        size_t drawn;
    };
    // The eye set up by the fixture is at (0, 0, -100) and the figures share its y and z, so the
    // distance is just the size of x: 4999 is inside, 5000 is already out.
    const Case kCases[] = {{4999, 1}, {5000, 0}, {-4999, 1}, {7000, 0}};
    for (const Case& c : kCases) {
        ASSERT_TRUE(AvMannequinSetPose(1, {c.x, 0, -100}, {1, 0}));
        // Redressing applies the new pose and replaces the figure of the pass before, so at most
        // one is ever drawn.
        ASSERT_TRUE(Dress(1));
        EXPECT_EQ(Drawn(), c.drawn) << c.x;
    }
}

TEST_F(AvMannequinTest, ClearingUndressesAndAnUnusedNumberStaysUnmade) {
    AvMannequinClear(9);
    EXPECT_FALSE(AvMannequinExists(9));
    ASSERT_TRUE(Dress(2));
    AvMannequinClear(2);
    // Clearing takes the figure but keeps the record, and with it the pose.
    EXPECT_TRUE(AvMannequinExists(2));
    EXPECT_EQ(AvMannequinModel(2), nullptr);
    EXPECT_EQ(fake.undressed, std::vector<uintptr_t>{1});
    EXPECT_EQ(Drawn(), 0u);
    // The record is visited again with its composite at 0, so the double gets no second call.
    AvShutdown();  // nothing left to undress
    EXPECT_EQ(fake.undressed.size(), 1u);
    EXPECT_FALSE(AvMannequinExists(2));
}

}  // namespace
