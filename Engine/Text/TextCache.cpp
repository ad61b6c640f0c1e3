// The string cache. A request finds or creates the node of its string; a
// node with a record goes to the ready list, one without puts its string
// file on the loading list. The pump evicts old nodes, steps the loading
// files (download once, open, read when ready) and serves the ready list.
#include "Engine/Text/TextCache.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Mem.h"
#include "Engine/Text/TextContext.h"
#include "Engine/Text/TextRecord.h"

#include <cstring>

namespace {

// The record of an empty string: 6 bytes, width 16.
const uint8_t kEmptyRecord[TEXT_RECORD_HEADER] = {TEXT_RECORD_HEADER, 0, 0, 0, 16, 0};

TextNode* FindNode(TextCache* cache, uint32_t textId, uint32_t language) {
    return cache->nodeTable.Find(TextNodeKey{textId, language});
}

TextNode* CreateNode(TextCache* cache, uint32_t textId, uint32_t language) {
    auto* node = new TextNode;
    node->textId = textId;
    node->language = language;
    cache->nodeTable.Add(node);
    ++cache->nodeCount;
    return node;
}

void FreeNode(TextCache* cache, TextNode* node) {
    MemFree(node->record);
    --cache->nodeCount;
    delete node;  // its links take it out of every list
}

void Touch(TextCache* cache, TextNode* node) {
    node->lastUse = cache->clock;
    cache->lruList.LinkTail(node);
}

void SetRecord(TextNode* node, const uint8_t* record, uint32_t bytes) {
    node->record = static_cast<uint8_t*>(MemAllocCopy(record, bytes, 0, __FILE__, __LINE__));
    node->recordBytes = bytes;
}

// Hands the node's record to its waiters, the last appended first.
void ServeNode(TextNode* node) {
    ASSERTMSG(node->record, "node->record");
    node->readyLink.Unlink();
    while (node->m_pendingArray.Count()) {
        TextCacheWaiter* waiter = node->m_pendingArray.Last();
        node->m_pendingArray.ShrinkCount(node->m_pendingArray.Count() - 1);
        waiter->OnRecord(node->textId, node->record, node->recordBytes);
    }
}

void StoreRecord(TextCache* cache, uint32_t textId, uint32_t language, const uint8_t* record,
                 uint32_t bytes) {
    TextNode* node = FindNode(cache, textId, language);
    if (!node) {
        if (bytes == TEXT_RECORD_HEADER)
            return;  // empty strings get a node only when asked for
        node = CreateNode(cache, textId, language);
    }
    Touch(cache, node);
    if (!node->record)
        SetRecord(node, record, bytes);
}

// Reads the file's records; false at the first bad one.
bool ReadFile(TextCache* cache, TextStringFile* file) {
    uint32_t bytes = 0;
    const auto* data = static_cast<const uint8_t*>(FileLockData(file->file, &bytes));
    const uint8_t* at = data;
    const uint8_t* end = data + bytes;
    bool good = true;
    for (uint32_t textId = file->firstId; textId < file->endId; ++textId) {
        const unsigned length = TextRecordCheck(at, size_t(end - at));
        if (!length) {
            LogWrite(LOG_ERROR, "Invalid text string file data at language %u string %u", file->language,
                     textId);
            good = false;
            break;
        }
        StoreRecord(cache, textId, file->language, at, length);
        at += length;
    }
    FileUnlockData(file->file, data);
    return good;
}

// Whether a loading file acts in this step: at once, then each time its
// timer passes a multiple of 32 ms for the first quarter second and of
// 128 ms after that.
bool ThrottleStep(TextStringFile* file, uint32_t elapsedMs) {
    const uint32_t old = file->loadTimer;
    file->loadTimer = old + elapsedMs;
    if (!old)
        return true;
    const uint32_t period = old <= 256 ? 32 : 128;
    return file->loadTimer / period != old / period;
}

void StepFile(TextCache* cache, TextStringFile* file, uint32_t elapsedMs) {
    if (!ThrottleStep(file, elapsedMs))
        return;
    const uint32_t fileId = FileIdFromPath(file->path);
    if (fileId && !file->requested) {
        ASSERTMSG(cache->m_downloadFunc, "m_downloadFunc");
        file->requested = 1;
        cache->m_downloadFunc(fileId);
    }
    if (!file->file) {
        file->file = FileOpen(file->path, FILE_OPEN_READ, nullptr);
        if (!file->file)
            return;
    }
    if (!FileIsReady(file->file))
        return;

    const bool good = ReadFile(cache, file);
    HandleClose(HandleRecOf(file->file));
    file->file = nullptr;
    file->loadTimer = 0;
    file->loadingLink.Unlink();
    if (!good)
        return;  // the waiters stay until a later request reads it again
    for (uint32_t textId = file->firstId; textId < file->endId; ++textId) {
        TextNode* node = FindNode(cache, textId, file->language);
        // A waiter served just before may have asked for an empty string of
        // this file, which got no node while the file was read: its node has
        // no record and waits for the file's next read, which its request
        // has put back on the loading list.
        if (node && node->record && node->m_pendingArray.Count())
            ServeNode(node);
    }
}

void Evict(TextCache* cache) {
    for (unsigned freed = 0; freed < TEXT_EVICT_PER_PUMP; ++freed) {
        TextNode* node = cache->lruList.Head();
        if (!node || !node->record || node->m_pendingArray.Count() ||
            cache->clock - node->lastUse <= TEXT_NODE_KEEP_MS)
            break;
        FreeNode(cache, node);
    }
}

}  // namespace

