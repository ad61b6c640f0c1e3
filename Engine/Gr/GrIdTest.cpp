// Id managers and the per-device bookkeeping of ids.
#include "Engine/Gr/GrId.h"

#include "Engine/Gr/GrDevQueue.h"
#include "Engine/Gr/GrTestUtil.h"

#include <gmock/gmock.h>

#include <memory>

using ::testing::ElementsAre;

namespace {

// Vertex programs are used by no other test of this program, so their
// manager starts fresh here.
class CProgram : public CGrIdObject {
public:
    // The base constructor takes the id at once, so creating or destroying one of these exercises
    // the manager directly.
    CProgram() : CGrIdObject(DDI_ID_VERTEX_PROGRAM) {}
};

TEST(GrId, IdsStartAtOneAndReuseLastFreedFirst) {
    std::unique_ptr<CProgram> objects[5];
    for (auto& object : objects)
        object = std::make_unique<CProgram>();
    // Ids count up from 1 in creation order, because id 0 is reserved for null.
    for (uint32_t i = 0; i < 5; ++i)
        EXPECT_EQ(objects[i]->m_id, i + 1);
    EXPECT_EQ(IdMgrLookup(DDI_ID_VERTEX_PROGRAM, 0), nullptr);
    EXPECT_EQ(IdMgrLookup(DDI_ID_VERTEX_PROGRAM, 4), objects[3].get());
    // The ids freed are 3 and then 5, so the next two allocations must return 5 and then 3.
    objects[2].reset();  // id 3
    objects[4].reset();  // id 5
    auto a = std::make_unique<CProgram>();
    auto b = std::make_unique<CProgram>();
    EXPECT_EQ(a->m_id, 5u);
    EXPECT_EQ(b->m_id, 3u);
    // This frees id 5 again, while b still holds 3. Id 5 then lies inside the manager's array but
    // names no object, which is a different assertion from 1000, an id past the array's end.
    a.reset();
    EXPECT_DEATH(IdMgrLookup(DDI_ID_VERTEX_PROGRAM, 5), "!index \\|\\| m_refArray\\[index\\]");
    EXPECT_DEATH(IdMgrLookup(DDI_ID_VERTEX_PROGRAM, 1000), "index < m_refArray.Count\\(\\)");
    // Vertex program 1 is still alive in objects[0], but an id counts only within its own type.
    EXPECT_DEATH(GrIdDeref(DDI_ID_PIXEL_PROGRAM, 1), "");
}

TEST(GrId, UntypedObjectIsTypedOnce) {
    CGrIdObject object;
    EXPECT_EQ(object.m_id, DDI_INVALID_ID);
    EXPECT_EQ(object.m_type, DDI_IDS);
    object.SetType(DDI_ID_PIXEL_PROGRAM);
    EXPECT_NE(object.m_id, DDI_INVALID_ID);
    EXPECT_EQ(GrIdDeref(DDI_ID_PIXEL_PROGRAM, object.m_id), &object);
    // A second SetType would lose the first id, so it asserts even when the type is the same.
    EXPECT_DEATH(object.SetType(DDI_ID_PIXEL_PROGRAM), "m_id == DDI_INVALID_ID");
    EXPECT_DEATH(GrIdDeref(DDI_ID_SHADER, object.m_id), "");
}

using GrIdDevice = GrRecordTest;

TEST_F(GrIdDevice, TouchHonoursTheMaskBelow32Ids) {
    HGrDevice device = CreateDevice();
    GrDevUpdate(device);
    RecDdiTakeLines();
    const uint32_t id = GrDevGetId(device);
    const uint32_t three[3] = {1, 2, 3};
    // Mask 0b101 picks elements 0 and 2, ids 1 and 3. Bits 1 and 3 of the touched set make 0xa.
    GrIdTouch(id, 3, three, 0b101, 0.0f);
    EXPECT_EQ(GrIdTouchedCount(id), 2u);
    GrDevSubmitQueues(device);
    EXPECT_THAT(RecDdiTakeLines(), ElementsAre("TOUCH_TEXTURES words=1 0xa"));
    EXPECT_EQ(GrIdTouchedCount(id), 0u);

    // 40 ids: the mask is ignored; -1 is skipped.
    uint32_t forty[40];
    // The ids run from 20 to 59 without 27, which leaves 39. Word 0 holds bits 20 to 31 without
    // 27, 0xf7f00000; word 1 holds ids 32 to 59 as bits 0 to 27, 0xfffffff.
    for (uint32_t i = 0; i < 40; ++i)
        forty[i] = i == 7 ? DDI_INVALID_ID : 20 + i;
    GrIdTouch(id, 40, forty, 0, 1.5f);
    EXPECT_EQ(GrIdTouchedCount(id), 39u);
    GrDevSubmitQueues(device);
    EXPECT_THAT(RecDdiTakeLines(), ElementsAre("TOUCH_TEXTURES words=2 0xf7f00000 0xfffffff"));
    // The set keeps its two words: every later submission sends them (20 bytes).
    GrDevQueueRecord<GrDdiCommand>(device, GR_QUEUE_FRAME, DDI_CMD_RELEASE_WINDOW);
    GrDevSubmitQueues(device);
    EXPECT_THAT(RecDdiTakeLines(), ElementsAre("TOUCH_TEXTURES words=2 0x0 0x0", "RELEASE_WINDOW"));
    // The touched set travels in a call of its own, ahead of the call with the queued commands.
    EXPECT_EQ(RecDdiCalls()[RecDdiCalls().size() - 2].lines.size(), 1u);
    EXPECT_DEATH(GrIdTouch(id, 1, three, 1, -1.0f), "depth >= 0");
}

TEST_F(GrIdDevice, FreeAndRegionReachOnlyDevicesHoldingTheId) {
    HGrDevice first = CreateDevice();
    HGrDevice second = GrDevCreate(DDI_INTERFACE_NONE, 0, nullptr);
    ASSERT_TRUE(second);
    GrDevUpdate(first);
    GrDevUpdate(second);
    RecDdiTakeLines();
    const uint32_t firstId = GrDevGetId(first), secondId = GrDevGetId(second);

    uint32_t textureId = 0;
    HGrTexture texture = GrTestTextureCreate(&textureId);
    // Only the second device holds the texture, so submitting the first one must produce no call.
    GrIdMarkPresent(secondId, DDI_ID_TEXTURE, textureId);
    const uint32_t rect[4] = {0, 0, 16, 8};
    GrIdQueueRegion(textureId, rect);
    GrDevSubmitQueues(first);
    GrDevSubmitQueues(second);
    const std::vector<RecCall> calls = RecDdiTakeCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].contextId, secondId);
    EXPECT_THAT(calls[0].lines, ElementsAre("TEXTURE_REGION texture=" + std::to_string(textureId) + " rect=0,0,16,8"));

    // Closing the last handle destroys the texture, which queues FREE and clears the presence
    // record. Type 10 in the expected line is DDI_ID_TEXTURE.
    GrTestTextureClose(texture);
    EXPECT_FALSE(GrIdIsPresent(secondId, DDI_ID_TEXTURE, textureId));
    GrDevSubmitQueues(first);
    GrDevSubmitQueues(second);
    EXPECT_THAT(RecDdiTakeLines(), ElementsAre("FREE type=10 id=" + std::to_string(textureId)));
    (void)firstId;

    // Pixel programs were never marked on any device: freeing queues nothing.
    { CGrIdObject program(DDI_ID_PIXEL_PROGRAM); }
    GrDevSubmitQueues(second);
    EXPECT_TRUE(RecDdiTakeLines().empty());
    GrDevClose(second);
}

}  // namespace
