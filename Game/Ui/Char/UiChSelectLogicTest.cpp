/*
 * Runs the select logic against a fake host whose log turns its calls into short text lines. A
 * test fills the host's account fields, calls Create, plays the user or the shell through the
 * logic's methods, then compares the lines from host.Take with the expected ones. Take empties the
 * log, so a call made only to discard lines marks where the checked part begins. The host's
 * enabled flag, sort mode and promotion calls leave no line and are checked through its fields.
 */
#include "Game/Ui/Char/UiChSelectLogic.h"

#include "Base/Rtl/ByteOrder.h"
#include "Game/Ui/Char/UiChSelectTestUtil.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using Lines = std::vector<std::string>;

// Lays out a delete result: a 4-byte code, then 20 UTF-16 units of name, 44 bytes in all. A
// shorter name is padded with zeros; one of exactly 20 units fills the field and leaves no
// terminator.
std::vector<uint8_t> DeletePayload(uint32_t code, const std::u16string& name) {
    std::vector<uint8_t> p(4 + 40, 0);
    BytePutLe32(p.data(), code);
    for (size_t i = 0; i < name.size() && i < 20; ++i)
        BytePutLe16(p.data() + 4 + 2 * i, name[i]);
    return p;
}

std::vector<uint8_t> Code(uint32_t code) {
    std::vector<uint8_t> p(4);
    BytePutLe32(p.data(), code);
    return p;
}

class UiChSelectLogicTest : public testing::Test {
protected:
    void Result(uint32_t kind, const std::vector<uint8_t>& payload) {
        logic.OnResult(kind, payload.data(), payload.size());
    }
    // The host is declared before the logic because the logic keeps a reference to it: members are
    // built in this order and destroyed in reverse.
    UiChFakeHost host;
    UiChSelectLogic logic{host};
};

TEST_F(UiChSelectLogicTest, CreationListsCardsInTheSavedOrderAndSelectsTheCurrentCharacter) {
    host.AddCharacter(u"Cid");
    host.AddCharacter(u"Ann");
    host.AddCharacter(u"Bo");
    host.extraSlots = 2;
    // Taken low byte first, the bytes 3, 1 and 2 are the slot plus one for Ann, Bo and Cid, in
    // name order rather than in the order they were added.
    host.slotOrder = {0x0103, 0x0002};  // Ann 2, Bo 0, Cid 1
    host.current = u"Cid";
    EXPECT_FALSE(logic.Create());
    // The count line reads characters/slots: with two extra slots the total is 4, so one empty
    // card ("notify 8 -") follows the three characters. Cid sits in slot 1, which is the selection
    // checked below.
    EXPECT_EQ(host.Take(), (Lines{"slots 3/4", "notify 10", "notify 8 Bo", "notify 8 Cid", "notify 8 Ann",
                                  "notify 8 -", "info Cid", "notify 16 Cid"}));
    EXPECT_EQ(logic.Cards().GetSelection(), 1);
    UiChButtons b = logic.Buttons();
    EXPECT_TRUE(b.playShown && b.playEnabled && b.deleteEnabled && b.createEnabled);
    EXPECT_FALSE(b.renameVisible);
    // No result is posted here: Buttons reads the host's counts when it is called, so the change
    // shows at once.
    host.renamesBought = 1;
    EXPECT_TRUE(logic.Buttons().renameVisible);
    // The counts are unsigned, so a bare 1 - 2 would wrap to a huge number of renames left.
    host.renamesUsed = 2;  // more used than bought: none left
    EXPECT_FALSE(logic.Buttons().renameVisible);
}

TEST_F(UiChSelectLogicTest, AnAccountWithoutCharactersGoesToCreation) {
    EXPECT_TRUE(logic.Create());
    Lines lines = host.Take();
    EXPECT_EQ(lines.back(), "notify 9 0");
    UiChButtons b = logic.Buttons();
    EXPECT_FALSE(b.playShown);
    EXPECT_FALSE(b.playEnabled);
    EXPECT_TRUE(b.createEnabled);
}

