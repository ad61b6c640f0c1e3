/*
 * Drives the creation screen's logic with no frames at all: each fixture test feeds child
 * notifications, broadcasts and play results into one CrScreen, then reads its context, its flags
 * and the calls the two fake hosts recorded. A successful creation runs in a fixed order, from the
 * create notification through the created reply to the play result, and later checks depend on the
 * earlier steps. The plain tests cover the panel tables and the slot order functions, which need
 * no screen.
 */
#include "Game/Ui/Game/CharCreate/CrScreen.h"

#include <gtest/gtest.h>

#include <vector>

#include "Game/Char/CharAppearance.h"
#include "Game/Ui/Game/CharCreate/CrFakeHostTestUtil.h"
#include "Game/Ui/Game/CharCreate/CrFakeScreenHostTestUtil.h"

namespace {

// The screen gets pointers to both fakes, so they are declared before it and are destroyed after
// it.
class CrScreenTest : public ::testing::Test {
protected:
    void SetUp() override { CrScreenCreate(&screen, &contextHost, &host, 3, false); }

    // Code 7 is an acceptance and so the default; tests pass 8 for the other answer, such as a
    // retry.
    void Notify(uint32_t child, uint32_t code = 7, const std::u16string& name = u"") {
        CrScreenOnNotify(&screen, child, code, name);
    }
    // The message borrows the name and summary pointers, so both must live until the broadcast
    // returns. The id 1 to 4 and the value 9 are fixed here because a later test looks for them in
    // the owner's record. The result says whether the screen took the reply.
    bool Created(const std::u16string& name, uint32_t summaryBytes, const uint8_t* summary) {
        CrCreatedMsg msg{{1, 2, 3, 4}, name.c_str(), 9, summaryBytes, summary};
        return CrScreenOnBroadcast(&screen, CR_UI_MSG_CREATED, &msg, sizeof(msg));
    }

