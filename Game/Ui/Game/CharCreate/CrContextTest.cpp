/*
 * Checks the creation model against a fake host: tests set its clock, random values and item
 * slots, then read back the sends, broadcasts and preferences it recorded. A test makes a change,
 * moves host.now itself or through Advance, and plays the server with the CrContextOn... calls,
 * because a request stays outstanding until it is answered. Deferred requests leave only from
 * CrContextTick, so moving the clock alone sends nothing. Several tests write ctx fields directly
 * to reach a state without the calls that normally lead there.
 */
#include "Game/Ui/Game/CharCreate/CrContext.h"

#include <gtest/gtest.h>

#include "Game/Ui/Game/CharCreate/CrFakeHostTestUtil.h"

namespace {

// Each test gets a fresh instance, so clock, records and outstanding requests never carry over.
// The host is declared before the context that points to it and so is destroyed after it.
class CrContextTest : public ::testing::Test {
protected:
    void SetUp() override { CrContextCreate(&ctx, &host, 77); }

    // Answers the outstanding request the way the server does: an item
    // update for a dye, a profession update for a profession.
    void AnswerDye(uint32_t item) { CrContextOnItemChanged(&ctx, item); }
    // Ticks every 10 ms, as a run of frames would, which matters because one tick sends at most
    // one request. A length that is no multiple of 10 is rounded up: Advance(25) moves the clock
    // by 30.
    void Advance(uint32_t ms) {
        for (uint32_t t = 0; t < ms; t += 10) {
            host.now += 10;
            CrContextTick(&ctx);
        }
    }

