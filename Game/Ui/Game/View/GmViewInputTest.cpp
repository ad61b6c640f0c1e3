// World input and key actions over a fake world: clicks walk or select,
// selections target and interact by the rules, the attack hint counts
// clicks, the wheel zooms by notches, gold drops ask the server only for
// gold there is, and key actions pass the start-menu gate, the full-screen
// map and the cancel cascade.
#include "Game/Ui/Game/View/GmViewInput.h"

#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameSys.h"
#include "Game/Ui/Game/Camera/GmCam.h"
#include "Game/Ui/Game/View/GmView.h"
#include "Game/Ui/Game/View/GmViewTestUtil.h"
#include "Game/Ui/Game/View/GmWindows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

namespace {

// Drives the view's input code with frame messages and reads the outcome back from one shared
// record, `in`. The services that the fixture installs take their answers from `in` and write
// their effects into it, so a test sets fields, sends a click, key or selection, and then checks
// the lists and counters. Selections are broadcast, so a separate listener frame notes them as
// well. The record starts afresh for each fixture test, but a loop over cases has to reset what it
// counts. The outpost, observer and touch layout switches live in `s_world` instead.
struct InputWorld {
    uint32_t underPointer = 0;
    // Agent 1 is the controlled one, and 7 and 8 serve as other agents. An id left out, such as
    // 99, counts as gone.
    std::set<uint32_t> valid = {7, 8, 9, 1};
    uint32_t kind = 219, allegiance = 3;
    uint32_t controlled = 1;
    bool controlledDead = false;
    // Answered for whichever agent is asked about. Kind 0 is a real interaction: the selection
    // test leaves it at 0 and still expects one to start.
    uint32_t interaction = 0;
    uint32_t target = 0;
    bool manualTarget = false;
    std::vector<MathVec2> walks;
    std::vector<uint32_t> interactions;
    uint32_t mapId = 10;
    bool attackHintMap = false;
    uint32_t gold = 0;
    std::vector<uint32_t> goldDrops;
    unsigned goldDialogs = 0, cancels = 0, bundleDrops = 0, mapToggles = 0;
    bool carriesBundle = false;
    bool mapFull = false;
    bool menuBound = false, menuUsable = false;
    bool competitive = false;
    std::vector<GmGameSelect> selects;
    unsigned hints = 0;
};
InputWorld in;

// Copies the selection, because the sender's record is a local that ends with the broadcast. The
// messages it notes still go on to the base procedure like the others.
int32_t ListenerProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == GM_MSG_GAME_SELECT && data)
        in.selects.push_back(*static_cast<const GmGameSelect*>(data));
    if (hdr.msgId == GM_MSG_SHOW_HINT)
        ++in.hints;
    return FrameCallBase(hdr, data, out);
}

