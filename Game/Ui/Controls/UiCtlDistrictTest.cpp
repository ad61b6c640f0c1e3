// The district selector on frames: the list it offers, the counts it asks
// for when the list opens (and again once they are older than 31 s), the
// choice it reports or the travel it asks for, the waits that disable it,
// the selection dialog and districts from outside that it refuses.
#include "Game/Ui/Controls/UiCtlDistrict.h"

#include "Base/Rtl/ByteOrder.h"
#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlDropList.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Dialog/DlgMsg.h"
#include "Engine/Frame/Frame.h"
#include "Game/Ui/UiDistrictCounts.h"
#include "Game/Ui/UiMsg.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Below the "none" mission 877, so records with it pass validation. Answer uses the same number,
// since counts belong to a mission and a territory.
constexpr uint32_t kMission = 10;

// Everything the hooks read and the frame procedures record. It lives at file scope because hooks
// and procedures are plain functions that cannot capture the fixture.
struct World {
    // A clock in milliseconds that stands still until a test moves it, so the age of the counts is
    // exact.
    uint32_t now = 1000;
    int32_t account = 0;
    uint32_t missionKind = 0;
    // Where the player is, which is separate from the current district that a test gives the
    // selector.
    UiDistrict player = {kMission, 0, 0, 1};
    std::vector<uint32_t> requests;  // territories asked for
    std::vector<UiDistrict> travels;
    std::vector<UiDistrict> chosen;  // the parent's notifications
};
World s_world;

// Records travel requests. The message data is four 32-bit words in the order mission, territory,
// language, instance; they are copied out because the data belongs to the sender. The message goes
// on to the base procedure whether or not it was recorded.
int32_t ListenProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == UI_MSG_DISTRICT_TRAVEL && data) {
        int32_t words[4];
        memcpy(words, data, sizeof(words));
        s_world.travels.push_back({uint32_t(words[0]), words[1], words[2], uint32_t(words[3])});
    }
    return FrameCallBase(hdr, data, out);
}

// Records the choices that the selector reports to its parent. param holds a pointer to a
// UiDistrict, copied during the call so the test does not depend on how long the record lives.
int32_t ParentProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == FRAME_MSG_NOTIFY && data) {
        const auto* rec = static_cast<const FrameNotifyRec*>(data);
        if (rec->notifyId == UI_CTL_DISTRICT_NOTIFY_CHOSEN && rec->param)
            s_world.chosen.push_back(*reinterpret_cast<const UiDistrict*>(rec->param));
    }
    return FrameCallBase(hdr, data, out);
}

