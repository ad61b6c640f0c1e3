// Decoding coded strings into display text. A request holds the coded string
// in one of two buffers; each arriving string record rewrites it into the
// other, replacing every ready piece of that text id (a piece whose nested
// parameters hold no pieces any more) by a literal segment with the
// substituted text. Pieces resolve from the innermost outwards; when no
// record is awaited the fix-ups run and the result function is called.
#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Engine/Text/TextContext.h"
#include "Engine/Text/TextParser.h"

namespace {

using Words = TArray<TextWord>;

void Validate(const Words& words, const char rule[]) {
    ASSERTMSG(TextParserValidate(words.Ptr(), words.Ptr() + words.Count(), true) == words.Ptr() + words.Count(),
              rule);
}

// Reads a piece's text id and skips its key; returns the position of its
// parameters.
const TextWord* ReadPiece(const TextWord* data, uint64_t* textId, uint64_t* key) {
    data = TextGetValue(data, textId);
    *key = 0;
    if (*data & WORD_BIT_MORE)
        data = TextGetValue(data, key);
    return data;
}

// Lists the text ids of the ready pieces of a sequence in walk order; sets
// *hasPiece when the sequence holds any piece.
const TextWord* CollectReady(const TextWord* data, TArray<uint32_t>* ids, bool* hasPiece) {
    for (;;) {
        const TextWord word = *data;
        if (word == TERM_FINAL || word == TERM_INTERMEDIATE)
            return data + 1;
        if (word == CONCAT_LITERAL) {
            data = TextSkipLiteral(data + 1);
            continue;
        }
        if (word == CONCAT_CODED)
            ++data;
        *hasPiece = true;
        uint64_t textId, key;
        data = ReadPiece(data, &textId, &key);
        bool ready = true;
        while (*data > CONCAT_LITERAL) {
            if (TextIsParamSegment(*data)) {
                bool inner = false;
                data = CollectReady(data + 1, ids, &inner);
                ready = ready && !inner;
            } else {
                data = TextSkipParam(data);
            }
        }
        if (ready)
            ids->Add(uint32_t(textId));
    }
}

// The string key of the last piece with this text id in walk order.
const TextWord* FindKey(const TextWord* data, uint32_t textId, uint64_t* found) {
    for (;;) {
        const TextWord word = *data;
        if (word == TERM_FINAL || word == TERM_INTERMEDIATE)
            return data + 1;
        if (word == CONCAT_LITERAL) {
            data = TextSkipLiteral(data + 1);
            continue;
        }
        if (word == CONCAT_CODED)
            ++data;
        uint64_t id, key;
        data = ReadPiece(data, &id, &key);
        if (id == textId)
            *found = key;
        while (*data > CONCAT_LITERAL)
            data = TextIsParamSegment(*data) ? FindKey(data + 1, textId, found) : TextSkipParam(data);
    }
}

// Whether the parameters at data hold a piece in their nested strings.
bool ParamsHoldPiece(const TextWord* data) {
    while (*data > CONCAT_LITERAL) {
        if (TextIsParamSegment(*data++)) {
            while (*data == CONCAT_LITERAL)
                data = TextSkipLiteral(data + 1);
            if (*data != TERM_INTERMEDIATE)
                return true;
            ++data;
        } else {
            data = TextSkipParam(data - 1);
        }
    }
    return false;
}

struct Rewriter {
    uint32_t textId;
    const char16_t* text;
    Words* out;
    TArray<uint32_t>* ids;
    unsigned replaced = 0;