    CrFakeHost contextHost;
    CrFakeScreenHost host;
    CrScreen screen;
};

TEST(CrScreenPanels, EachStepShowsItsPanels) {
    struct Case {
        unsigned step;
        bool mobile;
        std::vector<uint32_t> shown;
    };
    // Only step 5 depends on the mobile flag: there the camera help panel drops out of the set.
    const Case cases[] = {
        {0, false, {CR_PANEL_CHAPTER, CR_PANEL_STATE, CR_PANEL_STATE_CANCEL, CR_PANEL_STATE_NEXT, CR_PANEL_STATE_TITLE}},
        {1, false, {CR_PANEL_PROFESSION, CR_PANEL_STATE, CR_PANEL_STATE_NEXT, CR_PANEL_STATE_PREV, CR_PANEL_STATE_TITLE}},
        {2, false, {CR_PANEL_SEX, CR_PANEL_STATE, CR_PANEL_STATE_NEXT, CR_PANEL_STATE_PREV, CR_PANEL_STATE_TITLE}},
        {3, false,
         {CR_PANEL_APPEARANCE, CR_PANEL_DOLL, CR_PANEL_STATE, CR_PANEL_STATE_NEXT, CR_PANEL_STATE_PREV,
          CR_PANEL_STATE_TITLE}},
        {4, false,
         {CR_PANEL_BODY_SCALE, CR_PANEL_DOLL, CR_PANEL_ITEM_COLOR, CR_PANEL_STATE, CR_PANEL_STATE_NEXT,
          CR_PANEL_STATE_PREV, CR_PANEL_STATE_TITLE}},
        {5, false,
         {CR_PANEL_CAMERA_HELP, CR_PANEL_DOLL, CR_PANEL_NAME, CR_PANEL_STATE, CR_PANEL_STATE_CREATE,
          CR_PANEL_STATE_PREV, CR_PANEL_STATE_TITLE}},
        {5, true,
         {CR_PANEL_DOLL, CR_PANEL_NAME, CR_PANEL_STATE, CR_PANEL_STATE_CREATE, CR_PANEL_STATE_PREV,
          CR_PANEL_STATE_TITLE}},
    };
    for (const Case& c : cases) {
        // The answer is a bit mask with one bit for each panel's child code, so a missing or an
        // extra panel both fail the comparison.
        uint32_t expected = 0;
        for (uint32_t child : c.shown)
            expected |= 1u << child;
        EXPECT_EQ(CrPanelsShownInStep(c.step, c.mobile), expected) << "step " << c.step << " mobile " << c.mobile;
    }
    EXPECT_STREQ(CrStepGetRow(3).form, "CharCreate-StateAppearance");
    EXPECT_EQ(CrStepGetRow(5).titleTextId, 365u);
    EXPECT_TRUE(CrPanelGetRow(CR_PANEL_NAME).dialog);
    EXPECT_EQ(CrPanelGetRow(CR_PANEL_STATE_CREATE).layer, 2u);
}

TEST_F(CrScreenTest, NextAndBackWalkTheStepsAndStopAtTheEnds) {
    EXPECT_EQ(screen.context.state, 0u);
    // Going back from step 0 changes nothing, yet it counts towards the sounds checked at the end.
    Notify(CR_PANEL_STATE_PREV);
    EXPECT_EQ(screen.context.state, 0u);
    // The first three acceptances come from card panels, which advance just as the next button
    // does. The sixth arrives at step 5 and leaves the step there.
    const uint32_t forward[] = {CR_PANEL_CHAPTER, CR_PANEL_PROFESSION, CR_PANEL_SEX, CR_PANEL_STATE_NEXT,
                                CR_PANEL_STATE_NEXT, CR_PANEL_STATE_NEXT};
    const uint32_t expected[] = {1, 2, 3, 4, 5, 5};
    for (size_t i = 0; i < 6; ++i) {
        Notify(forward[i]);
        EXPECT_EQ(screen.context.state, expected[i]) << i;
    }
    Notify(CR_PANEL_STATE_NEXT, 8);  // not an acceptance
    EXPECT_EQ(screen.context.state, 5u);
    Notify(CR_PANEL_STATE_PREV);
    EXPECT_EQ(screen.context.state, 4u);
    // One back at the start, six forward and one back at the end make 8; the notification with
    // code 8 adds none.
    EXPECT_EQ(host.sounds, 8u);  // every acceptance sounds, even at the ends
}

TEST_F(CrScreenTest, CancelNotifiesTheOwner) {
    // The cancel panel sends the same code 7 as an acceptance, so the child code alone tells them
    // apart. The owner hears 8.
    Notify(CR_PANEL_STATE_CANCEL);
    EXPECT_TRUE(screen.flags & CR_SCREEN_CANCELLED);
    ASSERT_EQ(host.notified.size(), 1u);
    EXPECT_EQ(host.notified[0].first, 8u);
}

struct SlotOrderCase {
    std::vector<std::u16string> names;
    std::vector<uint8_t> old;
    std::u16string newName;
    uint32_t slot;
    std::vector<uint8_t> expected;
};

TEST(CrSlotOrder, NewSlotGoesWhereItsNameSorts) {
    // The bytes belong to the sorted names, not to the order the names are given in. For Cid and
    // Bob with Bz, the sorted list is Bob, Cid and the new name lands between them, so {2, 1} with
    // slot 2 becomes {2, 3, 1}.
    const SlotOrderCase cases[] = {
        {{}, {}, u"Ann", 4, {5}},
        {{u"Bob", u"Cid"}, {2, 1}, u"Zed", 2, {2, 1, 3}},
        {{u"Bob", u"Cid"}, {2, 1}, u"Abe", 2, {3, 2, 1}},
        {{u"Cid", u"Bob"}, {2, 1}, u"Bz", 2, {2, 3, 1}},
        // An old value shorter than the list: the missing places are marked
        // unplaced and the new byte is kept.
        {{u"Bob", u"Cid", u"Dan"}, {1}, u"Cz", 3,
         {1, CR_SLOT_ORDER_UNPLACED, 4, CR_SLOT_ORDER_UNPLACED}},
    };
    for (const SlotOrderCase& c : cases)
        EXPECT_EQ(CrSlotOrderInsert(c.names, c.old, c.newName, c.slot), c.expected);
}

TEST(CrSlotOrder, LargeAccountsKeepEveryByte) {
    std::vector<std::u16string> names;
    std::vector<uint8_t> old;
    for (unsigned i = 0; i < 300; ++i) {
        // The letters count in base 26, giving distinct names already in order: 0 is AAA, 26 is
        // ABA and 299 is ALN. ZZZ therefore sorts last.
        char16_t name[4] = {static_cast<char16_t>(u'A' + i / 26 / 26 % 26), static_cast<char16_t>(u'A' + i / 26 % 26),
                            static_cast<char16_t>(u'A' + i % 26), 0};
        names.emplace_back(name);
        // The bytes cycle through 1 to 127, so none is zero or the unplaced mark.
        old.push_back(static_cast<uint8_t>(i % 127 + 1));
    }
    const std::vector<uint8_t> order = CrSlotOrderInsert(names, old, u"ZZZ", 9);
    ASSERT_EQ(order.size(), 301u);
    EXPECT_EQ(order.back(), 10u);
    EXPECT_TRUE(std::equal(old.begin(), old.end(), order.begin()));
}

TEST_F(CrScreenTest, CreateIsRefusedUntilTheNameIsValidAndNothingIsPending) {
    host.names = {u"Bob"};
    host.slotOrder = {1};
    host.newSlot = 1;
    // The first attempt fails on the name, which has not been marked valid yet.
    Notify(CR_PANEL_STATE_CREATE, 7, u"Cara");
    EXPECT_TRUE(host.creates.empty());
    CrContextSetNameValid(&screen.context, true);
    CrContextSetChapter(&screen.context, 1);  // profession request outstanding
    Notify(CR_PANEL_STATE_CREATE, 7, u"Cara");
    EXPECT_TRUE(host.creates.empty());
    // The answer clears the outstanding request, and the same notification now goes through.
    CrContextOnProfession(&screen.context, 1);
    Notify(CR_PANEL_STATE_CREATE, 7, u"Cara");
    ASSERT_EQ(host.creates.size(), 1u);
    EXPECT_EQ(host.creates[0].first, u"Cara");
    EXPECT_EQ(host.creates[0].second, CrContextGetAppearanceWord(screen.context));
    // Slot 1 is stored as byte 2, and Cara sorts after Bob, so the byte is appended.
    EXPECT_EQ(host.slotOrder, (std::vector<uint8_t>{1, 2}));
    EXPECT_EQ(host.slotOrderNames, (std::vector<std::u16string>{u"Bob", u"Cara"}));
    // The panels stay disabled until the server answers the create request.
    EXPECT_FALSE(host.panelsEnabled);
}

TEST_F(CrScreenTest, NameTakenShowsTheErrorAndRetrySendsTheSameName) {
    // A fresh screen has no profession request outstanding, so a valid name is enough to create.
    CrContextSetNameValid(&screen.context, true);
    Notify(CR_PANEL_STATE_CREATE, 7, u"Taken");
    ASSERT_EQ(host.creates.size(), 1u);
    const uint32_t code = 29;
    EXPECT_TRUE(CrScreenOnBroadcast(&screen, CR_UI_MSG_CREATE_FAILED, &code, sizeof(code)));
    EXPECT_TRUE(host.panelsEnabled);
    ASSERT_EQ(host.createErrors.size(), 1u);
    EXPECT_EQ(host.createErrors[0], (std::pair<uint32_t, std::u16string>{29, u"Taken"}));
    // This notification carries no name, so the second create proves that the screen kept the one
    // from the first attempt.
    Notify(CR_CHILD_CREATE_ERROR, 8);  // retry
    ASSERT_EQ(host.creates.size(), 2u);
    EXPECT_EQ(host.creates[1].first, u"Taken");
    // Two bytes are too short for the failure code, so the message is refused.
    EXPECT_FALSE(CrScreenOnBroadcast(&screen, CR_UI_MSG_CREATE_FAILED, &code, 2));
}

TEST_F(CrScreenTest, CreatedCharacterIsPlayedAndHandedToTheOwner) {
    CrContextSetNameValid(&screen.context, true);
    Notify(CR_PANEL_STATE_CREATE, 7, u"Neo");
    uint8_t summary[64];
    for (unsigned i = 0; i < 64; ++i)
        summary[i] = static_cast<uint8_t>(i * 3);
    // 64 bytes is the largest summary the screen accepts.
    ASSERT_TRUE(Created(u"Neo", 64, summary));
    EXPECT_TRUE(screen.context.created);
    EXPECT_TRUE(host.waitShown);
    EXPECT_EQ(host.securityName, u"Neo");
    ASSERT_EQ(host.plays.size(), 1u);
    // The owner is told nothing until the play result arrives; this flag marks the wait.
    EXPECT_TRUE(screen.flags & CR_SCREEN_PLAY_PENDING);
    CrScreenOnPlayResult(&screen, 0);
    ASSERT_EQ(host.notified.size(), 1u);
    EXPECT_EQ(host.notified[0].first, 9u);
    const CrCreationRecord& r = host.notified[0].second;
    EXPECT_EQ(r.summaryBytes, 64u);
    EXPECT_EQ(r.summary[63], summary[63]);
    EXPECT_EQ(r.id[3], 4u);
    EXPECT_EQ(r.value, 9u);
    EXPECT_EQ(std::u16string(r.name), u"Neo");
    EXPECT_FALSE(host.waitShown);
    // Nothing more reaches the server.
    CrContextRequestProfession(&screen.context, 3);
    EXPECT_TRUE(contextHost.professionsSent.empty());
}

TEST_F(CrScreenTest, TheRecordSaysWhereTheSummaryPutsTheCharacter) {
    // The map id is expected from valueG and the four key words from valueB to valueE. Different
    // numbers make a swapped field visible.
    SummaryAppearance placed{};
    placed.kind = 1;
    placed.valueB = 5;
    placed.valueC = 6;
    placed.valueD = 7;
    placed.valueE = 8;
    placed.valueG = 12;
    std::vector<uint8_t> record;
    ASSERT_TRUE(MissionCliWriteAppearance(placed, &record));
    const std::vector<uint8_t> appearanceOnly(8, 1);
    struct Case {
        const char* what;
        std::vector<uint8_t> summary;
        UiEnterCharacter enter;
    };
    const Case kCases[] = {
        {"a map and district", record, {12, {5, 6, 7, 8}}},
        {"the appearance alone", appearanceOnly, {0, {}}},
        {"no summary", {}, {0, {}}},
        {"an unreadable summary", std::vector<uint8_t>(20, 0xee), {0, {}}},
    };
    for (const Case& c : kCases) {
        // Creating the screen anew clears the created state of the previous case; the fake host is
        // shared, so its notifications are cleared as well.
        CrScreenCreate(&screen, &contextHost, &host, 3, false);
        host.notified.clear();
        CrContextSetNameValid(&screen.context, true);
        Notify(CR_PANEL_STATE_CREATE, 7, u"Neo");
        // The reply is accepted in each case, even with an unreadable summary: that leaves the map
        // id at 0 but does not fail the creation. For the empty summary data() may be null.
        ASSERT_TRUE(Created(u"Neo", uint32_t(c.summary.size()), c.summary.data())) << c.what;
        CrScreenOnPlayResult(&screen, 0);
        ASSERT_EQ(host.notified.size(), 1u) << c.what;
        const UiEnterCharacter& enter = host.notified[0].second.enter;
        EXPECT_EQ(enter.mapId, c.enter.mapId) << c.what;
        for (unsigned i = 0; i < 4; ++i)
            EXPECT_EQ(enter.locationKey[i], c.enter.locationKey[i]) << c.what << " key word " << i;
    }
}

TEST_F(CrScreenTest, ReplyWithMoreThanSixtyFourSummaryBytesIsRefused) {
    // The buffer really holds 1024 bytes, so both sizes claimed below are readable and only the
    // limit can refuse them.
    std::vector<uint8_t> summary(1024, 7);
    EXPECT_FALSE(Created(u"Big", 65, summary.data()));
    EXPECT_FALSE(Created(u"Big", 1024, summary.data()));
    EXPECT_FALSE(screen.context.created);
    EXPECT_TRUE(host.plays.empty());
    CrCreatedMsg msg{};
    EXPECT_FALSE(CrScreenOnBroadcast(&screen, CR_UI_MSG_CREATED, &msg, sizeof(msg) - 1));
    EXPECT_FALSE(CrScreenOnBroadcast(&screen, CR_UI_MSG_CREATED, &msg, sizeof(msg)));  // no name
}

TEST_F(CrScreenTest, PlayResultsOtherThanSuccess) {
    CrContextSetNameValid(&screen.context, true);
    Notify(CR_PANEL_STATE_CREATE, 7, u"Neo");
    // A null summary is accepted when its size is 0.
    ASSERT_TRUE(Created(u"Neo", 0, nullptr));
    CrScreenOnPlayResult(&screen, 5);
    EXPECT_EQ(host.playErrors, std::vector<uint32_t>{5});
    // Answering the play error box with 8 tells the owner 7, not the 9 of a successful play.
    Notify(CR_CHILD_PLAY_ERROR, 8);
    ASSERT_EQ(host.notified.size(), 1u);
    EXPECT_EQ(host.notified[0].first, 7u);
    CrScreenOnPlayResult(&screen, 0);  // no request outstanding: ignored
    EXPECT_EQ(host.notified.size(), 1u);
}

TEST_F(CrScreenTest, ProfessionUpdatesOfOtherAgentsAreIgnored) {
    CrContextSetChapter(&screen.context, 1);
    ASSERT_TRUE(screen.context.m_netRequestPending);
    const uint32_t other[3] = {7, 5, 0};
    // The result is true although nothing changes: the message was well formed, just meant for
    // another agent.
    EXPECT_TRUE(CrScreenOnBroadcast(&screen, CR_UI_MSG_PROFESSIONS, other, sizeof(other)));
    EXPECT_TRUE(screen.context.m_netRequestPending);
    const uint32_t own[3] = {42, 5, 0};
    EXPECT_TRUE(CrScreenOnBroadcast(&screen, CR_UI_MSG_PROFESSIONS, own, sizeof(own)));
    EXPECT_FALSE(screen.context.m_netRequestPending);
    EXPECT_EQ(screen.context.profession, 5u);
    // Four bytes do not cover the three words, so the message is refused before its contents
    // count.
    EXPECT_FALSE(CrScreenOnBroadcast(&screen, CR_UI_MSG_PROFESSIONS, own, 4));
}

}  // namespace

namespace {

TEST(CrSlotOrder, NamesFollowTheBytesOrder) {
    // Bz takes the middle place, the same one its byte takes in the {2, 3, 1} case above.
    EXPECT_EQ(CrSlotOrderNames({u"Cid", u"Bob"}, u"Bz"), (std::vector<std::u16string>{u"Bob", u"Bz", u"Cid"}));
    EXPECT_EQ(CrSlotOrderNames({}, u"Ann"), (std::vector<std::u16string>{u"Ann"}));
}

}  // namespace
