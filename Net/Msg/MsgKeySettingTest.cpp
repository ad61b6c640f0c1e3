// The key-agreement parameters from the setting: good blocks replace the one
// in effect, every bad text is logged and changes nothing, and the value is
// read from the registry.
#include "Net/Msg/MsgKey.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Os/Reg.h"
#include "Base/Rtl/Log.h"
#include "Net/Msg/MsgConn.h"

namespace {

// Global because the log sink is a plain function with no place for test state.
std::vector<std::u16string> s_log;
void LogSinkRecord(unsigned /*severity*/, const char16_t text[]) {
    s_log.emplace_back(text);
}

// Returns a copy. The getter points at the live block, so a kept pointer would change along with
// it and hide a replacement.
std::vector<uint8_t> Block() {
    unsigned bytes;
    const uint8_t* params = static_cast<const uint8_t*>(MsgChannelGetKeyParams(&bytes));
    return std::vector<uint8_t>(params, params + bytes);
}

// Writes the high digit in lower case and the low one in upper case (0xab becomes "aB"), so a
// round trip covers both. The separator also follows the last byte.
std::u16string Hex(const std::vector<uint8_t>& bytes, const char16_t* separator = u"") {
    std::u16string text;
    for (uint8_t byte : bytes) {
        text += u"0123456789abcdef"[byte >> 4];
        text += u"0123456789ABCDEF"[byte & 15];
        text += separator;
    }
    return text;
}

class MsgKeySettingTest : public testing::Test {
protected:
    // The block is saved before any test changes it, as the parameters are shared by the whole
    // process.
    void SetUp() override {
        m_builtIn = Block();
        s_log.clear();
        ASSERT_TRUE(LogAddSink(LogSinkRecord));
    }
    void TearDown() override {
        LogRemoveSink(LogSinkRecord);
        // Puts the saved block back even after a failed test, so the next one starts from the
        // built-in values.
        EXPECT_TRUE(MsgSetKeyParams((unsigned)m_builtIn.size(), m_builtIn.data()));
    }

