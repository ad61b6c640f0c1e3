// The blit kernel registry: one kernel per (destination, source, flags) key
// in a hash table built once, on first use, and only read afterwards.
#include "Engine/Gr/Img/ImgBltKernel.h"

#include "Base/Rtl/Assert.h"
#include "Engine/Gr/Img/ImgBltFamily.h"

namespace {

constexpr uint32_t BLT_KERNEL_CAPACITY = 192;

struct BltRegistry {
    ImgBltKernel kernels[BLT_KERNEL_CAPACITY];
    uint32_t count = 0;
    HASH_DECLARE(ImgBltKernel, ImgBltKey, m_hashLink) table;
};

BltRegistry* s_building;

void BltAdd(uint32_t destFormat, uint32_t sourceFormat, uint32_t bltFlags, ImgBltFn fn) {
    BltRegistry* registry = s_building;
    ASSERT(registry->count < BLT_KERNEL_CAPACITY);
    const ImgBltKey key{destFormat, sourceFormat, bltFlags};
    ASSERTMSG(!registry->table.Find(key), "kernel key registered twice");
    ImgBltKernel* kernel = &registry->kernels[registry->count++];
    kernel->destFormat = destFormat;
    kernel->sourceFormat = sourceFormat;
    kernel->bltFlags = bltFlags;
    kernel->Blt = fn;
    registry->table.Add(kernel);
}

BltRegistry* BltBuild() {
    auto* registry = new BltRegistry;
    s_building = registry;
    ImgBltAddCopyKernels(BltAdd);
    ImgBltAddDxtKernels(BltAdd);
    ImgBltAddBlendKernels(BltAdd);
    ImgBltAddBlendDxtKernels(BltAdd);
    s_building = nullptr;
    return registry;
}

// Built on first use (thread-safe static initialisation) and kept for the
// life of the process.
const BltRegistry& BltGet() {
    static const BltRegistry* registry = BltBuild();
    return *registry;
}

}  // namespace

const ImgBltKernel* ImgBltFindKernel(const ImgBltKey& key) {
    return BltGet().table.Find(key);
}

const ImgBltKernel* ImgBltGetKernels(uint32_t* count) {
    const BltRegistry& registry = BltGet();
    *count = registry.count;
    return registry.kernels;
}
