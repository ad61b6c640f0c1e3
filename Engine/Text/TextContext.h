// The text context: the per-thread state of the text system, kept in
// property slot 6 and created with its property context. It holds the pool
// of text buffers, the secured-string set, the language, the string cache,
// the decode requests and the fix-up spans.
#pragma once

#include "Base/Rtl/TArray.h"
#include "Base/Rtl/TList.h"
#include "Engine/Text/Text.h"
#include "Engine/Text/TextCache.h"
#include "Engine/Text/TextDecodeInt.h"
#include "Engine/Text/TextFixup.h"

#include <cstdint>

// A pooled buffer of the thread's pool.
struct TextPoolBuffer {
    TArray<TextWord> words{128};
    TLink<TextPoolBuffer> link;
};

struct TextContext {
    TextContext();
    ~TextContext();
    TextContext(const TextContext&) = delete;
    TextContext& operator=(const TextContext&) = delete;

    // The buffer pool.
    TList<TextPoolBuffer> handedOut;
    unsigned handedOutCount = 0;
    TList<TextPoolBuffer> freeList;
    unsigned m_freeCount = 0;

    // The secured-string set.
    uint32_t strCount = 0;
    const uint32_t* securedBits = nullptr;

    uint32_t language = 0;
    uint32_t playerSex = 0;

    // The parser's debug pointers.
    const TextWord* parseStart = nullptr;
    const TextWord* parseEnd = nullptr;
    uint32_t substituteId = 0;
    const char16_t* substituteText = nullptr;

    TextCache cache;
    TextDecoder decoder;
    TArray<TextSpan> m_spanArray{16};
};

// The calling thread's text context, created on first use when its property
// context has none yet.
TextContext* TextGetContext();

// A buffer of the thread's pool, emptied, valid until the next recycle.
TArray<TextWord>* TextPoolTake();
