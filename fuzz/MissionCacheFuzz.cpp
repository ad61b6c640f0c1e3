// libFuzzer target for the readers of the mission client's two cache files:
// the mission cache (a chunked container of three chunks) and the 73-byte
// reconnect record. Whatever the bytes, nothing is read out of bounds; a
// cache that is accepted is written back to the same content, and a record
// that is accepted is written back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Game/Mission/MissionManifest.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    MissionCache cache;
    if (MissionCacheParse(bytes.data(), uint32_t(bytes.size()), &cache)) {
        const std::vector<uint8_t> built = MissionCacheBuild(cache);
        MissionCache back;
        if (!MissionCacheParse(built.data(), uint32_t(built.size()), &back) || back.maskTime != cache.maskTime ||
            memcmp(back.mask, cache.mask, sizeof(cache.mask)) ||
            memcmp(back.versions, cache.versions, sizeof(cache.versions)))
            abort();
    }
    MissionReconnectRecord record;
    if (MissionReconnectRead(bytes.data(), uint32_t(bytes.size()), &record)) {
        uint8_t again[MISSION_RECONNECT_BYTES];
        MissionReconnectWrite(record, again);
        if (memcmp(again, bytes.data(), MISSION_RECONNECT_BYTES))
            abort();
    }
    return 0;
}
