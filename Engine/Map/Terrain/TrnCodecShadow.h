// The run-length code of a chunk's 1-bit shadow bitmap (272 x 272 texels,
// rows of 34 bytes, most significant bit first). Each row's code is a run of
// bytes starting in colour 0: 0 flips the colour without a bit (only first,
// when the row starts with a 1), 1..254 give that many bits and flip, 255
// gives 254 bits and keeps the colour; a row ends when its runs add up to
// its width, so rows follow each other without a separator.
//
// The payload expansion and import carry the code, the terrain's texture
// task decodes one chunk's bitmap, and the content kit encodes it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr uint32_t TRN_SHADOW_SIZE = 272;                    // texels a side
constexpr uint32_t TRN_SHADOW_STRIDE = 34;                   // bytes a row
constexpr uint32_t TRN_SHADOW_BYTES = TRN_SHADOW_SIZE * TRN_SHADOW_STRIDE;  // 9248

// Encodes rows of width bits a stride apart; bytes beyond the capacity are
// dropped. Sets *written to the bytes stored and returns true.
bool TrnShadowEncode(const uint8_t* bitmap, uint32_t width, uint32_t stride, uint32_t rows, size_t capacity,
                     uint8_t* out, size_t* written);
// The code of a whole chunk's bitmap with no shadow, built once: every
// terrain without shadow data shares it, and a map load should not re-encode
// 74,000 zero bits each time.
const std::vector<uint8_t>& TrnShadowEmptyCode();
// Decodes rows; false as soon as a row's runs do not add up to its width.
// Never writes beyond a row's bytes. *used (optional) receives the code
// bytes consumed.
bool TrnShadowDecode(size_t codeBytes, const uint8_t* code, uint8_t* bitmap, uint32_t width, uint32_t stride,
                     uint32_t rows, size_t* used = nullptr);
// The code length of the rows that start at code, without writing them: the
// bytes up to the end of the last row, or 0 when a row does not add up.
size_t TrnShadowCodeLength(size_t codeBytes, const uint8_t* code, uint32_t width, uint32_t rows);
