// The casting bar: it fills over the time the server gave, stays full when
// completed after an interruption, makes its glows over the icon and lets
// them go, shows nothing of a skill beyond the table, and without an icon
// makes neither icon nor glows.
#include "Game/Ui/Game/Controls/GmCtlSkProgress.h"

#include "Engine/Controls/CtlProgress.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Ui/Controls/UiCtlProgress.h"
#include "Game/Ui/Game/Controls/GmCtlSkImage.h"
#include "Game/Ui/Game/GmSkHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

namespace {

// Drives the control through its messages and reads the results back from its child frames: the
// bar's position and maximum, the icon's tooltip and the glows' opacity. The fixture puts in a
// skill table that knows only skill 7, makes a parent frame, and moves frame time on by hand with
// Run or Step. Rectangles are compared only after a Pass. The record is a file-level variable
// because the table's lookup is a lambda without captures, and SetUp resets it so that no test
// sees another's changes.
ConstSkillData s_skill;

// SET_SKILL takes the id itself in the data pointer, so the number is cast and there is no object
// behind it.
void* Value(uintptr_t v) {
    return reinterpret_cast<void*>(v);
}

class GmCtlSkProgressTest : public CtlTest {
protected:
    // The base fixture is set up first, and the skill table is in place before a control can look
    // a skill up.
    void SetUp() override {
        CtlTest::SetUp();
        s_skill = {};
        s_skill.id = 7;
        s_skill.nameTextId = 18;
        s_skill.attribute = ATTRIB_NONE;
        s_skill.title = GM_SK_TITLE_NONE;
        m_world = GmSkWorldDefault();
        // Skill 7 is the only one with a record; another id, such as 5000, gets null and so stands
        // for one beyond the table.
        m_world.skillData = [](uint32_t skill) -> const ConstSkillData* { return skill == 7 ? &s_skill : nullptr; };
        GmSkWorldSet(&m_world);
        m_parent = MakeParent({0, 0}, {400, 300});
    }
    // Runs in the reverse order of SetUp: the frames go and a pass runs while the skill table is
    // still set, and the table is taken out before the fixture that owns m_world ends.
    void TearDown() override {
        FrameDestroy(m_parent);
        Pass();
        GmSkWorldSet(nullptr);
        CtlTest::TearDown();
    }
    // 200 x 40 gives a ratio of 5, so these tests see the wide layout with a 40 x 40 icon. The
    // code counts up so that controls under the same parent get different ones.
    FrameId MakeProgress(uint32_t styles = 0) {
        const FrameId p = Make(m_parent, GmCtlSkProgressProc, styles, m_nextCode++, {10, 10}, {200, 40});
        Pass();
        return p;
    }
    // Frame time moves on in steps of 50 ms, as the event loop moves it.
    void Run(float seconds) {
        // The added half rounds to the nearest step, so a product just under a whole number loses
        // none: 1.05 s is 21 steps.
        for (int i = 0, n = int(seconds * 20 + 0.5f); i < n; ++i)
            Step(50);
    }
    static FrameId Bar(FrameId p) { return FrameGetChild(p, GM_CTL_SK_PROGRESS_CHILD_BAR); }
    // The message carries the address of this function's own parameter, which is valid only until
    // the send returns.
    static void SetTime(FrameId p, float seconds) { FrameSend(p, GM_CTL_SK_PROGRESS_MSG_SET_TIME, &seconds, nullptr); }
    // Reads the flash from the bar child, not from the control. The tests expect 0 after a start
    // and 1 after an interruption.
    static uint32_t FlashState(FrameId p) {
        UiCtlProgressFlash flash{};
        FrameSend(Bar(p), UI_CTL_PROGRESS_ACTION_MSG_GET_FLASH, nullptr, &flash);
        return flash.state;
    }
    GmSkWorld m_world{};
    FrameId m_parent = 0;
};

TEST_F(GmCtlSkProgressTest, ATwoSecondActivationFillsTheBarInTwoSeconds) {
    const FrameId p = MakeProgress();
    FrameSend(p, GM_CTL_SK_PROGRESS_MSG_SET_SKILL, Value(7), nullptr);
    uint32_t skill = 0;
    FrameSend(p, GM_CTL_SK_PROGRESS_MSG_GET_SKILL, nullptr, &skill);
    EXPECT_EQ(skill, 7u);
    SetTime(p, 2.0f);
    EXPECT_EQ(CtlProgressGetMax(Bar(p)), 2000u);
    EXPECT_EQ(CtlProgressGetPos(Bar(p)), 0u);
    TakeNotices();
    Run(1.0f);
    // Twenty steps have passed; the lower bound of 900 leaves room for two steps of 50 in which
    // the bar did not count.
    EXPECT_GE(CtlProgressGetPos(Bar(p)), 900u) << "half way after a second (counting starts a step late)";
    EXPECT_LE(CtlProgressGetPos(Bar(p)), 1000u);
    // Twenty-one more steps make 2.05 s in all, one step past the activation time, which makes up
    // for the late start.
    Run(1.05f);
    EXPECT_EQ(CtlProgressGetPos(Bar(p)), 2000u) << "full after two";
    bool done = false;
    // Both the sender and the id are compared, since the list can hold notices from other frames
    // or of other kinds.
    for (const CtlNotice& n : m_notices)
        done |= n.child == p && n.notifyId == GM_CTL_SK_PROGRESS_NOTIFY_DONE;
    EXPECT_TRUE(done) << "the owner hears the bar's end";
}

TEST_F(GmCtlSkProgressTest, ServerTimesOfAnyKindGiveAMaximumThatFits) {
    const FrameId p = MakeProgress();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float seconds;
        uint32_t max;
    } cases[] = {{std::numeric_limits<float>::quiet_NaN(), 0}, {-3, 0}, {inf, 86400000}, {1e30f, 86400000},
                 {0.75f, 750}};
    // All cases go to the same bar, so each time must replace the maximum left by the one before.
    for (const auto& c : cases) {
        SetTime(p, c.seconds);
        EXPECT_EQ(CtlProgressGetMax(Bar(p)), c.max) << c.seconds;
    }
    // The last case left 750, so a 0 here shows that null resets the maximum and does not merely
    // leave it alone.
    FrameSend(p, GM_CTL_SK_PROGRESS_MSG_SET_TIME, nullptr, nullptr);
    EXPECT_EQ(CtlProgressGetMax(Bar(p)), 0u) << "no time";
}

