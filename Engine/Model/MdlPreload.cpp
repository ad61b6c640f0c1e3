// The model preload cache (see MdlPreload.h). Entries hold references to the
// loaded geometry and skeleton, which keeps them in the model-data cache.
#include "Engine/Model/MdlPreload.h"

#include "Base/Rtl/FileId.h"
#include "Engine/Model/MdlData.h"
#include "Engine/Model/MdlFormat.h"

#include <list>
#include <unordered_map>

namespace {

// Turns requests for models into entries that are finished later and trimmed by age. A request
// adds an entry at the newest end of s_mru and indexes it in s_byId, so the two must change
// together. Both a request and ModelPreloadTick try to finish an entry, which trades its open file
// for references to geometry and skeleton. Trimming happens in the tick alone.
struct Entry {
    uint32_t fileId = 0;
    HFile file = nullptr;  // open until loaded
    ModelGeometry* geometry = nullptr;
    ModelSkeleton* skeleton = nullptr;
    bool Loaded() const { return geometry != nullptr; }
};

std::list<Entry> s_mru;  // oldest first
// List iterators survive a splice and the removal of other entries, so an index slot changes only
// with its own entry.
std::unordered_map<uint32_t, std::list<Entry>::iterator> s_byId;
bool (*s_ready)(HFile) = FileIsReady;

void TryFinish(Entry* e) {
    if (e->Loaded() || !e->file || !s_ready(e->file))
        return;
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(e->fileId, path);
    ModelDataLoad(path, &e->geometry, &e->skeleton, nullptr);
    ModelDataAddRef(e->geometry);
    ModelDataAddRef(e->skeleton);
    HandleClose(HandleRecOf(e->file));
    // Cleared so that Free does not close the handle a second time.
    e->file = nullptr;
}

void Free(Entry* e) {
    if (e->file)
        HandleClose(HandleRecOf(e->file));
    if (e->geometry)
        ModelDataRelease(e->geometry, 0);
    if (e->skeleton)
        ModelDataRelease(e->skeleton, 0);
    *e = Entry();
}

}  // namespace

int ModelPreloadFile(const char16_t name[]) {
    const uint32_t fileId = FileIdFromPath(name);
    if (!fileId || ModelDataIsLoaded(MODEL_DATA_GEOMETRY, name) ||
        !FileExistsId(nullptr, fileId, MODEL_STREAM_EXPANDED))
        return 1;
    auto found = s_byId.find(fileId);
    if (found != s_byId.end()) {
        TryFinish(&*found->second);
        s_mru.splice(s_mru.end(), s_mru, found->second);
        return found->second->Loaded() ? 1 : 0;
    }
    Entry entry;
    entry.fileId = fileId;
    entry.file = FileOpenStream(nullptr, fileId, MODEL_STREAM_EXPANDED, FILE_OPEN_READ, nullptr);
    s_mru.push_back(entry);
    auto it = std::prev(s_mru.end());
    s_byId[fileId] = it;
    TryFinish(&*it);
    return it->Loaded() ? 1 : 0;
}

void ModelPreloadTick() {
    for (Entry& e : s_mru)
        TryFinish(&e);
    // With 40 finished entries and one pending, the nine oldest finished ones go. Pending entries
    // alone can hold the size above the limit.
    for (auto it = s_mru.begin(); it != s_mru.end() && s_mru.size() > MODEL_PRELOAD_KEEP;) {
        if (!it->Loaded()) {
            ++it;  // still reading: never trimmed
            continue;
        }
        // Must come before Free, which resets the entry and with it the id.
        s_byId.erase(it->fileId);
        Free(&*it);
        it = s_mru.erase(it);
    }
}

void ModelPreloadShutdown() {
    // Entry has no destructor, so clearing the list alone would leak handles and references.
    for (Entry& e : s_mru)
        Free(&e);
    s_mru.clear();
    s_byId.clear();
}

uint32_t ModelPreloadGetCount() {
    return uint32_t(s_mru.size());
}

void ModelPreloadSetReadyTest(bool (*ready)(HFile file)) {
    s_ready = ready ? ready : FileIsReady;
}
