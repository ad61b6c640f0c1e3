// A test-only Layer III frame writer: MPEG-1 frames at 48 kHz and 320 kbps
// whose side information and spectra are drawn at random, so that the
// decoder meets what common encoders rarely write (intensity stereo, mixed
// blocks, the escape tables with their linbits) and can be compared with an
// independent decoder on it.
#pragma once

#include <cstdint>
#include <vector>

struct Mp3WriterOptions {
    bool intensity = false;  // joint stereo with intensity coding
    bool midSide = false;
    bool mixedBlocks = false;  // mixed blocks among the block types drawn
    bool shortBlocks = false;
    bool loud = false;  // values that need the escape tables
    uint32_t frames = 40;
    uint32_t seed = 1;
};

std::vector<uint8_t> Mp3WriteTestStream(const Mp3WriterOptions& options);
