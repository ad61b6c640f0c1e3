// The vote window's reason buttons and the reason it shows and sends.
#include "Game/Ui/Game/Dialogs/GmVoteRules.h"

#include <gtest/gtest.h>

namespace {

TEST(GmVoteRules, ButtonsStandInReasonOrderAndMapBothWays) {
    const uint32_t kReasons[GM_VOTE_BUTTONS] = {2, 1, 4, 0, 5, 3};
    for (uint32_t button = 0; button < GM_VOTE_BUTTONS; ++button) {
        EXPECT_EQ(GmVoteGetButton(button).reason, kReasons[button]);
        uint32_t back = 99;
        ASSERT_TRUE(GmVoteButtonOfReason(kReasons[button], &back));
        EXPECT_EQ(back, button);
    }
    EXPECT_EQ(GmVoteGetButton(5).labelText, 77615u);
    EXPECT_EQ(GmVoteGetButton(4).descriptionText, 83741u);
    uint32_t button = 99;
    EXPECT_FALSE(GmVoteButtonOfReason(6, &button));
    EXPECT_EQ(button, 99u);
}

TEST(GmVoteRules, ShownAndSentReasons) {
    struct Case {
        uint32_t stored;
        bool leech;
        uint32_t shown, sent;
    };
    const Case kCases[] = {
        {3, false, 2, 3},  // the leech reason stays stored and is sent as it is
        {3, true, 3, 3},  {0, false, 0, 0}, {5, true, 5, 5},
        {6, true, 2, 2},  {9, false, 2, 2}, {0xFFFFFFFF, true, 2, 2},  // no button: reason 2
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(GmVoteShownReason(c.stored, c.leech), c.shown) << c.stored;
        EXPECT_EQ(GmVoteSentReason(c.stored), c.sent) << c.stored;
    }
}

}  // namespace
