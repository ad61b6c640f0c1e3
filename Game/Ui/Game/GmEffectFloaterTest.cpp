// The effect floater frame: it ends exactly once at its longest track and
// tells its parent, and draws its image scaled and centred on the offset
// with the animated opacity.
#include "Game/Ui/Game/GmEffectFloater.h"

#include <gtest/gtest.h>

#include "Base/Rtl/TArray.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Gr/GrModel.h"

namespace {

// Drives floater frames under a 400 x 400 parent, sending ticks by hand, counting the end notices
// and reading back the model drawn on the floater's layer. One image quad of 20 x 40 is shared by
// the tests as the source model. Tests that look at drawing must run a pass first, while the
// timing test needs ticks alone.
class GmEffectFloaterTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        m_parent = MakeParent({0, 0}, {400, 400});
        const GrQuad quad = {{10, 20, 30, 60}, 0, 0, 1, 1};  // an image of 20 x 40
        m_image = GrModelCreateQuads(1, &quad, 0, 0);
    }
    void TearDown() override {
        // The parent is destroyed and a pass run before the fixture closes its own image handle.
        FrameDestroy(m_parent);
        Pass();
        GrModelClose(m_image);
        CtlTest::TearDown();
    }
    // The create parameter is the address of the record, so the record must live through this
    // call.
    FrameId MakeFloater(uint32_t styles, const GmEffectFloaterCreate& rec) {
        return Make(m_parent, GmEffectFloaterProc, styles, 0, {0, 0}, {100, 80}, uintptr_t(&rec));
    }
    static void Tick(FrameId floater, float seconds) {
        // Both time fields get the same value, so the result does not depend on which of them the
        // floater reads.
        FrameTickRec rec = {seconds, seconds};
        FrameSendSys(floater, FRAME_MSG_TICK, &rec, nullptr);
    }
    size_t Ends() {
        size_t ends = 0;
        // The comparison adds 1 for a matching notice and 0 for another.
        for (const CtlNotice& n : m_notices)
            ends += n.notifyId == GM_EFFECT_FLOATER_NOTIFY_END;
        return ends;
    }
    // The one quad drawn on the floater's layer, or false.
    bool Drawn(FrameId floater, GrQuad* quad, uint32_t* alpha) {
        TArray<HGrModel> models;
        // The outputs are written only on success, so callers assert the result before reading
        // them.
        if (!FrameContentGetLayerModels(floater, GM_EFFECT_FLOATER_LAYER, &models) || models.Count() != 1)
            return false;
        *quad = GrModelGetQuad(models[0], 0);
        *alpha = GrModelGetAlpha(models[0]);
        return true;
    }

    FrameId m_parent = 0;
    HGrModel m_image = nullptr;
};

TEST_F(GmEffectFloaterTest, EndsOnceAtTheLongestTrack) {
    // Opacity lasts 0.5 s and scale 0.8 s, so the first tick finishes the opacity track without
    // ending the animation.
    const GmFloaterScalarKey opacity[] = {{0, 0, 1}, {0.5f, GM_FLOATER_LINEAR, 0}};
    const GmFloaterScalarKey scale[] = {{0, 0, 1}, {0.8f, GM_FLOATER_LINEAR, 2}};
    const GmEffectFloaterCreate rec = {m_image, {10, 20, 30, 60}, {20, 40}, opacity, 2, nullptr, 0, scale, 2};
    const FrameId floater = MakeFloater(0, rec);
    // Drops notices recorded during creation, leaving those caused by the ticks.
    m_notices.clear();
    Tick(floater, 0.5f);
    EXPECT_EQ(Ends(), 0u);
    Tick(floater, 0.5f);  // past 0.8 s
    EXPECT_EQ(Ends(), 1u);
    const GmFloaterAnim* anim = GmEffectFloaterGetAnim(floater);
    ASSERT_TRUE(anim);
    // Two ticks add up to 1.0 s, but the elapsed time is pulled back to the duration.
    EXPECT_FLOAT_EQ(anim->elapsed, 0.8f);
    EXPECT_FLOAT_EQ(anim->scaleValue, 2);
    Tick(floater, 0.5f);
    EXPECT_EQ(Ends(), 1u) << "an ended floater stays quiet";
}

TEST_F(GmEffectFloaterTest, DrawsScaledAndCentredOnTheOffset) {
    const GmFloaterScalarKey opacity[] = {{0, 0, 0.5f}};
    const GmFloaterScalarKey scale[] = {{0, 0, 2}};
    const GmFloaterPointKey offset[] = {{0, 0, 50, 40}};
    const GmEffectFloaterCreate rec = {m_image, {10, 20, 30, 60}, {20, 40}, opacity, 1, offset, 1, scale, 1};
    const FrameId floater = MakeFloater(0, rec);
    // No tick is sent: the drawing uses the values computed at creation for time 0.
    Pass();
    GrQuad quad;
    uint32_t alpha = 0;
    ASSERT_TRUE(Drawn(floater, &quad, &alpha));
    EXPECT_FLOAT_EQ(quad.rect.x0, 30);  // 40 x 80 around (50, 40)
    EXPECT_FLOAT_EQ(quad.rect.x1, 70);
    EXPECT_FLOAT_EQ(quad.rect.y0, 0);
    EXPECT_FLOAT_EQ(quad.rect.y1, 80);
    // Half opacity is 127.5 of 255 and rounds up to 128.
    EXPECT_EQ(alpha, 128u);
}

TEST_F(GmEffectFloaterTest, RelativeOffsetHalfCentresInTheFrame) {
    const GmFloaterPointKey offset[] = {{0, 0, 0.5f, 0.5f}};
    // In a client 100 wide this would give a quad 20 wide centred on 50, from 40 to 60.
    const GmEffectFloaterCreate rec = {m_image, {10, 20, 30, 60}, {0.2f, 0.25f}, nullptr, 0, offset, 1, nullptr, 0};
    const FrameId floater = MakeFloater(GM_EFFECT_FLOATER_STYLE_RELATIVE, rec);
    Pass();
    GrQuad quad;
    uint32_t alpha = 0;
    ASSERT_TRUE(Drawn(floater, &quad, &alpha));
    // The expected values come from the client rectangle as it really is, not from the size asked
    // for at creation.
    const MathRect client = FrameGetClientRect(floater);
    const float w = client.x1 - client.x0, h = client.y1 - client.y0;
    EXPECT_FLOAT_EQ((quad.rect.x0 + quad.rect.x1) / 2, w / 2);
    EXPECT_FLOAT_EQ((quad.rect.y0 + quad.rect.y1) / 2, h / 2);
    EXPECT_FLOAT_EQ(quad.rect.x1 - quad.rect.x0, 0.2f * w);
    EXPECT_EQ(alpha, 255u);  // no opacity keys: opaque
}

}  // namespace