    // Copies a sequence, replacing the ready pieces of textId; sets
    // *hasPiece when a piece remains in it.
    const TextWord* Sequence(const TextWord* data, bool* hasPiece) {
        for (;;) {
            const TextWord word = *data;
            if (word == TERM_FINAL || word == TERM_INTERMEDIATE) {
                out->Add(word);
                return data + 1;
            }
            if (word == CONCAT_LITERAL) {
                const TextWord* end = TextSkipLiteral(data + 1);
                out->Add(data, unsigned(end - data));
                data = end;
                continue;
            }
            const bool joined = word == CONCAT_CODED;
            if (joined)
                ++data;
            const TextWord* idStart = data;
            uint64_t id, key;
            const TextWord* params = ReadPiece(data, &id, &key);
            data = params;

            if (id == textId && !ParamsHoldPiece(params)) {
                // The join before a replaced piece is dropped: a literal
                // segment needs none.
                out->Add(CONCAT_LITERAL);
                TextSubstitute(text, params, out);
                out->Add(TERM_INTERMEDIATE);
                ++replaced;
                while (*data > CONCAT_LITERAL)
                    data = TextSkipParam(data);
                continue;
            }

            *hasPiece = true;
            if (joined)
                out->Add(CONCAT_CODED);
            out->Add(idStart, unsigned(params - idStart));
            const unsigned replacedBefore = replaced;
            bool innerPiece = false;
            while (*data > CONCAT_LITERAL) {
                if (TextIsParamSegment(*data)) {
                    out->Add(*data);
                    data = Sequence(data + 1, &innerPiece);
                } else {
                    const TextWord* end = TextSkipParam(data);
                    out->Add(data, unsigned(end - data));
                    data = end;
                }
            }
            // Its last nested piece just resolved: the piece is ready now.
            if (replaced != replacedBefore && !innerPiece)
                ids->Add(uint32_t(id));
        }
    }
};

TextDecoder* Decoder() {
    return &TextGetContext()->decoder;
}

void RequestIds(TextDecodeRequest* request) {
    TextContext* context = TextGetContext();
    TArray<uint32_t>& ids = context->decoder.decodeIdArray;
    // Requests may serve at once and reach here again: take the list first.
    const unsigned count = ids.Count();
    uint32_t local[16];
    TArray<uint32_t> spill;
    uint32_t* list = local;
    if (count > 16) {
        spill.Add(ids.Ptr(), count);
        list = spill.Ptr();
    } else {
        for (unsigned i = 0; i < count; ++i)
            local[i] = ids[i];
    }
    ids.ShrinkCount(0);
    for (unsigned i = 0; i < count; ++i) {
        ++request->m_pendingCount;
        TextCacheRequest(&context->cache, request->language, list[i], request);
    }
}

bool IsBadUnit(char16_t unit) {
    return unit < STRING_CHAR_FIRST || (unit > STRING_CHAR_FIRST && unit < 32);
}

void Finish(TextDecodeRequest* request) {
    ASSERTMSG(request->m_pendingCount, "m_pendingCount");
    if (--request->m_pendingCount)
        return;

    TextContext* context = TextGetContext();
    const Words& source = request->buffers[request->current];
    request->current ^= 1;
    Words* dest = &request->buffers[request->current];
    dest->ShrinkCount(0);
    TextFixupRun(source.Ptr(), request->language, request->playerSex, dest);
    ASSERTMSG(dest->Count(), "dest->Count()");
    ASSERTMSG(!dest->Last(), "!*dest->Top()");

    for (unsigned i = 0; i + 1 < dest->Count(); ++i) {
        if (IsBadUnit((*dest)[i])) {
            LogWrite(LOG_ERROR, "Invalid string:");
            TextDumpWords(dest->Ptr(), dest->Count() - 1);
            dest->ShrinkCount(0);
            dest->Add(0);
            break;
        }
    }

    if (request->resultFunc) {
        request->delivering = true;
        request->resultFunc(request->param, dest->Ptr());
        request->delivering = false;
    }
    request->m_hashLink.Unlink();
    request->resultFunc = nullptr;
    request->param = nullptr;
    context->decoder.freeList.LinkTail(request);
}

}  // namespace