class GmViewInputTest : public GmViewTest {
protected:
    void SetUp() override {
        GmViewTest::SetUp();
        in = InputWorld{};
        // The lambdas capture nothing and reach `in` by name, so what a test assigns later is what
        // the services answer. Services not assigned below stay empty.
        GmViewInputServices s{};
        s.pick = [](MathVec2, uint32_t, uint32_t) { return in.underPointer; };
        s.agentValid = [](uint32_t a) { return in.valid.count(a) > 0; };
        s.agentKind = [](uint32_t) { return in.kind; };
        s.agentAllegiance = [](uint32_t) { return in.allegiance; };
        // Only the controlled agent can be dead here, so a selected agent 8 never is.
        s.agentDead = [](uint32_t a) { return a == in.controlled && in.controlledDead; };
        s.controlledAgent = [] { return in.controlled; };
        s.interactionKind = [](uint32_t) { return in.interaction; };
        s.startInteraction = [](uint32_t kind, uint32_t, bool) { in.interactions.push_back(kind); };
        s.target = [] { return in.target; };
        s.targetIsManual = [] { return in.manualTarget; };
        // A target set through the service counts as chosen by hand, and clearing it drops both
        // values together.
        s.setTarget = [](uint32_t a) { in.target = a, in.manualTarget = true; };
        s.clearTarget = [] { in.target = 0, in.manualTarget = false; };
        s.walkTo = [](MathVec2 p) { in.walks.push_back(p); };
        s.mapId = [] { return in.mapId; };
        s.mapWantsAttackHint = [] { return in.attackHintMap; };
        s.gold = [] { return in.gold; };
        s.dropGold = [](uint32_t amount) { in.goldDrops.push_back(amount); };
        s.openGoldDialog = [] { ++in.goldDialogs; };
        s.cancelAction = [] { ++in.cancels; };
        // The answer says whether there was a bundle to drop. After one drop it is false, which
        // lets the next cancel go further down.
        s.dropBundle = [] {
            if (!in.carriesBundle)
                return false;
            in.carriesBundle = false;
            ++in.bundleDrops;
            return true;
        };
        s.toggleWorldMapFull = [] { ++in.mapToggles; };
        s.worldMapFullOpen = [] { return in.mapFull; };
        s.competitiveCharacter = [] { return in.competitive; };
        // `usable` is written even when no item is bound, so the caller never reads an unset
        // value.
        s.menuItemsForAction = [](uint32_t, bool* usable) {
            *usable = in.menuUsable;
            return in.menuBound;
        };
        // The services go in before the view is made, so they are there from its creation on.
        GmViewSetInputServices(&s);
        MakeView();
        // A frame of its own, outside the view, so that the test sees a selection just as another
        // subscriber would.
        m_listener = FrameCreate(0, FRAME_STYLE_HIDDEN, 900, ListenerProc, 0, nullptr);
        FrameRegisterMsg(m_listener, GM_MSG_GAME_SELECT);
        FrameRegisterMsg(m_listener, GM_MSG_SHOW_HINT);
    }
    void TearDown() override {
        FrameDestroy(m_listener);
        // Takes the services away so that none of these lambdas stays installed for another
        // fixture's tests.
        GmViewSetInputServices(nullptr);
        GmViewTest::TearDown();
    }
    // The pointer always lies at (0.25, -0.5); what is under it comes from `in.underPointer`, not
    // from the position. Flags 0 are a single click and 1 a double click, while 2 gives no
    // selection.
    void Click(uint32_t clickFlags = 0, uint32_t mods = 0) {
        FrameMouseRec rec = {0, clickFlags, 0.25f, -0.5f, 1, 1, mods};
        FrameSendSys(m_view, FRAME_MSG_MOUSE_DOWN, &rec, nullptr);
    }
    // Starts at the broadcast, skipping the click, so that the rules for a selection can be tested
    // alone. The listener hears it too and adds to `in.selects`.
    void Select(uint32_t flags, uint32_t agent) {
        GmGameSelect select = {flags, agent};
        FrameBroadcast(GM_MSG_GAME_SELECT, &select, nullptr);
    }
    // Sends the number of a key action, not of a physical key.
    void Key(uint32_t action, uint32_t mods = 0) {
        FrameKeyCodeRec rec = {action, 0, mods};
        FrameSendSys(m_view, FRAME_MSG_CHAR, &rec, nullptr);
    }
    void KeyUp(uint32_t action) {
        FrameKeyCodeRec rec = {action, 0, 0};
        FrameSendSys(m_view, FRAME_MSG_KEY_UP, &rec, nullptr);
    }
    FrameId m_listener = 0;
};

TEST_F(GmViewInputTest, AClickWalksOrSelects) {
    struct Case {
        const char* what;
        bool observing;
        uint32_t viewFlags, mapId, underPointer, clickFlags;
        size_t walks;
        uint32_t selectFlags;  // 0: no selection
    };
    // The first five rows have nothing under the pointer, and only the plain one walks. Over agent
    // 7 a single click selects with flags 2 and a double click with 3, so bit 0 marks the double
    // click.
    const Case cases[] = {
        {"empty ground", false, 0, 10, 0, 0, 1, 0},
        {"actions suppressed", false, GM_VIEW_FLAG_ACTIONS_SUPPRESSED, 10, 0, 0, 0, 0},
        {"click-to-walk off", false, GM_VIEW_FLAG_PREF23_OFF, 10, 0, 0, 0, 0},
        {"map 467", false, 0, 467, 0, 0, 0, 0},
        {"observer", true, 0, 10, 0, 0, 0, 0},
        {"an agent", false, 0, 10, 7, 0, 0, 2},
        {"a double click", false, 0, 10, 7, 1, 0, 3},
        {"no selection", false, 0, 10, 7, 2, 0, 0},
    };
    for (const Case& c : cases) {
        s_world.observing = c.observing;
        // The second argument names the bits to clear. Each row clears whichever of the two flags
        // it does not set; otherwise the suppression of row two would still hold in row three and
        // hide what that row tests.
        GmViewSetFlags(c.viewFlags, ~c.viewFlags & (GM_VIEW_FLAG_ACTIONS_SUPPRESSED | GM_VIEW_FLAG_PREF23_OFF));
        in.mapId = c.mapId;
        in.underPointer = c.underPointer;
        in.walks.clear();
        in.selects.clear();
        Click(c.clickFlags);
        EXPECT_EQ(in.walks.size(), c.walks) << c.what;
        if (c.selectFlags) {
            // Asserted rather than expected, since the next lines read element 0 and an empty list
            // has none.
            ASSERT_EQ(in.selects.size(), 1u) << c.what;
            EXPECT_EQ(in.selects[0].flags, c.selectFlags) << c.what;
            EXPECT_EQ(in.selects[0].id, c.underPointer) << c.what;
        } else {
            EXPECT_TRUE(in.selects.empty()) << c.what;
        }
    }
}

