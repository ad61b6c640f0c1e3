// The game skins: art and insets by flags and state, and the skins on live
// controls answering the controls' own queries.
#include "Game/Ui/Controls/UiCtlSkins.h"

#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Engine/Controls/CtlDropList.h"
#include "Engine/Controls/CtlScroll.h"
#include "Engine/Controls/CtlSlider.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Controls/CtlView.h"
#include "Engine/Frame/Frame.h"

#include <gtest/gtest.h>

namespace {

// Checks the skins at two levels. The plain functions are called directly with flags or states and
// compared with fixed art ids, insets and image indices. The procedures are then put on live
// frames under one parent and sent the queries the controls would send, so the answers also pass
// through the message system.
TEST(UiCtlSkins, BorderArtAndInsetsByFlags) {
    struct Case {
        uint32_t flags;
        uint32_t art;
        bool ownInsets;
        float insets[4];
    };
    // The combined rows matter most: inset with ART_2 shows that inset wins, and ART_4 with half
    // alpha shows that alpha leaves the art and insets alone.
    const Case kCases[] = {
        {0, 134698, true, {6, 4, 6, 4}},
        {UI_CTL_BORDER_TOP_LAYER, 144524, false, {}},
        {UI_CTL_BORDER_ART_2, 134696, true, {6, 4, 6, 4}},
        {UI_CTL_BORDER_ART_4 | UI_CTL_BORDER_HALF_ALPHA, 134697, true, {6, 4, 6, 4}},
        {UI_CTL_BORDER_INSET, 156340, true, {4, 9, 4, 10}},
        {UI_CTL_BORDER_INSET | UI_CTL_BORDER_ART_2, 156340, true, {4, 9, 4, 10}},
        {UI_CTL_BORDER_ART_10, 191395, true, {6, 4, 6, 4}},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(UiCtlBorderArt(c.flags), c.art) << c.flags;
        float insets[4] = {};
        EXPECT_EQ(UiCtlBorderInsets(c.flags, insets), c.ownInsets) << c.flags;
        // For the top layer flag the function writes nothing, so there are no values to compare.
        if (c.ownInsets) {
            for (int i = 0; i < 4; ++i)
                EXPECT_FLOAT_EQ(insets[i], c.insets[i]) << c.flags << " " << i;
        }
    }
}

TEST(UiCtlSkins, ArrowImagesFollowThePressedArrowAndDropListArtTheState) {
    EXPECT_EQ(UiCtlScrollArrowImage(CTL_SCROLL_PAINT_END_ARROW, CTL_SCROLL_END_ARROW), 3u);
    // The other arrow being pressed must not change this one; the thumb case below checks the same
    // for the start arrow.
    EXPECT_EQ(UiCtlScrollArrowImage(CTL_SCROLL_PAINT_END_ARROW, CTL_SCROLL_START_ARROW), 1u);
    EXPECT_EQ(UiCtlScrollArrowImage(CTL_SCROLL_PAINT_START_ARROW, CTL_SCROLL_START_ARROW), 2u);
    EXPECT_EQ(UiCtlScrollArrowImage(CTL_SCROLL_PAINT_START_ARROW, CTL_SCROLL_THUMB), 0u);
    EXPECT_EQ(UiCtlDropListArt(true, true), 134715u);
    // Open is expected to win even when the box is disabled.
    EXPECT_EQ(UiCtlDropListArt(false, true), 134715u);
    EXPECT_EQ(UiCtlDropListArt(true, false), 134713u);
    EXPECT_EQ(UiCtlDropListArt(false, false), 300838u);
}

class UiCtlSkinsFrameTest : public CtlTest {
protected:
    TestDefaultArchive m_archive;
};

TEST_F(UiCtlSkinsFrameTest, SkinsAnswerTheControlsMetricsQueries) {
    const FrameId parent = MakeParent({0, 0}, {400, 300});
    const FrameId bar = Make(parent, UiCtlScrollBarProc, 0, 1, {0, 0}, {16, 200});
    // Each result starts zeroed or null, so a query that goes unanswered fails its check.
    CtlScrollMetrics scroll = {};
    FrameSend(bar, CTL_SCROLL_MSG_GET_METRICS, nullptr, &scroll);
    EXPECT_FLOAT_EQ(scroll.thickness, 16);
    EXPECT_FLOAT_EQ(scroll.arrowLength, 16);
    const FrameId slider = Make(parent, UiCtlSliderProc, 0, 2, {20, 0}, {200, 32});
    CtlSliderMetrics sliderMetrics = {};
    FrameSend(slider, CTL_SLIDER_MSG_GET_METRICS, nullptr, &sliderMetrics);
    EXPECT_FLOAT_EQ(sliderMetrics.trackThickness, 16);
    EXPECT_FLOAT_EQ(sliderMetrics.thumbWidth, 32);
    const FrameId drop = Make(parent, UiCtlDropListProc, 0, 3, {20, 40}, {200, 32});
    CtlDropListMetrics dropMetrics = {};
    FrameSend(drop, CTL_DROPLIST_MSG_GET_METRICS, nullptr, &dropMetrics);
    EXPECT_EQ(dropMetrics.listProc, UiCtlDropListPopupProc);
    EXPECT_FLOAT_EQ(dropMetrics.rightExtension, -4);
    float insets[4] = {};
    // The insets query is a frame message and goes through FrameSendSys, while the control queries
    // use FrameSend.
    FrameSendSys(drop, FRAME_MSG_GET_INSETS, nullptr, insets);
    EXPECT_FLOAT_EQ(insets[2], 36);
    const FrameId view = Make(parent, UiCtlViewProc, 0, 4, {0, 100}, {200, 100});
    FrameProc skin = nullptr;
    FrameSend(view, CTL_VIEW_MSG_GET_BAR_SKIN, nullptr, &skin);
    EXPECT_EQ(skin, UiCtlScrollBarProc);
    // Runs a pass while all four skinned controls are alive; no expectation follows it.
    Pass();
}

}  // namespace
