// Coded-string validation: one linear walk without allocation. Strings from
// outside are walked without strictness and simply refused; the client's own
// strings are walked strictly, where a broken rule is a programming error
// named by the rule.
#include "Engine/Text/TextParser.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Str.h"
#include "Engine/Text/TextContext.h"

namespace {

// The state of one walk. term points one past the last word and must not be read; failure stays
// null until a rule breaks and then holds that rule's text for the assertion.
struct Walk {
    const TextWord* term;
    bool strict;
    const char* failure = nullptr;
};

// Records the first broken rule; the walk then unwinds with null.
const TextWord* Fail(Walk* walk, const char rule[]) {
    if (!walk->failure)
        walk->failure = rule;
    return nullptr;
}

// Returns the word after the literal's own TERM_INTERMEDIATE. An empty literal is accepted, but an
// unclosed one runs into term and is refused.
const TextWord* WalkLiteral(Walk* walk, const TextWord* data) {
    for (;; ++data) {
        if (data >= walk->term)
            return Fail(walk, "data < term");
        if (*data == TERM_INTERMEDIATE)
            return data + 1;
        if (*data < STRING_CHAR_FIRST)
            return Fail(walk, "(*data == TERM_INTERMEDIATE) || (*data >= STRING_CHAR_FIRST)");
    }
}

const TextWord* WalkValue(Walk* walk, const TextWord* data, uint64_t maxValue) {
    if (data >= walk->term)
        return Fail(walk, "data < term");
    uint64_t value;
    if (!TextReadValue(&data, walk->term, maxValue, &value))
        return Fail(walk, "(*data & ~WORD_BIT_MORE) >= WORD_VALUE_BASE");
    return data;
}

const TextWord* WalkSequence(Walk* walk, const TextWord* data, unsigned depth) {
    // The outermost sequence has depth 0, so TEXT_MAX_NESTING levels may lie inside it. The limit
    // bounds the recursion, whose depth the input would otherwise choose.
    if (depth > TEXT_MAX_NESTING)
        return Fail(walk, "depth <= TEXT_MAX_NESTING");
    for (;;) {
        if (data >= walk->term)
            return Fail(walk, "data < term");
        const TextWord word = *data;
        if (word == TERM_INTERMEDIATE) {
            // An intermediate end can't be the last word, because the enclosing sequence still
            // needs its own end.
            if (data + 1 >= walk->term)
                return Fail(walk, "data + 1 < term");
            return data + 1;
        }
        if (word == TERM_FINAL) {
            if (data + 1 != walk->term)
                return Fail(walk, "data + 1 == term");
            return walk->term;
        }
        if (word == CONCAT_LITERAL) {
            data = WalkLiteral(walk, data + 1);
            if (!data)
                return nullptr;
            continue;
        }
        if (word == CONCAT_CODED)
            ++data;

        // A piece: its text id, an optional string key, its parameters.
        data = WalkValue(walk, data, UINT32_MAX);
        if (!data)
            return nullptr;
        // A string key is recognised by the more bit on its first word. A word without that bit is
        // taken as a parameter, a join or an end, so a key always spans at least two words.
        if (data < walk->term && (*data & WORD_BIT_MORE)) {
            data = WalkValue(walk, data, UINT64_MAX);
            if (!data)
                return nullptr;
        }
        for (;;) {
            if (data >= walk->term)
                return Fail(walk, "data < term");
            const TextWord param = *data;
            if (param <= CONCAT_LITERAL)
                break;  // an end or a join: the item loop handles it
            if (TextIsParamSegment(param)) {
                data = WalkSequence(walk, data + 1, depth + 1);
                if (!data)
                    return nullptr;
                // A nested sequence that ended at TERM_FINAL comes back as term, with the outer
                // one never closed. Looking at the word just passed tells the two ends apart.
                if (data[-1] != TERM_INTERMEDIATE)
                    return Fail(walk, "data < term");
                continue;
            }
            if (!TextIsParam(param))
                return Fail(walk, "IsParam(data)");
            data = TextIsParamLiteral(param) ? WalkLiteral(walk, data + 1) : WalkValue(walk, data + 1, UINT32_MAX);
            if (!data)
                return nullptr;
        }
    }
}

void DumpLine(const char16_t* words, unsigned count) {
    // Each word prints as four hex digits and a space, so eight words need 40 units plus the zero.
    // The caller must not pass more than eight.
    char16_t line[8 * 5 + 1];
    unsigned at = 0;
    for (unsigned i = 0; i < count; ++i)
        at += StrPrintf(line + at, unsigned(sizeof(line) / sizeof(line[0])) - at, u"%04x ", unsigned(words[i]));
    LogWrite(LOG_ERROR, u"%s", line);
}

}  // namespace

