// The decoder's state in the text context: its requests, recycled through a
// free list, the table that finds them by (result function, parameter) for
// cancelling, and the id list that passes ids to request from the walks.
#pragma once

#include "Base/Rtl/TArray.h"
#include "Base/Rtl/THashTable.h"
#include "Base/Rtl/TList.h"
#include "Engine/Text/Text.h"
#include "Engine/Text/TextCache.h"
#include "Engine/Text/TextFixup.h"

#include <cstdint>

struct TextRequestKey {
    uintptr_t key;  // the result function's address XOR the parameter
    uint32_t GetHash() const { return uint32_t(key ^ (uint64_t(key) >> 32)); }
    bool operator==(const TextRequestKey& other) const { return key == other.key; }
};

struct TextDecodeRequest final : TextRequestKey, TextCacheWaiter {
    void OnRecord(uint32_t textId, const uint8_t* record, uint32_t bytes) override;

    TextResultFunc resultFunc = nullptr;
    void* param = nullptr;
    unsigned current = 0;
    TArray<TextWord> buffers[2] = {TArray<TextWord>(128), TArray<TextWord>(128)};
    uint32_t language = 0;
    uint32_t playerSex = 0;
    uint32_t m_pendingCount = 0;
    bool delivering = false;  // inside its result function
    THashLink<TextDecodeRequest> m_hashLink;
    TLink<TextDecodeRequest> listLink;  // active or free
};

struct TextDecoder {
    TextDecoder();
    ~TextDecoder();
    TextDecoder(const TextDecoder&) = delete;
    TextDecoder& operator=(const TextDecoder&) = delete;

    HASH_DECLARE(TextDecodeRequest, TextRequestKey, m_hashLink) requestTable;
    TList<TextDecodeRequest> activeList;
    TList<TextDecodeRequest> freeList;
    TArray<uint32_t> decodeIdArray{64};
};

// Substitutes the piece's parameters into a string text, appending to out.
// params: the piece's parameters (after its text id and key), ended by the
// token that follows them.
void TextSubstitute(const char16_t* text, const TextWord* params, TArray<TextWord>* out);
// The position after the parameter whose marker is at data.
const TextWord* TextSkipParam(const TextWord* data);