TextCache::TextCache()
    : readyList(LINK_OFFSET(TextNode, readyLink)),
      lruList(LINK_OFFSET(TextNode, lruLink)),
      loadingList(LINK_OFFSET(TextStringFile, loadingLink)) {}

TextCache::~TextCache() {
    while (TextNode* node = nodeTable.Head())
        FreeNode(this, node);
    nodeTable.HashDestroy();
    loadingList.ListUnlinkAll();
    for (TArray<TextStringFile>& files : m_fileArray) {
        for (TextStringFile& file : files) {
            if (file.file)
                HandleClose(HandleRecOf(file.file));
        }
    }
}

void TextCacheRequest(TextCache* cache, unsigned language, uint32_t textId, TextCacheWaiter* waiter) {
    ASSERTMSG(language < LANGUAGES, "language < arrsize(m_fileArray)");
    TArray<TextStringFile>& files = cache->m_fileArray[language];
    const bool held = cache->m_stringsPerFile && textId / cache->m_stringsPerFile < files.Count();
    TextNode* node = FindNode(cache, textId, language);
    if (!node)
        node = CreateNode(cache, textId, language);
    Touch(cache, node);
    node->m_pendingArray.Add(waiter);
    if (!held && !node->record) {
        // An id beyond the language's files (or a language without files)
        // can come from a server's coded string: it decodes as empty text.
        LOG_ONCE(LOG_ERROR, "Text: no string file holds string %u of language %u", textId, language);
        SetRecord(node, kEmptyRecord, sizeof(kEmptyRecord));
    }
    if (node->record) {
        cache->readyList.LinkTail(node);
    } else {
        cache->loadingList.LinkTail(&files[textId / cache->m_stringsPerFile]);
    }
}

void TextCacheServeReady(TextCache* cache) {
    while (TextNode* node = cache->readyList.Head())
        ServeNode(node);
}

void TextCachePump(TextCache* cache, uint32_t elapsedMs) {
    cache->clock += elapsedMs;
    Evict(cache);
    for (TextStringFile* file = cache->loadingList.Head(); file;) {
        TextStringFile* next = cache->loadingList.Next(file);
        StepFile(cache, file, elapsedMs);
        file = next;
    }
    TextCacheServeReady(cache);
}

const char16_t* TextCacheDecodeRecord(TextCache* cache, const uint8_t* record, uint64_t key) {
    return TextRecordDecode(record, key, &cache->payloadWork, &cache->textWork);
}

bool TextIsLoading() {
    const TextCache& cache = TextGetContext()->cache;
    return !cache.loadingList.Empty() || !cache.readyList.Empty();
}

bool TextIsLoadingExcept(bool (*givenUp)(uint32_t fileId)) {
    const TextCache& cache = TextGetContext()->cache;
    if (!cache.readyList.Empty())
        return true;
    for (const TextStringFile* file = cache.loadingList.Head(); file; file = cache.loadingList.Next(file)) {
        const uint32_t fileId = FileIdFromPath(file->path);
        if (!fileId || !givenUp || !givenUp(fileId))
            return true;
    }
    return false;
}

void TextSetDownloadFunc(TextDownloadFunc downloadFunc, unsigned stringsPerFile) {
    TextCache* cache = &TextGetContext()->cache;
    ASSERT(stringsPerFile);
    cache->m_downloadFunc = downloadFunc;
    cache->m_stringsPerFile = stringsPerFile;
}

void TextSetLanguageFiles(unsigned language, unsigned fileCount, const char16_t* const* paths) {
    TextCache* cache = &TextGetContext()->cache;
    ASSERTMSG(language < LANGUAGES, "language < LANGUAGES");
    TArray<TextStringFile>& files = cache->m_fileArray[language];
    ASSERTMSG(!files.Count(), "!m_fileArray[language].Count()");
    ASSERTMSG(cache->m_stringsPerFile, "m_stringsPerFile");
    // Sized once while empty: the files' links never move afterwards.
    files.SetCapacityExact(fileCount, fileCount);
    for (unsigned i = 0; i < fileCount; ++i) {
        files[i].path = paths[i];
        files[i].language = language;
        files[i].firstId = i * cache->m_stringsPerFile;
        files[i].endId = (i + 1) * cache->m_stringsPerFile;
    }
}

void TextSetLanguage(unsigned language) {
    ASSERTMSG(language < LANGUAGES, "language < LANGUAGES");
    TextGetContext()->language = language;
}

unsigned TextGetLanguage() {
    return TextGetContext()->language;
}

void TextSetPlayerSex(uint32_t flag) {
    TextGetContext()->playerSex = flag;
}
