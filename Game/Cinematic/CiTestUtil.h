// Builds cinematic script bytes for tests and fuzzing seeds.
#pragma once

#include <cstdint>
#include <vector>

struct CineBytes {
    std::vector<uint8_t> b;
    CineBytes& u8(uint32_t v) {
        b.push_back(uint8_t(v));
        return *this;
    }
    CineBytes& u16(uint32_t v) { return u8(v).u8(v >> 8); }
    CineBytes& u32(uint32_t v) { return u16(v).u16(v >> 16); }
    CineBytes& str(const char16_t* s) {
        for (; *s; ++s)
            u16(*s);
        return u16(0);
    }
    // A statement's header: id, loop group (with the format flag), track, time.
    CineBytes& head(uint32_t id, uint32_t track, uint32_t ms, bool loopGroup = false, uint32_t group = 0) {
        u8(id);
        if (loopGroup)
            u8(group);
        return u8(track).u32(ms);
    }
};
