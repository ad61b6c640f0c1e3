// The guild windows' UI context follows the game-UI context's lifetime.
#include "Game/Ui/Game/Guild/GuildContext.h"

#include "Game/Ui/Game/View/GmContext.h"

#include <gtest/gtest.h>

namespace {

// Checks that, once installed, the guild context is made, zeroed and dropped by the game-UI
// context's own calls, and that misuse of the direct calls asserts.
TEST(GuildContext, MadeClearedAndDroppedWithTheGameUiContext) {
    GuildContextInstall();
    GmContextCreate();
    ASSERT_TRUE(GuildContextExists());
    *GuildContextGet() = {2, 0x5, 0x30};
    GmContextReset();
    EXPECT_EQ(GuildContextGet()->selectedTab, 0u);
    EXPECT_EQ(GuildContextGet()->collapsedAlliance, 0u);
    EXPECT_EQ(GuildContextGet()->collapsedMembers, 0u);
    GmContextDestroy();
    EXPECT_FALSE(GuildContextExists());
}

TEST(GuildContextDeathTest, CreatingTwiceOrUsingBeforeCreationAsserts) {
    // Must come before GuildContextCreate below, since the assertion fires only while no context
    // exists.
    EXPECT_DEATH(GuildContextGet(), "s_context");
    GuildContextCreate();
    EXPECT_DEATH(GuildContextCreate(), "!s_context");
    GuildContextDestroy();
}

}  // namespace