    CrFakeHost host;
    CrContext ctx;
};

TEST_F(CrContextTest, NewContextStartsWithOneDyeOnEverySlotAndNoStep) {
    CrFakeHost h;
    h.randoms = {1};       // sex
    h.randomFill = 3;      // everything after: dye index 3 -> dye value 4
    CrContext c;
    CrContextCreate(&c, &h, 5);
    EXPECT_EQ(c.sex, 1u);
    EXPECT_EQ(h.gender, 1u);
    EXPECT_EQ(c.profession, 1u);
    EXPECT_EQ(c.chapter, 0u);
    EXPECT_EQ(c.state, CR_STATE_NONE);
    EXPECT_EQ(c.pendingProfession, CR_PROFESSION_NONE);
    EXPECT_EQ(c.pregameFrame, 5u);
    // The loop covers all nine slots, so slots 7 and 8, which have no equipment slot, must hold a
    // dye too.
    for (unsigned s = 0; s < EQUIPMENT_SLOTS; ++s)
        EXPECT_EQ(CrContextGetSlotDye(c, s), 4u) << s;
    EXPECT_EQ(h.prefs[13], 1u);
    EXPECT_EQ(h.prefs[15], 0u);
    EXPECT_EQ(h.prefs[16], 0u);
    EXPECT_TRUE(h.professionsSent.empty());
    EXPECT_TRUE(h.dyesSent.empty());
}

TEST_F(CrContextTest, CombinationWithoutChoicesHasAppearanceWordZero) {
    CrFakeHost h;
    h.compositeEmpty = true;
    CrContext c;
    CrContextCreate(&c, &h, 0);
    for (unsigned p = 1; p < CR_PROFESSIONS; ++p)
        EXPECT_EQ(c.appearance[0][0][p], 0u);
    // With the composite counts present, every playable combination has a word
    // naming its own campaign, profession and sex.
    EXPECT_EQ(CrAppearanceGet(ctx.appearance[2][1][4], CHAR_APPEARANCE_RACE), 2u);
    EXPECT_EQ(CrAppearanceGet(ctx.appearance[2][1][4], CHAR_APPEARANCE_PROFESSION), 4u);
    EXPECT_EQ(CrAppearanceGet(ctx.appearance[2][1][4], CHAR_APPEARANCE_SEX), 1u);
}

TEST_F(CrContextTest, TwoDyeChangesTwoHundredMsApartSendOnlyTheSecondFiveHundredMsLater) {
    // A first change goes out at once; its answer ends the request.
    ctx.equippedItem[1] = 501;
    host.itemSlots[501] = 2;
    CrContextSetSlotDye(&ctx, 1, 5);
    ASSERT_EQ(host.dyesSent.size(), 1u);
    AnswerDye(501);
    host.ClearRecords();

    // Only 100 ms have passed since the first send, so dye 6 is deferred. Dye 7 replaces it at 300
    // ms and restarts the wait: it leaves at 800 ms, not at the 500 ms that counting from the
    // first send would give.
    host.now += 100;
    CrContextSetSlotDye(&ctx, 1, 6);
    Advance(200);
    CrContextSetSlotDye(&ctx, 1, 7);
    const uint32_t secondAt = host.now;
    EXPECT_TRUE(CrContextIsSlotBusy(ctx, 1));
    // The 2000 ms bound makes a send that never comes fail the assertion below instead of looping
    // forever.
    while (host.dyesSent.empty() && host.now < secondAt + 2000) {
        host.now += 10;
        CrContextTick(&ctx);
    }
    ASSERT_EQ(host.dyesSent.size(), 1u);
    EXPECT_EQ(host.dyesSent[0], (std::pair<uint32_t, uint32_t>{2, 7}));
    EXPECT_EQ(host.now - secondAt, CR_DYE_THROTTLE_MS);
    EXPECT_TRUE(ctx.m_netRequestPending);
    AnswerDye(501);
    EXPECT_FALSE(CrContextIsSlotBusy(ctx, 1));
    Advance(1000);
    EXPECT_EQ(host.dyesSent.size(), 1u);
}

TEST_F(CrContextTest, ProfessionDuringOutstandingDyeWaitsForTheAnswerAndFiftyMs) {
    ctx.equippedItem[0] = 600;
    host.itemSlots[600] = 4;
    CrContextSetSlotDye(&ctx, 0, 3);
    ASSERT_TRUE(ctx.m_netRequestPending);
    // 60 ms is longer than the profession throttle, so the unanswered dye is what holds the
    // request back.
    host.now += 60;
    CrContextRequestProfession(&ctx, 4);
    Advance(300);
    EXPECT_TRUE(host.professionsSent.empty()) << "sent while the dye request was outstanding";

    AnswerDye(600);
    const uint32_t answeredAt = host.now;
    CrContextTick(&ctx);
    // The profession was deferred 300 ms ago, so the first tick after the
    // answer sends it.
    ASSERT_EQ(host.professionsSent.size(), 1u);
    EXPECT_EQ(host.professionsSent[0].second, 4u);
    EXPECT_EQ(host.now, answeredAt);

    // A request right after a send waits its 50 ms.
    ASSERT_TRUE(CrContextOnProfession(&ctx, 4));
    host.ClearRecords();
    // 20 ms after the last send is inside the throttle. The 50 ms count from the deferred request,
    // so it leaves 70 ms after that send.
    host.now += 20;
    CrContextRequestProfession(&ctx, 5);
    EXPECT_TRUE(host.professionsSent.empty());
    const uint32_t deferredAt = host.now;
    while (host.professionsSent.empty() && host.now < deferredAt + 1000) {
        host.now += 10;
        CrContextTick(&ctx);
    }
    ASSERT_EQ(host.professionsSent.size(), 1u);
    EXPECT_EQ(host.now - deferredAt, CR_PROFESSION_THROTTLE_MS);
}

TEST_F(CrContextTest, OneRequestPerTickAndADueDyeGoesBeforeAProfessionStillWaiting) {
    ctx.equippedItem[1] = 501;
    ctx.equippedItem[2] = 502;
    host.itemSlots[501] = 2;
    host.itemSlots[502] = 3;
    CrContextSetSlotDye(&ctx, 1, 5);  // sent
    CrContextSetSlotDye(&ctx, 2, 5);  // deferred behind it
    // 600 ms exceeds the dye throttle, so slot 2's dye is already due and waits only for its turn.
    host.now += 600;
    AnswerDye(501);
    host.ClearRecords();
    CrContextRequestProfession(&ctx, 3);  // nothing outstanding: sent at once
    ASSERT_EQ(host.professionsSent.size(), 1u);
    CrContextOnProfession(&ctx, 3);
    // A profession request records dye sends as well, as the next test shows. Without this clear,
    // the count of one below would not single out slot 2's deferred dye.
    host.ClearRecords();
    host.now += 10;
    CrContextRequestProfession(&ctx, 4);  // throttled: waits 50 ms
    CrContextTick(&ctx);
    ASSERT_EQ(host.dyesSent.size(), 1u) << "the due dye went while the profession waited";
    EXPECT_EQ(host.dyesSent[0], (std::pair<uint32_t, uint32_t>{3, 5}));
    EXPECT_TRUE(host.professionsSent.empty());
    // The profession's 50 ms are over now, but the dye sent by the previous tick is unanswered and
    // still blocks it.
    host.now += 100;
    CrContextTick(&ctx);
    EXPECT_TRUE(host.professionsSent.empty()) << "one request at a time";
    AnswerDye(502);
    CrContextTick(&ctx);
    ASSERT_EQ(host.professionsSent.size(), 1u);
    EXPECT_EQ(host.professionsSent[0].second, 4u);
}

TEST_F(CrContextTest, ProfessionRequestResendsEveryDyeOfAnEquipmentSlot) {
    CrContextSetChapter(&ctx, 1);
    ASSERT_EQ(host.professionsSent.size(), 1u);
    EXPECT_EQ(host.professionsSent[0], (std::pair<uint32_t, uint32_t>{1, 1}));
    // Slots 0..6 name equipment slots; 7 and 8 do not.
    EXPECT_EQ(host.dyesSent.size(), 7u);
    // This one answer ends the whole request. The seven dyes sent along need none of their own, or
    // the profession request below would be held back.
    CrContextOnProfession(&ctx, 1);
    CrContextSetPvp(&ctx, true);
    host.ClearRecords();
    host.now += 100;
    CrContextRequestProfession(&ctx, 2);
    ASSERT_EQ(host.professionsSent.size(), 1u);
    EXPECT_EQ(host.professionsSent[0].first, 0u) << "a PvP character sends chapter 0";
}

TEST_F(CrContextTest, CreatingIsRefusedWhileAnythingIsPending) {
    ctx.equippedItem[2] = 700;
    host.itemSlots[700] = 3;
    CrContextSetNameValid(&ctx, true);
    EXPECT_TRUE(CrContextCanCreate(ctx));
    EXPECT_EQ(host.CountBroadcasts(CR_MSG_CAN_CREATE), 1u);

    CrContextSetSlotDye(&ctx, 2, 8);  // sent: outstanding
    EXPECT_FALSE(CrContextCanCreate(ctx));
    CrContextSetSlotDye(&ctx, 2, 9);  // deferred behind it
    AnswerDye(700);
    EXPECT_FALSE(CrContextCanCreate(ctx)) << "a deferred dye still waits";
    // The clock has not moved since dye 9 was deferred, so exactly the throttle time is enough:
    // the last of the 50 ticks sends it.
    Advance(CR_DYE_THROTTLE_MS);
    EXPECT_FALSE(CrContextCanCreate(ctx)) << "the deferred dye is now outstanding";
    AnswerDye(700);
    EXPECT_TRUE(CrContextCanCreate(ctx));

    host.now += 100;
    CrContextRequestProfession(&ctx, 3);
    EXPECT_FALSE(CrContextCanCreate(ctx));
    CrContextOnProfession(&ctx, 3);
    EXPECT_TRUE(CrContextCanCreate(ctx));
    host.now += 10;
    CrContextRequestProfession(&ctx, 4);  // throttled: waits
    EXPECT_FALSE(CrContextCanCreate(ctx));
    // Every change of the answer was announced.
    EXPECT_EQ(host.CountBroadcasts(CR_MSG_CAN_CREATE), 6u);
}

TEST_F(CrContextTest, NothingIsSentOnceCreated) {
    CrContextMarkCreated(&ctx);
    CrContextRequestProfession(&ctx, 2);
    // The slot gets an item so that an empty slot cannot be the reason why no dye goes out.
    ctx.equippedItem[1] = 5;
    CrContextSetSlotDye(&ctx, 1, 2);
    CrContextSetSlotDye(&ctx, 1, 3);
    // Far longer than both throttles, so a request that had merely been deferred would show up
    // here.
    Advance(2000);
    EXPECT_TRUE(host.professionsSent.empty());
    EXPECT_TRUE(host.dyesSent.empty());
}

TEST_F(CrContextTest, ChapterKeepsAProfessionOfThatChapterOnly) {
    ctx.profession = 7;
    CrContextSetChapter(&ctx, 2);
    ASSERT_EQ(host.professionsSent.size(), 1u);
    EXPECT_EQ(host.professionsSent[0], (std::pair<uint32_t, uint32_t>{2, 7}));
    EXPECT_EQ(ctx.campaign, 1u);
    CrContextOnProfession(&ctx, 7);
    host.now += 100;
    CrContextSetChapter(&ctx, 3);
    ASSERT_EQ(host.professionsSent.size(), 2u);
    // Profession 7 is kept in chapter 2 but not allowed in chapter 3, so the request falls back to
    // profession 1.
    EXPECT_EQ(host.professionsSent[1], (std::pair<uint32_t, uint32_t>{3, 1}));
    EXPECT_EQ(CrAppearanceGet(CrContextGetAppearanceWord(ctx), CHAR_APPEARANCE_RACE), 2u);
    EXPECT_EQ(host.broadcasts.back(), (std::pair<uint32_t, uint32_t>{CR_MSG_CHAPTER, 3}));
    EXPECT_TRUE(CrContextIsProfessionAllowed(ctx, 9));
    EXPECT_FALSE(CrContextIsProfessionAllowed(ctx, 7));
    EXPECT_TRUE(CrContextIsProfessionAllowed(ctx, 2));
}

TEST_F(CrContextTest, ChapterChangeKeepsACoreProfession) {
    CrContextSetChapter(&ctx, 3);
    CrContextOnProfession(&ctx, 1);
    host.now += 100;
    CrContextRequestProfession(&ctx, 4);
    CrContextOnProfession(&ctx, 4);
    host.now += 100;
    host.ClearRecords();
    // Profession 4 was chosen in chapter 3 and must survive the moves to chapters 1 and 2; each
    // move sends the new chapter with the same profession.
    CrContextSetChapter(&ctx, 1);
    ASSERT_EQ(host.professionsSent.size(), 1u);
    EXPECT_EQ(host.professionsSent[0], (std::pair<uint32_t, uint32_t>{1, 4}));
    CrContextOnProfession(&ctx, 4);
    host.now += 100;
    CrContextSetChapter(&ctx, 2);
    ASSERT_EQ(host.professionsSent.size(), 2u);
    EXPECT_EQ(host.professionsSent[1], (std::pair<uint32_t, uint32_t>{2, 4}));
}

TEST_F(CrContextTest, ItemUpdatesFillTheirCreationSlotAndIgnoreUnknownItems) {
    host.itemSlots[11] = 3;  // legs -> creation slot 2
    host.itemSlots[12] = 9;  // no equipment slot
    CrContextOnItemAdded(&ctx, 11);
    EXPECT_EQ(ctx.equippedItem[2], 11u);
    EXPECT_EQ(host.broadcasts.back(), (std::pair<uint32_t, uint32_t>{CR_MSG_SLOT_ITEM, 2}));
    host.ClearRecords();
    CrContextOnItemAdded(&ctx, 12);
    // Items 13 and 14 were never given a slot in the fake, so they stand for items the host does
    // not know.
    CrContextOnItemAdded(&ctx, 13);
    CrContextOnItemRemoved(&ctx, 14);
    EXPECT_EQ(host.CountBroadcasts(CR_MSG_SLOT_ITEM), 0u);
    // Slots 7 and 8 map to 9, the same number the host reports for item 12. Comparing the two
    // without a range check would put that item into slot 7.
    for (unsigned s = 7; s < EQUIPMENT_SLOTS; ++s)
        EXPECT_EQ(ctx.equippedItem[s], 0u);
    CrContextOnItemRemoved(&ctx, 11);
    EXPECT_EQ(ctx.equippedItem[2], 0u);
    EXPECT_FALSE(CrContextOnProfession(&ctx, 0));
    EXPECT_FALSE(CrContextOnProfession(&ctx, 11));
    EXPECT_EQ(ctx.profession, 1u);
    const char* why = nullptr;
    EXPECT_TRUE(CrContextIsConsistent(ctx, &why)) << why;
}

TEST_F(CrContextTest, PvpEmptySlotSendsNothingAndStepMovesToZero) {
    CrContextSetPvp(&ctx, true);
    EXPECT_EQ(ctx.state, 0u);
    EXPECT_EQ(host.prefs[CR_PREF_PVP], 1u);
    EXPECT_EQ(host.CountBroadcasts(CR_MSG_STATE), 1u);
    CrContextSetSlotDye(&ctx, 3, 2);
    EXPECT_TRUE(host.dyesSent.empty());
    // The dye is stored although nothing is sent, and the slot must not stay busy, since no answer
    // would ever come to free it.
    EXPECT_FALSE(CrContextIsSlotBusy(ctx, 3));
    EXPECT_EQ(CrContextGetSlotDye(ctx, 3), 2u);
}

TEST_F(CrContextTest, StepOneSetsTheProfessionMusic) {
    CrContextSetState(&ctx, 0);
    CrContextSetState(&ctx, 1);
    ASSERT_EQ(host.musicKeys.size(), 1u);
    EXPECT_EQ(host.musicKeys[0], 0xbd8403a2u);
    // While step 1 is current, a new profession changes the music at once, without another step
    // change.
    CrContextOnProfession(&ctx, 10);
    EXPECT_EQ(host.musicKeys.back(), 0xbec4444du);
    CrContextSetState(&ctx, 1);  // unchanged: nothing
    EXPECT_EQ(host.musicKeys.size(), 2u);
}

TEST_F(CrContextTest, SettingAnAppearanceChoiceChangesOnlyItsField) {
    const uint32_t before = CrContextGetAppearanceWord(ctx);
    const uint32_t oldHeight = CrAppearanceGet(before, CHAR_APPEARANCE_HEIGHT);
    // The starting height is random, so the index is chosen to differ from it; setting the value
    // already held would announce nothing.
    const unsigned index = oldHeight == 3 ? 4 : 3;
    CrContextSetAppearance(&ctx, CHAR_APPEARANCE_HEIGHT, index);
    const uint32_t after = CrContextGetAppearanceWord(ctx);
    EXPECT_EQ(CrAppearanceGet(after, CHAR_APPEARANCE_HEIGHT), index);
    // Writing all ones into an empty word gives the mask of the height field, and its complement
    // compares every other bit.
    EXPECT_EQ(after & ~CrAppearanceWith(0, CHAR_APPEARANCE_HEIGHT, 0xffffffffu),
              before & ~CrAppearanceWith(0, CHAR_APPEARANCE_HEIGHT, 0xffffffffu));
    EXPECT_EQ(host.broadcasts.back(), (std::pair<uint32_t, uint32_t>{CR_MSG_APPEARANCE, CHAR_APPEARANCE_HEIGHT}));
    host.ClearRecords();
    CrContextSetAppearance(&ctx, CHAR_APPEARANCE_HEIGHT, index);
    EXPECT_TRUE(host.broadcasts.empty());
}

TEST(CrContextTables, CreationDyesAndEquipmentSlots) {
    const uint32_t dyes[] = {9, 2, 3, 4, 5, 6, 7, 8, 0};
    for (unsigned i = 0; i < 9; ++i)
        EXPECT_EQ(ConstDyeGetCreationColor(i), dyes[i]);
    // Slots 0 to 6 cover equipment slots 0 to 6 once each, in a different order.
    const uint32_t slots[] = {4, 2, 3, 6, 5, 0, 1, 9, 9};
    for (unsigned i = 0; i < EQUIPMENT_SLOTS; ++i)
        EXPECT_EQ(CrSlotGetEquipSlot(i), slots[i]);
}

}  // namespace
