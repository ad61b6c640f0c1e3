// A model's collision side data (stream 11 of a downloaded model) is outside
// data: whatever its bytes, the readers give records that lie within it or
// none, and never read past it.
#include "MdlFuzzSeeds.h"

#include "Engine/Model/MdlCollide.h"

#include <array>
#include <cstdlib>
#include <vector>

namespace {

constexpr uint32_t kFileId = 0x2f0001;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    mdlfuzz::MakeArchive();
    std::vector<std::vector<uint8_t>> seeds;
    for (const ContentModel& model : mdlfuzz::Fixtures()) {
        const std::vector<uint8_t> bytes = mdlfuzz::Compact(model);
        mdlfuzz::WriteStream(model.fileId, MODEL_STREAM_COMPACT, bytes);
        ModelFileExpand(model.fileId, uint32_t(bytes.size()), bytes.data(), nullptr);
        std::vector<uint8_t> side = mdlfuzz::ReadStream(model.fileId, MODEL_STREAM_SIDE);
        if (!side.empty())
            seeds.push_back(side);
    }
    mdlfuzz::WriteSeeds(*argc, *argv, seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    mdlfuzz::WriteStream(kFileId, MODEL_STREAM_SIDE, std::vector<uint8_t>(data, data + size));
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(kFileId, path);
    // Each reader on a file of its own, as the loaders open it.
    if (HFile file = ModelOpenCollisionData(path, nullptr)) {
        uint32_t skeletonFlags = 0, geometryFlags = 0;
        std::vector<std::array<uint8_t, 16>> points, cylinders;
        ModelReadCollisionData(file, &skeletonFlags, &geometryFlags, &points, &cylinders);
        if ((points.size() + cylinders.size()) * 16 > size)
            abort();
        HandleClose(HandleRecOf(file));
    }
    if (HFile file = ModelOpenCollisionData(path, nullptr)) {
        std::vector<uint32_t> classes, counts;
        std::vector<std::array<float, 4>> planes;
        ModelReadCollisionPlanes(file, &classes, &counts, &planes);
        uint64_t total = 0;
        for (uint32_t n : counts)
            total += n;
        if (classes.size() != counts.size() || total != planes.size() || planes.size() * 16 > size)
            abort();
        HandleClose(HandleRecOf(file));
    }
    return 0;
}
