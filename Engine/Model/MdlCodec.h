// The value codes of compact model files: variable-length delta codes of
// angle words and key times, packed unit vectors (normals, tangents,
// bitangents) and rotation keys of three angle words. The expansion decodes
// them once per file; the content kit's model writer holds the encoders.
#pragma once

#include <cstdint>

// One angle word: the signed delta from the previous word of the same angle.
// False with a log line when the code runs past end or is malformed.
bool ExpandSignedDeltaVLEToWord(const uint8_t** cursor, const uint8_t* end, uint16_t* out, uint16_t previous);

// count key times coded as deltas of deltas (the first two predecessors are
// 0): out receives count values, which never decrease. False with a log line
// when the code is short, malformed or a time would go back.
bool ExpandUnsignedDeltaDeltaVLEToDword(uint32_t* out, const uint8_t** cursor, const uint8_t* end, uint32_t count);

// A packed unit vector {u16 x, u16 y with the sign of z in bit 15}. Words
// whose x and y lie outside the unit disc still give a unit vector: the
// result is normalised rather than trusted.
struct MdlVec3 {
    float x, y, z;
};
MdlVec3 MdlUnpackVector(uint16_t x16, uint16_t y16);

// The angle in radians that a rotation word stands for.
float MdlAngleFromWord(uint16_t word);
// The unit quaternion (x, y, z, w) of the rotation Rx(a) * Ry(b) * Rz(c) of
// row vectors, with the angles of three words.
void MdlQuatFromAngleWords(uint16_t a, uint16_t b, uint16_t c, float quat[4]);
