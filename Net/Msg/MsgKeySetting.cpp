// The key-agreement parameters from a setting: read once at start, checked
// like every outside text, and applied only when the whole block is good.
#include "Net/Msg/MsgKey.h"

#include <cstring>

#include "Base/Os/Reg.h"
#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Net/Msg/MsgConn.h"

namespace {

// 136 bytes make 272 digits, and the text buffer derived from it holds 1088 characters.
constexpr unsigned KEY_SETTING_DIGITS = 2 * sizeof(MsgKeyParams);
// Room for the digits with blanks between every pair and a line end or two.
constexpr unsigned KEY_SETTING_CHARS = 4 * KEY_SETTING_DIGITS;

// Only the ASCII ranges count, so digits of other scripts give -1 as well.
int KeySettingDigit(char16_t ch) {
    if (ch >= u'0' && ch <= u'9')
        return ch - u'0';
    if (ch >= u'a' && ch <= u'f')
        return ch - u'a' + 10;
    if (ch >= u'A' && ch <= u'F')
        return ch - u'A' + 10;
    return -1;
}

}  // namespace

// Collects the digits in a local block and hands it over only after the count and version are
// right, so every early return leaves the parameters alone.
MsgKeySetting MsgKeyParamsApplySetting(const char16_t text[]) {
    ASSERTMSG(text, "text");
    uint8_t block[sizeof(MsgKeyParams)] = {};
    unsigned digits = 0;
    for (unsigned i = 0; text[i]; ++i) {
        const char16_t ch = text[i];
        if (ch == u' ' || ch == u'\t' || ch == u'\r' || ch == u'\n')
            continue;
        const int value = KeySettingDigit(ch);
        if (value < 0) {
            LogWrite(LOG_ERROR, "KeyParams: character %u is not a hexadecimal digit; setting ignored", i);
            return MSG_KEY_SETTING_BAD;
        }
        // An even digit sets the high half and the next one adds the low half: "6b" gives 0x60,
        // then 0x6b. Digits past 272 are counted but not stored, so the block cannot overflow and
        // the log can give the true count.
        if (digits < KEY_SETTING_DIGITS)
            block[digits / 2] = uint8_t(digits & 1 ? block[digits / 2] | value : value << 4);
        ++digits;
    }
    // An empty or blank text counts as no setting, not as a bad one, and is not logged.
    if (!digits)
        return MSG_KEY_SETTING_ABSENT;
    if (digits != KEY_SETTING_DIGITS) {
        LogWrite(LOG_ERROR, "KeyParams: %u hexadecimal digits instead of %u; setting ignored", digits,
                 KEY_SETTING_DIGITS);
        return MSG_KEY_SETTING_BAD;
    }
    MsgKeyParams params;
    memcpy(&params, block, sizeof(params));
    // MsgSetKeyParams checks the version too; testing it first lets the log name it, and leaves
    // only the value ranges as a reason for the later failure.
    if (params.version != MSG_KEY_PARAMS_VERSION) {
        LogWrite(LOG_ERROR, "KeyParams: version %u instead of %u; setting ignored", params.version,
                 MSG_KEY_PARAMS_VERSION);
        return MSG_KEY_SETTING_BAD;
    }
    if (!MsgSetKeyParams(sizeof(block), block)) {
        LogWrite(LOG_ERROR, "KeyParams: generator or server value out of range; setting ignored");
        return MSG_KEY_SETTING_BAD;
    }
    LogWrite(LOG_DEBUG, "KeyParams: key-agreement parameters taken from the setting");
    return MSG_KEY_SETTING_APPLIED;
}

MsgKeySetting MsgKeyParamsLoadSetting() {
    char16_t text[KEY_SETTING_CHARS];
    // The result of the read is not examined; a text without digits is what reports a missing
    // value.
    OsRegReadProgramString(OS_REG_PROGRAM_NAME, u"KeyParams", text, KEY_SETTING_CHARS);
    return MsgKeyParamsApplySetting(text);
}
