/*
 * Registers the game's real tables into emptied frame tables, then spot-checks tags, flags, a
 * colour and font heights. The frame tables are global, so the test empties them again at its end.
 */
#include "Game/Ui/UiFonts.h"

#include "Engine/Frame/FrameFont.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameText.h"

#include <gtest/gtest.h>

namespace {

TEST(UiFonts, GameTablesGiveEveryStyleAFontAndTheStylesTheirTags) {
    FrameFontReset();
    FrameTextStyleReset();
    UiFontsRegister();
    EXPECT_EQ(FrameTextStyleFromTag(u"header1"), 7);
    EXPECT_EQ(FrameTextStyleGet(3).flags, 0x42u);
    EXPECT_EQ(FrameTextStyleGet(0).color, 0xFFF0F0F0u);
    for (uint32_t style = 0; style < 8; ++style) {
        // Starting from 0 makes the check fail for a style whose height is never written.
        float height = 0;
        FrameFontGet(style, nullptr, &height, nullptr, nullptr);
        EXPECT_GT(height, 0) << style;
    }
    // Style 0 of the default set at the first size step is 12 pixels high.
    float height = 0;
    FrameFontGet(0, nullptr, &height, nullptr, nullptr);
    EXPECT_FLOAT_EQ(height, 12 * FrameGetUiScale());
    FrameFontReset();
    FrameTextStyleReset();
}

}  // namespace
