// The character window's account statistics page over a recording fake of
// the character client: the account's name, hidden while there is none,
// and the account value of its statistics group, both following the
// client's account broadcasts.
#include "Game/Ui/Game/Attrib/AttribAccountPage.h"

#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Controls/CtlTextMlCtl.h"
#include "Engine/Text/Text.h"
#include "Game/Char/CharSheet.h"
#include "Game/Ui/Controls/UiCtlStat.h"
#include "Game/Ui/Game/Attrib/AttribTestUtil.h"

#include <gtest/gtest.h>

namespace {

// Opens the page over a fake world and checks its texts as that world changes. A test changes
// m_world first and broadcasts second, because the page reads the world while it handles the
// message. Expected strings are encoded the way the page encodes them and compared in coded form,
// so no text table is decoded.
class AttribAccountPageTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        m_host = MakeParent({0, 0}, {800, 600});
    }
    void Open() {
        m_page = Make(m_host, AttribAccountPageProc, 0, 1, {10, 10}, {340, 300});
        Pass();
    }
    FrameId Name() { return FrameGetChild(m_page, ATTRIB_ACCOUNT_CODE_NAME); }
    // Walks page, group, stat control and value text. Rebuilding the string from c_str() cuts it
    // at the first null, so that only the coded text is compared.
    std::u16string Value() {
        const FrameId stat = FrameGetChild(FrameGetChild(m_page, ATTRIB_ACCOUNT_CODE_GROUP), ATTRIB_ACCOUNT_GROUP_CODE_STAT);
        return std::u16string(CtlTextGetCodedText(FrameGetChild(stat, UI_CTL_STAT_CODE_VALUE)).c_str());
    }
    static std::u16string Number(uint32_t n) { return TextEncode(4, {TextParam::Num(TEXT_PARAM_NUM1, n)}); }
    // Mirrors the two encoding steps of the page's RefreshName; a change there must be made here
    // too.
    static std::u16string NameText(const char16_t* name) {
        const std::u16string literal = TextEncode(8, {TextParam::Str(TEXT_PARAM_LITERAL1, name)});
        return TextEncode(ATTRIB_TEXT_ACCOUNT_NAME, {TextParam::Coded(TEXT_PARAM_CODED1, literal.c_str())});
    }

    AttribFakeWorld m_world;
    FrameId m_host = 0, m_page = 0;
};

TEST_F(AttribAccountPageTest, TheNameShowsOnlyWhileTheAccountHasOneAndTheValueFollowsTheRecord) {
    Open();
    EXPECT_FALSE(FrameIsShown(Name())) << "no name yet";
    EXPECT_EQ(Value(), Number(0));
    EXPECT_EQ(std::u16string(CtlTextMlGetCodedText(FrameGetChild(m_page, ATTRIB_ACCOUNT_CODE_ABOUT)).c_str()),
              std::u16string(TextEncodeId(ATTRIB_TEXT_ACCOUNT_ABOUT)));

    m_world.accountName = u"Wren of the Reeds";
    m_world.accountValues[ATTRIB_ACCOUNT_VALUE_SHOWN] = 6;
    // A decoy: a page that read value 0 would show 99 and not 6.
    m_world.accountValues[0] = 99;
    // This one message must refresh both the name and the value.
    FrameBroadcast(CHAR_MSG_ACCOUNT_CREATED, nullptr, nullptr);
    EXPECT_TRUE(FrameIsShown(Name()));
    EXPECT_EQ(std::u16string(CtlTextMlGetCodedText(Name()).c_str()), NameText(u"Wren of the Reeds"));
    EXPECT_EQ(Value(), Number(6)) << "the record's sixth value";

    m_world.accountValues[ATTRIB_ACCOUNT_VALUE_SHOWN] = 8;
    FrameBroadcast(CHAR_MSG_ACCOUNT_VALUES, nullptr, nullptr);
    EXPECT_EQ(Value(), Number(8));

    // Clearing the name covers the way back, from shown to hidden.
    m_world.accountName.clear();
    FrameBroadcast(CHAR_MSG_ACCOUNT_NAME, nullptr, nullptr);
    EXPECT_FALSE(FrameIsShown(Name()));
}

}  // namespace
