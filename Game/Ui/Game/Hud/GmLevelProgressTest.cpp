// The experience bar: its fill within the level (full on inconsistent
// data), the help button's preference cycle and its place above or below
// the bar, its thickness, and a click that targets the character.
#include "Game/Ui/Game/Hud/GmLevelProgress.h"

#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlProgress.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Char/CharAttr.h"
#include "Game/Char/CharSheet.h"
#include "Game/Pref/Pref.h"
#include "Game/Ui/Game/Hud/GmCombatWorld.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// Tests the bar against a made-up world whose answers come from a Fake that each test fills in.
// SetUp installs function pointers that read and write the Fake, then makes a parent view, and
// MakeBar puts a bar on it. The tests change the Fake, broadcast the message the game would send
// or press a child frame, and then look at the bar, the help button or what the Fake recorded. The
// fill and thickness functions need no frames and are tested directly with tables of cases.
constexpr uint32_t kPlayer = 5;

// The first four fields are answers the tests choose; target and requests record what the bar
// asked the world to do. A target of 0 means that none was set.
struct Fake {
    uint32_t experience = 0, level = 3;
    bool help = false, callout = false;
    uint32_t target = 0;
    std::vector<std::pair<uint32_t, uint32_t>> requests;
};
// The world takes plain function pointers, so its lambdas cannot capture the fixture and reach the
// current Fake through this pointer. It is valid between SetUp and TearDown.
Fake* s_fake = nullptr;

class GmLevelProgressTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        s_fake = &m_fake;
        GmCombatWorld w{};
        w.controlledAgent = [] { return kPlayer; };
        w.agentIsValid = [](uint32_t a) { return a == kPlayer; };
        w.setTarget = [](uint32_t a) { s_fake->target = a; };
        w.calloutKeyDown = [] { return s_fake->callout; };
        w.sendAgentRequest = [](uint32_t kind, uint32_t a) { s_fake->requests.emplace_back(kind, a); };
        w.stat = [](uint32_t stat) { return stat == 0 ? s_fake->experience : stat == 9 ? s_fake->level : 0u; };
        // The range is the same whatever the experience, which lets a test put the experience
        // outside its level, as 4000 does.
        w.levelRange = [](uint32_t, uint64_t* start, uint64_t* next) {
            *start = 1000;
            *next = 2000;
        };
        w.prefFlag = [](uint32_t flag) { return flag == GM_LEVEL_PREF_HELP && s_fake->help; };
        // As the preferences do: the change is stored, then broadcast.
        w.setPrefFlag = [](uint32_t flag, uint32_t value) {
            if (flag == GM_LEVEL_PREF_HELP)
                s_fake->help = value != 0;
            PrefChangeMsg change = {flag, value};
            // This broadcast closes the loop: without it the bar would set the flag but never make
            // or destroy its help button.
            FrameBroadcast(UI_MSG_PREF_FLAG_CHANGED, &change, nullptr);
        };
        GmCombatSetWorld(&w);
        m_view = MakeParent({0, 0}, {1024, 768});
    }
    void TearDown() override {
        // The world is put back before the pointer is cleared, because the lambdas use s_fake
        // without a null test.
        GmCombatSetWorld(nullptr);
        s_fake = nullptr;
        CtlTest::TearDown();
    }
    // The first pass can find the bar on another side than its starting values say, which queues a
    // further layout; the second pass lets that one run, so that the help button is in its final
    // place.
    FrameId MakeBar(MathVec2 pos, MathVec2 size = {400, 8}) {
        const FrameId bar = Make(m_view, GmLevelProgressProc, 0, 85, pos, size);
        Pass();
        Pass();
        return bar;
    }
    static FrameId Bar(FrameId level) { return FrameGetChild(level, GM_LEVEL_CODE_BAR); }
    static FrameId Help(FrameId level) { return FrameGetChild(level, GM_LEVEL_CODE_HELP); }
    Fake m_fake;
    FrameId m_view = 0;
};

