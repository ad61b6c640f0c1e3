// libFuzzer target for audio sound files: the bytes are a sound file with an
// optional "AMP" trim header; the streaming decision is taken for a few play
// flags, the audio decoded whole and the trims applied, which must leave a
// range inside the decoded PCM.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "Engine/Sound/Mp3/Mp3Api.h"
#include "Engine/Sound/Snd.h"
#include "Engine/Sound/SndFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const uint32_t bytes = uint32_t(size);
    for (uint32_t flags : {0u, SND_FLAG_LOOPING, SND_FLAG_TIMED})
        (void)SndIsStreamable(data, bytes, flags);
    if (SndIsScript(data, bytes))
        return 0;
    const SndTrims trims = SndReadTrims(data, bytes);
    if (trims.audioBytes > bytes || (trims.audioBytes && trims.audio < data))
        abort();
    Mp3Startup();
    static auto* stream = new Mp3Stream;
    WAVEFORMATEX format{};
    if (Mp3Open(stream, trims.audio, trims.audioBytes, &format) != 1)
        return 0;
    std::vector<uint8_t> pcm;
    for (int frame = 0; frame < 500; ++frame) {
        uint8_t out[MP3_MAX_FRAME_OUTPUT];
        uint8_t* dst = out;
        uint32_t free = sizeof(out);
        if (Mp3Decode(stream, &dst, &free) != 1)
            break;
        pcm.insert(pcm.end(), out, dst);
    }
    uint32_t kept = uint32_t(pcm.size());
    const uint32_t offset = SndApplyTrims(&kept, trims.start, trims.end, format);
    // Inside the PCM, and whole frames that a device takes.
    if (uint64_t(offset) + kept > pcm.size() || kept % format.nBlockAlign || offset % format.nBlockAlign)
        abort();
    return 0;
}
