// Key names and default bindings.
#include "Game/Const/ConstKey.h"

#include "Game/Const/ConstData.h"

using namespace ConstData;

namespace {

// Families of numbered keys from code 128 on: the keys first..last show the
// number key - base.
struct KeyFamily {
    // Both ends are inclusive, and base need not be first - 1: 198..201 with base 189 show 9..12,
    // while 129..132 with base 128 show 1..4.
    unsigned first, last, base;
};
const KeyFamily s_families[] = {
    {129, 132, 128}, {150, 157, 149}, {198, 201, 189}, {164, 171, 163}, {180, 181, 179},
};
// Seven families of eight keys, each shown with its position and family.
const unsigned s_groupFirst[7] = {229, 237, 245, 262, 270, 278, 286};
constexpr unsigned GROUP_KEYS = 8;

// A key in neither table gets no parameter and keeps its plain text. The ranges do not overlap, so
// the first match is the only one.
void AddKeyParams(unsigned key, ConstCodedText* out) {
    for (const KeyFamily& f : s_families) {
        if (key >= f.first && key <= f.last) {
            ConstCodedAddNumber(out, CONST_TEXT_PARAM_NUMBER1, key - f.base);
            return;
        }
    }
    for (unsigned g = 0; g < 7; ++g) {
        // Key 252 lies in the family starting at 245 (g = 2), so it shows position 8 and family 3.
        // The gap 253..261 matches nothing.
        if (key >= s_groupFirst[g] && key < s_groupFirst[g] + GROUP_KEYS) {
            ConstCodedAddNumber(out, CONST_TEXT_PARAM_NUMBER1, key - s_groupFirst[g] + 1);
            ConstCodedAddNumber(out, CONST_TEXT_PARAM_NUMBER2, g + 1);
            return;
        }
    }
}

bool KeyInfoText(unsigned key, bool name, ConstCodedText* out) {
    if (key < CONST_KEY_FIRST || key >= CONST_KEY_TERM) {
        CONST_REFUSE("key - CONST_KEY_FIRST < arrsize(s_keyInfo)", key);
        return false;
    }
    // The table starts at code 128. The range check above also keeps this unsigned subtraction
    // from wrapping.
    const ConstKeyInfo& info = s_keyInfo[key - CONST_KEY_FIRST];
    ConstCodedInit(out, name ? info.nameTextId : info.textId);
    AddKeyParams(key, out);
    return true;
}

}  // namespace

char16_t ConstKeyUsChar(unsigned key) {
    // The characters of the US layout's keys in the input layer's numbering.
    static const char16_t s_punctuation[] = {
        0, 0, 0, u'\'', u'\\', 0, u',', u'-', u'=', 0x1B, u'[', 0, u'.', u']', u';', u'/',
        0, u'`', 0x08, 0, 0x0D, u' ', 0x09,
    };
    // The table covers codes 0..22, with 0 for the keys that have no character.
    if (key < sizeof(s_punctuation) / sizeof(s_punctuation[0]))
        return s_punctuation[key];
    if (key >= 48 && key <= 57)
        return char16_t(u'0' + key - 48);
    if (key >= 65 && key <= 90)
        return char16_t(u'A' + key - 65);
    return 0;
}

bool ConstKeyGetText(unsigned key, ConstCodedText* out) {
    // Codes 117..127 go this way too and are refused there, so s_keyText below is indexed only by
    // 0..116.
    if (key >= CONST_KEY_KEYBOARD)
        return KeyInfoText(key, false, out);
    char16_t ch = ConstKeyUsChar(key);
    // Escape, Backspace, Enter, Tab and Space have characters of 32 or less, so they fall through
    // to their named texts.
    if ((key < 91 || key > 106) && ch > 32 && ch != 127) {
        const char16_t literal[2] = {ch, 0};
        ConstCodedInit(out, CONST_KEY_TEXT_CHAR);
        ConstCodedAddLiteral(out, CONST_TEXT_PARAM_LITERAL1, literal);
        return true;
    }
    ConstCodedInit(out, s_keyText[key]);
    // The numbers run 1..12 for keys 32..43, 0..9 for 95..104 and 1..5 for 107..111.
    if (key >= 32 && key <= 43)
        ConstCodedAddNumber(out, CONST_TEXT_PARAM_NUMBER1, key - 31);
    else if (key >= 95 && key <= 104)
        ConstCodedAddNumber(out, CONST_TEXT_PARAM_NUMBER1, key - 95);
    else if (key >= 107 && key <= 111)
        ConstCodedAddNumber(out, CONST_TEXT_PARAM_NUMBER1, key - 106);
    return true;
}

bool ConstKeyGetName(unsigned key, ConstCodedText* out) {
    // Keyboard keys have no second text, so codes below 128 are refused here although
    // ConstKeyGetText accepts 0..116.
    return KeyInfoText(key, true, out);
}

const uint32_t* ConstKeyGetDefaultBindings() {
    return s_keyDefaultBindings;
}