TEST(GmLevelProgressFill, TheWayIntoTheLevelOrAFullBar) {
    struct Case {
        const char* what;
        uint32_t experience;
        uint64_t start, next;
        uint32_t range, value;
    };
    // The first three cases hold the inclusive ends and the point just before the upper one; the
    // others each break one condition and expect the full bar {1, 1}. The last has an experience
    // inside its range and fails only because 2 to the 33rd does not fit 32 bits.
    const Case cases[] = {
        {"the level's first point: empty", 1000, 1000, 2000, 1000, 0},
        {"one point short of the next level", 1999, 1000, 2000, 1000, 999},
        {"at the next level's start", 2000, 1000, 2000, 1000, 1000},
        {"below the level (inconsistent)", 999, 1000, 2000, 1, 1},
        {"past the level (inconsistent)", 2001, 1000, 2000, 1, 1},
        {"an empty range", 1000, 1000, 1000, 1, 1},
        {"a range past 32 bits", 5, 0, 1ull << 33, 1, 1},
    };
    for (const Case& c : cases) {
        const GmLevelFill fill = GmLevelProgressFill(c.experience, c.start, c.next);
        EXPECT_EQ(fill.range, c.range) << c.what;
        EXPECT_EQ(fill.value, c.value) << c.what;
    }
    // The character client's range is the character data's experience step.
    uint64_t start = 0, next = 0;
    // Asks with an experience that is exactly a level's start, so the answer must begin at that
    // value and not at the level before; the range is 15000 wide.
    CharCliGetLevelRange(182600, &start, &next);
    EXPECT_EQ(start, 182600u);
    EXPECT_EQ(next, 197600u);
}

TEST_F(GmLevelProgressTest, TheBarFollowsTheExperienceAndTheLevel) {
    m_fake.experience = 1000;
    const FrameId level = MakeBar({300, 700});
    EXPECT_EQ(CtlProgressGetMax(Bar(level)), 1000u);
    EXPECT_EQ(CtlProgressGetPos(Bar(level)), 0u) << "empty at the level's start";
    m_fake.experience = 1250;
    // Changing the Fake alone does nothing to the bar, which reads the stat when this message
    // arrives. The stat's number is passed as the pointer value.
    FrameBroadcast(CHAR_MSG_STAT, reinterpret_cast<void*>(uintptr_t(GM_LEVEL_STAT_EXPERIENCE)), nullptr);
    EXPECT_EQ(CtlProgressGetPos(Bar(level)), 250u);
    m_fake.experience = 4000;
    FrameBroadcast(CHAR_MSG_STAT, reinterpret_cast<void*>(uintptr_t(GM_LEVEL_STAT_EXPERIENCE)), nullptr);
    EXPECT_EQ(CtlProgressGetMax(Bar(level)), 1u);
    EXPECT_EQ(CtlProgressGetPos(Bar(level)), 1u) << "full on inconsistent data";
}

// Follows the flag round its whole loop: the level message sets it, the fake preferences broadcast
// the change, and the bar makes the button. The button is looked for directly after the broadcast,
// without a pass between.
TEST_F(GmLevelProgressTest, TheHelpButtonComesWithEachLevelUpUntilDismissed) {
    const FrameId level = MakeBar({300, 700});
    EXPECT_EQ(Help(level), 0u) << "preference 49 is off";
    FrameBroadcast(CHAR_MSG_STAT, reinterpret_cast<void*>(uintptr_t(GM_LEVEL_STAT_LEVEL)), nullptr);
    EXPECT_TRUE(m_fake.help) << "a level-up sets the preference";
    ASSERT_NE(Help(level), 0u);
    // The click clears the flag by way of the bar's notification handler, and the broadcast that
    // follows removes the button.
    CtlBtnClick(Help(level));
    Pass();
    EXPECT_FALSE(m_fake.help) << "dismissed";
    EXPECT_EQ(Help(level), 0u);
    FrameBroadcast(CHAR_MSG_STAT, reinterpret_cast<void*>(uintptr_t(GM_LEVEL_STAT_LEVEL)), nullptr);
    EXPECT_NE(Help(level), 0u) << "the next level-up brings it back";
    // Spending the last attribute point ends the help too; other counts keep it.
    CharMsgAttribPoints points = {kPlayer, 2};
    FrameBroadcast(CHAR_MSG_ATTRIB_POINTS, &points, nullptr);
    EXPECT_NE(Help(level), 0u);
    points.points = 0;
    FrameBroadcast(CHAR_MSG_ATTRIB_POINTS, &points, nullptr);
    EXPECT_EQ(Help(level), 0u);
}

