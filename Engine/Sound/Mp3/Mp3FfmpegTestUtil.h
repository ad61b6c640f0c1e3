// A second independent decoder for the MP3 tests: FFmpeg's floating-point
// Layer III decoder ("mp3float" in libavcodec), fed frame by frame through
// libavcodec's MPEG audio parser.
#pragma once

#include <cstdint>
#include <vector>

// Decodes every frame as float samples in -1..1, interleaved (no encoder
// delay or padding removed). False when the decoder is missing or fails.
bool Mp3TestFfmpegDecode(const std::vector<uint8_t>& mp3, std::vector<float>* pcm, uint32_t* channels,
                         uint32_t* samplesPerSec);