TEST_F(GmViewInputTest, SelectionTargetsAndInteractsByTheRules) {
    struct Case {
        const char* what;
        uint32_t flags, allegiance;
        bool dead, noDoubleClick;
        size_t interactions;
    };
    // Allegiance 3 is the foe and 1 the friend. Flags 2 and 3 ask for an interaction and 4 does
    // not.
    const Case cases[] = {
        {"single click on a foe", 2, 3, false, false, 1},
        {"single click on a friend", 2, 1, false, false, 0},
        {"double click on a friend", 3, 1, false, false, 1},
        {"a dead player", 3, 3, true, false, 0},
        {"single clicks off", 2, 3, false, true, 0},
        {"double click with single clicks off", 3, 3, false, true, 1},
        {"no interaction asked", 4, 3, false, false, 0},
    };
    for (const Case& c : cases) {
        in.allegiance = c.allegiance;
        in.controlledDead = c.dead;
        // Despite its name, this flag stops single clicks from interacting: with it set, flags 2
        // start nothing while flags 3 still start one.
        const uint32_t noDouble = GM_VIEW_FLAG_NO_DOUBLE_CLICK;
        GmViewSetFlags(c.noDoubleClick ? noDouble : 0u, c.noDoubleClick ? 0u : noDouble);
        // Back to 0, so that the 8 below comes from this row and not from the row before.
        in.target = 0;
        in.interactions.clear();
        Select(c.flags, 8);
        EXPECT_EQ(in.target, 8u) << c.what << ": the target changes";
        EXPECT_EQ(in.interactions.size(), c.interactions) << c.what;
    }
}

TEST_F(GmViewInputTest, ForAClickAttacksAndTalksBecomeKindOne) {
    struct Case {
        uint32_t kind, forClick;
    };
    // Each kind is asked for twice. For a click only 4 keeps its value; without one, all six come
    // back unchanged.
    for (const Case& c : {Case{0, 1}, Case{1, 1}, Case{2, 1}, Case{3, 1}, Case{4, 4}, Case{5, 1}}) {
        in.interaction = c.kind;
        EXPECT_EQ(GmViewChooseAction(8, true, 0), c.forClick) << c.kind;
        EXPECT_EQ(GmViewChooseAction(8, false, 0), c.kind) << c.kind;
    }
    // Agent 1 is in the valid set, so it is refused for being the controlled one and not for being
    // gone.
    EXPECT_EQ(GmViewChooseAction(1, false, 0), GM_INTERACT_NONE) << "the controlled agent itself";
    EXPECT_EQ(GmViewChooseAction(99, false, 0), GM_INTERACT_NONE) << "not valid";
}

// +1 per attack click, -1 per second: six clicks 0.1 s apart reach 5.0 on
// the sixth (1, 1.9, 2.8, 3.7, 4.6, 5.5).
TEST_F(GmViewInputTest, TheAttackHintComesOnTheSixthQuickClick) {
    in.attackHintMap = true;
    in.interaction = 0;
    for (int click = 1; click <= 6; ++click) {
        Select(3, 8);
        // Checked before the tick, so the sixth click is seen at 5.5, before the 0.1 of that round
        // comes off.
        EXPECT_EQ(in.hints, click < 6 ? 0u : 1u) << "click " << click;
        FrameTickRec tick = {0.1f, 0.1f};
        FrameSendSys(m_view, FRAME_MSG_TICK, &tick, nullptr);
    }
    // Without a fresh start the load would still be about 5.4 after the last tick.
    EXPECT_LT(GmViewGetAttackClickLoad(), 1.0f) << "the count starts again";
}