TEST_F(UiChSelectLogicTest, SortChangeIsStoredAndRebuilds) {
    host.AddCharacter(u"Ann");
    // Zed is added second and sorts after Ann by name, so finding him first below shows that the
    // PvP mode took effect and the cards were rebuilt.
    host.AddCharacter(u"Zed", 0, true);
    logic.Create();
    host.Take();
    logic.ChangeSort(UI_CH_SORT_PVP);
    EXPECT_EQ(host.sortMode, UI_CH_SORT_PVP);
    EXPECT_EQ(UiChNarrow(logic.Cards().NameAt(0)), "Zed");
    logic.ChangeSort(7);  // not a mode: ignored
    EXPECT_EQ(host.sortMode, UI_CH_SORT_PVP);
}

TEST_F(UiChSelectLogicTest, PlayingTheCurrentCharacterEntersAtOnceAndOthersAfterTheChoice) {
    host.AddCharacter(u"Ann");
    host.AddCharacter(u"Bo");
    host.current = u"Ann";
    logic.Create();
    logic.SetFriendStatus(3);
    host.Take();
    logic.ClickPlay();
    EXPECT_EQ(host.Take(), (Lines{"notify 15 Ann"}));
    // The record is packed to one byte, so it can be read in place from the byte vector whatever
    // its alignment.
    const UiChPlayRecord* record = reinterpret_cast<const UiChPlayRecord*>(host.lastPlay.data());
    EXPECT_EQ(record->friendStatus, 3u);
    EXPECT_EQ(record->dataBytes, host.characters[0].summaryBytes);
    EXPECT_EQ(std::memcmp(record->key, host.characters[0].guid, 16), 0);

    // Bo is not the shell's current character, so activating his card first asks the shell to
    // choose him. The wait dialog opens before the request, and the play record goes out only once
    // the result with code 0 arrives.
    logic.ChooseFromSelector(1, true);
    EXPECT_EQ(host.Take(), (Lines{"info Bo", "notify 16 Bo", "open 25 Bo", "request choose Bo"}));
    EXPECT_FALSE(host.enabled);
    EXPECT_FALSE(logic.Buttons().playEnabled);
    Result(CHSELECT_RESULT_CHOOSE, Code(0));
    EXPECT_EQ(host.Take(), (Lines{"close 25", "notify 15 Bo"}));
    EXPECT_TRUE(host.enabled);
}

TEST_F(UiChSelectLogicTest, PlayStatusOpensTheRenameOrShowsTheError) {
    host.AddCharacter(u"Ann", CHSELECT_PLAY_STATUS_RENAME);
    host.AddCharacter(u"Bo", 55);
    logic.Create();
    logic.ChooseFromSelector(0, false);
    host.Take();
    logic.ClickPlay();
    // The status stored in the summary decides before the shell is asked: 107 opens the rename
    // child, another nonzero status is shown as an error under the choose kind 35. No choose
    // request is logged in either case.
    EXPECT_EQ(host.Take(), (Lines{"open 20 Ann"}));
    logic.ChooseFromSelector(1, false);
    host.Take();
    logic.ClickPlay();
    EXPECT_EQ(host.Take(), (Lines{"error 35 55"}));
}

TEST_F(UiChSelectLogicTest, ChoiceResultsOtherThanSuccess) {
    host.AddCharacter(u"Ann");
    logic.Create();
    logic.ChooseFromSelector(0, true);
    host.Take();
    // Code 1 ends the wait without an error, while a code such as 9 is also reported.
    Result(CHSELECT_RESULT_CHOOSE, Code(1));
    EXPECT_EQ(host.Take(), (Lines{"close 25"}));
    logic.ClickPlay();
    host.Take();
    Result(CHSELECT_RESULT_CHOOSE, Code(9));
    EXPECT_EQ(host.Take(), (Lines{"close 25", "error 35 9"}));
    logic.ClickPlay();
    logic.WaitCancelled(CHSELECT_CHILD_WAIT_PLAY);
    // The cancel names its request by 17, not by the result kind 35. Only the last line is
    // compared, as the lines of the click are still in the log.
    EXPECT_EQ(host.Take().back(), "request cancel 17");
}

