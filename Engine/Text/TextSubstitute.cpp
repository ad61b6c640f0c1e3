// Placeholder substitution: "%num1%".."%num6%" become numbers marked for the
// fix-ups ("[sep]" between digit groups, "[sing]" or "[plur]" after), and
// "%str1%".."%str3%" the text of literal or already decoded parameters.
#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Str.h"
#include "Engine/Text/TextDecodeInt.h"
#include "Engine/Text/TextParser.h"

namespace {

// Placeholders are told apart by the hash of the five units after the
// opening percent sign: their name and the closing percent sign.
constexpr unsigned kPlaceholderUnits = 5;

struct Placeholders {
    uint32_t num[6];
    uint32_t str[3];
    Placeholders() {
        char16_t name[] = u"num1%";
        for (unsigned i = 0; i < 6; ++i) {
            name[3] = char16_t(u'1' + i);
            num[i] = StrHashI(name, kPlaceholderUnits);
        }
        char16_t strName[] = u"str1%";
        for (unsigned i = 0; i < 3; ++i) {
            strName[3] = char16_t(u'1' + i);
            str[i] = StrHashI(strName, kPlaceholderUnits);
        }
    }
};

const Placeholders& GetPlaceholders() {
    static const Placeholders s_placeholders;
    return s_placeholders;
}

void AddAscii(TArray<TextWord>* out, const char* text) {
    for (; *text; ++text)
        out->Add(TextWord(*text));
}

void WriteNumber(TArray<TextWord>* out, uint32_t value) {
    char digits[16];
    unsigned count = 0;
    uint32_t v = value;
    do {
        digits[count++] = char('0' + v % 10);
        v /= 10;
    } while (v);
    while (count) {
        out->Add(TextWord(digits[--count]));
        if (count && count % 3 == 0)
            AddAscii(out, "[sep]");
    }
    AddAscii(out, value == 1 ? "[sing]" : "[plur]");
}

// The characters of a coded-text parameter, whose nested string holds
// literal segments only by now.
void WriteSegments(TArray<TextWord>* out, const TextWord* data) {
    while (*data != TERM_INTERMEDIATE) {
        ASSERTMSG(*data == CONCAT_LITERAL, "*data == CONCAT_LITERAL");
        for (++data; *data != TERM_INTERMEDIATE; ++data)
            out->Add(*data);
        ++data;
    }
}

void WriteParam(TArray<TextWord>* out, const TextWord* param) {
    const TextWord marker = *param++;
    if (TextIsParamSegment(marker)) {
        WriteSegments(out, param);
    } else if (TextIsParamLiteral(marker)) {
        for (; *param != TERM_INTERMEDIATE; ++param)
            out->Add(*param);
    } else {
        uint64_t value;
        TextGetValue(param, &value);
        WriteNumber(out, uint32_t(value));
    }
}

}  // namespace

const TextWord* TextSkipParam(const TextWord* data) {
    const TextWord marker = *data++;
    if (TextIsParamLiteral(marker))
        return TextSkipLiteral(data);
    if (!TextIsParamSegment(marker))
        return TextSkipValue(data);
    // A nested sequence: items up to its own TERM_INTERMEDIATE.
    for (;;) {
        const TextWord word = *data;
        if (word == TERM_INTERMEDIATE)
            return data + 1;
        if (word == CONCAT_LITERAL) {
            data = TextSkipLiteral(data + 1);
            continue;
        }
        if (word == CONCAT_CODED)
            ++data;
        data = TextSkipValue(data);
        if (*data & WORD_BIT_MORE)
            data = TextSkipValue(data);
        while (*data > CONCAT_LITERAL)
            data = TextSkipParam(data);
    }
}

void TextSubstitute(const char16_t* text, const TextWord* params, TArray<TextWord>* out) {
    // The first parameter of each kind.
    const TextWord* firstOfKind[TEXT_PARAM_KINDS + 1] = {};
    for (const TextWord* at = params; *at > CONCAT_LITERAL; at = TextSkipParam(at)) {
        const unsigned kind = *at - WORD_VALUE_BASE;
        if (!firstOfKind[kind])
            firstOfKind[kind] = at;
    }

    const Placeholders& placeholders = GetPlaceholders();
    for (const char16_t* at = text; *at;) {
        if (*at != u'%') {
            out->Add(*at++);
            continue;
        }
        if (at[1] == u'%') {
            out->Add(u'%');
            at += 2;
            continue;
        }
        const char16_t* close = at + 1;
        while (*close && *close != u'%')
            ++close;
        if (!*close)
            return;  // an unclosed placeholder ends the text
        const uint32_t hash = StrHashI(at + 1, kPlaceholderUnits);
        const TextWord* param = nullptr;
        for (unsigned i = 0; i < 6 && !param; ++i) {
            if (hash == placeholders.num[i])
                param = firstOfKind[TEXT_PARAM_NUM1 + i];
        }
        for (unsigned i = 0; i < 3; ++i) {
            if (hash == placeholders.str[i]) {
                const TextWord* literal = firstOfKind[TEXT_PARAM_LITERAL1 + i];
                const TextWord* coded = firstOfKind[TEXT_PARAM_CODED1 + i];
                param = !literal ? coded : !coded ? literal : literal < coded ? literal : coded;
            }
        }
        if (param)
            WriteParam(out, param);
        at = close + 1;
    }
}
