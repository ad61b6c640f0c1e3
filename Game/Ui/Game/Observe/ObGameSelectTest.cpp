// The observer game browser in a test host frame over a fake observe table:
// the list request on opening and every 15 s, categories and entries as the
// table changes, the first game selected, a vanished selection cleared with
// its card, observing by button and double click with one request until the
// answer, the auto-observe countdown, the picker with all categories
// collapsed, and the card's whole minutes.
#include "Game/Ui/Game/Observe/ObGameSelect.h"

#include <gtest/gtest.h>

#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameSys.h"
#include "Game/Pref/PrInt.h"
#include "Game/Pref/Pref.h"
#include "Game/Ui/Controls/UiCtlGroupHeader.h"
#include "Game/Ui/Game/Observe/ObGameList.h"
#include "Game/Ui/Game/Observe/ObGameRules.h"
#include "Game/Ui/Game/Observe/ObPicker.h"
#include "Game/Ui/Game/Observe/ObWorldTestUtil.h"

namespace {

// Runs the real browser window inside a host frame, while a fake world supplies the observe table
// and records what is asked of it. A typical test opens the window, adds games to the fake table,
// announces them with ListArrived and then checks the frames, the world's records and the picker.
// Picker, preferences and category 9's state outlive a single test, so SetUp and TearDown both
// reset them. The helpers that look up children need Open to have run first.
class ObGameSelectTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        PrefResetForTest();
        PrefLoad();
        ObCategoryResetSession();
        ObPickerReset(ObPickerGet());
        // The fake world has to be in place before a window opens, because the window requests the
        // list while it is being created.
        world = &ObTestWorldInstall();
        m_host = MakeParent({0, 0}, {800, 700});
    }
    void TearDown() override {
        // The frames go first, while the world they may still use is installed; the rest is undone
        // after them.
        FrameDestroy(m_host);
        ObTestWorldRemove();
        ObPickerReset(ObPickerGet());
        ObCategoryResetSession();
        PrefResetForTest();
        CtlTest::TearDown();
    }
    FrameId Open() {
        m_window = Make(m_host, ObserveSelectProc, 0, 1, {0, 0}, {500, 600});
        Pass();
        return m_window;
    }
    // Changing the fake table tells nobody, so a test calls this after its changes to make the
    // window refresh.
    void ListArrived() {
        FrameBroadcast(UI_MSG_OBSERVE_LIST, nullptr, nullptr);
        Pass();
    }
    FrameId Child(uint32_t code) const { return FrameGetChild(m_window, code); }
    FrameId List() const { return Child(OB_SELECT_CODE_LIST); }
    FrameId Category(uint32_t category) const {
        return CtlFrameListGetItemFrameId(ObGameListGetCategories(List()), category);
    }
    // Needs the category the game falls in, not its type: a game of type 3 is found under category
    // 4.
    FrameId Entry(uint32_t category, uint32_t key) const {
        return CtlFrameListGetItemFrameId(ObGameCategoryGetEntries(Category(category)), key);
    }
    // Walks the frame list item by item. The code of the item just found is both the starting
    // point of the next step and the place its result is written to, and a frame of 0 ends the
    // walk.
    std::vector<uint32_t> Categories() const {
        std::vector<uint32_t> codes;
        const FrameId list = ObGameListGetCategories(List());
        uint32_t code = 0;
        for (FrameId item = CtlFrameListGetRelativeItem(list, CTL_FRAMELIST_FIRST, 0, nullptr, &code); item;
             item = CtlFrameListGetRelativeItem(list, CTL_FRAMELIST_AFTER, code, nullptr, &code))
            codes.push_back(code);
        return codes;
    }
    // Sends only the press and no release, which is enough for an entry to report a selection or a
    // double click.
    void Click(FrameId entry, bool twice) {
        FrameMouseRec rec = {0, twice ? uint32_t(FRAME_CLICK_DOUBLE) : 0u, 5, 5, 1, 1, 0};
        FrameSendSys(entry, FRAME_MSG_MOUSE_DOWN, &rec, nullptr);
        Pass();
    }
    // Puts the same time in both fields, so the countdown, which reads the smoothed one, moves by
    // exactly the given seconds.
    void Tick(float seconds) {
        FrameTickRec rec = {seconds, seconds};
        FrameBroadcastSys(FRAME_MSG_TICK, &rec, nullptr);
    }
    bool ObserveEnabled() const { return FrameIsEnabled(Child(OB_SELECT_CODE_OBSERVE)); }
    FrameId Card() const { return FrameGetChild(List(), OB_LIST_CODE_CARD); }

    ObTestWorld* world = nullptr;
    FrameId m_host = 0, m_window = 0;
};

