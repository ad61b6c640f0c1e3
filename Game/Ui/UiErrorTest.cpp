// Error texts decoded against the repository's English texts, records read
// within their size, and the boxes each code opens with what they tell
// their parent.
#include "Game/Ui/UiError.h"

#include "Engine/Dialog/DlgMsg.h"
#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Game/Ui/UiTextTestUtil.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// A login result of the full 352 bytes with the code, the account name at
// byte 68 and the location words at 264.
std::vector<uint8_t> LoginResult(uint32_t code, const std::u16string& name, const int16_t location[4]) {
    std::vector<uint8_t> record(UI_LOGIN_RESULT_BYTES, 0);
    memcpy(record.data(), &code, 4);
    memcpy(record.data() + 68, name.data(), name.size() * 2);
    memcpy(record.data() + 264, location, 8);
    return record;
}

TEST(UiErrorText, LoginFailuresDecodeWithTheCodeAndTheLocation) {
    UiTestTexts texts;
    ASSERT_TRUE(texts.Ready());
    const int16_t here[4] = {3, 4, 5, -6};
    const int16_t nowhere[4] = {0, 7, 7, 7};
    const int16_t portal[4] = {42, 1, 3, 9};
    struct Case {
        uint32_t code;
        const int16_t* location;
        std::u16string expected;
    };
    const Case kCases[] = {
        {21, nowhere, u"The account tester is already logged in.\n\nError code: 021"},
        {32, here, u"The account name or password is wrong.\n\n[3:4:5:-6]\n\nError code: 032"},
        {242, portal, u"The account name or password is wrong.\n\n[42:1:3:9]\n\nError code: 242"},
        {6, nowhere, u"The game server is full. Please try again later.\n\nError code: 006"},
        {9999, nowhere, u"An unexpected error occurred.\n\nError code: 9999"},
    };
    for (const Case& c : kCases) {
        const std::vector<uint8_t> record = LoginResult(c.code, u"tester", c.location);
        const UiErrorText text = UiErrorGetText(UI_ERROR_CONTEXT_LOGIN, record.data(), record.size());
        EXPECT_EQ(text.shownCode, c.code);
        const std::u16string shown = UiErrorAddCodeSuffix(text.coded, text.shownCode);
        EXPECT_EQ(texts.Decode(shown.c_str()), c.expected) << c.code;
    }
}

TEST(UiErrorText, ALiteralThatFillsItsRecordIsCutAtTheRecordsEnd) {
    UiTestTexts texts;
    ASSERT_TRUE(texts.Ready());
    // Every unit from byte 68 on is a letter: no terminator inside.
    for (size_t size : {size_t(352), size_t(70), size_t(69), size_t(40)}) {
        std::vector<uint8_t> record(size, 'A');
        const uint32_t code = 21;
        if (size >= 4)
            memcpy(record.data(), &code, 4);
        const UiErrorText text = UiErrorGetText(UI_ERROR_CONTEXT_LOGIN, record.data(), record.size());
        const std::u16string shown = texts.Decode(text.coded.c_str());
        const size_t units = size > 68 ? (size - 68) / 2 : 0;
        const std::u16string name(units, char16_t(0x4141));
        // The location words and the address, read from the same letters,
        // may follow; the name ends at the record's end.
        EXPECT_EQ(shown.rfind(u"The account " + name + u" is already logged in.", 0), 0u) << size;
    }
}

