// The kit's props drawn by the OpenGL ES device off screen (an EGL pbuffer
// on Mesa's software rasteriser): a row of a rock, the gated wall, the tall
// tree, the bridge and the keyed door (Content/Models), seen by a camera
// that looks through the tree at a point behind it, so that the tree fades
// to a fifth of its opacity; then the same row in debug view mode 2, which
// shows the collision geometry and hulls of the props it marks. The
// pictures are compared with their references Engine/Map/TestData/
// PropsTreeFaded.png and PropsDebugView.png.
//
// The project's picture tolerance holds. To renew the references after an
// intended change: run this test with HM_PROPS_DRAW_DUMP=/tmp, then
// convert /tmp/NAME.ppm PNG24:Engine/Map/TestData/NAME.png for each.
#include "Engine/Map/Props/PrInt.h"
#include "Engine/Map/Props/PrTestUtil.h"

#include "Engine/Gr/Gles3/GlPictureTestUtil.h"
#include "Engine/Gr/GrTransform.h"
#include "Engine/Gr/Img/ImgPictureTestUtil.h"
#include "Engine/Model/MdlData.h"
#include "Engine/Model/MdlInst.h"
#include "Engine/Model/MdlOverlay.h"
#include "Engine/Model/MdlTestUtil.h"
#include "Tools/Content/ContentArt.h"
#include "Tools/Content/ContentModel.h"

#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Base/Rtl/FileId.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kWidth = 320, kHeight = 240;
constexpr uint32_t kSky = 0xFF405068;
const MathRect kRect = {-6144, -6144, 6144, 6144};
// The row, west to east, and the props' skins (Content/Art/ui.art).
const char* const kModels[] = {"rock", "wall", "tree", "bridge", "door"};
constexpr uint32_t kSkins[] = {530010, 530011, 530012, 530013, 530014};
constexpr uint32_t kTree = 2, kDoor = 4;
constexpr uint16_t kDoorKey = 7;
// The camera south of the row, looking through the tree's trunk at a point
// north of it.
const MathVec3 kEye = {0, -1100, -200};
const MathVec3 kTarget = {0, 400, -60};
constexpr float kDt = 0.1f;

class MapPropsDrawTest : public GlPictureTest {
protected:
    MapPropsDrawTest() : GlPictureTest(kWidth, kHeight, "HM_PROPS_DRAW_DUMP") {}
    void SetUp() override {
        GlPictureTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(m_archive.Made());
        ModelSetClock(0);
        ModelSetView(kEye.x, kEye.y, kEye.z, 0, 1, 0);
        ModelAddMtlReadyRef(true);
        std::vector<ContentArt> arts;
        std::string error;
        ASSERT_TRUE(ContentParseArtSource(TestReadFile(ImgTestTreePath(CONTENT_ART_SOURCE)), &arts, &error)) << error;
        for (uint32_t id : kSkins) {
            const auto art = std::find_if(arts.begin(), arts.end(), [id](const ContentArt& a) { return a.fileId == id; });
            ASSERT_NE(art, arts.end()) << id;
            TestModelWriteStream(id, 0, ContentWriteArt(*art));
        }
        std::vector<std::u16string> names;
        for (const char* name : kModels) {
            const ContentModel model = TestModelFixture(name);
            TestModelStore(model);
            char16_t path[FILE_ID_MAX_PATH];
            FileIdToPath(model.fileId, path);
            names.push_back(path);
        }
        m_names = PrTestNames(names);
        PrTestPayload payload;
        for (uint16_t i = 0; i < 5; ++i) {
            PrTestProp prop;
            prop.nameIndex = i;
            prop.position = {-560.0f + 280.0f * i, 0, 0};
            payload.props.push_back(prop);
        }
        payload.props[3].angles[2] = 64;  // the bridge runs east-west
        // The rock's outline is not used, the bridge stays out of the line
        // of sight (debug view mode 2 leaves both unmarked).
        payload.props[0].flags = PR_FLAG_NO_OUTLINE;
        payload.props[3].flags = PR_FLAG_NO_SIGHT;
        payload.keys.push_back({kDoorKey, uint16_t(kDoor)});
        const std::vector<uint8_t> stripped = PrTestStripped(payload);
        TArray<uint8_t> bloated;
        ASSERT_TRUE(PrDataBloat(uint32_t(stripped.size()), stripped.data(), m_names.c_str(), nullptr, &bloated));
        m_props = PrDataImport(kRect, bloated.Count(), bloated.Ptr(), m_names.c_str(), false);
        ASSERT_TRUE(m_props);
        m_all.assign(size_t(PartitionVisWordsPerRow(PR_VIS_LEVEL)) * PartitionVisBitsPerRow(PR_VIS_LEVEL), ~0u);
    }
    void TearDown() override {
        if (m_props)
            PrDestroy(m_props);
        ModelAddMtlReadyRef(false);
        ModelDataShutdown();
        GlPictureTest::TearDown();
    }
    // frames of the view, each kDt long; the last frame's models drawn.
    void View(uint32_t frames) {
        for (uint32_t i = 0; i < frames; ++i) {
            PrSetView(m_props, kEye, kTarget, INFINITY, m_all.data(), m_all.data());
            m_models.clear();
            PrUpdate(m_props, false, kDt, ++m_frame, &m_models, nullptr);
        }
    }
    void Draw() {
        GrTransformIdentity(GR_TRANSFORM_PROJECTION);
        GrTransformPerspective(GR_TRANSFORM_PROJECTION, 1.0f, 20000, float(kWidth) / float(kHeight),
                               GR_PERSPECTIVE_VERTICAL);
        GrTransformIdentity(GR_TRANSFORM_VIEW);
        GrTransformLookAt(GR_TRANSFORM_VIEW, kEye, kTarget, {0, 0, -1});
        ASSERT_FALSE(m_models.empty());
        DrawModels(uint32_t(m_models.size()), m_models.data(), kSky);
    }
    void ExpectReference(const std::string& name) { GlPictureTest::ExpectReference("Engine/Map/TestData/" + name + ".png"); }