TEST_F(GmCtlSkProgressTest, CompletedAfterAnInterruptionStaysFull) {
    const FrameId p = MakeProgress();
    FrameSend(p, GM_CTL_SK_PROGRESS_MSG_SET_SKILL, Value(7), nullptr);
    SetTime(p, 2.0f);
    FrameSend(p, GM_CTL_SK_PROGRESS_MSG_STARTED, nullptr, nullptr);
    EXPECT_EQ(FlashState(p), 0u);
    Run(0.5f);
    FrameSend(p, GM_CTL_SK_PROGRESS_MSG_INTERRUPTED, nullptr, nullptr);
    EXPECT_EQ(FlashState(p), 1u);
    EXPECT_NE(FrameGetChild(p, GM_CTL_SK_PROGRESS_CHILD_GLOW_END), 0u);
    // Comes straight after the interruption, with no time between, so the completion has to
    // override the interrupted state. The maximum drops from 2000 to 1 with the position at 1,
    // which reads as full.
    FrameSend(p, GM_CTL_SK_PROGRESS_MSG_COMPLETED, nullptr, nullptr);
    EXPECT_EQ(CtlProgressGetMax(Bar(p)), 1u);
    EXPECT_EQ(CtlProgressGetPos(Bar(p)), 1u);
    // Lets a second pass, so a leftover of the earlier counting or of the interruption would show
    // as a bar no longer full.
    Run(1.0f);
    EXPECT_EQ(CtlProgressGetPos(Bar(p)), CtlProgressGetMax(Bar(p))) << "still full";
}

