// Sound file kinds, trim headers and the streaming decision (see SndFile.h).
#include "Engine/Sound/SndFile.h"

#include <cstring>

#include "Base/Rtl/ByteOrder.h"
#include "Base/Services/Riff.h"
#include "Engine/Sound/Snd.h"

// Null data is rejected before the container type is read.
bool SndIsScript(const void* data, uint32_t bytes) {
    return data && RiffGetType(data, bytes) == 8;
}

// The audio pointer goes into the caller's buffer, which must outlive the result.
SndTrims SndReadTrims(const void* data, uint32_t bytes) {
    const auto* p = static_cast<const uint8_t*>(data);
    // The header is 3 bytes of mark and two little-endian 32-bit counts, 11 in all; shorter data
    // is taken as plain audio with no trims.
    if (p && bytes > 10 && memcmp(p, "AMP", 3) == 0)
        return {ByteGetLe32(p + 3), ByteGetLe32(p + 7), p + SND_TRIM_HEADER_BYTES, bytes - SND_TRIM_HEADER_BYTES};
    return {0, 0, p, p ? bytes : 0};
}

bool SndIsStreamable(const void* data, uint32_t bytes, uint32_t playFlags) {
    if (bytes <= SND_STREAM_THRESHOLD)
        return false;
    const SndTrims trims = SndReadTrims(data, bytes);
    return !((trims.start || trims.end) && (playFlags & (SND_FLAG_LOOPING | SND_FLAG_TIMED)));
}

// With 16-bit stereo, 100 bytes and trims of 5 and 3, the trims become 4 and 2, 12 bytes go, 88
// remain and the offset is 8.
uint32_t SndApplyTrims(uint32_t* bytes, uint32_t startTrim, uint32_t endTrim, const WAVEFORMATEX& format) {
    const uint64_t unit = format.wBitsPerSample / 8;
    const uint32_t channels = format.nChannels ? format.nChannels : 1;
    startTrim -= startTrim % channels;
    endTrim -= endTrim % channels;
    // Summed in 64 bits, since two large trims would wrap in 32 and pass the check below.
    const uint64_t drop = (uint64_t(startTrim) + endTrim) * unit;
    if (drop >= *bytes) {
        *bytes = 0;
        return 0;
    }
    *bytes -= uint32_t(drop);
    return uint32_t(uint64_t(startTrim) * unit);
}
