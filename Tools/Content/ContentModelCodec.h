// The content kit's encoders of the value codes of compact model files, the
// mirror of the model expansion's decoders: angle words as signed deltas,
// key times as deltas of deltas, packed unit vectors, texture coordinates as
// run-length coded integer parts with 16-bit fractions.
#pragma once

#include <cstdint>
#include <vector>

// Appends the code of word as a delta from previous.
void ContentEncodeSignedDeltaWord(uint16_t word, uint16_t previous, std::vector<uint8_t>* out);
// Appends the codes of non-decreasing times (deltas of deltas from 0, 0).
// False when a time goes back.
bool ContentEncodeDeltaDeltaTimes(const std::vector<uint32_t>& times, std::vector<uint8_t>* out);
// The packed words {x16, y16} of a direction (normalised first).
void ContentPackVector(const float v[3], uint16_t* x16, uint16_t* y16);
// The angle word nearest an angle in radians (-pi .. pi).
uint16_t ContentAngleWord(float radians);
// Appends the texture-coordinate block of pairs (u, v), pairs in order.
void ContentEncodeTexCoords(const std::vector<float>& uv, std::vector<uint8_t>* out);
