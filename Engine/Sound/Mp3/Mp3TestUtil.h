// Test helpers of the MP3 decoder: a corpus made at test time by lame and
// sox, the independent decode by libmpg123, and our decoder run to the end.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Engine/Sound/Mp3/Mp3Api.h"

// True when lame and sox can be run.
bool Mp3TestToolsAvailable();

// A test signal: a sweep with noise bursts (transients give short blocks)
// and a loud passage (large values need the escape bits), 16-bit interleaved.
std::vector<int16_t> Mp3TestSignal(uint32_t samplesPerSec, uint32_t channels, double seconds, uint32_t seed);

// Encodes 16-bit interleaved PCM with lame and the given options; empty on failure.
std::vector<uint8_t> Mp3TestEncode(const std::vector<int16_t>& pcm, uint32_t samplesPerSec, uint32_t channels,
                                   const std::string& lameOptions);

// Runs a shell command (sox, for instance) that writes `outputName` in a
// fresh temporary folder, given as "$D" to the command; returns its bytes.
std::vector<uint8_t> Mp3TestRunTool(const std::string& command, const std::string& outputName);

// Decodes with libmpg123 as float samples in -1..1, every frame as it is
// (info frames decoded as audio, no gapless trimming). False on failure.
bool Mp3TestPeerDecode(const std::vector<uint8_t>& mp3, std::vector<float>* pcm, uint32_t* channels,
                       uint32_t* samplesPerSec);

// Decodes with our decoder to the end; false when the stream does not open.
bool Mp3TestDecode(const std::vector<uint8_t>& mp3, std::vector<int16_t>* pcm, WAVEFORMATEX* format);

struct Mp3TestCompare {
    size_t ours;
    size_t peer;
    double maxError;  // in LSB, the peer scaled by 32767 and clamped
    double rmsError;
};
Mp3TestCompare Mp3TestCompareWithPeer(const std::vector<int16_t>& ours, const std::vector<float>& peer);