TEST_F(ObGameSelectTest, AsksForTheListOnOpeningAndEvery15Seconds) {
    Open();
    EXPECT_EQ(world->listRequests, 1u);
    // 14.9 s is just short of the timer and 15.1 s in total just past it; the third request shows
    // that the timer was set again.
    Advance(14.9f);
    EXPECT_EQ(world->listRequests, 1u);
    Advance(0.2f);
    EXPECT_EQ(world->listRequests, 2u);
    Advance(15.0f);
    EXPECT_EQ(world->listRequests, 3u);
}

TEST_F(ObGameSelectTest, CategoriesAndEntriesFollowTheTable) {
    Open();
    // No list has arrived yet, so this is the state the window is created in.
    EXPECT_TRUE(FrameIsShown(Child(OB_SELECT_CODE_EMPTY)));
    EXPECT_FALSE(FrameIsShown(List()));
    // After the key come the type, the event and the minutes; type and event decide the category,
    // and the minutes the place within it.
    ObTestWorldAddGame(11, 0, 5, 20);    // special event: category 0
    ObTestWorldAddGame(12, 2, 0, 9);     // category 3
    ObTestWorldAddGame(13, 0, -1, 3);    // category 9
    ObTestWorldAddGame(14, 2, 0, 4);     // category 3, shorter
    ObTestWorldAddGame(15, 9, 0, 1, 1);  // category 1, one side
    ListArrived();
    EXPECT_TRUE(FrameIsShown(List()));
    EXPECT_FALSE(FrameIsShown(Child(OB_SELECT_CODE_EMPTY)));
    EXPECT_EQ(Categories(), (std::vector<uint32_t>{0, 1, 3, 9}));
    // This is the order on screen: categories by number, and within category 3 game 14 with 4
    // minutes before game 12 with 9.
    EXPECT_EQ(ObGameListKeys(List(), OB_KEYS_EVERY), (std::vector<uint32_t>{11, 15, 14, 12, 13}));
    // The kept keys: each category's in ascending order.
    EXPECT_EQ(ObGameListKeySets(List()).every, (std::vector<uint32_t>{11, 15, 12, 14, 13}));
    // The first game of the first category is selected and observable.
    EXPECT_TRUE(ObserveEnabled());
    // The card's time stands for a selection: it is shown while a game is selected and hidden when
    // none is.
    EXPECT_TRUE(FrameIsShown(FrameGetChild(Card(), OB_CARD_CODE_TIME)));
    // Games leave, empty categories with them; a new one comes.
    world->games.erase(world->games.begin() + 1);  // 12
    // The index already counts without game 12: the table is now 11, 13, 14, 15, so position 3
    // holds 15.
    world->games.erase(world->games.begin() + 3);  // 15
    ObTestWorldAddGame(16, 7, 0, 2);
    ListArrived();
    // Category 1 lost its only game and is gone, 3 stays because of game 14, and the new game of
    // type 7 opens category 6.
    EXPECT_EQ(Categories(), (std::vector<uint32_t>{0, 3, 6, 9}));
    EXPECT_EQ(ObGameListKeys(List(), OB_KEYS_EVERY), (std::vector<uint32_t>{11, 14, 16, 13}));
    // The kept keys are those of the entries.
    const ObGameKeySets sets = ObGameListKeySets(List());
    EXPECT_EQ(sets.every, (std::vector<uint32_t>{11, 14, 16, 13}));
    // Nothing is collapsed here, so the open games are all the games.
    EXPECT_EQ(sets.open, sets.every);
    EXPECT_TRUE(sets.collapsed.empty());
}

TEST_F(ObGameSelectTest, AVanishedSelectionClearsTheCardAndTheButton) {
    Open();
    ObTestWorldAddGame(21, 1, 0, 5);
    ListArrived();
    // Without this check the later expectation of a disabled button would also hold if no game had
    // ever been selected.
    ASSERT_TRUE(ObserveEnabled());
    world->games.clear();
    ListArrived();
    EXPECT_FALSE(ObserveEnabled());
    EXPECT_FALSE(FrameIsShown(FrameGetChild(Card(), OB_CARD_CODE_TIME)));
    EXPECT_TRUE(FrameIsShown(Child(OB_SELECT_CODE_EMPTY)));
    // A game arriving later is selected anew.
    ObTestWorldAddGame(22, 1, 0, 5);
    ListArrived();
    EXPECT_TRUE(ObserveEnabled());
}

