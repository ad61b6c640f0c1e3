// The dependency table the request and record layers share, under its own
// lock, the last in the file client's lock order.
#include <utility>

#include "Base/Os/Lock.h"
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

}  // namespace

unsigned FcApiDepsParse(const void* data, uint32_t bytes) {
    Deps& d = GetDeps();
    CCritSectLock lock(&d.lock);
    // A corrupt table leaves the one already loaded in place.
    FcDepTable fresh;
    unsigned result = fresh.Parse(data, bytes);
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
