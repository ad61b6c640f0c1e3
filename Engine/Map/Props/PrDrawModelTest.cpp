// Prop drawing with real models on the recording back-end: models made on
// first sight, their bounds sizing the partition circle, and renderer
// models gathered once a frame; never while the device draws a frame.
#include "Engine/Map/Props/PrInt.h"
#include "Engine/Map/Props/PrTestUtil.h"

#include "Engine/Gr/GrDev.h"
#include "Engine/Model/MdlInstTestUtil.h"

#include <gtest/gtest.h>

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

// A model is not made while the device draws a frame: its materials are
// prepared as it is made, which the device refuses then. The prop waits,
// and its model is made by the first update outside a frame.
TEST_F(PrDrawModelTest, NoModelIsMadeInsideTheFrameBeingDrawn) {
    const std::u16string path = Store("box");
    ASSERT_FALSE(path.empty());
    MapProps* props = Import(path, {PrTestProp{}});
    ASSERT_TRUE(props);
    PrProp* prop = props->propArray[0];
    std::vector<HGrModel> models;
    GrDevClear(m_device, DDI_CLEAR_COLOR, 0);
    ASSERT_TRUE(GrDevInSubFrame(m_device));
    PrSetView(props, {0, 0, -100}, {100, 100, 0}, 3000, m_all.data(), m_all.data());
    ASSERT_EQ(props->drawLists[0].Count(), 1u);
    PrUpdate(props, false, 0.1f, 1, &models, nullptr);
    PrUpdate(props, true, 0.1f, 1, &models, nullptr);
    EXPECT_FALSE(prop->model);
    EXPECT_TRUE(models.empty());
    EXPECT_EQ(prop->grCount, 0u);
    GrDevEndFrame(m_device);
    ASSERT_FALSE(GrDevInSubFrame(m_device));
    PrSetView(props, {0, 0, -100}, {100, 100, 0}, 3000, m_all.data(), m_all.data());
    PrUpdate(props, false, 0.1f, 2, &models, nullptr);
    EXPECT_TRUE(prop->model);
    EXPECT_EQ(prop->grCount, models.size());
    EXPECT_FALSE(models.empty());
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