void TextDecodeRequest::OnRecord(uint32_t textId, const uint8_t* record, uint32_t bytes) {
    (void)bytes;
    TextContext* context = TextGetContext();
    Words& source = buffers[current];
    current ^= 1;
    Words& dest = buffers[current];
    dest.ShrinkCount(0);
    Validate(source, "CParser::Validate(sourceBuffer.Ptr(), sourceBuffer.Term(), true ) == sourceBuffer.Term()");

    uint64_t key = 0;
    FindKey(source.Ptr(), textId, &key);
    const char16_t* text = TextCacheDecodeRecord(&context->cache, record, key);

    context->substituteId = textId;
    context->substituteText = text;
    Rewriter rewriter{textId, text, &dest, &context->decoder.decodeIdArray};
    bool hasPiece = false;
    rewriter.Sequence(source.Ptr(), &hasPiece);
    Validate(dest, "CParser::Validate(destBuffer.Ptr(), destBuffer.Term(), true ) == destBuffer.Term()");
    context->substituteText = nullptr;
    context->substituteId = 0;

    RequestIds(this);
    Finish(this);
}

TextDecoder::TextDecoder()
    : activeList(LINK_OFFSET(TextDecodeRequest, listLink)), freeList(LINK_OFFSET(TextDecodeRequest, listLink)) {}

TextDecoder::~TextDecoder() {
    requestTable.HashDestroy();
    while (TextDecodeRequest* request = activeList.Head())
        delete request;
    while (TextDecodeRequest* request = freeList.Head())
        delete request;
}

TextDecodeRequest* TextDecode(TextCodedString coded, TextResultFunc resultFunc, void* param) {
    ASSERTMSG(coded, "codedString");
    ASSERTMSG(resultFunc, "resultFunc");
    if (!coded[0]) {
        // A name or text a server sent empty decodes to the empty text, at
        // once, as a decode of cached strings would.
        LOG_ONCE(LOG_ERROR, "Text: decoding an empty coded text; shown as an empty text");
        resultFunc(param, u"");
        return nullptr;
    }
    ASSERTMSG(TextIsValueWord(coded[0]), "(codedString[0] & ~WORD_BIT_MORE) >= WORD_VALUE_BASE");
    TextContext* context = TextGetContext();
    TextDecoder* decoder = &context->decoder;

    TextDecodeRequest* request = decoder->freeList.Head();
    if (!request)
        request = new TextDecodeRequest;
    decoder->activeList.LinkTail(request);
    request->resultFunc = resultFunc;
    request->param = param;
    request->key = reinterpret_cast<uintptr_t>(resultFunc) ^ reinterpret_cast<uintptr_t>(param);
    decoder->requestTable.Add(request);

    request->current = 0;
    Words& words = request->buffers[0];
    words.ShrinkCount(0);
    words.Add(coded, TextCodedLength(coded) + 1);
    request->language = context->language;
    request->playerSex = context->playerSex;
    ASSERTMSG(TextParserValidate(words.Ptr(), words.Ptr() + words.Count(), true) == words.Ptr() + words.Count(),
              "CParser::Validate(codedString, codedStringTerm, true ) == codedStringTerm");

    request->m_pendingCount = 1;
    bool hasPiece = false;
    CollectReady(words.Ptr(), &decoder->decodeIdArray, &hasPiece);
    ASSERTMSG(decoder->decodeIdArray.Count(), "context->decodeIdArray.Count()");
    RequestIds(request);
    // Records already cached are handed over now, so their texts appear in
    // this frame.
    TextCachePump(&context->cache, 0);
    Finish(request);
    return request;
}

void TextDecodeCancel(TextResultFunc resultFunc, void* param) {
    TextDecoder* decoder = Decoder();
    const TextRequestKey key{reinterpret_cast<uintptr_t>(resultFunc) ^ reinterpret_cast<uintptr_t>(param)};
    for (TextDecodeRequest* request = decoder->requestTable.Find(key); request;) {
        TextDecodeRequest* next = decoder->requestTable.FindNext(request, key);
        if (request->resultFunc == resultFunc && request->param == param) {
            request->m_hashLink.Unlink();
            request->resultFunc = nullptr;
            request->param = nullptr;
            if (!request->m_pendingCount && !request->delivering)
                decoder->freeList.LinkTail(request);
        }
        request = next;
    }
}

void TextPump(uint32_t elapsedMs) {
    TextCachePump(&TextGetContext()->cache, elapsedMs);
}
