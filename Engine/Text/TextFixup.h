// The language fix-ups run over a finished decode.
#pragma once

#include <cstdint>

struct TextSpan {
    uint32_t first;
    uint32_t last;
    uint32_t spanType;
    const void* fixup;
};