TEST_F(ObGameSelectTest, ObservingSendsOneRequestUntilTheAnswer) {
    Open();
    ObTestWorldAddGame(31, 3, 0, 8);
    ObTestWorldAddGame(32, 3, 0, 2);
    ListArrived();
    // Game 32 has fewer minutes, so it comes first and was selected by the refresh. Clicking 31
    // shows that the request follows the player's selection and not the first entry.
    Click(Entry(4, 31), false);
    CtlBtnClick(Child(OB_SELECT_CODE_OBSERVE));
    EXPECT_EQ(world->observed, (std::vector<uint32_t>{31}));
    EXPECT_FALSE(ObserveEnabled());
    Click(Entry(4, 32), true);  // the button stays off while the request is pending
    EXPECT_EQ(world->observed.size(), 1u);
    FrameBroadcast(UI_MSG_OBSERVE_STATE, nullptr, nullptr);
    // The double click on 32 sent nothing but did select it, so the answer finds a selection and
    // turns the button on.
    EXPECT_TRUE(ObserveEnabled());
    Click(Entry(4, 32), false);
    Click(Entry(4, 32), true);
    // The single click sends nothing; only the double click does, and it works on an entry that
    // was already selected.
    EXPECT_EQ(world->observed, (std::vector<uint32_t>{31, 32}));
    // A request that was not sent does not leave the button off.
    FrameBroadcast(UI_MSG_OBSERVE_STATE, nullptr, nullptr);
    // The world now refuses the request. No answer will follow, so the window has to take back its
    // wait by itself.
    world->observeFails = true;
    CtlBtnClick(Child(OB_SELECT_CODE_OBSERVE));
    EXPECT_TRUE(ObserveEnabled());
}

TEST_F(ObGameSelectTest, CollapsingRemembersAndKeepsGamesFromThePicker) {
    Open();
    ObTestWorldAddGame(41, 1, 0, 8);  // category 7
    ObTestWorldAddGame(42, 6, 0, 2);  // category 9
    ListArrived();
    // Sets the header and sends its notification by hand, which together stand for the player's
    // toggle.
    UiCtlGroupHeaderSetOpen(FrameGetChild(Category(7), OB_CATEGORY_CODE_HEADER), false);
    FrameNotify(FrameGetChild(Category(7), OB_CATEGORY_CODE_HEADER), UI_CTL_GROUP_HEADER_NOTIFY_TOGGLED, 0,
                nullptr);
    EXPECT_EQ(PrefGetFlag(27 + 7), 1u);
    EXPECT_EQ(ObGameListKeys(List(), OB_KEYS_COLLAPSED), (std::vector<uint32_t>{41}));
    EXPECT_EQ(ObGameListKeySets(List()).collapsed, (std::vector<uint32_t>{41}));
    EXPECT_EQ(ObGameListKeySets(List()).open, (std::vector<uint32_t>{42}));
    // The picker learns of the collapsed game from the toggle itself, as no new list has arrived
    // in between.
    EXPECT_EQ(ObPickerGet().excluded, (std::vector<uint32_t>{41}));
    UiCtlGroupHeaderSetOpen(FrameGetChild(Category(9), OB_CATEGORY_CODE_HEADER), false);
    FrameNotify(FrameGetChild(Category(9), OB_CATEGORY_CODE_HEADER), UI_CTL_GROUP_HEADER_NOTIFY_TOGGLED, 0,
                nullptr);
    EXPECT_EQ(ObPickerGet().excluded, (std::vector<uint32_t>{41, 42}));
    EXPECT_TRUE(ObCategoryIsCollapsed(9));
    // With every category collapsed the countdown's end observes nothing.
    CtlBtnSetChecked(FrameGetChild(Child(OB_SELECT_CODE_AUTO), OB_AUTO_CODE_CHECK), true);
    FrameNotify(FrameGetChild(Child(OB_SELECT_CODE_AUTO), OB_AUTO_CODE_CHECK), CTL_BTN_NOTIFY_CHECKED, 0,
                nullptr);
    // The countdown ends on the 15th tick. With both games excluded the picker has nothing to
    // offer, so the countdown starts again at -15 and the 16th tick brings it to -14.
    for (int i = 0; i < 16; ++i)
        Tick(1.0f);
    EXPECT_TRUE(world->observed.empty());
    EXPECT_TRUE(FrameGetChild(Child(OB_SELECT_CODE_AUTO), OB_AUTO_CODE_COUNTDOWN));
}