// Runs a real selector under a parent frame, with the server and the account replaced by hooks. A
// test opens a selector, plays the player's part with Choose and OpenList and the server's with
// Answer, then reads the list, the selector's state and what s_world recorded.
class UiCtlDistrictTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        // Reset before the hooks are installed, since they read and write it.
        s_world = World{};
        // Static, so the table stays alive for as long as its address is installed. The request
        // hook just notes the territory: no answer comes by itself, and a selector stays waiting
        // until the test calls Answer.
        static const UiDistrictCountsHooks counts = {
            [] { return true; },
            [] {},
            [](uint32_t) { return 0u; },
            [](uint32_t, uint32_t, uint32_t territory) { s_world.requests.push_back(territory); },
            [] { return s_world.now; },
        };
        UiDistrictCountsSetHooks(&counts);
        UiDistrictCountsCreate();
        // These hooks read s_world at the time of the call, so a test can change the player's
        // district after the selector was opened.
        static const UiCtlDistrictHooks hooks = {
            [] { return s_world.account; },
            [] { return s_world.player.territory; },
            [] { return 0; },
            nullptr,
            [](uint32_t) { return s_world.missionKind; },
            [](UiDistrict* d) { *d = s_world.player; },
        };
        UiCtlDistrictSetHooks(&hooks);
        m_parent = MakeParent({0, 0}, {800, 600}, true);
        // The procedure is put on top of the parent's own, so it sees notifications first and
        // FrameCallBase passes them on.
        FrameSubclass(m_parent, ParentProc, 0);
        // Travel requests are caught by a separate frame registered for the message, not by the
        // parent. This keeps travel and reported choices apart in the tests.
        FrameRegisterMsg(FrameCreate(0, 0, 77, ListenProc, 0, nullptr), UI_MSG_DISTRICT_TRAVEL);
    }
    void TearDown() override {
        // Undone in reverse order: the selector's hooks go first, then the counts and their hooks,
        // and the frames last in the base class.
        UiCtlDistrictSetHooks(nullptr);
        UiDistrictCountsDestroy();
        UiDistrictCountsSetHooks(nullptr);
        CtlTest::TearDown();
    }
    FrameId Open(uint32_t styles, const UiDistrict& current) {
        const FrameId selector = Make(m_parent, UiCtlDistrictProc, 0x300 | styles, 5, {100, 100}, {300, 30});
        // The list is filled by this call; a selector that was just created has no district and
        // lists nothing.
        UiCtlDistrictSetCurrent(selector, current);
        return selector;
    }
    static FrameId List(FrameId selector) { return FrameGetChild(selector, UI_CTL_DISTRICT_CHILD_LIST); }
    // Reads the words back from the list control itself, so the tests check what the player is
    // shown and not an internal copy.
    static std::vector<uint32_t> Entries(FrameId selector) {
        std::vector<uint32_t> entries;
        for (uint32_t n = 0; n < CtlDropListGetCount(List(selector)); ++n)
            entries.push_back(CtlDropListGetItemData(List(selector), n));
        return entries;
    }
    // Covers every territory and language in the list, unlike the helper of the same name in the
    // fill tests.
    static std::vector<uint32_t> Instances(FrameId selector) {
        std::vector<uint32_t> instances;
        for (uint32_t e : Entries(selector))
            if (UiDistrictEntryKind(e) == UI_DISTRICT_ENTRY_INSTANCE)
                instances.push_back(UiDistrictEntryInstance(e));
        return instances;
    }
    static uint32_t Selected(FrameId selector) {
        return CtlDropListGetItemData(List(selector), CtlDropListGetSelection(List(selector)));
    }
    // The player picks an entry, as the open list reports it.
    static void Choose(FrameId selector, uint32_t entry) {
        // The entry is looked up by its word because its index shifts with the counts and the
        // languages offered.
        const std::vector<uint32_t> entries = Entries(selector);
        for (uint32_t n = 0; n < entries.size(); ++n) {
            if (entries[n] == entry) {
                // The selection moves first and the notification follows with the same index, so a
                // handler finds the list already on the new entry.
                CtlDropListSelect(List(selector), n);
                FrameNotify(List(selector), CTL_DROPLIST_NOTIFY_SELECT, n, nullptr);
                return;
            }
        }
        // An entry that is not listed is reported as a failure; otherwise a test that expects
        // nothing to happen would pass without having chosen anything.
        ADD_FAILURE() << "no entry " << entry;
    }
    // Opens the list and reports it opened. In response the selector may close it again while it
    // waits for counts, so a test must check whether it is still open.
    static void OpenList(FrameId selector) {
        CtlDropListOpen(List(selector));
        FrameNotify(List(selector), CTL_DROPLIST_NOTIFY_OPENED, 0, nullptr);
    }
    static void Answer(int32_t territory, std::vector<std::pair<uint32_t, uint32_t>> counts) {
        // The buffer starts as zeros, so languages not named in the call have a count of 0. The
        // counts begin at byte 20 with 4 bytes each: language 3 is at byte 32, and the 64 bytes
        // have room for languages 0 to 10.
        std::vector<uint8_t> bytes(64);
        BytePutLe32(bytes.data() + 8, kMission);
        BytePutLe32(bytes.data() + 12, uint32_t(territory));
        for (auto [language, count] : counts)
            BytePutLe32(bytes.data() + 20 + 4 * language, count);
        // Handed straight to the result handler, as if the server had answered. The selector hears
        // of it through the counts, not from this helper.
        UiDistrictCountsOnResult(bytes.data(), uint32_t(bytes.size()));
    }
    static uint32_t Instance(int32_t territory, int32_t language, uint32_t instance) {
        return UiDistrictEntryMake(UI_DISTRICT_ENTRY_INSTANCE, territory, language, instance);
    }

    // A member, so it exists before SetUp creates frames and lasts until after TearDown has
    // removed them.
    TestDefaultArchive m_archive;
    FrameId m_parent = 0;
};