TEST_F(GmLevelProgressTest, TheHelpButtonStandsOnTheBarsScreenSide) {
    // Set before any bar is made, so the button comes from OnCreate and not from a change message.
    m_fake.help = true;
    struct Case {
        const char* what;
        MathVec2 pos, size;
        bool above, stretched, centred, right;
    };
    // Frame rectangles count up from the bottom of the screen.
    const Case cases[] = {
        {"docked at the bottom, left", {100, 20}, {400, 8}, true, true, false, false},
        {"docked at the top, left", {100, 740}, {400, 8}, false, true, false, false},
        {"at the top, right", {600, 740}, {400, 8}, false, true, false, true},
        {"a vertical bar in the upper half", {20, 300}, {8, 400}, false, false, true, false},
    };
    // The first bar's centre is at y 24, in the lower half, so its button goes above. The vertical
    // bar's centre is at y 500, in the upper half, so its button goes below, and being taller than
    // wide it has the button centred.
    for (const Case& c : cases) {
        const FrameId level = MakeBar(c.pos, c.size);
        const FrameId help = Help(level);
        ASSERT_NE(help, 0u) << c.what;
        const MathRect bar = FrameGetOuterRect(level), button = FrameGetOuterRect(help);
        if (c.above) {
            EXPECT_FLOAT_EQ(button.y0, bar.y1 + 1) << c.what;
        } else {
            EXPECT_FLOAT_EQ(button.y1, bar.y0 - 1) << c.what;
        }
        if (c.stretched) {
            // Not an equality: the button is as wide as the bar or as its own text needs,
            // whichever is more.
            EXPECT_GE(button.x1 - button.x0, bar.x1 - bar.x0) << c.what;
            if (c.right) {
                EXPECT_FLOAT_EQ(button.x1, bar.x1) << c.what;
            } else {
                EXPECT_FLOAT_EQ(button.x0, bar.x0) << c.what;
            }
        }
        if (c.centred) {
            // The sum of two edges is twice the centre, so equal sums mean equal centres.
            EXPECT_FLOAT_EQ(button.x0 + button.x1, bar.x0 + bar.x1) << c.what;
        }
        // Each case makes its bar with the same child code on the same view, so the old one has to
        // go first.
        FrameDestroy(level);
    }
}

TEST(GmLevelProgressMeasure, EightPercentOfTheLengthAtLeastFour) {
    struct Case {
        float w, h, outW, outH;
    };
    // 8 % of 400 is 32, but a height of 20 is less and stays. 8 % of 40 is 3.2, raised to 4. For
    // the tall shapes the width is limited instead: 100 becomes 40, 6 stays, and 2 is raised to 4.
    const Case cases[] = {
        {400, 100, 400, 32}, {400, 20, 400, 20}, {40, 20, 40, 4}, {100, 500, 40, 500}, {6, 500, 6, 500}, {2, 500, 4, 500},
    };
    for (const Case& c : cases) {
        float out[2] = {0, 0};
        GmLevelProgressMeasure(c.w, c.h, out);
        EXPECT_FLOAT_EQ(out[0], c.outW) << c.w << " x " << c.h;
        EXPECT_FLOAT_EQ(out[1], c.outH) << c.w << " x " << c.h;
    }
}

TEST_F(GmLevelProgressTest, AClickTargetsTheCharacterAndTheCalloutKeyCallsItOut) {
    const FrameId level = MakeBar({300, 700});
    FrameMouseRec right = {BUTTON_RIGHT, 0, 1, 1, 1, 0, 0};
    FrameNotifySys(Bar(level), FRAME_NOTIFY_MOUSE_DOWN, reinterpret_cast<uintptr_t>(&right), nullptr);
    // The target is still the Fake's initial 0, so the press was passed over.
    EXPECT_EQ(m_fake.target, 0u) << "the right button";
    FrameMouseRec left = {BUTTON_LEFT, 0, 1, 1, 1, 0, 0};
    FrameNotifySys(Bar(level), FRAME_NOTIFY_MOUSE_DOWN, reinterpret_cast<uintptr_t>(&left), nullptr);
    EXPECT_EQ(m_fake.target, kPlayer);
    // Without the callout key the click sets the target and sends no request.
    EXPECT_TRUE(m_fake.requests.empty());
    m_fake.callout = true;
    FrameNotifySys(Bar(level), FRAME_NOTIFY_MOUSE_DOWN, reinterpret_cast<uintptr_t>(&left), nullptr);
    // The whole list is compared, so it also shows that the click sent just one request, of kind 2
    // for the player.
    EXPECT_EQ(m_fake.requests, (std::vector<std::pair<uint32_t, uint32_t>>{{2, kPlayer}}));
}

}  // namespace
