// libFuzzer target for the MP3 decoder: the bytes are a sound file; the
// stream is decoded to the end (bounded), with a destination that the first
// byte sometimes makes too small, then opened again and decoded once more.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "Engine/Sound/Mp3/Mp3Api.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    Mp3Startup();
    const uint32_t shortDst = data[0] & 1 ? 1000 : MP3_MAX_FRAME_OUTPUT;
    ++data;
    --size;
    static auto* stream = new Mp3Stream;
    static uint8_t out[MP3_MAX_FRAME_OUTPUT];
    for (int pass = 0; pass < 2; ++pass) {
        WAVEFORMATEX format{};
        if (Mp3Open(stream, data, uint32_t(size), &format) != 1)
            return 0;
        if (format.nChannels < 1 || format.nChannels > 2)
            abort();
        for (int frame = 0; frame < 2000; ++frame) {
            uint8_t* dst = out;
            uint32_t free = pass ? MP3_MAX_FRAME_OUTPUT : shortDst;
            const int result = Mp3Decode(stream, &dst, &free);
            if (result == 0)
                break;
            if (result == 1 && uint32_t(dst - out) != Mp3GetFrameBytes(format.nSamplesPerSec, format.nChannels, 2))
                abort();
        }
    }
    return 0;
}