TEST_F(UiCtlDistrictTest, UnknownCountsOfferTheFirstInstanceAndTheCurrentOne) {
    // Instance 4 is above the one instance assumed without counts, so the list must add it or
    // there would be nothing to select.
    const FrameId selector = Open(0, {kMission, 0, 0, 4});
    EXPECT_EQ(Instances(selector), (std::vector<uint32_t>{1, 4}));
    EXPECT_EQ(Selected(selector), Instance(0, 0, 4));
    EXPECT_EQ(UiCtlDistrictGetState(selector).requested, (UiDistrict{kMission, 0, 0, 4}));
    EXPECT_TRUE(FrameIsEnabled(List(selector)));
}

TEST_F(UiCtlDistrictTest, OpeningAsksForCountsAndAsksAgainWhenTheyAreOld) {
    const FrameId selector = Open(0, {kMission, 0, 0, 1});
    OpenList(selector);
    // The request names the current district's territory, and there is exactly one.
    EXPECT_EQ(s_world.requests, (std::vector<uint32_t>{0}));
    EXPECT_FALSE(CtlDropListIsOpen(List(selector))) << "closed until the answer";
    // waits is a bit set, one bit per reason. Comparing the whole value shows that no other wait
    // is pending.
    EXPECT_EQ(UiCtlDistrictGetState(selector).waits, 1u << UI_CTL_DISTRICT_WAIT_COUNTS);
    EXPECT_FALSE(FrameIsEnabled(List(selector)));

    // The answer ends the wait, refills the list and opens it again, so the player does not have
    // to click twice.
    Answer(0, {{0, 3}});
    EXPECT_EQ(UiCtlDistrictGetState(selector).waits, 0u);
    EXPECT_TRUE(FrameIsEnabled(List(selector)));
    EXPECT_TRUE(CtlDropListIsOpen(List(selector)));
    EXPECT_EQ(Instances(selector), (std::vector<uint32_t>{1, 2, 3}));
    // Refilling must not lose the selection: instance 1 is still selected although the list grew.
    EXPECT_EQ(Selected(selector), Instance(0, 0, 1));

    // Fresh counts: the list opens at once, nothing is asked.
    CtlDropListClose(List(selector));
    // The clock did not move between the first opening and the answer, so the counts are now 30999
    // ms old, just inside the 31 s limit.
    s_world.now += 30999;
    OpenList(selector);
    EXPECT_EQ(s_world.requests.size(), 1u);
    EXPECT_TRUE(CtlDropListIsOpen(List(selector)));

    CtlDropListClose(List(selector));
    // Two steps cross the limit, from 30999 to 31001; an age of exactly 31000 is not tested.
    s_world.now += 2;  // 31001 ms after the answer
    OpenList(selector);
    EXPECT_EQ(s_world.requests.size(), 2u);
    EXPECT_FALSE(CtlDropListIsOpen(List(selector)));
    EXPECT_EQ(UiCtlDistrictGetState(selector).waits, 1u << UI_CTL_DISTRICT_WAIT_COUNTS);
    // An answer for another territory does not end the wait.
    Answer(2, {{0, 3}});
    EXPECT_EQ(UiCtlDistrictGetState(selector).waits, 1u << UI_CTL_DISTRICT_WAIT_COUNTS);
}

TEST_F(UiCtlDistrictTest, AnImpossibleCountStaysWithinTheEntryLimit) {
    const FrameId selector = Open(0, {kMission, 0, 0, 1});
    OpenList(selector);
    // This count takes the real path through the answer and the stored counts, where the fill
    // tests use a hook, and the list must stop at UI_DISTRICT_COUNT_MAX instances.
    Answer(0, {{0, 0xFFFFFFFF}});
    EXPECT_LE(Entries(selector).size(), UI_DISTRICT_ENTRIES_MAX);
    EXPECT_EQ(Instances(selector).size(), UI_DISTRICT_COUNT_MAX);
}

TEST_F(UiCtlDistrictTest, AChoiceGoesToTheParentWithTheInstanceRule) {
    // Without the travel style a choice is reported to the parent and no travel is requested.
    const FrameId selector = Open(0, {kMission, 0, 0, 1});
    OpenList(selector);
    // The counts must arrive first: until then instance 2 is not in the list and Choose would
    // fail.
    Answer(0, {{0, 2}});
    Choose(selector, Instance(0, 0, 2));
    ASSERT_EQ(s_world.chosen.size(), 1u);
    EXPECT_EQ(s_world.chosen[0], (UiDistrict{kMission, 0, 0, 2}));
    EXPECT_TRUE(s_world.travels.empty());
    // The international district has no count: "any instance" goes out.
    Choose(selector, UiDistrictEntryMake(UI_DISTRICT_ENTRY_DISTRICT, UI_DISTRICT_INTERNATIONAL, 0, 0));
    ASSERT_EQ(s_world.chosen.size(), 2u);
    EXPECT_EQ(s_world.chosen[1], (UiDistrict{kMission, UI_DISTRICT_INTERNATIONAL, 0, 0}));
    // The selector remembers the choice as its requested district, including the instance 0 that
    // was sent.
    EXPECT_EQ(UiCtlDistrictGetState(selector).requested, s_world.chosen[1]);
}