TEST_F(GmCtlSkProgressTest, GlowsCoverTheIconFadeInAndGo) {
    const FrameId p = MakeProgress();
    FrameSend(p, GM_CTL_SK_PROGRESS_MSG_SET_SKILL, Value(7), nullptr);
    FrameSend(p, GM_CTL_SK_PROGRESS_MSG_STARTED, nullptr, nullptr);
    const FrameId quick = FrameGetChild(p, GM_CTL_SK_PROGRESS_CHILD_GLOW_START);
    const FrameId halo = FrameGetChild(p, GM_CTL_SK_PROGRESS_CHILD_GLOW_HALO);
    ASSERT_NE(quick, 0u);
    ASSERT_NE(halo, 0u);
    EXPECT_EQ(FrameGetChild(p, GM_CTL_SK_PROGRESS_CHILD_GLOW_END), 0u);
    Pass();
    const MathRect icon = FrameGetOuterRect(FrameGetChild(p, GM_CTL_SK_PROGRESS_CHILD_ICON));
    const MathRect glow = FrameGetOuterRect(halo);
    EXPECT_EQ(glow.x0, icon.x0);
    EXPECT_EQ(glow.y1, icon.y1);
    EXPECT_EQ(icon.x1 - icon.x0, 40.0f) << "the icon is the control's height square";
    const MathRect bar = FrameGetOuterRect(Bar(p));
    EXPECT_EQ(bar.x0, icon.x1) << "a wide control's bar stands beside the icon";
    // The quick glow rises to full over 0.2 s and fades out over 0.7 s;
    // the halo is still fading in towards 0.7 after 1.2 s.
    float peak = 0;
    // The limit is 75 x 16 ms = 1.2 s, beyond the quick glow's 0.2 + 0.7 = 0.9 s. The child is
    // looked up again before each reading, because the glow destroys itself and its id must not be
    // used after that.
    for (int i = 0; i < 75 && FrameGetChild(p, GM_CTL_SK_PROGRESS_CHILD_GLOW_START); ++i) {
        peak = std::max(peak, FrameGetOpacity(quick));
        Step(16);  // sixty frames a second
    }
    EXPECT_GT(peak, 0.7f);
    EXPECT_LE(peak, 1.0f);
    EXPECT_EQ(FrameGetChild(p, GM_CTL_SK_PROGRESS_CHILD_GLOW_START), 0u) << "faded out and gone";
    EXPECT_GT(FrameGetOpacity(halo), 0.4f);
    EXPECT_LT(FrameGetOpacity(halo), 0.7f);
    Run(3.0f);
    EXPECT_EQ(FrameGetChild(p, GM_CTL_SK_PROGRESS_CHILD_GLOW_HALO), 0u);
    FrameSend(p, GM_CTL_SK_PROGRESS_MSG_STARTED, nullptr, nullptr);
    // The second start arrives while the glows of the first are still there, so it meets child
    // codes already in use.
    FrameSend(p, GM_CTL_SK_PROGRESS_MSG_STARTED, nullptr, nullptr);
    EXPECT_NE(FrameGetChild(p, GM_CTL_SK_PROGRESS_CHILD_GLOW_START), 0u) << "a glow shown again starts over";
}

TEST_F(GmCtlSkProgressTest, WithoutAnIconThereAreNoGlows) {
    const FrameId p = MakeProgress(GM_CTL_SK_PROGRESS_STYLE_NO_ICON);
    EXPECT_EQ(FrameGetChild(p, GM_CTL_SK_PROGRESS_CHILD_ICON), 0u);
    FrameSend(p, GM_CTL_SK_PROGRESS_MSG_SET_SKILL, Value(7), nullptr);
    FrameSend(p, GM_CTL_SK_PROGRESS_MSG_STARTED, nullptr, nullptr);
    FrameSend(p, GM_CTL_SK_PROGRESS_MSG_INTERRUPTED, nullptr, nullptr);
    // The loop relies on the three glow codes being consecutive, 1 to 3.
    for (uint32_t code = GM_CTL_SK_PROGRESS_CHILD_GLOW_END; code <= GM_CTL_SK_PROGRESS_CHILD_GLOW_HALO; ++code)
        EXPECT_EQ(FrameGetChild(p, code), 0u) << code;
    Pass();
    EXPECT_EQ(FrameGetOuterRect(Bar(p)).x0, FrameGetClientRect(p).x0) << "the bar takes the whole width";
}

TEST_F(GmCtlSkProgressTest, ASkillBeyondTheTableShowsTheEmptyLookWithoutNameOrTooltip) {
    const FrameId p = MakeProgress();
    // A known skill is set first, so that the icon has a tooltip for the unknown id to remove;
    // with a fresh control the later check would prove little.
    FrameSend(p, GM_CTL_SK_PROGRESS_MSG_SET_SKILL, Value(7), nullptr);
    const FrameId icon = FrameGetChild(p, GM_CTL_SK_PROGRESS_CHILD_ICON);
    EXPECT_TRUE(FrameHasTooltip(icon));
    FrameSend(p, GM_CTL_SK_PROGRESS_MSG_SET_SKILL, Value(5000), nullptr);
    EXPECT_FALSE(FrameHasTooltip(icon));
    EXPECT_EQ(GmCtlSkImageGetState(icon).frameKind, 8u) << "the empty look";
    Pass();
}

}  // namespace
