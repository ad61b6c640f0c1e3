// Building coded strings: a text id with its parameters, appended to a
// caller's buffer or to a pooled one, joined with other coded strings, and
// rewritten with player names. Every result is validated in full before it
// is returned.
#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Engine/Text/TextContext.h"
#include "Engine/Text/TextParser.h"

namespace {

using Words = TArray<TextWord>;

// Closes a string under construction. The last word must belong to a complete piece, so a
// terminator or a join at the end trips an assert. TERM_FINAL is added before the parser check
// because the check covers the whole array, terminator included. The result points into the
// array's own storage, so a later append to the same array can move or alter it.
const TextWord* Finish(Words* words) {
    ASSERTMSG(words->Count(), "m_buffer->Count()");
    const TextWord top = words->Last();
    ASSERTMSG(top != TERM_FINAL, "*m_buffer->Top() != TERM_FINAL");
    ASSERTMSG(top != CONCAT_CODED, "*m_buffer->Top() != CONCAT_CODED");
    ASSERTMSG(top != CONCAT_LITERAL, "*m_buffer->Top() != CONCAT_LITERAL");
    words->Add(TERM_FINAL);
    TextParserCheck(words->Ptr(), words->Count());
    return words->Ptr();
}

// Makes the buffer ready for another piece: a non-empty one must hold a
// whole coded string, whose terminator becomes a join.
void BeginAppend(Words* words) {
    if (!words->Count())
        return;
    ASSERTMSG(words->Last() == TERM_FINAL, "*buffer->Top() == TERM_FINAL");
    // The join overwrites the terminator in place: A, TERM_FINAL becomes A, CONCAT_CODED, and the
    // next piece follows. Until a new TERM_FINAL is added the array is not a complete coded
    // string.
    words->Last() = CONCAT_CODED;
}

// Validation has to stop exactly at the end of the array, so words left over after an early
// terminator fail too. An empty array passes, as there is nothing to join to. Run this before
// BeginAppend, which overwrites the terminator that the validation needs.
void CheckExisting(const Words* words) {
    ASSERTMSG(!words->Count() || (TextParserValidate(words->Ptr(), words->Ptr() + words->Count(), true) ==
                                  words->Ptr() + words->Count()),
              "!buffer->Count() || (CParser::Validate(buffer->Ptr(), buffer->Term(), true ) == buffer->Term())");
}

void WriteCodedWords(Words* words, TextCodedString coded) {
    ASSERTMSG(coded, "codedString");
    ASSERTMSG(coded[0], "codedString[0]");
    // The length leaves out the terminator; the caller closes the nested text with
    // TERM_INTERMEDIATE instead.
    words->Add(coded, TextCodedLength(coded));
}

// Writes a marker word per parameter, then its content. Coded and literal texts are closed by
// TERM_INTERMEDIATE, while a number is written as value words with no terminator after it.
void WriteParams(Words* words, const TextParam* params, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const TextParam& param = params[i];
        ASSERTMSG(param.kind >= 1 && param.kind <= TEXT_PARAM_KINDS, "kind <= TEXT_PARAM_KINDS");
        const TextWord marker = TextWord(WORD_VALUE_BASE + param.kind);
        words->Add(marker);
        // A null text does not count as empty here. It goes on to the next branch, where
        // WriteCodedWords asserts on it.
        if (TextIsParamSegment(marker) && param.text && !param.text[0]) {
            // A name or text a server sent empty: the parameter shows as an
            // empty text, written as the empty literal of the same slot.
            LOG_ONCE(LOG_ERROR, "Text: empty coded text as parameter %u; shown as an empty text", param.kind);
            // Rewrites the marker just added, keeping its slot offset: the second coded slot
            // becomes the second literal slot. The terminator alone then forms the empty literal.
            words->Last() = TextWord(marker - TEXT_PARAM_CODED1 + TEXT_PARAM_LITERAL1);
            words->Add(TERM_INTERMEDIATE);
        } else if (TextIsParamSegment(marker)) {
            WriteCodedWords(words, param.text);
            words->Add(TERM_INTERMEDIATE);
        } else if (TextIsParamLiteral(marker)) {
            ASSERTMSG(param.text, "string");
            // Brackets and backslashes would read as fix-up tags and escapes.
            for (const char16_t* at = param.text; *at; ++at) {
                // For example, a[b] is stored as a\[b\]; the fix-up run drops the backslashes
                // again when it writes the text.
                if (*at == u'[' || *at == u']' || *at == u'\\')
                    words->Add(u'\\');
                words->Add(*at);
            }
            words->Add(TERM_INTERMEDIATE);
        } else {
            TextWriteValue(words, param.number);
        }
    }
}

// The bitmap holds 32 ids per word: id 37 is bit 5 of word 1. The range test must come before the
// lookup. With no bitmap, or with an id past strCount, the answer is false.
bool IsSecured(const TextContext* context, uint32_t textId) {
    return context->securedBits && textId < context->strCount &&
           (context->securedBits[textId / 32] >> (textId % 32) & 1);
}

