// Text, embedded-text and font tables.
#include "Game/Const/ConstText.h"

#include "Base/Os/OsSysInfo.h"
#include "Game/Const/ConstData.h"

using namespace ConstData;

namespace {

// Hands out rows of constant tables by index, with the bound tested before the table is read. Most
// lookups refuse a bad index through CONST_REFUSE and return null, while a bad embedded-text
// variant falls back to variant 0. ConstTxtEmbGetText takes the machine's language and code page
// through the chooser and then the lookup. The character ranges are not in ascending order (0xAC00
// comes before 0x4E00), so they can't be binary searched.
const ConstFontCharRange s_charRange[CONST_FONT_CHAR_RANGES] = {
    {0x21, 0x7F},     {0xA1, 0xFF},     {0x100, 0x180},   {0x391, 0x460},   {0x2010, 0x266B},
    {0x3000, 0x3020}, {0x3041, 0x3100}, {0x3105, 0x312A}, {0x3131, 0x318F}, {0xAC00, 0xD7A4},
    {0x4E00, 0x9FA6}, {0xF900, 0xFA6B}, {0xFF01, 0xFFE7},
};

// Rows are found by position, and each styleId repeats its row's index. A row inserted in the
// middle must renumber those after it.
const ConstTextStyle s_textStyle[CONST_TEXT_STYLES] = {
    {0, 0, 0, 240, 240, 240, u"Body"},      {1, 1, 0, 255, 255, 255, u"Emphasis"},
    {2, 0, 0, 180, 180, 180, u"Deemphasis"}, {3, 0, 66, 255, 234, 184, u""},
    {4, 0, 66, 160, 160, 160, u""},         {5, 0, 66, 255, 245, 223, u""},
    {6, 2, 64, 255, 241, 215, u""},         {7, 3, 64, 255, 245, 223, u"Header1"},
    {8, 4, 64, 255, 234, 184, u"Header2"},  {9, 6, 16, 235, 215, 160, u"BannerSub"},
    {10, 7, 16, 255, 235, 180, u""},        {11, 5, 64, 240, 240, 240, u""},
    {12, 0, 0, 15, 15, 15, u""},            {13, 3, 0, 0, 10, 32, u""},
    {14, 4, 0, 0, 21, 71, u""},
};

}  // namespace

const char16_t* const* ConstTextGetFileIds(unsigned language) {
    if (language >= CONST_TEXT_LANGUAGES) {
        CONST_REFUSE("index < arrsize(s_fileId)", language);
        return nullptr;
    }
    return s_fileId[language].fileId;
}

// The caller bounds the string id itself. String 100, for example, is bit 4 of word 3.
const uint32_t* ConstTextGetEncryptedSet() {
    return s_encryptedSet;
}

unsigned ConstTextGetEncryptedSetWords() {
    return ENCRYPTED_SET_WORDS;
}

// A language whose code page doesn't match falls back to variant 0. Language 2 is written in class
// 1, so (2, 1) gives 2 and (2, 0) gives 0.
unsigned ConstTxtEmbChooseVariant(unsigned language, unsigned codePageClass) {
    // The code-page class each language's variant is written in.
    static const unsigned s_classOfLanguage[CONST_TXT_EMB_VARIANTS] = {0, 2, 1, 1, 1, 1, 3, 4, 5, 6, 7};
    if (language == 0 || language >= CONST_TXT_EMB_VARIANTS)
        return 0;
    return s_classOfLanguage[language] == codePageClass ? language : 0;
}

const char* ConstTxtEmbGetVariant(unsigned textEmb, unsigned variant) {
    if (textEmb >= TEXTEMBS) {
        CONST_REFUSE("textEmb < TEXTEMBS", textEmb);
        return nullptr;
    }
    if (variant >= CONST_TXT_EMB_VARIANTS)
        variant = 0;
    return s_txtEmb[textEmb].text[variant];
}

const char* ConstTxtEmbGetText(unsigned textEmb) {
    return ConstTxtEmbGetVariant(textEmb, ConstTxtEmbChooseVariant(OsGetDefaultLanguage(), OsGetCodePageIndex()));
}

const ConstFontData* ConstFontGetData(unsigned index) {
    if (index >= CONST_FONTS) {
        CONST_REFUSE("index < arrsize(s_font)", index);
        return nullptr;
    }
    return &s_font[index];
}

const ConstFontCharRange* ConstFontGetCharRanges() {
    return s_charRange;
}

const ConstTextStyle* ConstTxtStyleGetData(unsigned index) {
    if (index >= CONST_TEXT_STYLES) {
        CONST_REFUSE("index < arrsize(s_textStyle)", index);
        return nullptr;
    }
    return &s_textStyle[index];
}