TEST_F(ObGameSelectTest, TheCountdownObservesARandomVisibleGame) {
    // Has to be set before Open, because the control reads the preference only when it is created.
    PrefSetFlag(OB_PREF_FLAG_AUTO, 1);
    Open();
    const FrameId countdown = FrameGetChild(Child(OB_SELECT_CODE_AUTO), OB_AUTO_CODE_COUNTDOWN);
    ASSERT_TRUE(countdown);
    EXPECT_EQ(CtlTextGetCodedText(countdown), std::u16string(ObAutoCountdownText(-15)));
    ObTestWorldAddGame(51, 1, 0, 8);
    ListArrived();
    // Fourteen ticks bring the time from -15 to -1, so the text shows one second and nothing has
    // been observed yet.
    for (int i = 0; i < 14; ++i)
        Tick(1.0f);
    EXPECT_TRUE(world->observed.empty());
    EXPECT_EQ(CtlTextGetCodedText(countdown), std::u16string(ObAutoCountdownText(-1)));
    // The step from -1 to 0 ends the countdown, and the request goes out within the same tick.
    Tick(1.0f);
    EXPECT_EQ(world->observed, (std::vector<uint32_t>{51}));
    // The single game picked last: the next end restarts the countdown.
    FrameBroadcast(UI_MSG_OBSERVE_STATE, nullptr, nullptr);
    // Sent by hand because the window does not restart the countdown after a successful pick.
    FrameSend(Child(OB_SELECT_CODE_AUTO), OB_AUTO_MSG_RESTART, nullptr, nullptr);
    for (int i = 0; i < 15; ++i)
        Tick(1.0f);
    // The second countdown also ran out, but the only game was the one picked last, so no request
    // is added.
    EXPECT_EQ(world->observed.size(), 1u);
    // Unticking stops it and clears the preference.
    FrameNotify(FrameGetChild(Child(OB_SELECT_CODE_AUTO), OB_AUTO_CODE_CHECK), CTL_BTN_NOTIFY_UNCHECKED, 0,
                nullptr);
    EXPECT_FALSE(FrameGetChild(Child(OB_SELECT_CODE_AUTO), OB_AUTO_CODE_COUNTDOWN));
    EXPECT_EQ(PrefGetFlag(OB_PREF_FLAG_AUTO), 0u);
}

TEST_F(ObGameSelectTest, TheCardCountsWholeMinutes) {
    Open();
    ObTestWorldAddGame(61, 1, 0, 7);
    ListArrived();
    const FrameId time = FrameGetChild(Card(), OB_CARD_CODE_TIME);
    const std::u16string at7 = CtlTextGetCodedText(time);
    // The card's minutes follow the fake world's clock, not the time given to Advance. The 90 s
    // count as one minute, 7 becoming 8, and the remaining 30 s are dropped.
    world->nowMs += 90000;
    Advance(30.0f);
    const std::u16string at8 = CtlTextGetCodedText(time);
    EXPECT_NE(at8, at7);
    world->nowMs += 30000;  // 30 s since the last whole minute: no change
    Advance(30.0f);
    EXPECT_EQ(CtlTextGetCodedText(time), at8);
    // Now 60 s have passed since the minutes last changed, so the next minute is counted.
    world->nowMs += 30000;
    Advance(30.0f);
    EXPECT_NE(CtlTextGetCodedText(time), at8);
}

TEST_F(ObGameSelectTest, TheCameraPanelKeepsItsChoicesAndSwitchesTheCamera) {
    PrefSetFlag(OB_PREF_FLAG_HIDE_UI, 1);
    const FrameId panel = Make(m_host, ObCameraPanelProc, 0, 9, {0, 0}, {130, 60});
    Pass();
    // The camera preference is still clear after the reset, so the box is unticked whatever mode
    // the camera is in.
    EXPECT_FALSE(CtlBtnIsChecked(FrameGetChild(panel, OB_CAMERA_CODE_CAMERA)));
    EXPECT_TRUE(CtlBtnIsChecked(FrameGetChild(panel, OB_CAMERA_CODE_HIDE_UI)));
    FrameNotify(FrameGetChild(panel, OB_CAMERA_CODE_CAMERA), CTL_BTN_NOTIFY_CHECKED, 0, nullptr);
    EXPECT_EQ(world->camera, (std::vector<bool>{true}));
    EXPECT_EQ(PrefGetFlag(OB_PREF_FLAG_CAMERA), 1u);
    FrameNotify(FrameGetChild(panel, OB_CAMERA_CODE_HIDE_UI), CTL_BTN_NOTIFY_UNCHECKED, 0, nullptr);
    EXPECT_EQ(PrefGetFlag(OB_PREF_FLAG_HIDE_UI), 0u);
    // Unticking the other box must not reach the camera, so the single switch from before is still
    // the only one.
    EXPECT_EQ(world->camera.size(), 1u);
}

TEST_F(ObGameSelectTest, CloseClosesTheWindow) {
    Open();
    CtlBtnClick(Child(OB_SELECT_CODE_CLOSE));
    Pass();
    EXPECT_FALSE(FrameIsValid(m_window));
}

}  // namespace