TEST_F(UiCtlDistrictTest, ChoosingTheDistrictThePlayerIsInSendsNothing) {
    // The selector shows instance 2 while the player is in instance 1. Choosing 1 differs from the
    // selector's current district but equals the player's, which shows that the comparison is made
    // with the player's.
    const FrameId selector = Open(UI_CTL_DISTRICT_STYLE_TRAVEL, {kMission, 0, 0, 2});
    s_world.player = {kMission, 0, 0, 1};
    Choose(selector, Instance(0, 0, 1));
    // Neither a question nor a wait may remain, or the list would stay disabled with nothing to
    // end the wait.
    EXPECT_FALSE(FrameGetChild(selector, UI_CTL_DISTRICT_CHILD_CONFIRM));
    EXPECT_TRUE(s_world.travels.empty());
    EXPECT_TRUE(s_world.chosen.empty());
    EXPECT_EQ(UiCtlDistrictGetState(selector).waits, 0u);
}

TEST_F(UiCtlDistrictTest, TravelAsksFirstAndWaitsUntilItEnds) {
    const FrameId selector = Open(UI_CTL_DISTRICT_STYLE_TRAVEL, {kMission, 0, 0, 1});
    // The international district differs from the player's, so the travel style asks before it
    // sends anything.
    Choose(selector, UiDistrictEntryMake(UI_DISTRICT_ENTRY_DISTRICT, UI_DISTRICT_INTERNATIONAL, 0, 0));
    const FrameId confirm = FrameGetChild(selector, UI_CTL_DISTRICT_CHILD_CONFIRM);
    ASSERT_TRUE(confirm);
    EXPECT_EQ(UiCtlDistrictGetState(selector).waits, 1u << UI_CTL_DISTRICT_WAIT_CONFIRM);
    EXPECT_FALSE(FrameIsEnabled(List(selector)));
    EXPECT_TRUE(s_world.travels.empty());

    // The answer is sent as the confirmation dialog's own notification, which the selector
    // receives as its parent.
    FrameNotify(confirm, DLG_MSG_NOTIFY_YES, 0, nullptr);
    ASSERT_EQ(s_world.travels.size(), 1u);
    EXPECT_EQ(s_world.travels[0], (UiDistrict{kMission, UI_DISTRICT_INTERNATIONAL, 0, 0}));
    // The confirm bit has been replaced by the travel bit, so the list stays disabled without a
    // gap between the two waits.
    EXPECT_EQ(UiCtlDistrictGetState(selector).waits, 1u << UI_CTL_DISTRICT_WAIT_TRAVEL);
    EXPECT_FALSE(FrameIsEnabled(List(selector)));

    // A party entry state other than 0 is no end of the travel; the leave
    // request is.
    uint32_t state[2] = {1, 0};
    // The first word is the state. With 1 the travel goes on and the wait must survive.
    FrameBroadcast(UI_CTL_DISTRICT_MSG_PARTY_ENTRY_STATE, state, nullptr);
    EXPECT_EQ(UiCtlDistrictGetState(selector).waits, 1u << UI_CTL_DISTRICT_WAIT_TRAVEL);
    FrameBroadcast(UI_MSG_GAME_LEAVE_REQUEST, nullptr, nullptr);
    EXPECT_EQ(UiCtlDistrictGetState(selector).waits, 0u);
    EXPECT_TRUE(FrameIsEnabled(List(selector)));
    EXPECT_EQ(Selected(selector), Instance(0, 0, 1)) << "back on the current district";
}

