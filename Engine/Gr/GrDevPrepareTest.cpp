// Preparing a material's shader on the device before it is drawn.
#include "Engine/Gr/GrDev.h"

#include "Base/Rtl/Log.h"
#include "Engine/Gr/GrMaterialFile.h"
#include "Engine/Gr/GrTestUtil.h"
#include "Engine/Gr/GrTexture.h"
#include "Engine/Gr/Img/ImgMem.h"
#include "Engine/Gr/Img/ImgFmt.h"
#include "Engine/Gr/Record/RecDdi.h"

#include <gmock/gmock.h>

#include <vector>

using ::testing::ElementsAre;

namespace {

// Checks that preparing a material sends its shader to the back-end at once and reports the
// outcome, and that a material with unusable data is turned down without that command. The fixture
// supplies a 4 x 4 texture for the materials. Its own objects are created after the base set-up
// and released before the base tear-down, texture first and log second.
class GrDevPrepare : public GrRecordTest {
protected:
    void SetUp() override {
        GrRecordTest::SetUp();
        m_log = LogQueueCreate(0);
        ImgLevelTable bits = ImgMemAlloc(GR_FORMAT_A8R8G8B8, {4, 4}, 1, nullptr);
        m_texture = GrTextureCreate(bits, GR_FORMAT_A8R8G8B8, {4, 4}, 1, 0);
        // The levels are freed as soon as the texture exists, so nothing after this may rely on
        // bits.
        ImgMemFree(bits);
    }
    void TearDown() override {
        GrTextureClose(m_texture);
        LogQueueDestroy(m_log);
        GrRecordTest::TearDown();
    }
    HGrTexture m_texture = nullptr;
    LogQueue* m_log = nullptr;
};

TEST_F(GrDevPrepare, AValidMaterialHasItsShaderPreparedAtOnce) {
    HGrDevice device = CreateDevice();
    const uint32_t op = GR_TEXOP_LOAD;
    HGrMaterial material = GrMaterialCreate(1, &m_texture, &op, nullptr, nullptr, nullptr, 0, 3);
    uint32_t shaderId, shaderFlags, collageId, flags, group;
    GrMaterialGetDrawInfo(GrMaterialLookup(material), &shaderId, &shaderFlags, &collageId, &flags, &group);
    EXPECT_TRUE(GrDevPrepareMaterial(device, material));
    // The match covers the whole output: no UPDATE precedes the command, although a new device
    // still has pending changes.
    EXPECT_THAT(RecDdiTakeLines(), ElementsAre("PREPARE_SHADER shader=" + std::to_string(shaderId)));
    // The back-end cannot build the shader's programs.
    RecDdiSetResult(DDI_CMD_PREPARE_SHADER, DDI_RESULT_FAILED);
    EXPECT_FALSE(GrDevPrepareMaterial(device, material));
    // Only outside a sub-frame, where the answer comes at once.
    GrDevClear(device, 0, 0);
    // A clear with no flags is enough to open a sub-frame.
    EXPECT_DEATH(GrDevPrepareMaterial(device, material), "!devicePtr->InSubFrame\\(\\)");
    GrMaterialClose(material);
}

TEST_F(GrDevPrepare, AMaterialWhoseDataDoesNotResolveIsRefusedWithoutACommand) {
    HGrDevice device = CreateDevice();
    const std::vector<uint8_t> garbage(48, 0x5A);
    HGrMaterial material = GrMaterialCreateFromData(garbage.size(), garbage.data(), 1, &m_texture, 0, nullptr, 0);
    // Creation still yields a handle for unusable data; the refusal comes when the material is
    // prepared.
    ASSERT_TRUE(material);
    EXPECT_FALSE(GrDevPrepareMaterial(device, material));
    for (const std::string& line : RecDdiTakeLines())
        EXPECT_EQ(line.find("PREPARE_SHADER"), std::string::npos) << line;
    GrMaterialClose(material);
}

}  // namespace
