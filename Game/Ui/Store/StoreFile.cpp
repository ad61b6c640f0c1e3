// The store's picture cache on the game thread.
#include "Game/Ui/Store/StoreFile.h"

#include "Engine/Frame/Frame.h"
#include "Game/Const/ConstAccount.h"
#include "Game/Download/Download.h"
#include "Game/Ui/Store/StoreMsg.h"

#include <unordered_map>

namespace {

// Asked of the download front end with the file: fetch it in the background.
constexpr uint32_t kDownloadFlags = 0x10;

class ProgramSource final : public StoreFileSource {
public:
    void RequestDownload(uint32_t fileId) override { DownloadRequestFiles(1, &fileId, kDownloadFlags); }
    HFile Open(uint32_t fileId) override {
        // The error code is dropped; the cache goes only by whether the handle is null.
        uint32_t error = 0;
        return FileOpenId(fileId, 1, &error);
    }
    bool IsLoaded(HFile file) override { return FileIsReady(file); }
    void Close(HFile file) override { HandleClose(HandleRecOf(file)); }
    void BroadcastReady(uint32_t fileId) override {
        FrameBroadcast(STORE_MSG_FILE_READY, reinterpret_cast<void*>(uintptr_t(fileId)), nullptr);
    }
};

// Without a file and not ready, it waits to be opened; with a file and not ready, it is loading.
// Once ready, the file is either kept open or already closed, and ready stays set.
struct Node {
    HFile file = nullptr;
    bool ready = false;
};

StoreFileSource* s_source = nullptr;
std::unordered_map<uint32_t, Node> s_nodes;

// Asked afresh on each use, so a source set by StoreFileSetSource takes effect at once.
StoreFileSource& Source() {
    static ProgramSource s_program;
    return s_source ? *s_source : s_program;
}

// Moves one file as far as it can go now and never waits; callers repeat the request until it
// returns true. The download is asked for only when the node is new, so repeats do not ask again.
bool Poll(uint32_t fileId, bool closeWhenReady) {
    auto it = s_nodes.find(fileId);
    if (it == s_nodes.end()) {
        Source().RequestDownload(fileId);
        it = s_nodes.emplace(fileId, Node{}).first;
    }
    Node& node = it->second;
    if (node.ready)
        return true;
    if (!node.file) {
        node.file = Source().Open(fileId);
        if (!node.file)
            return false;  // tried again on the next request
    }
    if (!Source().IsLoaded(node.file))
        return false;
    // Set before the broadcast, so a handler that requests the same file gets true instead of
    // setting off a second notice.
    node.ready = true;
    Source().BroadcastReady(fileId);
    // Counts only in the call that finds the file loaded; later calls return early and leave a
    // kept handle open.
    if (closeWhenReady) {
        Source().Close(node.file);
        node.file = nullptr;
    }
    return true;
}

}  // namespace

void StoreFileSetSource(StoreFileSource* source) {
    s_source = source;
}

bool StoreFileRequest(uint32_t fileId, bool closeWhenReady) {
    return fileId != 0 && Poll(fileId, closeWhenReady);
}

void StoreFilePrefetchCategory(unsigned category, uint32_t region) {
    const ConstStoreCategory* range = ConstStoreGetCategory(category);
    if (!range)
        return;
    const ConstStoreOffer* const* ordered = ConstStoreGetOrdered();
    // The range is half open and indexes the ordered list, not the catalogue. For region 2, offers
    // of region 2 and of region 0 pass.
    for (uint32_t i = range->first; i < range->end; ++i) {
        const ConstStoreOffer& offer = *ordered[i];
        if (offer.region != region && offer.region != 0)
            continue;
        for (uint32_t fileId : offer.fileId)
            if (fileId != 0)
                Poll(fileId, false);
    }
}

// Handles are closed through the current source, so free the cache before changing the source.
void StoreFileCacheFree() {
    for (auto& [fileId, node] : s_nodes)
        if (node.file)
            Source().Close(node.file);
    s_nodes.clear();
}

unsigned StoreFileCacheCount() {
    return unsigned(s_nodes.size());
}