TEST_F(UiCtlDistrictTest, RefusingTheTravelGoesBackToTheCurrentDistrict) {
    const FrameId selector = Open(UI_CTL_DISTRICT_STYLE_TRAVEL, {kMission, 0, 0, 1});
    // "Any instance" of the district the player is already in still raises the question, because
    // instance 0 is not the player's instance 1.
    Choose(selector, UiDistrictEntryMake(UI_DISTRICT_ENTRY_DISTRICT, 0, 0, 0));
    const FrameId confirm = FrameGetChild(selector, UI_CTL_DISTRICT_CHILD_CONFIRM);
    ASSERT_TRUE(confirm);
    FrameNotify(confirm, DLG_MSG_NOTIFY_NO, 0, nullptr);
    EXPECT_TRUE(s_world.travels.empty());
    EXPECT_EQ(UiCtlDistrictGetState(selector).waits, 0u);
    EXPECT_EQ(Selected(selector), Instance(0, 0, 1));
    // The requested district goes back too, not just the visible selection; otherwise the refused
    // one would linger in the state.
    EXPECT_EQ(UiCtlDistrictGetState(selector).requested, (UiDistrict{kMission, 0, 0, 1}));
}

TEST_F(UiCtlDistrictTest, OtherDistrictsOpenTheDialog) {
    const FrameId selector = Open(0, {kMission, 0, 0, 1});
    Choose(selector, UI_DISTRICT_ENTRY_OTHERS_WORD);
    const FrameId dialog = FrameGetChild(selector, UI_CTL_DISTRICT_CHILD_SELECTION_DIALOG);
    ASSERT_TRUE(dialog);
    // The selector's own wait for the dialog keeps its list disabled while the dialog is open.
    EXPECT_EQ(UiCtlDistrictGetState(selector).waits, 1u << UI_CTL_DISTRICT_WAIT_DIALOG);
    const FrameId regions = FrameGetChild(dialog, UI_CTL_DISTRICT_DIALOG_REGIONS);
    const FrameId languages = FrameGetChild(dialog, UI_CTL_DISTRICT_DIALOG_LANGUAGES);
    const FrameId instances = FrameGetChild(dialog, UI_CTL_DISTRICT_DIALOG_INSTANCES);
    // Account 0 is offered four regions, in the order 0, 4, 3 and 5; the indexes used below depend
    // on it.
    EXPECT_EQ(CtlDropListGetCount(regions), 4u);
    EXPECT_EQ(CtlDropListGetItemData(regions, CtlDropListGetSelection(regions)), 0u);
    EXPECT_FALSE(FrameIsEnabled(languages)) << "one language in region 0";
    EXPECT_EQ(CtlDropListGetItemData(instances, CtlDropListGetSelection(instances)), 0u) << "any instance";

    // Region 4 (territory 2) offers its languages; the selector follows.
    CtlDropListSelect(regions, 1);
    FrameNotify(regions, CTL_DROPLIST_NOTIFY_SELECT, 1, nullptr);
    // Choosing a region refills the language list, and the selector's requested district moves to
    // language 0 of territory 2 before OK is pressed.
    EXPECT_EQ(CtlDropListGetCount(languages), 7u);
    EXPECT_TRUE(FrameIsEnabled(languages));
    EXPECT_EQ(UiCtlDistrictGetState(selector).requested, (UiDistrict{kMission, 2, 0, 0}));
    // Index 2 is language 3, since the values of region 4 run 0, 2, 3, 4, 5, 9, 10.
    CtlDropListSelect(languages, 2);
    FrameNotify(languages, CTL_DROPLIST_NOTIFY_SELECT, 2, nullptr);
    EXPECT_EQ(UiCtlDistrictGetState(selector).requested, (UiDistrict{kMission, 2, 3, 0}));

    // OK closes the dialog and ends the wait. Without the travel style the result goes to the
    // parent, once, although the region and the language were changed separately.
    CtlBtnClick(FrameGetChild(dialog, UI_CTL_DISTRICT_DIALOG_OK));
    EXPECT_FALSE(FrameIsValid(dialog));
    ASSERT_EQ(s_world.chosen.size(), 1u);
    EXPECT_EQ(s_world.chosen[0], (UiDistrict{kMission, 2, 3, 0}));
    EXPECT_EQ(UiCtlDistrictGetState(selector).waits, 0u);
}