TEST(UiErrorText, BansStoresAndPlainCodes) {
    UiTestTexts texts;
    ASSERT_TRUE(texts.Ready());
    EXPECT_EQ(texts.Decode(UiErrorGetBanText(1, 1).c_str()), u"This account is suspended for 1 hours for its name.");
    EXPECT_EQ(texts.Decode(UiErrorGetBanText(525540, 3).c_str()), u"This account is suspended for 8,759 hours.");
    EXPECT_EQ(texts.Decode(UiErrorGetBanText(525541, 3).c_str()), u"This account has been banned for good.");
    EXPECT_EQ(texts.Decode(UiErrorGetBanText(0xFFFFFFFF, 7).c_str()), u"This account has been closed for good.");
    EXPECT_EQ(texts.Decode(UiErrorGetBanText(0, 7).c_str()), u"This account has been banned.");

    struct StoreCase {
        uint32_t subCode, textId;
    };
    const StoreCase kStore[] = {{1001, 39379}, {1008, 39386}, {1009, 39388}, {1050, 0}, {1346, 81472}, {999, 0}};
    for (const StoreCase& c : kStore)
        EXPECT_EQ(UiErrorGetStoreTextId(c.subCode), c.textId) << c.subCode;
    const uint32_t store[2] = {175, 1050};
    const UiErrorText text = UiErrorGetText(UI_ERROR_CONTEXT_STORE, store, sizeof(store));
    EXPECT_EQ(text.shownCode, 1751050u);
    EXPECT_EQ(texts.Decode(text.coded.c_str()), u"An unexpected error occurred.");

    // Every store operation reads the timed-out and refused codes alike; the
    // sub-code word exists in the init and checkout records only.
    struct StoreContextCase {
        uint32_t context, code, second, shownCode;
        uint32_t textId;  // 0: the code's own text
    };
    const StoreContextCase kContexts[] = {
        {UI_ERROR_CONTEXT_STORE, 175, 1001, 1751001, 39379},
        {UI_ERROR_CONTEXT_STORE_2, 179, 1022, 1791022, 38529},
        {UI_ERROR_CONTEXT_STORE_CHECKOUT, 175, 1001, 1751001, 39379},
        {UI_ERROR_CONTEXT_STORE_CHECKOUT, 173, 0, 173, 40825},
        {UI_ERROR_CONTEXT_STORE_CATALOG, 174, 2, 174, 41252},
        {UI_ERROR_CONTEXT_STORE_CATALOG, 175, 1001, 175, 0},  // word 1 is the currency
        {UI_ERROR_CONTEXT_STORE_CATALOG, 34, 0, 34, 0},
    };
    for (const StoreContextCase& c : kContexts) {
        const uint32_t record[2] = {c.code, c.second};
        const UiErrorText got = UiErrorGetText(c.context, record, sizeof(record));
        EXPECT_EQ(got.shownCode, c.shownCode) << c.context << " " << c.code;
        const std::u16string want = c.textId ? TextEncodeId(c.textId) : UiErrorGetCodeText(c.code);
        EXPECT_EQ(texts.Decode(got.coded.c_str()), texts.Decode(want.c_str())) << c.context << " " << c.code;
    }

    struct CodeCase {
        uint32_t code, textId;
    };
    const CodeCase kCodes[] = {{3, 1262}, {241, 1262}, {58, 79601}, {128, 81872}, {253, 79604}, {254, 1272}, {0, 1272}};
    for (const CodeCase& c : kCodes)
        EXPECT_EQ(UiErrorGetCodeTextId(c.code), c.textId) << c.code;
}

TEST(UiErrorText, ServerAddressesAreAppendedAndShortRecordsReadAsZero) {
    UiTestTexts texts;
    ASSERT_TRUE(texts.Ready());
    // A connection failure with an IPv4 address at byte 56 (family, port,
    // address as the OS layer keeps them).
    std::vector<uint8_t> record(84, 0);
    const uint32_t code = 33;
    memcpy(record.data(), &code, 4);
    record[56] = 2;             // AF_INET
    record[58] = 0x17, record[59] = 0xE0;  // port 6112
    record[60] = 127, record[63] = 3;
    const UiErrorText text = UiErrorGetText(UI_ERROR_CONTEXT_CONNECT, record.data(), record.size());
    const std::u16string shown = texts.Decode(text.coded.c_str());
    EXPECT_EQ(shown.rfind(u"The map could not be loaded.\n\nServer: ", 0), 0u) << std::string(shown.begin(), shown.end());
    EXPECT_NE(shown.find(u"127.0.0.3"), std::u16string::npos);
    // Only the code: no address, no literal.
    const UiErrorText shortText = UiErrorGetText(UI_ERROR_CONTEXT_CONNECT, record.data(), 4);
    EXPECT_EQ(texts.Decode(shortText.coded.c_str()), u"The map could not be loaded.");
    const UiErrorText empty = UiErrorGetText(UI_ERROR_CONTEXT_LOGIN, nullptr, 0);
    EXPECT_EQ(empty.shownCode, 0u);
}

uint32_t s_relaunches;
bool FakeRelaunch() {
    ++s_relaunches;
    return false;
}

class UiErrorBoxTest : public CtlTest {
protected:
    // Art is opened by file id from the default archive (empty here).
    TestDefaultArchive m_archive;
    void SetUp() override {
        CtlTest::SetUp();
        m_parent = FrameCreate(0, FRAME_STYLE_FILL_PARENT, 1, [](const FrameMsgHdr& hdr, void* data, void* out) {
            if (hdr.msgId == FRAME_MSG_NOTIFY)
                s_notified.push_back(static_cast<const FrameNotifyRec*>(data)->notifyId);
            return FrameCallBase(hdr, data, out);
        }, 0, nullptr);
        s_notified.clear();
        s_relaunches = 0;
        UiErrorSetRelaunch(FakeRelaunch);
    }
    void TearDown() override {
        UiErrorSetRelaunch(nullptr);
        FrameDestroy(m_parent);
        CtlTest::TearDown();
    }
    // The dialog inside the box reports a choice.
    void Choose(FrameId box, uint32_t notifyId) {
        const FrameId dialog = FrameGetChild(box, 0);
        ASSERT_NE(dialog, 0u);
        FrameNotify(dialog, notifyId, 0, nullptr);
    }
    static std::vector<uint32_t> s_notified;
    FrameId m_parent = 0;
};
std::vector<uint32_t> UiErrorBoxTest::s_notified;

