// The filter banks of the Layer III decoder: short-block reordering, alias
// reduction, IMDCT with overlap and the polyphase synthesis to 16-bit PCM.
#pragma once

#include <cstdint>

#include "Engine/Sound/Mp3/Mp3Stream.h"

// Turns one granule's spectrum of one channel (576 lines, `lines` of them
// possibly non-zero; changed in place) into 576 samples written to `out`
// with a stride of the stream's channel count.
void Mp3SynthGranule(Mp3Stream* mp, uint32_t ch, const Mp3GranuleChannel& gc, float* xr, uint32_t lines, int16_t* out);
