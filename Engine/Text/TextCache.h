// The string cache: the string files of each language, the nodes of cached
// or awaited strings kept in least-recently-used order, and the throttled
// loading of string files through the file layer. Records reach whoever
// waits for them (the decode requests) through TextCacheWaiter.
#pragma once

#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/TArray.h"
#include "Base/Rtl/THashTable.h"
#include "Base/Rtl/TList.h"
#include "Engine/Text/Text.h"

#include <cstdint>

// Something waiting for the record of a string.
struct TextCacheWaiter {
    virtual void OnRecord(uint32_t textId, const uint8_t* record, uint32_t bytes) = 0;

protected:
    ~TextCacheWaiter() = default;
};

// A node unused for longer than this is freed by the pump.
constexpr uint32_t TEXT_NODE_KEEP_MS = 60000;
constexpr unsigned TEXT_EVICT_PER_PUMP = 128;

struct TextStringFile {
    uint32_t requested = 0;
    uint32_t loadTimer = 0;
    const char16_t* path = nullptr;
    HFile file = nullptr;
    uint32_t language = 0;
    uint32_t firstId = 0;
    uint32_t endId = 0;
    TLink<TextStringFile> loadingLink;
};

struct TextNodeKey {
    uint32_t textId;
    uint32_t language;
    uint32_t GetHash() const { return textId; }
    bool operator==(const TextNodeKey& other) const {
        return textId == other.textId && language == other.language;
    }
};

struct TextNode : TextNodeKey {
    TArray<TextCacheWaiter*> m_pendingArray{64};
    uint8_t* record = nullptr;  // a private copy of the string record
    uint32_t recordBytes = 0;
    uint32_t lastUse = 0;
    THashLink<TextNode> hashLink;
    TLink<TextNode> lruLink;
    TLink<TextNode> readyLink;
};

struct TextCache {
    TextCache();
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    TextDownloadFunc m_downloadFunc = nullptr;
    TList<TextNode> readyList;
    HASH_DECLARE(TextNode, TextNodeKey, hashLink) nodeTable;
    TList<TextNode> lruList;  // least recently used first
    TArray<TextStringFile> m_fileArray[LANGUAGES];
    TList<TextStringFile> loadingList;
    uint32_t m_stringsPerFile = 0;
    uint32_t clock = 0;
    unsigned nodeCount = 0;
    TArray<uint8_t> payloadWork;
    TArray<char16_t> textWork;
};

// Registers a waiter for the record of (language, text id). A text id that
// no registered file of the language holds is served at the next delivery
// as an empty record, so that a bad id from outside ends as an empty text.
void TextCacheRequest(TextCache* cache, unsigned language, uint32_t textId, TextCacheWaiter* waiter);
// Hands the records of the ready list to their waiters.
void TextCacheServeReady(TextCache* cache);
// Advances the clock, evicts, steps the loading files and serves.
void TextCachePump(TextCache* cache, uint32_t elapsedMs);
// The text of a record under a string key, valid until the next decode.
const char16_t* TextCacheDecodeRecord(TextCache* cache, const uint8_t* record, uint64_t key);
