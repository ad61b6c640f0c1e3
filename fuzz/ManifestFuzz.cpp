// libFuzzer target for the manifest decoder: any bytes decode without
// reading past them, within the id bound, and a list that decodes comes back
// the same through the encoder and the decoder again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "Game/Mission/MissionManifest.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A copy of exactly the input's size, so any read past it is caught.
    std::vector<uint8_t> bytes(data, data + size);
    std::vector<uint32_t> ids;
    const bool ok = ManifestDecode(bytes.data(), bytes.size(), &ids);
    if (ids.size() > MANIFEST_IDS_MAX)
        abort();
    if (!ok || ids.empty())
        return 0;
    const std::vector<uint8_t> again = ManifestEncode(ids);
    std::vector<uint32_t> back;
    if (!ManifestDecode(again.data(), again.size(), &back) || back != ids)
        abort();
    return 0;
}