TEST_F(UiCtlDistrictTest, CancellingTheDialogKeepsTheCurrentDistrict) {
    const FrameId selector = Open(UI_CTL_DISTRICT_STYLE_TRAVEL, {kMission, 0, 0, 1});
    Choose(selector, UI_DISTRICT_ENTRY_OTHERS_WORD);
    const FrameId dialog = FrameGetChild(selector, UI_CTL_DISTRICT_CHILD_SELECTION_DIALOG);
    ASSERT_TRUE(dialog);
    // Cancel must put back both the requested district and the list selection, which had moved to
    // the entry for other districts.
    CtlBtnClick(FrameGetChild(dialog, UI_CTL_DISTRICT_DIALOG_CANCEL));
    EXPECT_FALSE(FrameIsValid(dialog));
    EXPECT_EQ(UiCtlDistrictGetState(selector).waits, 0u);
    EXPECT_EQ(UiCtlDistrictGetState(selector).requested, (UiDistrict{kMission, 0, 0, 1}));
    EXPECT_EQ(Selected(selector), Instance(0, 0, 1));
    EXPECT_TRUE(s_world.travels.empty());
}

TEST_F(UiCtlDistrictTest, TheDialogAsksForCountsBeforeListingInstances) {
    const FrameId selector = Open(UI_CTL_DISTRICT_STYLE_TRAVEL, {kMission, 0, 0, 1});
    Choose(selector, UI_DISTRICT_ENTRY_OTHERS_WORD);
    const FrameId dialog = FrameGetChild(selector, UI_CTL_DISTRICT_CHILD_SELECTION_DIALOG);
    const FrameId instances = FrameGetChild(dialog, UI_CTL_DISTRICT_DIALOG_INSTANCES);
    // The instance list follows the same rule as the selector's own: unknown counts close it, one
    // request goes out, and the answer opens it again.
    CtlDropListOpen(instances);
    FrameNotify(instances, CTL_DROPLIST_NOTIFY_OPENED, 0, nullptr);
    EXPECT_EQ(s_world.requests, (std::vector<uint32_t>{0}));
    EXPECT_FALSE(CtlDropListIsOpen(instances));
    Answer(0, {{0, 3}});
    EXPECT_TRUE(CtlDropListIsOpen(instances));
    EXPECT_EQ(CtlDropListGetCount(instances), 4u) << "any and three instances";
    EXPECT_TRUE(FrameIsEnabled(instances));
    // Index 3 is instance 3, because "any" takes index 0.
    CtlDropListSelect(instances, 3);
    FrameNotify(instances, CTL_DROPLIST_NOTIFY_SELECT, 3, nullptr);
    CtlBtnClick(FrameGetChild(dialog, UI_CTL_DISTRICT_DIALOG_OK));
    ASSERT_EQ(s_world.travels.size(), 1u) << "the dialog's choice travels without a question";
    EXPECT_EQ(s_world.travels[0], (UiDistrict{kMission, 0, 0, 3}));
}

TEST_F(UiCtlDistrictTest, DistrictsFromOutsideThatCannotBeShownAreRefused) {
    const UiDistrict good = {kMission, 0, 0, 1};
    const FrameId selector = Open(0, good);
    const std::vector<uint32_t> before = Entries(selector);
    // One record for each bound: territories 9 and -5, language 40, the "none" instance, an
    // instance above 4095 and a mission above 877. A refused record must leave both the state and
    // the list as they were.
    for (const UiDistrict& bad : {UiDistrict{kMission, 9, 0, 1}, UiDistrict{kMission, -5, 0, 1},
                                  UiDistrict{kMission, 0, 40, 1}, UiDistrict{kMission, 0, 0, 0xFFFFFFFF},
                                  UiDistrict{kMission, 0, 0, 5000}, UiDistrict{5000, 0, 0, 1}}) {
        UiCtlDistrictSetCurrent(selector, bad);
        EXPECT_EQ(UiCtlDistrictGetState(selector).current, good) << bad.territory;
        EXPECT_EQ(Entries(selector), before);
    }
    // A selector without a district lists nothing and ignores its list.
    const FrameId empty = Make(m_parent, UiCtlDistrictProc, 0x300, 6, {100, 200}, {300, 30});
    EXPECT_EQ(CtlDropListGetCount(List(empty)), 0u);
    OpenList(empty);
    EXPECT_TRUE(s_world.requests.empty());
}

TEST_F(UiCtlDistrictTest, DisablingTheSelectorDisablesItsList) {
    const FrameId selector = Open(0, {kMission, 0, 0, 1});
    // The list's enabled state depends on the selector as well as on the waits; no wait is pending
    // here, so enabling the selector brings the list back.
    FrameEnable(selector, false);
    EXPECT_FALSE(FrameIsEnabled(List(selector)));
    FrameEnable(selector, true);
    EXPECT_TRUE(FrameIsEnabled(List(selector)));
}

}  // namespace
