// Compact model files are outside data (downloads): whatever the bytes,
// expansion ends with a result and writes streams the loader can read back,
// never crashes. A temporary archive holds the fixtures, so animation files
// named by the input are served. The first byte chooses the one-call or the
// two-call form and the file id (the arm's own or a fresh one).
#include "MdlFuzzSeeds.h"

#include "Engine/Model/MdlData.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    mdlfuzz::MakeArchive();
    const std::vector<std::vector<uint8_t>> fixtures = mdlfuzz::StoreFixtures();
    std::vector<std::vector<uint8_t>> seeds;
    for (const std::vector<uint8_t>& f : fixtures) {
        std::vector<uint8_t> seed = {0};
        seed.insert(seed.end(), f.begin(), f.end());
        seeds.push_back(seed);
    }
    mdlfuzz::WriteSeeds(*argc, *argv, seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!size)
        return 0;
    const uint8_t choice = data[0];
    const uint32_t fileId = (choice & 2) ? 0x100401 : 0x100777;
    ++data;
    --size;
    if (choice & 1) {
        MdlExpandState* state = nullptr;
        ModelFileExpand(fileId, uint32_t(size), data, &state);
        if (state)
            ModelFileExpand(fileId, uint32_t(size), data, &state);
    } else {
        ModelFileExpand(fileId, uint32_t(size), data, nullptr);
    }
    // What was written must load without harm.
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(fileId, path);
    ModelGeometry* g = nullptr;
    ModelSkeleton* s = nullptr;
    ModelDataLoad(path, &g, &s, nullptr);
    ModelDataShutdown();
    return 0;
}