TEST_F(GmViewInputTest, TheWheelZoomsByNotches) {
    // A notch is 120, so 240 gives 2. Half a notch gives 0 rather than 0.5, and an infinite value
    // gives 0 instead of an endless zoom.
    EXPECT_EQ(GmViewWheelSteps(60.0f), 0.0f);
    EXPECT_EQ(GmViewWheelSteps(240.0f), 2.0f);
    EXPECT_EQ(GmViewWheelSteps(-120.0f), -1.0f);
    EXPECT_EQ(GmViewWheelSteps(std::numeric_limits<float>::infinity()), 0.0f);
}

TEST_F(GmViewInputTest, GoldDropsAskOnlyForGoldThereIs) {
    struct Case {
        uint32_t gold;
        bool observing;
        size_t drops;
        unsigned dialogs;
    };
    // With no gold nothing happens, a single coin drops without asking, and 5 open the dialog for
    // the amount. An observer with the same 5 gets neither.
    const Case cases[] = {{0, false, 0, 0}, {1, false, 1, 0}, {5, false, 0, 1}, {5, true, 0, 0}};
    const uint32_t source[2] = {5, 0};
    for (const Case& c : cases) {
        in.gold = c.gold;
        s_world.observing = c.observing;
        in.goldDrops.clear();
        in.goldDialogs = 0;
        FrameDragRec rec = {0, 0, 1, source, 0, nullptr, 0, 0};
        FrameSendSys(m_view, FRAME_MSG_DROP, &rec, nullptr);
        EXPECT_EQ(in.goldDrops.size(), c.drops) << c.gold;
        EXPECT_EQ(in.goldDialogs, c.dialogs) << c.gold;
    }
}

TEST_F(GmViewInputTest, AnObserverDropsNothingOnTheWorld) {
    s_world.observing = true;
    // Starts at -1, which is neither expected answer, so a handler that wrote nothing would be
    // noticed. The record keeps pointing here for both messages.
    int32_t answer = -1;
    FrameDragRec rec = {0, 0, 7, nullptr, 0, &answer, 0, 0};
    FrameSendSys(m_view, FRAME_MSG_DRAG_OVER, &rec, nullptr);
    EXPECT_EQ(answer, 0);
    s_world.observing = false;
    FrameSendSys(m_view, FRAME_MSG_DRAG_OVER, &rec, nullptr);
    EXPECT_EQ(answer, 5);
}

TEST_F(GmViewInputTest, KeysOpenAndCloseWindows) {
    Key(185);
    EXPECT_TRUE(DialogGetFrame(m_view, GM_WINDOW_FRIENDS));
    Key(185);
    EXPECT_FALSE(DialogGetFrame(m_view, GM_WINDOW_FRIENDS));
}

// The competitive item window's key opens it only for a competitive
// character, and only in an outpost.
TEST_F(GmViewInputTest, TheCompetitiveItemKeyTogglesItsWindowForACompetitiveCharacterInAnOutpost) {
    const struct {
        bool competitive, outpost, opens;
    } cases[] = {{true, true, true}, {false, true, false}, {true, false, false}};
    for (const auto& c : cases) {
        in.competitive = c.competitive;
        s_world.outpost = c.outpost;
        Key(218);
        EXPECT_EQ(DialogGetFrame(m_view, GM_WINDOW_PVP_ITEM_CREATE) != 0, c.opens) << c.competitive << c.outpost;
        // The second press also clears up: a window left open would make the next row, which
        // expects none, fail.
        if (c.opens) {
            Key(218);
            EXPECT_FALSE(DialogGetFrame(m_view, GM_WINDOW_PVP_ITEM_CREATE));
        }
    }
}

TEST_F(GmViewInputTest, TheStartMenuGateDropsActionsOfUnusableItems) {
    // Only a bound item that is not usable blocks the key. With nothing bound, as in the other
    // tests, the action passes.
    in.menuBound = true;
    in.menuUsable = false;
    Key(185);
    EXPECT_FALSE(DialogGetFrame(m_view, GM_WINDOW_FRIENDS));
    in.menuUsable = true;
    Key(185);
    EXPECT_TRUE(DialogGetFrame(m_view, GM_WINDOW_FRIENDS));
}

