// The code dialog over the templates' fake world: a pasted code read whole
// (and the buttons that follow it), a character's equipment shown once the
// server's record names its inventory, the membership lock, and what Save
// and Chat broadcast.
#include "Game/Ui/Game/Templates/TemplatesCodeDialog.h"

#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlEdit.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/Frame.h"
#include "Game/Item/ItemCli.h"
#include "Game/Party/PartyCli.h"
#include "Game/Ui/Game/Templates/TemplatesStorageMenuModel.h"
#include "Game/Ui/Game/Templates/TemplatesSummary.h"
#include "Game/Ui/Game/Templates/TemplatesTestUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The frames that fill these lists are made by CtlInstanceProc, so a test holds no pointer to
// them. The lists are static for that reason, and SetUp has to empty them because they outlive a
// single test.
struct Caught {
    static inline std::vector<uint32_t> messages;
    static inline std::vector<std::u16string> texts;
    static inline std::vector<uint32_t> saveTypes;
};
// Stands in for the two receivers of the dialog's broadcasts, the chat line and the opener of the
// save dialog. It must register for both messages when it is created. Everything else goes on to
// FrameCallBase.
struct Catcher : CtlInstance {
    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) {
        FrameRegisterMsg(hdr.frameId, UI_MSG_CHAT_INSERT);
        FrameRegisterMsg(hdr.frameId, UI_MSG_TEMPLATES_SAVE_OPEN);
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        if (hdr.msgId == UI_MSG_CHAT_INSERT) {
            Caught::messages.push_back(hdr.msgId);
            // Copied into a string of its own, so the test can compare the text after the
            // broadcast has returned.
            Caught::texts.push_back(static_cast<const char16_t*>(data));
            return 1;
        }
        if (hdr.msgId == UI_MSG_TEMPLATES_SAVE_OPEN) {
            Caught::messages.push_back(hdr.msgId);
            // Only the first word of the message's data is kept: the template type, which tells an
            // equipment save from a skill save.
            Caught::saveTypes.push_back(static_cast<const uint32_t*>(data)[0]);
            return 1;
        }
        return FrameCallBase(hdr, data, out);
    }
};
int32_t CatcherProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<Catcher>(hdr, data, out);
}

// Encodes a build with a primary profession and nothing else. With 1 it suits the fake world's
// agent 1; with 2 it is still a valid code, but for another profession.
std::u16string SkillCode(uint32_t primary) {
    AcctTemplateSkill data{};
    data.profPrimary = primary;
    TArray<char16_t> code;
    EXPECT_TRUE(AccountCliTemplateSkillEncode(data, &code));
    return code.Ptr();
}

// Encodes a set of one piece, item 20 in slot 2, without upgrades or dye. It also serves as the
// wrong kind of code for a skill dialog.
std::u16string EquipCode() {
    AcctTemplateEquip data{};
    data.itemCount = 1;
    data.item[0] = {2, 20, 0, {0, 0, 0}, 0};
    TArray<char16_t> code;
    EXPECT_TRUE(AccountCliTemplateEquipEncode(data, &code));
    return code.Ptr();
}

class TemplatesCodeDialogTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        m_parent = MakeParent({0, 0}, {600, 500});
        // Child code 50 keeps the catcher apart from the dialogs, which the tests create under the
        // same parent with codes 1 and 3.
        FrameCreate(m_parent, 0, 50, CatcherProc, 0, u"Catcher");
        Caught::messages.clear();
        Caught::texts.clear();
        Caught::saveTypes.clear();
        // Agent 1 has primary profession 1 and inventory 71. Inventory 74 belongs to agent 4 and
        // serves as the record the dialog must pass over.
        world.primary = {{1, 1}};
        world.inventory = {{1, 71}, {4, 74}};
    }
    void TearDown() override {
        if (m_parent && FrameIsValid(m_parent))
            FrameDestroy(m_parent);
        CtlTest::TearDown();
    }
    // Agent 0 shows the given code and name; any other agent shows that character. The parameter
    // struct is a local that ends with this call, so the dialog has to take what it needs while it
    // is being created.
    FrameId Open(uint32_t agent, uint32_t type, const std::u16string& code = u"", const char16_t* name = nullptr) {
        TemplatesCodeOpen open{agent, type, code.c_str(), {}, name};
        return FrameCreate(m_parent, 0, 1, TemplatesCodeDialogProc, reinterpret_cast<uintptr_t>(&open), u"Code");
    }
    static bool Enabled(FrameId dialog, uint32_t code) { return FrameIsEnabled(FrameGetChild(dialog, code)); }
    // Gives one digit per button in the order apply, save, chat. "011" means that only apply is
    // disabled.
    static std::string Buttons(FrameId dialog) {
        std::string s;
        for (uint32_t code : {TEMPLATES_CODE_CODE_APPLY, TEMPLATES_CODE_CODE_SAVE, TEMPLATES_CODE_CODE_CHAT})
            s += Enabled(dialog, code) ? "1" : "0";
        return s;
    }
    // Looks two levels down, from the dialog to its summary and then to the part. The tests read 0
    // as "this part is not shown".
    static FrameId SummaryPart(FrameId dialog, uint32_t code) {
        return FrameGetChild(FrameGetChild(dialog, TEMPLATES_CODE_CODE_SUMMARY), code);
    }
    // As the player's typing does: the text, then the edit's change notification.
    static void Type(FrameId dialog, uint32_t code, const std::u16string& text) {
        CtlEditSetText(FrameGetChild(dialog, code), text.c_str());
        FrameNotify(FrameGetChild(dialog, code), CTL_EDIT_NOTIFY_CHANGED, 0, nullptr);
    }
    static void Click(FrameId dialog, uint32_t code) {
        FrameSend(FrameGetChild(dialog, code), CTL_BTN_MSG_CLICK, nullptr, nullptr);
    }

    // A new fixture is built for each test, so the world starts fresh before SetUp fills it.
    // Changes made by one test do not reach the next.
    TemplatesFakeWorld world;
    FrameId m_parent = 0;
};

