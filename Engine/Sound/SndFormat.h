// The description of PCM data that the whole sound subsystem shares: the
// MP3 decoder fills it, every sound keeps one and the devices create their
// buffers from it. It is the 18-byte wave format record of the sound files
// and device interfaces (little-endian, no padding), kept byte for byte so
// that it can be read from and written to stored data as it is.
#pragma once

#include <cstdint>

constexpr uint16_t WAVE_FORMAT_PCM = 1;

#pragma pack(push, 1)
struct WAVEFORMATEX {
    uint16_t wFormatTag;       // WAVE_FORMAT_PCM
    uint16_t nChannels;        // 1 mono, 2 stereo
    uint32_t nSamplesPerSec;   // samples per second per channel
    uint32_t nAvgBytesPerSec;  // nSamplesPerSec x nBlockAlign
    uint16_t nBlockAlign;      // bytes of one sample frame: nChannels x wBitsPerSample / 8
    uint16_t wBitsPerSample;   // 8 or 16
    uint16_t cbSize;           // extra bytes after the record; 0 for PCM
};
#pragma pack(pop)

static_assert(sizeof(WAVEFORMATEX) == 18, "the wave format record is 18 bytes");

// A PCM format with the derived fields filled in.
constexpr WAVEFORMATEX SndMakePcmFormat(uint16_t channels, uint32_t samplesPerSec, uint16_t bitsPerSample) {
    const uint16_t blockAlign = uint16_t(channels * (bitsPerSample / 8));
    return WAVEFORMATEX{WAVE_FORMAT_PCM, channels, samplesPerSec, samplesPerSec * blockAlign, blockAlign,
                        bitsPerSample, 0};
}