TEST_F(UiChSelectLogicTest, PlayRecordBoundsTheServersDataLength) {
    host.AddCharacter(u"Ann");
    host.characters[0].summaryBytes = 5000;
    host.current = u"Ann";
    logic.Create();
    logic.ClickPlay();
    const UiChPlayRecord* record = reinterpret_cast<const UiChPlayRecord*>(host.lastPlay.data());
    // Stops the test before the record is read, since an empty vector has no bytes behind the
    // pointer.
    ASSERT_FALSE(host.lastPlay.empty());
    // The 128-byte record holds 16 bytes of key, 40 of name, 4 of length and 4 of friend status,
    // which leaves 64 for data. A length of 5000 must be cut to that.
    EXPECT_EQ(record->dataBytes, 64u);
}

TEST_F(UiChSelectLogicTest, PlayWithoutSelectionOrWithAMismatchedSummaryIsDropped) {
    host.AddCharacter(u"Ann");
    logic.Create();
    host.Take();
    logic.ClickPlay();  // nothing selected
    EXPECT_TRUE(host.Take().empty());
    logic.ChooseFromSelector(0, true);
    // From here GetSummary finds no Ann, as the host only has "Xnn". The successful choice then
    // closes the wait but sends no play record and no error.
    host.characters[0].name[0] = u'X';  // the shell's record changed meanwhile
    host.Take();
    Result(CHSELECT_RESULT_CHOOSE, Code(0));
    EXPECT_EQ(host.Take(), (Lines{"close 25"}));
    EXPECT_TRUE(host.lastPlay.empty());
}

TEST_F(UiChSelectLogicTest, DeleteFreesTheSlotAndTheLastDeleteGoesToCreation) {
    host.AddCharacter(u"Ann");
    host.AddCharacter(u"Bo");
    host.slotOrder = {0x0102};  // Ann 1, Bo 0
    logic.Create();
    logic.ChooseFromSelector(1, false);
    logic.ClickDelete();
    EXPECT_EQ(host.Take().back(), "open 15 Ann");
    // Clicking delete only opens the dialog; the request goes out on this confirmation, with the
    // name the dialog hands over.
    logic.DeleteConfirmed(u"Ann");
    EXPECT_FALSE(host.enabled);
    EXPECT_EQ(host.Take(), (Lines{"open 24 Ann", "request delete Ann"}));
    // The fake does not erase a character on a delete request and would go on listing Ann, so the
    // test marks her hidden itself before posting the result.
    host.characters[0].hidden = 3600;
    Result(CHSELECT_RESULT_DELETE, DeletePayload(0, u"Ann"));
    Lines lines = host.Take();
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "close 24");
    EXPECT_EQ(lines[1], "notify 11 Ann");
    EXPECT_TRUE(host.enabled);
    EXPECT_EQ(logic.CharCount(), 1u);
    // Bo keeps slot 0; Ann's slot is free.
    EXPECT_EQ(host.slotOrder, (std::u16string{0x0001, 0x0000}));
    EXPECT_EQ(UiChNarrow(logic.Cards().NameAt(0)), "Bo");

    logic.ChooseFromSelector(0, false);
    logic.DeleteConfirmed(u"Bo");
    host.characters[1].hidden = 3600;
    host.Take();
    Result(CHSELECT_RESULT_DELETE, DeletePayload(0, u"Bo"));
    lines = host.Take();
    EXPECT_EQ(lines[1], "notify 11 Bo");
    // The lines of the rebuild also appear in this log, so the creation notice is searched for
    // instead of expected at a fixed place.
    auto create = std::find(lines.begin(), lines.end(), "notify 9 0");
    EXPECT_NE(create, lines.end());
    EXPECT_EQ(logic.CharCount(), 0u);
}

TEST_F(UiChSelectLogicTest, DeleteResultsThatAreRefusedOrMalformed) {
    host.AddCharacter(u"Ann");
    logic.Create();
    host.Take();
    // Code 1 closes the wait quietly and other failures add an error. A success of only 4 bytes
    // closes the wait but removes nothing, and 2 bytes are too few for a code, so even the wait
    // dialog is left alone.
    Result(CHSELECT_RESULT_DELETE, DeletePayload(1, u"Ann"));
    EXPECT_EQ(host.Take(), (Lines{"close 24"}));
    Result(CHSELECT_RESULT_DELETE, DeletePayload(40, u"Ann"));
    EXPECT_EQ(host.Take(), (Lines{"close 24", "error 33 40"}));
    Result(CHSELECT_RESULT_DELETE, Code(0));  // success without a name
    EXPECT_EQ(host.Take(), (Lines{"close 24"}));
    Result(CHSELECT_RESULT_DELETE, {1, 0});  // not even a code
    EXPECT_TRUE(host.Take().empty());
    EXPECT_EQ(logic.CharCount(), 1u);
    // A name without terminator is cut, never read beyond the payload.
    std::vector<uint8_t> unterminated = DeletePayload(0, std::u16string(20, u'x'));
    Result(CHSELECT_RESULT_DELETE, unterminated);
    EXPECT_EQ(host.Take()[1], "notify 11 " + std::string(19, 'x'));
}