// Reads digits from the highest down; a word without the more bit is the last. On failure neither
// *data nor *value is changed.
bool TextReadValue(const TextWord** data, const TextWord* term, uint64_t maxValue, uint64_t* value) {
    const TextWord* at = *data;
    uint64_t v = 0;
    for (;;) {
        if (at >= term)
            return false;
        const TextWord word = *at++;
        if (!TextIsValueWord(word))
            return false;
        const uint64_t digit = (word & ~WORD_BIT_MORE) - WORD_VALUE_BASE;
        // The limit is checked before multiplying, so v can't wrap even at UINT64_MAX. With a
        // radix of 10 and a maximum of 25, after a 2 the digit 5 passes, as (25 - 5) / 10 is 2,
        // while 6 is refused, as (25 - 6) / 10 is 1.
        if (v > (maxValue - digit) / WORD_VALUE_RADIX)
            return false;
        v = v * WORD_VALUE_RADIX + digit;
        if (!(word & WORD_BIT_MORE))
            break;
    }
    *data = at;
    *value = v;
    return true;
}

void TextDumpWords(const char16_t* words, unsigned count) {
    // Nineteen words give lines of 8, 8 and 3.
    for (unsigned i = 0; i < count; i += 8)
        DumpLine(words + i, count - i < 8 ? count - i : 8);
    LogWrite(LOG_ERROR, u"");
}

void TextParserDump() {
    TextContext* context = TextGetContext();
    if (context->parseStart && context->parseEnd > context->parseStart) {
        LogWrite(LOG_ERROR, "Text parser data string:");
        TextDumpWords(context->parseStart, unsigned(context->parseEnd - context->parseStart));
    }
    if (context->substituteText) {
        LogWrite(LOG_ERROR, "Text parser substitute string %u:", context->substituteId);
        TextDumpWords(context->substituteText, StrLen(context->substituteText));
    }
}

// A non-null result is not yet success: an outermost sequence closed by TERM_INTERMEDIATE returns
// a pointer short of term. Callers therefore compare the result with term.
const TextWord* TextParserValidate(const TextWord* data, const TextWord* term, bool strict) {
    Walk walk{term, strict};
    const TextWord* end = WalkSequence(&walk, data, 0);
    if (!end && strict) {
        TextContext* context = TextGetContext();
        // TextParserDump takes its string from the context, so both ends must be set before the
        // call.
        context->parseStart = data;
        context->parseEnd = term;
        TextParserDump();
        ErrAssertFail(walk.failure, __FILE__, __LINE__);
    }
    return end;
}

void TextParserCheck(const TextWord* data, unsigned words) {
    ASSERTMSG(TextParserValidate(data, data + words, true) == data + words,
              "CParser::Validate(buffer->Ptr(), buffer->Term(), true ) == buffer->Term()");
}

void TextWriteValue(TArray<TextWord>* out, uint64_t value) {
    TextWord digits[8];
    unsigned count = 0;
    // The loop body runs at least once, so zero is written as a single digit word. Digits come out
    // lowest first and are added in reverse, as TextReadValue expects: WORD_VALUE_RADIX + 5
    // becomes digit 1 with the more bit, then digit 5 without it.
    do {
        digits[count++] = TextWord(value % WORD_VALUE_RADIX + WORD_VALUE_BASE);
        value /= WORD_VALUE_RADIX;
    } while (value);
    while (count > 1)
        out->Add(TextWord(digits[--count] | WORD_BIT_MORE));
    out->Add(digits[0]);
}

bool TextValidateCoded(TextCodedString coded) {
    if (!coded || !TextIsValueWord(coded[0]))
        return false;
    // The + 1 takes in the word that ended the length count, since the walk must find TERM_FINAL
    // as the last word before term.
    const TextWord* term = coded + TextCodedLength(coded) + 1;
    return TextParserValidate(coded, term, false) == term;
}

unsigned TextCodedLength(TextCodedString coded) {
    return StrLen(coded);
}