    std::vector<uint8_t> m_builtIn;
};

TEST_F(MsgKeySettingTest, GoodSettingReplacesTheBlock) {
    std::vector<uint8_t> other = m_builtIn;
    // Version and generator take 8 bytes and the modulus 64, so this is the lowest byte of the
    // server value; changing it moves the value by less than 256.
    other[8 + 64] ^= 0x5a;  // another server value
    EXPECT_EQ(MsgKeyParamsApplySetting(Hex(other, u" ").c_str()), MSG_KEY_SETTING_APPLIED);
    EXPECT_EQ(Block(), other);
    // The built-in block written out is a good setting too, with line ends.
    std::u16string text = Hex(m_builtIn);
    // Position 136 is the middle of the 272 digits and falls between two bytes.
    text.insert(136, u"\r\n");
    EXPECT_EQ(MsgKeyParamsApplySetting(text.c_str()), MSG_KEY_SETTING_APPLIED);
    EXPECT_EQ(Block(), m_builtIn);
}

TEST_F(MsgKeySettingTest, NoSettingKeepsTheBlock) {
    EXPECT_EQ(MsgKeyParamsApplySetting(u""), MSG_KEY_SETTING_ABSENT);
    EXPECT_EQ(MsgKeyParamsApplySetting(u" \t\r\n"), MSG_KEY_SETTING_ABSENT);
    EXPECT_EQ(Block(), m_builtIn);
    EXPECT_TRUE(s_log.empty());
}

TEST_F(MsgKeySettingTest, BadSettingIsLoggedAndChangesNothing) {
    // Overwrites part of the built-in block: offset 0 is the version, 4 the generator, 8 the
    // modulus and 72 the server value. The rest stays valid, so only the changed value can cause
    // the rejection.
    auto with = [&](unsigned offset, std::vector<uint8_t> bytes) {
        std::vector<uint8_t> block = m_builtIn;
        memcpy(block.data() + offset, bytes.data(), bytes.size());
        return Hex(block);
    };
    const std::u16string good = Hex(m_builtIn);
    std::vector<uint8_t> modulusMinus1(m_builtIn.begin() + 8, m_builtIn.begin() + 72);
    // Being odd, it loses 1 in the lowest byte alone, with no borrow to carry.
    modulusMinus1[0] -= 1;  // the built-in modulus is odd
    std::vector<uint8_t> one(64, 0);
    one[0] = 1;
    // The text logged is the part that tells the failures apart. In "0x" the 0 is a valid digit,
    // so the error names character 1. The version is little-endian, so bytes 0, 0, 0, 1 read as
    // 16777216.
    struct Case {
        std::u16string text;
        const char16_t* logged;
    } cases[] = {
        {good.substr(0, good.size() - 2), u"270 hexadecimal digits instead of 272"},
        {good + u"00", u"274 hexadecimal digits instead of 272"},
        {good.substr(0, good.size() - 1), u"271 hexadecimal digits"},
        {u"0x" + good, u"character 1 is not a hexadecimal digit"},
        {good.substr(0, 10) + u"g" + good.substr(11), u"character 10 is not"},
        {good.substr(0, 10) + u"\uff10" + good.substr(11), u"character 10 is not"},
        {good.substr(0, 10) + u"," + good.substr(11), u"character 10 is not"},
        {with(0, {2, 0, 0, 0}), u"version 2 instead of 1"},
        {with(0, {0, 0, 0, 1}), u"version 16777216 instead of 1"},
        {with(4, {1, 0, 0, 0}), u"out of range"},                  // generator 1
        {with(4, {0, 0, 0, 0}), u"out of range"},                  // generator 0
        {with(8, std::vector<uint8_t>(64, 0)), u"out of range"},   // modulus 0
        {with(72, std::vector<uint8_t>(64, 0)), u"out of range"},  // server value 0
        {with(72, one), u"out of range"},                          // server value 1
        {with(72, modulusMinus1), u"out of range"},                // server value modulus - 1
    };
    for (const Case& c : cases) {
        // Cleared for each case, so the count below proves that one bad text logs exactly one
        // line.
        s_log.clear();
        EXPECT_EQ(MsgKeyParamsApplySetting(c.text.c_str()), MSG_KEY_SETTING_BAD)
            << std::string(c.logged, c.logged + std::char_traits<char16_t>::length(c.logged));
        EXPECT_EQ(Block(), m_builtIn);
        // An ASSERT, because the checks after it index the first entry and must not run on an
        // empty log.
        ASSERT_EQ(s_log.size(), 1u);
        EXPECT_NE(s_log[0].find(c.logged), std::u16string::npos)
            << std::string(s_log[0].begin(), s_log[0].end());
        EXPECT_NE(s_log[0].find(u"setting ignored"), std::u16string::npos);
    }
}

TEST_F(MsgKeySettingTest, ReadFromTheRegistry) {
    TestTempFolder temp("hm-keyparams");
    ASSERT_TRUE(temp.Made());
    const std::string dir = temp.Path();
    // A machine file that does not exist leaves the user file in the temporary folder as the only
    // source of the value.
    const std::u16string machine(u"/nonexistent/Registry.ini");
    const std::u16string user = std::u16string(dir.begin(), dir.end()) + u"/Registry.ini";
    OsRegSetHiveFiles(machine.c_str(), user.c_str());

    // Nothing has been written yet, so this covers the missing value before the key is created.
    EXPECT_EQ(MsgKeyParamsLoadSetting(), MSG_KEY_SETTING_ABSENT);
    std::vector<uint8_t> other = m_builtIn;
    other[8 + 64] ^= 0x33;
    OsRegKey key = OsRegCreateKey(OS_REG_USER, u"Software\\Ostravel\\Hollowmere", OS_REG_ACCESS_ALL);
    ASSERT_TRUE(key);
    OsRegSetString(key, u"KeyParams", Hex(other, u" ").c_str());
    EXPECT_EQ(MsgKeyParamsLoadSetting(), MSG_KEY_SETTING_APPLIED);
    EXPECT_EQ(Block(), other);
    // Fails at its first character. The block expected afterwards is the one applied just before,
    // not the built-in one: a bad setting does not reset anything.
    OsRegSetString(key, u"KeyParams", u"not hex");
    EXPECT_EQ(MsgKeyParamsLoadSetting(), MSG_KEY_SETTING_BAD);
    EXPECT_EQ(Block(), other);
    OsRegCloseKey(key);

    OsRegSetHiveFiles(nullptr, nullptr);
}

// Needs no fixture, since MsgKeyParamsRead writes only to its output and leaves the block in
// effect alone.
TEST(MsgKeyParams, UnusableValuesFailTheRead) {
    unsigned bytes;
    const void* params = MsgChannelGetKeyParams(&bytes);
    MsgKeyParams read;
    ASSERT_TRUE(MsgKeyParamsRead(bytes, params, &read));
    MsgKeyParams zeroModulus = read;
    memset(zeroModulus.modulus, 0, sizeof(zeroModulus.modulus));
    EXPECT_FALSE(MsgKeyParamsRead(bytes, &zeroModulus, &read));
    // The failed read above has already filled its output with the zero-modulus block, so every
    // number is set again here; only the version carries over.
    MsgKeyParams bigGenerator = read;
    memset(bigGenerator.modulus, 0, sizeof(bigGenerator.modulus));
    // A modulus of 7 allows 2 to 5. The server value sits at the top as well, so both upper bounds
    // are tested, and generator 6 is the first one too large.
    bigGenerator.modulus[0] = 7;
    bigGenerator.serverPublic[0] = 5;
    memset(bigGenerator.serverPublic + 1, 0, sizeof(bigGenerator.serverPublic) - 1);
    bigGenerator.generator = 5;  // modulus - 2: the top of the range
    EXPECT_TRUE(MsgKeyParamsRead(bytes, &bigGenerator, &read));
    bigGenerator.generator = 6;
    EXPECT_FALSE(MsgKeyParamsRead(bytes, &bigGenerator, &read));
}

}  // namespace
