// The recurring art and the account features: the loading strip's
// geometry, highlight rims, the window frame's insets, the three-state
// button's images, and the unlock-type tables.
#include "Game/Ui/UiArt.h"

#include "Engine/Controls/CtlBtn.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameInputObj.h"
#include "Engine/Frame/FrameMsg.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameSysTestUtil.h"
#include "Engine/Frame/FrameTestUtil.h"
#include "Game/Ui/UiAccountFeature.h"

#include <gtest/gtest.h>

namespace {

struct StripCase {
    float width;
    float cap;
    float extent;
};

TEST(UiArtStrip, CapsAndTheirTextureExtent) {
    // Full caps from 768 units on; below, half the width each, showing the
    // texture one texel per unit (so the extent never jumps as the width
    // crosses 768).
    const StripCase kCases[] = {
        {1024, 384, 0.75f}, {768, 384, 0.75f}, {767, 383.5f, 383.5f / 512}, {600, 300, 300.0f / 512}, {2, 1, 1.0f / 512},
    };
    for (const StripCase& c : kCases) {
        GrQuad q[3];
        UiArtBottomStripQuads({c.width, 700}, q);
        SCOPED_TRACE(c.width);
        EXPECT_FLOAT_EQ(q[0].rect.x0, 0);
        EXPECT_FLOAT_EQ(q[0].rect.x1, c.cap);
        EXPECT_FLOAT_EQ(q[1].rect.x0, c.cap);
        EXPECT_FLOAT_EQ(q[1].rect.x1, c.width - c.cap);
        EXPECT_FLOAT_EQ(q[2].rect.x0, c.width - c.cap);
        EXPECT_FLOAT_EQ(q[2].rect.x1, c.width);
        // Left cap from the texture's left edge, the middle one column
        // stretched, the right cap mirrored.
        EXPECT_FLOAT_EQ(q[0].s0, 1.0f / 1024);
        EXPECT_FLOAT_EQ(q[0].s1, c.extent);
        EXPECT_FLOAT_EQ(q[1].s0, c.extent);
        EXPECT_FLOAT_EQ(q[1].s1, c.extent);
        EXPECT_FLOAT_EQ(q[2].s0, c.extent);
        EXPECT_FLOAT_EQ(q[2].s1, 1.0f / 1024);
        for (const GrQuad& quad : q) {
            EXPECT_FLOAT_EQ(quad.rect.y1, 700);  // the 128 units below the frame's height
            EXPECT_FLOAT_EQ(quad.rect.y0, 700 - 128);
            EXPECT_FLOAT_EQ(quad.t0, 1.0f / 256);
            EXPECT_FLOAT_EQ(quad.t1, 255.0f / 256);
        }
    }
}

class UiArtTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        FrameApplyScreenSize(1024, 768, 1);
    }
};

// Drawn by the frame system's render step on the recording back-end.
// The buttons' gamepad state lives in an input part: input is installed as
// in the game, so frames give it back when they go.
class UiArtDrawTest : public FrameSysTest {
protected:
    void SetUp() override {
        FrameInputInstall();
        FrameSysTest::SetUp();
    }
    void TearDown() override {
        FrameSysTest::TearDown();
        FrameInputUninstall();
    }
};

struct HighlightCase {
    bool pressed, highlighted, drawn;
};
const HighlightCase* s_highlight;
HGrModel s_highlightModel;

int32_t HighlightProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == FRAME_MSG_REPAINT) {
        UiArtAddHighlightModel(hdr.frameId, {10, 20, 110, 60}, 5, s_highlight->pressed, s_highlight->highlighted,
                               &s_highlightModel);
        return 0;
    }
    return FrameCallBase(hdr, data, out);
}

TEST_F(UiArtDrawTest, HighlightRimOnlyWhenPressedOrHighlighted) {
    const HighlightCase kCases[] = {{false, false, false}, {true, false, true}, {false, true, true}, {true, true, true}};
    for (const HighlightCase& c : kCases) {
        s_highlight = &c;
        s_highlightModel = reinterpret_cast<HGrModel>(1);
        const FrameId frame = FrameCreate(0, 0, 1, HighlightProc, 0, nullptr);
        FrameSetRect(frame, {0, 0}, {200, 100});
        Step();
        if (!c.drawn) {
            EXPECT_EQ(s_highlightModel, nullptr);
        } else {
            ASSERT_NE(s_highlightModel, nullptr);
            ASSERT_EQ(GrModelGetQuadCount(s_highlightModel), 9u);  // thirds of the art
            const GrQuad first = GrModelGetQuad(s_highlightModel, 0);
            EXPECT_FLOAT_EQ(first.rect.x0, 8);  // 2 units outside
            const GrQuad last = GrModelGetQuad(s_highlightModel, 8);
            EXPECT_FLOAT_EQ(last.rect.x1, 112);
            GrModelClose(s_highlightModel);  // the caller's reference
        }
        FrameDestroy(frame);
        Step();
    }
}

