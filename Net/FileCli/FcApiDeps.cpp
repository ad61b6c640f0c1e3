// The dependency table the request and record layers share, under its own
// lock, the last in the file client's lock order.
#include <unordered_set>
#include <utility>

#include "Base/Os/Lock.h"
#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Log.h"
#include "Net/FileCli/FcApi.h"
#include "Net/FileCli/FcApiInt.h"

namespace {

struct Deps {
    CritSect lock;
    FcDepTable table;
    bool loaded = false;
};

Deps& GetDeps() {
    static Deps* deps = new Deps;
    return *deps;
}

// A stored version is present when its entry's ids run from the base id to
// the file id; an entry that can never be so would be fetched without end.
unsigned CheckVersionIds(const FcDepTable& table) {
    TArray<FcDepElement> list;
    table.ListAll(&list);
    std::unordered_set<uint32_t> bases;
    for (unsigned i = 0; i < list.Count(); ++i)
        bases.insert(list[i].baseId);
    for (unsigned i = 0; i < list.Count(); ++i) {
        const FcDepElement& e = list[i];
        // Ids below the older table's are the program's own local files
        // (settings, preferences, caches): a server never replaces those.
        if (e.baseId < FILECLI_BASE_ID_DEPEND_OLD || e.fileId < e.baseId || (e.fileId & FILE_ID_RESERVED_BIT) ||
            (e.fileId != e.baseId && bases.count(e.fileId))) {
            LogWrite(LOG_ERROR, "Depend table: file %#x of base id %#x cannot be stored", e.fileId, e.baseId);
            return FC_DEP_BAD_VERSION_ID;
        }
    }
    return FC_DEP_OK;
}

}  // namespace

unsigned FcApiDepsParse(const void* data, uint32_t bytes) {
    Deps& d = GetDeps();
    CCritSectLock lock(&d.lock);
    // A corrupt table leaves the one already loaded in place.
    FcDepTable fresh;
    unsigned result = fresh.Parse(data, bytes);
    if (result == FC_DEP_OK)
        result = CheckVersionIds(fresh);
    if (result == FC_DEP_OK) {
        d.table = std::move(fresh);
        d.loaded = true;
    }
    return result;
}

void FcApiDepsClear() {
    Deps& d = GetDeps();
    CCritSectLock lock(&d.lock);
    d.table.Clear();
    d.loaded = false;
}

bool FcApiDepsLoaded() {
    Deps& d = GetDeps();
    CCritSectLock lock(&d.lock);
    return d.loaded;
}

void FcApiDepsListAll(TArray<FcDepElement>* list) {
    Deps& d = GetDeps();
    CCritSectLock lock(&d.lock);
    d.table.ListAll(list);
}

unsigned FcApiDepsSort(TArray<FcDepElement>* elements, bool noDependencies) {
    Deps& d = GetDeps();
    CCritSectLock lock(&d.lock);
    return d.table.Sort(elements, noDependencies);
}
