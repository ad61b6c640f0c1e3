// Prop drawing with real models on the recording back-end: models made on
// first sight, their bounds sizing the partition circle, and renderer
// models gathered once a frame; never inside the device's sub-frame.
#include "Engine/Map/Props/PrInt.h"
#include "Engine/Map/Props/PrTestUtil.h"

#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/Record/RecDdi.h"
#include "Engine/Model/MdlInstTestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

const MathRect kRect = {-6144, -6144, 6144, 6144};

class PrDrawModelTest : public MdlInstTest {
protected:
    void SetUp() override {
        MdlInstTest::SetUp();
        PrSetOutlineReader(PrTestOutlineReader);
        m_all.assign(PartitionVisWordsPerRow(3) * PartitionVisBitsPerRow(3), ~0u);
    }
    void TearDown() override {
        PrSetOutlineReader(nullptr);
        MdlInstTest::TearDown();
    }
    MapProps* Import(const std::u16string& path, const std::vector<PrTestProp>& placed) {
        PrTestPayload payload;
        payload.props = placed;
        const std::u16string names = PrTestNames({path});
        const std::vector<uint8_t> stripped = PrTestStripped(payload);
        TArray<uint8_t> bloated;
        if (!PrDataBloat(uint32_t(stripped.size()), stripped.data(), names.c_str(), nullptr, &bloated))
            return nullptr;
        return PrDataImport(kRect, bloated.Count(), bloated.Ptr(), names.c_str(), false);
    }
    std::vector<uint32_t> m_all;
};

// A model's materials are prepared as it is made, which the device refuses
// inside a sub-frame, and the map's frame runs inside the one its first
// clear opened: a prop first seen there has what the frame queued sent
// first, the clear before the model's shaders, and is drawn in that frame.
TEST_F(PrDrawModelTest, APropFirstSeenInsideAFrameIsMadeAfterWhatTheFrameQueued) {
    const std::u16string path = Store("box");
    ASSERT_FALSE(path.empty());
    MapProps* props = Import(path, {PrTestProp{}, PrTestProp{}});
    ASSERT_TRUE(props);
    RecDdiTakeLines();
    for (const bool secondPass : {false, true}) {
        SCOPED_TRACE(secondPass ? "second pass" : "first pass");
        PrProp* prop = props->propArray[0];
        std::vector<HGrModel> models;
        GrDevClear(m_device, DDI_CLEAR_COLOR, 0);
        ASSERT_TRUE(GrDevInSubFrame(m_device));
        PrSetView(props, {0, 0, -100}, {100, 100, 0}, 3000, m_all.data(), m_all.data());
        ASSERT_EQ(props->drawLists[0].Count(), 2u);
        if (secondPass)
            props->drawLists[1].Add(props->drawLists[0][0]);
        PrUpdate(props, secondPass, 0.1f, 1, &models, nullptr);
        EXPECT_TRUE(prop->model);
        EXPECT_FALSE(models.empty());
        if (!secondPass) {
            EXPECT_EQ(prop->grCount + props->propArray[1]->grCount, models.size());
        }
        const std::vector<std::string> lines = RecDdiTakeLines();
        const auto clear = std::find_if(lines.begin(), lines.end(),
                                        [](const std::string& l) { return l.rfind("CLEAR", 0) == 0; });
        const auto shader = std::find_if(lines.begin(), lines.end(),
                                         [](const std::string& l) { return l.rfind("PREPARE_SHADER", 0) == 0; });
        ASSERT_NE(clear, lines.end());
        ASSERT_NE(shader, lines.end());
        EXPECT_LT(clear - lines.begin(), shader - lines.begin());
        GrDevEndFrame(m_device);
        PrDestroy(props);
        props = Import(path, {PrTestProp{}, PrTestProp{}});
        ASSERT_TRUE(props);
        RecDdiTakeLines();
    }
    PrDestroy(props);
}

TEST_F(PrDrawModelTest, ModelsAreMadeOnFirstSightAndSizeThePartition) {
    const std::u16string path = Store("box");
    ASSERT_FALSE(path.empty());
    PrTestPayload payload;
    payload.props = {PrTestProp{}, PrTestProp{}};
    payload.props[0].position = {100, 100, 0};
    payload.props[0].scaleCode = 255;
    payload.props[1].position = {5000, 5000, 0};  // outside the view radius
    const std::u16string names = PrTestNames({path});
    const std::vector<uint8_t> stripped = PrTestStripped(payload);
    TArray<uint8_t> bloated;
    ASSERT_TRUE(PrDataBloat(uint32_t(stripped.size()), stripped.data(), names.c_str(), nullptr, &bloated));
    MapProps* props = PrDataImport(kRect, bloated.Count(), bloated.Ptr(), names.c_str(), false);
    ASSERT_TRUE(props);
    PrProp* prop = props->propArray[0];
    EXPECT_EQ(prop->radius, 200.0f);
    EXPECT_EQ(PrGetModelName(props, 0), nullptr);

    PrSetView(props, {0, 0, -100}, {100, 100, 0}, 3000, m_all.data(), m_all.data());
    ASSERT_EQ(props->drawLists[0].Count(), 1u);
    std::vector<HGrModel> models;
    PrUpdate(props, false, 0.1f, 1, &models, nullptr);
    ASSERT_TRUE(prop->model);
    EXPECT_FALSE(props->propArray[1]->model);
    const PrModelData* data = prop->modelData;
    EXPECT_TRUE(data->flags & PR_MODEL_BOUNDS_KNOWN);
    EXPECT_GT(data->radius, 0.0f);
    EXPECT_EQ(prop->radius, data->radius * prop->scale);
    EXPECT_EQ(prop->grCount, models.size());
    EXPECT_EQ(prop->drawStamp, props->drawStamp);
    EXPECT_EQ(std::u16string(PrGetModelName(props, 0)), path);
    HModel model = PrGetModel(props, 0);
    ASSERT_TRUE(model);
    ModelClose(model);
    // The same frame id again: drawn again, advanced by nothing.
    models.clear();
    PrUpdate(props, false, 0.1f, 1, &models, nullptr);
    EXPECT_EQ(prop->lastFrame, 1u);
    EXPECT_EQ(prop->grCount, models.size());
    PrDestroy(props);
}

}  // namespace