TEST_F(GmViewInputTest, TheFullScreenMapTakesOnly302And140) {
    // The toggle only counts and leaves this true, so both 302 and 140 are handled with the map
    // open. Action 302 is cancel elsewhere, hence the check that no cancel got through.
    in.mapFull = true;
    Key(185);
    EXPECT_FALSE(DialogGetFrame(m_view, GM_WINDOW_FRIENDS));
    Key(302);
    Key(140);
    EXPECT_EQ(in.mapToggles, 2u);
    EXPECT_EQ(in.cancels, 0u);
}

// Everything that cancel can undo is set up at once. Each press must stop at the first step that
// has something to do, so it takes four presses to reach the action.
TEST_F(GmViewInputTest, CancelGoesDownItsCascade) {
    in.target = 8;
    in.manualTarget = true;
    in.carriesBundle = true;
    DialogShow(m_view, GM_WINDOW_FRIENDS, true, 0);
    Key(302);
    EXPECT_EQ(in.target, 0u) << "first the target";
    Key(302);
    EXPECT_EQ(in.bundleDrops, 1u) << "then the bundle";
    Key(302);
    EXPECT_FALSE(DialogGetFrame(m_view, GM_WINDOW_FRIENDS)) << "then the windows";
    EXPECT_EQ(in.cancels, 0u);
    Key(302);
    EXPECT_EQ(in.cancels, 1u) << "then the action";
}

TEST_F(GmViewInputTest, HoldingSuppressionChoosesNoAction) {
    // The suppression lasts from key down to key up. Agent 8's kind is the default 0, which is
    // what comes back after the release.
    Key(208);
    EXPECT_EQ(GmViewChooseAction(8, false, 0), GM_INTERACT_NONE);
    KeyUp(208);
    EXPECT_EQ(GmViewChooseAction(8, false, 0), 0u);
}

TEST_F(GmViewInputTest, TheTouchLayoutOpensItsMenuForTheInventory) {
    // SetUp made this view before the touch layout was switched on, so it is replaced by one made
    // with it.
    FrameDestroy(m_view);
    s_world.mobileHud = true;
    MakeView();
    Key(139);
    EXPECT_TRUE(FrameGetChild(m_view, GM_VIEW_CODE_TOUCH_MENU));
    EXPECT_FALSE(DialogGetFrame(m_view, GM_WINDOW_INVENTORY));
}

}  // namespace