TEST_F(TemplatesCodeDialogTest, APastedCodeIsReadWholeAndTheButtonsFollowIt) {
    const std::u16string code = SkillCode(1);
    const FrameId dialog = Open(0, ACCOUNT_TEMPLATE_TYPE_SKILL, code, u"Pasted");
    EXPECT_EQ(Buttons(dialog), "111");
    EXPECT_NE(SummaryPart(dialog, TEMPLATES_SUMMARY_CODE_SKILL), 0u);
    struct Case {
        std::u16string text;
        const char* buttons;
    };
    // All the texts go into one dialog in this order, so the buttons must also recover: the empty
    // text gives "000" and the next code brings back "011". White space is accepted after a code
    // but not before it.
    const Case cases[] = {
        {code + u" ", "111"},
        {code + u"\r\n", "111"},
        {u" " + code, "000"},
        {u"[Pasted;" + code + u"]", "000"},
        {EquipCode(), "000"},  // the other type's code
        {u"", "000"},
        {SkillCode(2), "011"},  // another profession: saved and linked, not applied
    };
    for (const Case& c : cases) {
        Type(dialog, TEMPLATES_CODE_CODE_EDIT, c.text);
        EXPECT_EQ(Buttons(dialog), c.buttons) << std::string(c.text.begin(), c.text.end());
    }
    // A cleared name disables only the chat button.
    Type(dialog, TEMPLATES_CODE_CODE_EDIT, code);
    // The valid code of profession 1 had to be typed first. With the table's last code, for
    // profession 2, apply would be off as well and the result would be "010" instead of "110".
    Type(dialog, TEMPLATES_CODE_CODE_NAME, u"");
    EXPECT_EQ(Buttons(dialog), "110");
}

TEST_F(TemplatesCodeDialogTest, ALockedMembershipStopsSkillApplyUntilTheUnlock) {
    // Set before the dialog opens, because the first check looks at the state found at creation,
    // without any message.
    world.membershipLocked = true;
    const FrameId dialog = Open(0, ACCOUNT_TEMPLATE_TYPE_SKILL, SkillCode(1), u"Locked");
    EXPECT_EQ(Buttons(dialog), "011");
    world.membershipLocked = false;
    uint32_t off = 0;
    // Changing the world does not by itself reach an open dialog; this message makes it set its
    // buttons again. The flag and the message's value both say unlocked, so they agree whichever
    // one is read.
    FrameBroadcast(PARTY_MSG_MEMBERSHIP_LOCK, &off, nullptr);
    EXPECT_EQ(Buttons(dialog), "111");
    // Equipment does not wait for the lock.
    world.membershipLocked = true;
    const std::u16string code = EquipCode();
    // Open would use child code 1 again, which the first dialog still holds, so this one is
    // created by hand with code 3.
    TemplatesCodeOpen open{0, ACCOUNT_TEMPLATE_TYPE_EQUIP, code.c_str(), {}, u"Set"};
    const FrameId equipDialog =
        FrameCreate(m_parent, 0, 3, TemplatesCodeDialogProc, reinterpret_cast<uintptr_t>(&open), nullptr);
    EXPECT_EQ(Buttons(equipDialog), "111");
}

