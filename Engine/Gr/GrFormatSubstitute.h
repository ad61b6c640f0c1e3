// The formats a back-end tries, in order, when a device cannot create a
// texture in its own pixel format.
#pragma once

#include <cstdint>

// The n-th candidate for a texture of `format` (n = 0: the format itself);
// GR_FORMATS when there are no more.
uint32_t GrFormatGetSubstitute(uint32_t format, uint32_t n);