// Writes one piece, with a join first if the array already holds a string. The piece is left
// without its terminator, so callers must go on to Finish.
void WritePiece(Words* words, uint32_t textId, const TextParam* params, size_t count) {
    BeginAppend(words);
    if (IsSecured(TextGetContext(), textId)) {
        // A keyed string reaches the client only from a server, which sends
        // its key with it.
        LogWrite(LOG_ERROR, "Text: Encoding encrypted string (%u). Check this string's security field.", textId);
        // Only the id is replaced; the caller's parameters are still written after it.
        textId = 0;
    }
    TextWriteValue(words, textId);
    WriteParams(words, params, count);
}

// A pooled copy of an existing coded string, checked; an empty one
// contributes nothing.
Words* CopyExisting(TextCodedString existing) {
    ASSERTMSG(existing, "existing");
    Words* words = TextPoolTake();
    if (existing[0]) {
        // The terminator is copied as well, because BeginAppend expects it as the last word and
        // turns it into the join.
        const unsigned count = TextCodedLength(existing) + 1;
        ASSERTMSG(TextParserValidate(existing, existing + count, true) == existing + count,
                  "!existing[0] || (CParser::Validate(existing, existingTerm, true ) == existingTerm)");
        words->Add(existing, count);
    }
    return words;
}

// Joins a string that is already coded, so no id or parameters are written. Both halves are
// checked before the array is changed, and the joined result is checked once more.
const TextWord* AppendCoded(Words* words, TextCodedString coded) {
    CheckExisting(words);
    ASSERTMSG(coded, "codedString");
    ASSERTMSG(coded[0], "codedString[0]");
    const unsigned count = TextCodedLength(coded) + 1;
    TextParserCheck(coded, count);
    BeginAppend(words);
    words->Add(coded, count - 1);
    words->Add(TERM_FINAL);
    TextParserCheck(words->Ptr(), words->Count());
    return words->Ptr();
}

// The walker of TextReplaceParams: copies one sequence, replacing numeric
// parameters of the kinds in range. Returns the position after its end.
struct Replacer {
    Words* out;
    unsigned lowest;
    unsigned highest;
    TextNameFunc nameFunc;

    const TextWord* CopyLiteral(const TextWord* data) {
        const TextWord* end = TextSkipLiteral(data);
        out->Add(data, unsigned(end - data));
        return end;
    }

    const TextWord* CopyValue(const TextWord* data) {
        const TextWord* end = TextSkipValue(data);
        out->Add(data, unsigned(end - data));
        return end;
    }

    // Calls itself for coded parameters, which are sequences of their own ending in
    // TERM_INTERMEDIATE, so numbers nested inside them are replaced too. It has no end bound and
    // relies on the caller having checked the input.
    const TextWord* CopySequence(const TextWord* data) {
        for (;;) {
            const TextWord word = *data;
            if (word == TERM_FINAL || word == TERM_INTERMEDIATE) {
                out->Add(word);
                return data + 1;
            }
            if (word == CONCAT_LITERAL) {
                out->Add(word);
                data = CopyLiteral(data + 1);
                continue;
            }
            // The first piece has no join word in front of it. After the join is copied, both
            // cases continue with the string id below.
            if (word == CONCAT_CODED) {
                out->Add(word);
                ++data;
            }
            data = CopyValue(data);
            // A set WORD_BIT_MORE directly after the complete id means that a second value, the
            // string key, follows. A parameter marker does not have this bit.
            if (*data & WORD_BIT_MORE)
                data = CopyValue(data);
            // Terminators and joins are not above CONCAT_LITERAL, so they end the parameter list
            // and go back to the outer loop.
            while (*data > CONCAT_LITERAL) {
                const TextWord marker = *data++;
                const unsigned kind = marker - WORD_VALUE_BASE;
                if (TextIsParamSegment(marker)) {
                    out->Add(marker);
                    data = CopySequence(data);
                } else if (TextIsParamLiteral(marker)) {
                    out->Add(marker);
                    data = CopyLiteral(data);
                } else if (kind < lowest || kind > highest) {
                    out->Add(marker);
                    data = CopyValue(data);
                } else {
                    uint64_t value;
                    // Moves past the number without copying it, since the name takes its place.
                    data = TextGetValue(data, &value);
                    TextCodedString name = nameFunc(uint32_t(value));
                    if (name) {
                        // The distance from lowest selects the text slot: kind lowest + 2 becomes
                        // the third coded slot. The string id must therefore refer to that text
                        // slot and not to the number.
                        out->Add(TextWord(WORD_VALUE_BASE + TEXT_PARAM_CODED1 + (kind - lowest)));
                        out->Add(name, TextCodedLength(name));
                    } else {
                        // With no name the slot becomes an empty literal, so the parameter is
                        // still present; the terminator below closes either form.
                        out->Add(TextWord(WORD_VALUE_BASE + TEXT_PARAM_LITERAL1 + (kind - lowest)));
                    }
                    out->Add(TERM_INTERMEDIATE);
                }
            }
        }
    }
};

}  // namespace