    TestDefaultArchive m_archive{"hm-propsdraw"};
    std::u16string m_names;
    MapProps* m_props = nullptr;
    std::vector<uint32_t> m_all;
    std::vector<HGrModel> m_models;
    uint32_t m_frame = 0;
};

TEST_F(MapPropsDrawTest, TheTreeBetweenCameraAndTargetFades) {
    // 1.5 s before the fade starts, then 0.4 s down to 0.2; the rest stand.
    View(25);
    for (uint32_t i = 0; i < 5; ++i)
        ASSERT_TRUE(m_props->propArray[i]->model) << kModels[i];
    EXPECT_FLOAT_EQ(m_props->propArray[kTree]->opacity, 0.2f);
    for (uint32_t i : {0u, 1u, 3u, 4u})
        EXPECT_EQ(m_props->propArray[i]->opacity, 1.0f) << kModels[i];
    EXPECT_EQ(PrFindByKey(m_props, kDoorKey), int32_t(kDoor));
    Draw();
    ExpectReference("PropsTreeFaded");

    // Debug view mode 2, three steps on from off, marks every prop but the
    // rock without an outline and the bridge out of the line of sight.
    for (int i = 0; i < 3; ++i)
        PrCycleVisMode(m_props);
    EXPECT_EQ(m_props->visMode, 2u);
    for (uint32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(m_props->propArray[i]->effectMode, i == 0 || i == 3 ? 0u : 3u) << kModels[i];
        EXPECT_EQ(ModelGetOverlayModel(m_props->propArray[i]->model) != nullptr, i != 0 && i != 3) << kModels[i];
    }
    View(1);
    EXPECT_FLOAT_EQ(m_props->propArray[kTree]->opacity, 0.2f);
    Draw();
    ExpectReference("PropsDebugView");

    // Off again: the overlays go.
    for (int i = 0; i < 4; ++i)
        PrCycleVisMode(m_props);
    EXPECT_EQ(m_props->visMode, 6u);
    for (uint32_t i = 0; i < 5; ++i)
        EXPECT_EQ(ModelGetOverlayModel(m_props->propArray[i]->model), nullptr) << kModels[i];
}

}  // namespace