namespace {

// Needs no fixture, because both functions get all they depend on as arguments.
TEST(GmViewNameMaskTest, NameFlagsBecomeLabelMasks) {
    struct Case {
        uint32_t flags;
        bool gameMap, observing;
        uint32_t mask;
    };
    // Observing takes 0x2000000 out of the mask: 0xA000693 becomes 0x8000693. The label masks
    // below differ by the same bit.
    const Case cases[] = {
        {0, true, false, 0},
        {GM_VIEW_FLAG_NAMES_B, true, false, 0x2008},
        {GM_VIEW_FLAG_NAMES_B, false, false, 0x2000001},
        {GM_VIEW_FLAG_NAMES_A, true, false, 0xA000693},
        {GM_VIEW_FLAG_NAMES_A, true, true, 0x8000693},
        {GM_VIEW_FLAG_NAMES_A | GM_VIEW_FLAG_NAMES_B, false, false, 0x2000001 | 0x6A0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GmViewNameMask(c.flags, c.gameMap, c.observing), c.mask) << std::hex << c.flags;
    EXPECT_EQ(GmViewLabelMask(true, true, false), 0xA00249Fu);
    EXPECT_EQ(GmViewLabelMask(true, true, true), 0x800249Fu);
    EXPECT_EQ(GmViewLabelMask(true, false, false), 0x404u);
}

TEST_F(GmViewInputTest, ShowingAllNamesTogglesBothFlags) {
    // Action 304 switches on one press and back on the next, whereas 137 further down holds only
    // until its key is released.
    Key(304);
    EXPECT_TRUE(GmViewGetFlags() & GM_VIEW_FLAG_NAMES_A);
    EXPECT_TRUE(GmViewGetFlags() & GM_VIEW_FLAG_NAMES_B);
    Key(304);
    EXPECT_FALSE(GmViewGetFlags() & GM_VIEW_FLAG_ALL_NAMES);
    EXPECT_FALSE(GmViewGetFlags() & GM_VIEW_FLAG_NAMES_A) << "back to the preference (none loaded: off)";
    Key(137);
    EXPECT_TRUE(GmViewGetFlags() & GM_VIEW_FLAG_NAMES_A) << "held: the other way round";
    KeyUp(137);
    EXPECT_FALSE(GmViewGetFlags() & GM_VIEW_FLAG_NAMES_A);
}

}  // namespace

// The swipe zone's first touch is followed: its swipe turns the camera in
// mouse-look until it ends; a second finger meanwhile is not.
TEST_F(GmViewInputTest, TheFirstTouchsSwipeTurnsTheCameraUntilItEnds) {
    // Builds the notification that the zone would send. The notice travels as an address and lives
    // only for this call, so the handler has to read it at once.
    auto notify = [&](uint32_t id, uint32_t touch, float x, float y) {
        GmSwipeNotice notice{touch, x, y};
        FrameNotifyRec rec{0, GM_VIEW_CODE_SWIPE_ZONE, id, reinterpret_cast<uintptr_t>(&notice), nullptr, 0};
        return GmViewOnSwipeNotify(m_view, rec);
    };
    EXPECT_TRUE(notify(GM_SWIPE_NOTIFY_TOUCH, 2, 10, 10));
    // A second finger is answered with true as well, although it is not followed. False is for
    // notifications of other children, as the last check shows.
    EXPECT_TRUE(notify(GM_SWIPE_NOTIFY_TOUCH, 3, 50, 10));
    EXPECT_EQ(GmViewGetSwipeTouch(), 2);
    notify(GM_SWIPE_NOTIFY_START, 3, 50, 10);  // not the followed touch
    EXPECT_FALSE(GmCamGetMode(GM_CAMERA_MODE_MOUSE_LOOK));
    notify(GM_SWIPE_NOTIFY_START, 2, 10, 10);
    EXPECT_TRUE(GmCamGetMode(GM_CAMERA_MODE_MOUSE_LOOK));
    notify(GM_SWIPE_NOTIFY_END, 3, 50, 10);
    EXPECT_EQ(GmViewGetSwipeTouch(), 2);
    notify(GM_SWIPE_NOTIFY_END, 2, 10, 10);
    EXPECT_EQ(GmViewGetSwipeTouch(), -1);
    EXPECT_FALSE(GmCamGetMode(GM_CAMERA_MODE_MOUSE_LOOK));
    // Another child's notification is not the swipe's.
    FrameNotifyRec other{0, 13, GM_SWIPE_NOTIFY_TOUCH, 0, nullptr, 0};
    EXPECT_FALSE(GmViewOnSwipeNotify(m_view, other));
}

// A tap of the followed touch clicks the world where it touched: on empty
// ground the character walks to that point.
TEST_F(GmViewInputTest, ATapOfTheSwipeZoneClicksTheWorldWhereItTouched) {
    in.mapId = 10;
    // Only the zone's rectangle and code matter here, so any frame procedure will do.
    const FrameId zone = FrameCreate(m_view, FRAME_STYLE_FILL_PARENT, GM_VIEW_CODE_SWIPE_ZONE, ListenerProc, 0, nullptr);
    Step();
    const MathRect rect = FrameGetClientRect(zone);
    auto notify = [&](uint32_t id, float x, float y) {
        GmSwipeNotice notice{4, x, y};
        FrameNotifyRec rec{zone, GM_VIEW_CODE_SWIPE_ZONE, id, reinterpret_cast<uintptr_t>(&notice), nullptr, 0};
        GmViewOnSwipeNotify(m_view, rec);
    };
    const float w = rect.x1 - rect.x0, h = rect.y1 - rect.y0;
    notify(GM_SWIPE_NOTIFY_TOUCH, 0.75f * w, 0.25f * h);
    notify(GM_SWIPE_NOTIFY_TAP, 0.75f * w, 0.25f * h);
    ASSERT_EQ(in.walks.size(), 1u);
    // A touch at 0.75 of the width becomes 2 * 0.75 - 1 = 0.5 in view coordinates. At 0.25 of the
    // height the size is 0.5 too, and its sign is left open.
    EXPECT_NEAR(in.walks[0].x, 0.5f, 0.01f);
    EXPECT_NEAR(std::fabs(in.walks[0].y), 0.5f, 0.01f);
    // The tap also ends the following, so the next touch can be followed in its turn.
    EXPECT_EQ(GmViewGetSwipeTouch(), -1);
}
