// The select mission window: the random entry first, choosing by button and
// by double click, the chosen map's name above the foe choice, offered ids
// past the map table, and cancel.
#include "Game/Ui/Game/Dialogs/GmSelectMission.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlDropList.h"
#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Text/Text.h"
#include "Game/Const/ConstMission.h"

namespace {

// Drives the real window through its controls and watches what reaches its parent. The fixture
// creates a parent frame whose procedure records each chosen pair here, then opens the window on a
// choices record owned by the fixture. Tests press list entries or buttons and compare the
// recorded pairs and whether the window still exists. The record is shared by all tests at file
// level, so SetUp has to clear it.
std::vector<std::pair<uint32_t, uint32_t>> s_chosen;

int32_t ParentProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == FRAME_MSG_NOTIFY) {
        const auto* rec = static_cast<const FrameNotifyRec*>(data);
        if (rec->notifyId == GM_SELECT_MISSION_NOTIFY_CHOSEN) {
            const auto* words = reinterpret_cast<const uint32_t*>(rec->param);
            // The two words are copied out during the notification, so the test does not depend on
            // how long the sender keeps them.
            s_chosen.emplace_back(words[0], words[1]);
        }
    }
    return FrameCallBase(hdr, data, out);
}

class GmSelectMissionTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        s_chosen.clear();
        m_parent = FrameCreate(0, 0, 50, ParentProc, 0, nullptr);
        FrameSetRect(m_parent, {0, 0}, {800, 700});
        m_choices.foeOptions = {{500, 9001, 9011}, {600, 9002, 9012}};
    }
    // The parent goes first, while the base fixture's set-up is still in place; a window left open
    // by a failed test is its child.
    void TearDown() override {
        FrameDestroy(m_parent);
        CtlTest::TearDown();
    }
    // The missions must be stored before the window is made, because the create parameter is the
    // address of the fixture's record, which stays alive for the whole test.
    FrameId Open(std::vector<uint32_t> missions) {
        m_choices.missions = std::move(missions);
        m_window = Make(m_parent, GmSelectMissionProc, 0, 1, {0, 0}, {500, 600},
                        reinterpret_cast<uintptr_t>(&m_choices));
        Pass();
        return m_window;
    }
    FrameId List() const { return GmSelectMissionGetList(m_window); }
    FrameId Details(uint32_t code) const {
        return FrameGetChild(FrameGetChild(m_window, GM_SELECT_MISSION_CODE_DETAILS), code);
    }
    std::vector<uint32_t> Keys() const {
        std::vector<uint32_t> keys;
        uint32_t code = 0;
        // The key written by one step is the starting point of the next, so the list is walked in
        // display order until no item is returned. For an offer of 31 and 47 this yields 0, 31,
        // 47.
        for (FrameId item = CtlFrameListGetRelativeItem(List(), CTL_FRAMELIST_FIRST, 0, nullptr, &code); item;
             item = CtlFrameListGetRelativeItem(List(), CTL_FRAMELIST_AFTER, code, nullptr, &code))
            keys.push_back(code);
        return keys;
    }
    // Sends the mouse message straight to the entry's frame, so no screen position has to be
    // worked out; the flag makes it a double click.
    void Press(uint32_t key, bool twice) {
        FrameMouseRec rec = {0, twice ? uint32_t(FRAME_CLICK_DOUBLE) : 0u, 5, 5, 1, 1, 0};
        FrameSendSys(CtlFrameListGetItemFrameId(List(), key), FRAME_MSG_MOUSE_DOWN, &rec, nullptr);
    }
    void Choose() { CtlBtnClick(FrameGetChild(m_window, GM_SELECT_MISSION_CODE_CHOOSE)); }
    static std::u16string Coded(uint32_t textId) { return TextEncodeId(textId); }

    FrameId m_parent = 0, m_window = 0;
    GmSelectMissionChoices m_choices;
};

TEST_F(GmSelectMissionTest, TheRandomEntryComesFirstAndReturnsAListedMap) {
    Open({31, 900, 47});
    EXPECT_EQ(Keys(), (std::vector<uint32_t>{0, 31, 47}));
    // No entry was pressed, so this takes the entry selected at opening, the random one. Its key 0
    // must arrive as a listed map, and the untouched foe list likewise as one of the two option
    // values.
    Choose();
    ASSERT_EQ(s_chosen.size(), 1u);
    EXPECT_TRUE(s_chosen[0].first == 31 || s_chosen[0].first == 47) << s_chosen[0].first;
    EXPECT_TRUE(s_chosen[0].second == 500 || s_chosen[0].second == 600) << s_chosen[0].second;
    EXPECT_FALSE(FrameIsValid(m_window));
}

TEST_F(GmSelectMissionTest, AOneMapListStillOffersRandomFirst) {
    Open({52});
    EXPECT_EQ(Keys(), (std::vector<uint32_t>{0, 52}));
    Choose();
    ASSERT_EQ(s_chosen.size(), 1u);
    // With a single listed map the draw has one possible result, so the exact id can be checked.
    EXPECT_EQ(s_chosen[0].first, 52u);
}

TEST_F(GmSelectMissionTest, ASelectionShowsItsNameAndADoubleClickChoosesWithTheChosenFoe) {
    Open({31, 47});
    const FrameId name = Details(GM_SELECT_MISSION_DETAILS_CODE_NAME);
    EXPECT_EQ(CtlTextGetCodedText(name), Coded(GM_SELECT_MISSION_RANDOM_NAME));
    Press(47, false);
    // Starts at a value that is not a key of this list, so a call that leaves it unwritten fails
    // the comparison.
    uint32_t selected = 99;
    ASSERT_TRUE(CtlFrameListGetSelection(List(), &selected));
    EXPECT_EQ(selected, 47u);
    EXPECT_EQ(CtlTextGetCodedText(name), Coded(ConstMissionGetClientData(47)->nameTextId));
    EXPECT_TRUE(s_chosen.empty());
    // Item 2 is the second option because item 0 is the random one, hence the 600 expected below.
    FrameNotify(Details(GM_SELECT_MISSION_DETAILS_CODE_FOES), CTL_DROPLIST_NOTIFY_SELECT, 2, nullptr);
    CtlDropListSelect(Details(GM_SELECT_MISSION_DETAILS_CODE_FOES), 2);
    Press(47, true);
    ASSERT_EQ(s_chosen.size(), 1u);
    EXPECT_EQ(s_chosen[0], std::make_pair(47u, 600u));
    EXPECT_FALSE(FrameIsValid(m_window));
}

TEST_F(GmSelectMissionTest, NothingChoosableLeavesOnlyCancel) {
    // Both ids lie past the table. With nothing to draw from, even the random entry is left out,
    // and Choose is disabled.
    Open({900, 877});
    EXPECT_TRUE(Keys().empty());
    EXPECT_FALSE(FrameIsEnabled(FrameGetChild(m_window, GM_SELECT_MISSION_CODE_CHOOSE)));
    CtlBtnClick(FrameGetChild(m_window, GM_SELECT_MISSION_CODE_CANCEL));
    EXPECT_TRUE(s_chosen.empty());
    EXPECT_FALSE(FrameIsValid(m_window));
}

}  // namespace
