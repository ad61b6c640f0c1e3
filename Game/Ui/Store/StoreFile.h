// The store's picture cache: fetches the picture files of catalogue items,
// opens them and announces each once it is loaded (STORE_MSG_FILE_READY).
// The store frame prefetches the shown category every frame and empties the
// cache when it goes; pages and the details pane ask for single files.
#pragma once

#include "Base/Rtl/Exe/File.h"

#include <cstdint>

// Where the cache gets its files and sends its notice; the program's is the
// download front end, the default archive and the frame system.
class StoreFileSource {
public:
    virtual ~StoreFileSource() = default;
    virtual void RequestDownload(uint32_t fileId) = 0;
    virtual HFile Open(uint32_t fileId) = 0;  // null: not openable yet
    virtual bool IsLoaded(HFile file) = 0;
    virtual void Close(HFile file) = 0;
    virtual void BroadcastReady(uint32_t fileId) = 0;
};
// Null: the program's source.
void StoreFileSetSource(StoreFileSource* source);

// True once the file is loaded. closeWhenReady: the caller only wants the
// file present; its handle is closed once it is.
bool StoreFileRequest(uint32_t fileId, bool closeWhenReady);
// Requests (keeping the handles open) every picture of the category's
// records of the given store region or of every region.
void StoreFilePrefetchCategory(unsigned category, uint32_t region);
// Closes every handle and forgets every file.
void StoreFileCacheFree();
// How many files the cache holds (for tests and the log).
unsigned StoreFileCacheCount();
