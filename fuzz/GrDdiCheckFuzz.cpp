// The record check over arbitrary bytes: it must never read past the buffer,
// and every buffer it accepts must walk cleanly through the recording
// back-end (sizes, batch totals and sub-records as the check promised).
#include "Engine/Gr/GrDdi.h"
#include "Engine/Gr/Record/RecDdi.h"

#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 16)
        return 0;
    // Records are whole words; the buffer is copied so the walk sees
    // word-aligned memory of exactly this size.
    std::vector<uint32_t> words(size / 4);
    if (words.empty())
        return 0;
    memcpy(words.data(), data, words.size() * 4);
    const uint32_t bytes = uint32_t(words.size() * 4);
    if (!GrDdiCheckRecords(bytes, words.data()))
        return 0;
    // Address-carrying commands would make the recorder write through the
    // buffer's pointers; leave those out of the walk.
    const uint8_t* at = reinterpret_cast<const uint8_t*>(words.data());
    for (uint32_t left = bytes; left;) {
        const GrDdiCommand* record = reinterpret_cast<const GrDdiCommand*>(at);
        switch (record->command) {
            case DDI_CMD_CREATE:
            case DDI_CMD_DESTROY:
            case DDI_CMD_GET_WINDOW:
            case DDI_CMD_CAPTURE:
            case DDI_CMD_PROBE_CAPS:
            case DDI_CMD_PERF_GRAPH:
                return 0;
            default:
                break;
        }
        const uint32_t step = record->command == DDI_CMD_DRAW_BATCH
                                  ? reinterpret_cast<const DdiCmdDrawBatch*>(record)->total
                                  : record->bytes;
        at += step;
        left -= step;
    }
    RecDdiExecute(1, bytes, words.data());
    RecDdiReset();
    return 0;
}