TextCodedString TextEncodeId(uint32_t textId) {
    return TextEncode(textId, {});
}

// The result lives in a pooled buffer and is valid until the pool is recycled. A caller that keeps
// it longer must copy it.
TextCodedString TextEncode(uint32_t textId, TextParams params) {
    Words* words = TextPoolTake();
    WritePiece(words, textId, params.begin(), params.size());
    return Finish(words);
}

TextCodedString TextEncodeIdTo(TextBuffer* buffer, uint32_t textId) {
    return TextEncodeTo(buffer, textId, {});
}

TextCodedString TextEncodeTo(TextBuffer* buffer, uint32_t textId, TextParams params) {
    ASSERT(buffer);
    // Emptying the buffer first stops BeginAppend from joining to old content. Strings returned
    // earlier from this buffer are overwritten.
    buffer->words.ShrinkCount(0);
    WritePiece(&buffer->words, textId, params.begin(), params.size());
    return Finish(&buffer->words);
}

TextCodedString TextAppendIdTo(TextBuffer* buffer, uint32_t textId) {
    return TextAppendTo(buffer, textId, {});
}

TextCodedString TextAppendTo(TextBuffer* buffer, uint32_t textId, TextParams params) {
    ASSERT(buffer);
    // Has to come before WritePiece, which turns the old terminator into a join.
    CheckExisting(&buffer->words);
    WritePiece(&buffer->words, textId, params.begin(), params.size());
    return Finish(&buffer->words);
}

TextCodedString TextAppendCodedTo(TextBuffer* buffer, TextCodedString coded) {
    ASSERT(buffer);
    return AppendCoded(&buffer->words, coded);
}

// Neither argument is changed, as the join is built in a pooled copy. An empty existing string
// gives a plain copy of coded.
TextCodedString TextConcatCoded(TextCodedString existing, TextCodedString coded) {
    return AppendCoded(CopyExisting(existing), coded);
}

TextCodedString TextConcatId(TextCodedString existing, uint32_t textId) {
    return TextConcat(existing, textId, {});
}

TextCodedString TextConcat(TextCodedString existing, uint32_t textId, TextParams params) {
    Words* words = CopyExisting(existing);
    WritePiece(words, textId, params.begin(), params.size());
    return Finish(words);
}

// Takes the id and, if there is one, the key from the front of coded and gives them new
// parameters. The old parameters and later joined pieces are left behind.
TextCodedString TextEncodeFromCoded(TextCodedString coded, TextParams params) {
    ASSERTMSG(coded, "codedString");
    ASSERTMSG(TextIsValueWord(coded[0]), "(codedString[0] & ~WORD_BIT_MORE) >= WORD_VALUE_BASE");
    Words* words = TextPoolTake();
    const TextWord* data = coded;
    // The first round copies the id and the second the key. Within a value, WORD_BIT_MORE is set
    // on the words before the last.
    for (int part = 0; part < 2; ++part) {
        do {
            ASSERTMSG(TextIsValueWord(*data), "(*data & ~WORD_BIT_MORE) >= WORD_VALUE_BASE");
            words->Add(*data);
        } while (*data++ & WORD_BIT_MORE);
        if (!(*data & WORD_BIT_MORE))
            break;  // no string key
    }
    WriteParams(words, params.begin(), params.size());
    return Finish(words);
}

TextCodedString TextReplaceParams(TextCodedString coded, unsigned lowest, unsigned highest, TextNameFunc nameFunc) {
    ASSERTMSG(coded, "codedString");
    ASSERT(nameFunc);
    const unsigned count = TextCodedLength(coded) + 1;
    ASSERTMSG(TextIsValueWord(coded[0]), "(codedString[0] & ~WORD_BIT_MORE) >= WORD_VALUE_BASE");
    // The walk below has no bounds of its own, so the input must pass this check first.
    TextParserCheck(coded, count);

    Words* words = TextPoolTake();
    Replacer replacer{words, lowest, highest, nameFunc};
    replacer.CopySequence(coded);
    if (!TextValidateCoded(words->Ptr())) {
        // A name that is not a valid coded string, or kinds that do not map
        // onto the text parameters, make the whole result unusable.
        words->ShrinkCount(0);
        // The array was just emptied, so this writes id 0 alone, without a join.
        WritePiece(words, 0, nullptr, 0);
        return Finish(words);
    }
    // Finish is not used here: CopySequence has already copied TERM_FINAL, and Finish would assert
    // on finding it.
    return words->Ptr();
}