TEST_F(UiErrorBoxTest, EachCodeOpensItsBoxAndTellsItsParent) {
    struct Case {
        uint32_t code;
        FrameProc proc;
        uint32_t choice;
        uint32_t told;  // 0: nothing
        uint32_t relaunches;
    };
    const Case kCases[] = {
        {32, UiErrorBoxProc, DLG_MSG_NOTIFY_OK, 7, 0},
        {104, UiErrorQuestionBoxProc, DLG_MSG_NOTIFY_OK, 8, 0},
        {104, UiErrorQuestionBoxProc, DLG_MSG_NOTIFY_CANCEL, 7, 0},
        {58, UiErrorRestartBoxProc, DLG_MSG_NOTIFY_CANCEL, 7, 0},
        {58, UiErrorRestartBoxProc, DLG_MSG_NOTIFY_OK, 0, 1},
    };
    for (const Case& c : kCases) {
        s_notified.clear();
        s_relaunches = 0;
        const FrameId box = UiErrorShowCode(m_parent, 16, c.code);
        EXPECT_TRUE(FrameHasClass(box, c.proc)) << c.code;
        EXPECT_TRUE(FrameHasClass(FrameGetChild(box, 0), DlgMsgProc));
        Choose(box, c.choice);
        EXPECT_FALSE(FrameIsValid(box) && !FrameIsDestroying(box)) << c.code << " " << c.choice;
        std::vector<uint32_t> told;
        for (uint32_t id : s_notified)
            if (id >= FRAME_NOTIFY_EX)
                told.push_back(id);
        EXPECT_EQ(told, c.told ? std::vector<uint32_t>{c.told} : std::vector<uint32_t>{}) << c.code;
        EXPECT_EQ(s_relaunches, c.relaunches);
        Step();  // the tick releases the destroyed frames
    }
}

// A stand-in for the account screens' re-login dialog.
int32_t FakeReloginProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return FrameCallBase(hdr, data, out);
}

// Code 14 never shows text: whichever failure carried it, the box holds the
// re-login dialog, and the parent hears 8 when the player logged in again
// and 7 when the player cancelled.
TEST_F(UiErrorBoxTest, CodeFourteenOpensTheReloginDialog) {
    UiErrorSetAuthenticatorDialog(FakeReloginProc, u"Relogin");
    struct Case {
        uint32_t context;  // 0: the bare code
        uint32_t dialogSays;
        uint32_t told;
    };
    const Case kCases[] = {
        {0, 7, 8}, {0, 8, 7}, {UI_ERROR_CONTEXT_DISTRICT, 7, 8}, {UI_ERROR_CONTEXT_LOGIN, 8, 7},
    };
    for (const Case& c : kCases) {
        s_notified.clear();
        std::vector<uint8_t> record(UI_LOGIN_RESULT_BYTES, 0);
        record[0] = UI_ERROR_CODE_AUTHENTICATOR;
        const FrameId box = c.context ? UiErrorShow(m_parent, 16, c.context, record.data(), record.size())
                                      : UiErrorShowCode(m_parent, 16, UI_ERROR_CODE_AUTHENTICATOR);
        EXPECT_TRUE(FrameHasClass(box, UiErrorAuthBoxProc)) << c.context;
        const FrameId dialog = FrameGetChild(box, 0);
        ASSERT_NE(dialog, 0u);
        EXPECT_TRUE(FrameHasClass(dialog, FakeReloginProc));
        EXPECT_FALSE(FrameHasClass(dialog, DlgMsgProc)) << "no text box";
        FrameNotify(dialog, c.dialogSays, 0, nullptr);
        EXPECT_FALSE(FrameIsValid(box) && !FrameIsDestroying(box)) << c.context;
        std::vector<uint32_t> told;
        for (uint32_t id : s_notified)
            if (id >= FRAME_NOTIFY_EX)
                told.push_back(id);
        EXPECT_EQ(told, std::vector<uint32_t>{c.told}) << c.context;
        Step();
    }
    UiErrorSetAuthenticatorDialog(nullptr, nullptr);
    // Without a re-login dialog the box says what the servers asked.
    s_notified.clear();
    const FrameId box = UiErrorShowCode(m_parent, 16, UI_ERROR_CODE_AUTHENTICATOR);
    EXPECT_TRUE(FrameHasClass(box, UiErrorBoxProc));
    Choose(box, DLG_MSG_NOTIFY_OK);
    std::vector<uint32_t> told;
    for (uint32_t id : s_notified)
        if (id >= FRAME_NOTIFY_EX)
            told.push_back(id);
    EXPECT_EQ(told, std::vector<uint32_t>{7});
}

}  // namespace