TEST_F(UiArtTest, WindowFrameInsetsAndNoNonClientHits) {
    const FrameId frame = FrameCreate(0, 0, 1, UiArtFrameProc, 0, nullptr);
    float insets[4];
    FrameGetInsets(frame, insets);
    EXPECT_EQ(insets[0], 8);
    EXPECT_EQ(insets[1], 14);
    EXPECT_EQ(insets[2], 16);
    EXPECT_EQ(insets[3], 10);
    FrameHitTestRec hit = {};
    EXPECT_EQ(FrameSendSys(frame, FRAME_MSG_HIT_TEST, &hit, nullptr), 0);
}

TEST_F(UiArtDrawTest, ThreeStateButtonImages) {
    const FrameId button = FrameCreate(0, 0, 1, UiArtButtonProc, 0, nullptr);
    EXPECT_EQ(UiArtButtonImage(button), UI_ART_BUTTON_NORMAL);
    CtlBtnSetChecked(button, true);
    EXPECT_EQ(UiArtButtonImage(button), UI_ART_BUTTON_LIT);
    FrameEnable(button, false);
    EXPECT_EQ(UiArtButtonImage(button), UI_ART_BUTTON_DISABLED);
    const MathVec2 size = FrameMeasureUnconstrained(button);
    EXPECT_EQ(size.x, UI_ART_BUTTON_WIDTH);
    EXPECT_EQ(size.y, UI_ART_BUTTON_HEIGHT);
    float insets[4] = {1, 1, 1, 1};
    FrameGetInsets(button, insets);
    EXPECT_EQ(insets[0] + insets[1] + insets[2] + insets[3], 0);
    // Drawn: the image over the whole button, nothing of the button's box.
    FrameSetRect(button, {0, 0}, {32, 16});
    Step();
    FrameDestroy(button);
    Step();
}

int32_t StripProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == FRAME_MSG_REPAINT) {
        const auto* rec = static_cast<const FrameRepaintRec*>(data);
        UiArtAddBottomStrip(hdr.frameId, {rec->width, rec->height}, 2);
        FrameSetUserData(hdr.frameId, FrameGetUserData(hdr.frameId) + 1);
        return 0;
    }
    return FrameCallBase(hdr, data, out);
}

// The strip's model lives as long as the frame's content: nothing is left
// once the frame goes (the fixture counts the live models).
TEST_F(UiArtDrawTest, BottomStripBelongsToTheFramesContent) {
    const FrameId frame = FrameCreate(0, 0, 1, StripProc, 0, nullptr);
    FrameSetRect(frame, {0, 0}, {600, 300});
    Step();
    FrameInvalidate(frame);
    Step();
    EXPECT_EQ(FrameGetUserData(frame), 2u);
    FrameDestroy(frame);
    Step();
}

TEST(UiAccountFeature, UnlockTypesAndTheirFeatures) {
    struct Case {
        uint32_t type, textId;
    };
    const Case kNames[] = {{0, 2076}, {1, 78987}, {2, 2077}, {3, 2074}, {4, 2075}};
    for (const Case& c : kNames)
        EXPECT_EQ(UiAccountFeatureGetNameTextId(c.type), c.textId) << c.type;
    const uint32_t kTypes[][2] = {{2, 3}, {44, 3}, {3, 4}, {45, 4}, {4, 2}, {5, 0}, {36, 1},
                                  {0, UI_UNLOCK_TYPE_NONE}, {1, UI_UNLOCK_TYPE_NONE}, {131, UI_UNLOCK_TYPE_NONE}};
    for (const auto& t : kTypes)
        EXPECT_EQ(UiAccountFeatureGetType(t[0]), t[1]) << t[0];
    EXPECT_EQ(UiAccountFeatureGetAvailable(3), 0u);  // no account data yet
    EXPECT_DEATH(UiAccountFeatureGetNameTextId(5), "No valid case");
    EXPECT_DEATH(UiAccountFeatureGetAvailable(5), "No valid case");
}

}  // namespace