TEST_F(UiChSelectLogicTest, RenameUpdatesSelectionAndCard) {
    host.AddCharacter(u"Ann");
    logic.Create();
    logic.ChooseFromSelector(0, false);
    host.Take();
    UiChRenameRecord names{};
    // The sizes include the terminator: 4 units are 8 bytes, 5 units are 10.
    std::memcpy(names.oldName, u"Ann", 8);
    std::memcpy(names.newName, u"Anna", 10);
    logic.Renamed(names);
    // The info panel is hidden and shown again under the new name. No "notify 10" or "notify 8"
    // appears, so the card is renamed in place; the host's own summary still says Ann.
    EXPECT_EQ(host.Take(), (Lines{"info (none)", "info Anna", "notify 14 Ann>Anna"}));
    EXPECT_EQ(UiChNarrow(logic.SelectedName()), "Anna");
    EXPECT_EQ(UiChNarrow(logic.Cards().NameAt(0)), "Anna");
}

TEST_F(UiChSelectLogicTest, BoughtSlotsAppendEmptyCardsWithoutARebuild) {
    host.AddCharacter(u"Ann");
    logic.Create();
    host.Take();
    host.extraSlots = 2;
    Result(CHSELECT_RESULT_SLOTS_BOUGHT, {});
    // The two slots present at first grow to four. Only the two new empty cards are announced, and
    // the missing "notify 10" shows that the list was not rebuilt.
    EXPECT_EQ(host.Take(), (Lines{"notify 8 -", "notify 8 -", "slots 1/4"}));
    EXPECT_EQ(logic.Cards().Count(), 4u);
    host.extraSlots = 1000000;  // capped at what the saved order holds
    Result(CHSELECT_RESULT_ACCOUNT_CHANGED, {});
    EXPECT_EQ(logic.TotalSlots(), UI_CH_SLOTS_MAX);
}

TEST_F(UiChSelectLogicTest, ParentDestroyingTheScreenStopsTheRebuild) {
    host.AddCharacter(u"Ann");
    host.destroyOn = true;
    host.destroyCode = CHSELECT_NOTIFY_LIST;
    logic.Create();
    // Notify returns false for the list notice, so no card, info or selection line may follow. The
    // stop lasts: the later result is ignored as well.
    EXPECT_EQ(host.Take(), (Lines{"slots 1/2", "notify 10"}));
    Result(CHSELECT_RESULT_CREATED, {});
    EXPECT_TRUE(host.Take().empty());
}

// The store's promotion bits are asked for once when the screen is made;
// each well-formed answer shows the promotion panel with its bits, a short
// one is dropped.
TEST_F(UiChSelectLogicTest, PromotionBitsShowThePromotionPanel) {
    host.AddCharacter(u"Ann");
    logic.Create();
    EXPECT_EQ(host.promotionRequests, 1u);
    struct Case {
        std::vector<uint8_t> payload;
        std::vector<uint32_t> shown;
    };
    // A full answer is 8 bytes, the code and then the bits at offset 4.
    std::vector<uint8_t> bits = Code(0);
    bits.resize(8);
    BytePutLe32(bits.data() + 4, 0x205);
    const Case cases[] = {
        {Code(0), {}},            // no bits: dropped
        {bits, {0x205}},          // shown with its bits
        {{1, 2, 3}, {0x205}},     // too short for a code
    };
    for (const Case& c : cases) {
        Result(CHSELECT_RESULT_PROMOTION, c.payload);
        // The host's list grows over the cases, so the last one expects the earlier 0x205 again,
        // meaning that the short payload added nothing.
        EXPECT_EQ(host.promotions, c.shown);
    }
    EXPECT_EQ(logic.PromotionBits(), 0x205u);
    EXPECT_EQ(host.promotionRequests, 1u);
}

}  // namespace
