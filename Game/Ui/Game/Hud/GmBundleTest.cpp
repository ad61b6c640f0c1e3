// The bundle element over the character client's bundle broadcasts: the
// button comes and goes with the controlled character's bundle, a second
// bundle starts no new fade, other agents' bundles change nothing, and a
// click drops it.
#include "Game/Ui/Game/Hud/GmBundle.h"

#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Game/Char/CharObj.h"
#include "Game/Ui/Game/Hud/GmCombatWorld.h"

#include <gtest/gtest.h>

namespace {

// The tests run the element against a fake combat world and send the bundle broadcasts by hand.
// The world's lambdas capture nothing, so they reach the fixture's Fake through s_fake, which
// SetUp sets before it installs them. Run then steps time forward so that fades can finish before
// opacity is checked.
constexpr uint32_t kPlayer = 5, kOther = 9;

struct Fake {
    uint32_t carried = 0;
    unsigned drops = 0;
};
Fake* s_fake = nullptr;

class GmBundleTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        s_fake = &m_fake;
        GmCombatWorld w{};
        w.controlledAgent = [] { return kPlayer; };
        w.bundleOf = [](uint32_t agent) { return agent == kPlayer ? s_fake->carried : 0u; };
        w.dropBundle = [] { ++s_fake->drops; };
        GmCombatSetWorld(&w);
        m_view = MakeParent({0, 0}, {1024, 768});
    }
    void TearDown() override {
        // The world is reset before s_fake is cleared, because the fake callbacks dereference that
        // pointer.
        GmCombatSetWorld(nullptr);
        s_fake = nullptr;
        CtlTest::TearDown();
    }
    FrameId MakeBundle() {
        const FrameId frame = Make(m_view, GmBundleProc, 0, 11, {400, 300}, {160, 32});
        Pass();
        return frame;
    }
    // An item of 0 sends the drop instead. One record serves both messages, as the drop handler
    // reads just the leading agent id.
    static void Taken(uint32_t agent, uint32_t item) {
        CharMsgAgentItem msg{agent, item};
        FrameBroadcast(item ? CHAR_MSG_BUNDLE_TAKEN : CHAR_MSG_BUNDLE_DROPPED, &msg, nullptr);
    }
    void Run(float seconds) {
        // The added half rounds to the nearest step: 0.3 s gives 6 passes of 50 ms, twice the
        // length of the 0.15 s fade.
        for (int i = int(seconds / 0.05f + 0.5f); i > 0; --i)
            Pass(50);
    }
    Fake m_fake;
    FrameId m_view = 0;
};

TEST_F(GmBundleTest, TheButtonFollowsTheCarriedBundle) {
    const FrameId frame = MakeBundle();
    const FrameId button = FrameGetChild(frame, GM_BUNDLE_CODE_BUTTON);
    EXPECT_FALSE(FrameIsEnabled(button));
    EXPECT_EQ(FrameGetOpacity(button), 0.0f);
    Taken(kOther, 70);
    Run(0.3f);
    EXPECT_EQ(GmBundleGetItem(frame), 0u) << "another agent's bundle";
    EXPECT_EQ(FrameGetOpacity(button), 0.0f);
    Taken(kPlayer, 70);
    EXPECT_TRUE(FrameIsEnabled(button));
    EXPECT_TRUE(FrameIsFading(button));
    Run(0.3f);
    EXPECT_EQ(FrameGetOpacity(button), 1.0f);
    Taken(kPlayer, 71);
    EXPECT_FALSE(FrameIsFading(button)) << "a second bundle: no new fade";
    EXPECT_EQ(GmBundleGetItem(frame), 71u);
    CtlBtnClick(button);
    EXPECT_EQ(m_fake.drops, 1u);
    // The fake drop just counts, so the item is still 71 after the click and another agent's drop
    // must leave it there.
    Taken(kOther, 0);
    EXPECT_EQ(GmBundleGetItem(frame), 71u);
    Taken(kPlayer, 0);
    EXPECT_FALSE(FrameIsEnabled(button));
    Run(0.3f);
    EXPECT_EQ(FrameGetOpacity(button), 0.0f);
    EXPECT_EQ(GmBundleGetItem(frame), 0u);
}

TEST_F(GmBundleTest, ABundleCarriedAtCreationShowsAtOnce) {
    // This has to be set before MakeBundle, since the element asks for the carried item while it
    // is created.
    m_fake.carried = 44;
    const FrameId frame = MakeBundle();
    EXPECT_EQ(GmBundleGetItem(frame), 44u);
    EXPECT_TRUE(FrameIsEnabled(FrameGetChild(frame, GM_BUNDLE_CODE_BUTTON)));
}

}  // namespace