TEST_F(TemplatesCodeDialogTest, ACharactersEquipmentShowsOnceItsRecordArrives) {
    const FrameId dialog = Open(1, ACCOUNT_TEMPLATE_TYPE_EQUIP);
    // Opening for a character sends one request, for inventory 71, which the world gives to agent
    // 1. Until the answer comes there is neither a summary part nor an enabled button.
    EXPECT_EQ(world.Take(), std::vector<std::string>{"0x85 71"});
    EXPECT_EQ(Buttons(dialog), "000");
    EXPECT_EQ(SummaryPart(dialog, TEMPLATES_SUMMARY_CODE_EQUIP), 0u);
    ItemEquipSpec spec{};
    spec.count = 2;
    spec.entries[0] = {2, 20, 0, {0, 0, 0}, 0};
    spec.entries[1] = {8, 21, 0, {0, 0, 0}, 0};  // left out of the template
    // The message carries just the inventory's number, and the record itself waits in the world
    // under that number. The dialog is waiting for 71, so news of 74 must leave it as it was.
    world.equipSpecs[74] = spec;
    uint32_t inventory = 74;  // another character's record
    FrameBroadcast(ITEM_MSG_EQUIP_SPEC, &inventory, nullptr);
    EXPECT_EQ(Buttons(dialog), "000");
    // A record out of range leaves the dialog without data.
    ItemEquipSpec bad = spec;
    // Slot 9 is out of range, unlike slot 8, which is merely left out.
    bad.entries[0].equipSlot = 9;
    world.equipSpecs[71] = bad;
    inventory = 71;
    FrameBroadcast(ITEM_MSG_EQUIP_SPEC, &inventory, nullptr);
    EXPECT_EQ(Buttons(dialog), "000");
    bad = spec;
    // The bad count of 4 sits on the slot 8 entry, which would not reach the template anyway. The
    // whole record is still refused, so entries must be checked before they are filtered.
    bad.entries[1].unlockCount = 4;
    world.equipSpecs[71] = bad;
    FrameBroadcast(ITEM_MSG_EQUIP_SPEC, &inventory, nullptr);
    EXPECT_EQ(Buttons(dialog), "000");

    // The two refusals must not have ended the wait: the same inventory's next good record is
    // still taken.
    world.equipSpecs[71] = spec;
    FrameBroadcast(ITEM_MSG_EQUIP_SPEC, &inventory, nullptr);
    ASSERT_NE(SummaryPart(dialog, TEMPLATES_SUMMARY_CODE_EQUIP), 0u);
    EXPECT_TRUE(Enabled(dialog, TEMPLATES_CODE_CODE_SAVE));
    AcctTemplateEquip shown{};
    unsigned error;
    char16_t code[1025] = {};
    CtlEditGetText(FrameGetChild(dialog, TEMPLATES_CODE_CODE_EDIT), code, 1025);
    // Decoding the text in the edit shows what the dialog made of the record: two entries went in,
    // and one item came out because slot 8 was dropped.
    ASSERT_TRUE(AccountCliTemplateEquipDecode(code, &shown, &error));
    EXPECT_EQ(shown.itemCount, 1u);
    EXPECT_EQ(shown.item[0].pvpItem, 20u);
    // Later records are ignored once the data is known.
    world.equipSpecs[71].entries[0].pvpItem = 30;
    // Had this record been taken, item 20 would have become 30 and the code in the edit would
    // differ from the one read before.
    FrameBroadcast(ITEM_MSG_EQUIP_SPEC, &inventory, nullptr);
    char16_t again[1025] = {};
    CtlEditGetText(FrameGetChild(dialog, TEMPLATES_CODE_CODE_EDIT), again, 1025);
    EXPECT_EQ(std::u16string(again), std::u16string(code));

    Click(dialog, TEMPLATES_CODE_CODE_SAVE);
    EXPECT_EQ(Caught::saveTypes, std::vector<uint32_t>{ACCOUNT_TEMPLATE_TYPE_EQUIP});
}

TEST_F(TemplatesCodeDialogTest, ChatPutsNameThenCodeIntoTheChatLineAndApplySendsTheBuild) {
    const std::u16string code = SkillCode(1);
    // The two spaces at the end must not turn up in the link, which is compared below with the
    // bare code.
    const FrameId dialog = Open(0, ACCOUNT_TEMPLATE_TYPE_SKILL, code + u"  ", u"Ward 3");
    Click(dialog, TEMPLATES_CODE_CODE_CHAT);
    ASSERT_EQ(Caught::texts.size(), 1u);
    EXPECT_EQ(Caught::texts[0], u"[Ward 3;" + code + u"]");
    Click(dialog, TEMPLATES_CODE_CODE_APPLY);
    const std::vector<std::string> sent = world.Take();
    // Stops the test here if fewer were sent, since both elements are indexed next. Only the first
    // seven characters are compared; the space after the 1 keeps a number such as 12 from
    // matching.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].substr(0, 7), "0x10 1 ");
    EXPECT_EQ(sent[1].substr(0, 7), "0x5d 1 ");
    Click(dialog, TEMPLATES_CODE_CODE_CLOSE);
    EXPECT_FALSE(FrameIsValid(dialog));
}

}  // namespace
