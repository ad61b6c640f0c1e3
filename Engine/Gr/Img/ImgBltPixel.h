// Pixel readers and writers of the uncompressed formats, to and from
// A8R8G8B8 words, with the library's channel rules: widening by bit
// replication, narrowing through the precision tables, luminance
// Y = (14443 R + 46649 G + 4701 B) >> 16. The blit kernels, blends and mip
// filters are built from these.
#pragma once

#include "Engine/Gr/Img/ImgFmt.h"
#include "Engine/Gr/Img/ImgPal.h"
#include "Engine/Gr/Img/ImgPrec.h"

#include <cstdint>
#include <cstring>

// memcpy lets p sit at an unaligned address. The word takes the machine's byte order, so blue is
// the first byte in memory only where the low byte is stored first, which is the layout that
// ImgPixR8G8B8 spells out byte by byte.
inline uint32_t ImgPixLoad32(const uint8_t* p) {
    uint32_t v;
    memcpy(&v, p, 4);
    return v;
}
inline uint32_t ImgPixLoad16(const uint8_t* p) {
    uint16_t v;
    memcpy(&v, p, 2);
    return v;
}
inline void ImgPixStore32(uint8_t* p, uint32_t v) {
    memcpy(p, &v, 4);
}
// Only the low 16 bits are kept, so a caller's packed value must fit them.
inline void ImgPixStore16(uint8_t* p, uint32_t v) {
    const uint16_t w = uint16_t(v);
    memcpy(p, &w, 2);
}

// The channels are not masked: each must already be 0 to 255, or its upper bits spill into the
// channel above.
inline uint32_t ImgPixArgb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
    return a << 24 | r << 16 | g << 8 | b;
}
inline uint32_t ImgPixA(uint32_t argb) {
    return argb >> 24;
}
inline uint32_t ImgPixR(uint32_t argb) {
    return (argb >> 16) & 0xFF;
}
inline uint32_t ImgPixG(uint32_t argb) {
    return (argb >> 8) & 0xFF;
}
inline uint32_t ImgPixB(uint32_t argb) {
    return argb & 0xFF;
}
// Alpha and green stay while red and blue trade places: 0x11223344 becomes 0x11443322. The swap
// undoes itself, so ImgPixA8B8G8R8 uses it in both directions.
inline uint32_t ImgPixSwapRB(uint32_t v) {
    return (v & 0xFF00FF00u) | (v >> 16 & 0xFF) | (v & 0xFF) << 16;
}

// Multiplying by 17 repeats the nibble: 0xA becomes 0xAA and 15 becomes 255. v must be 0 to 15.
inline uint32_t ImgPixUp4(uint32_t v) {
    return v * 17;
}
// v indexes one section of the shared table without a range check, so it must be 0 to 255.
inline uint32_t ImgPixDn4(uint32_t v) {
    return g_imgPrecTable[IMG_PREC_DN_8_TO_4 + v];
}
// The weights add up to 65793, so a grey v sums to 65536 v + 257 v. The second term stays below
// 65536, and the shift returns v itself: 255 gives 255. Pure red gives 3682965 >> 16 = 56.
inline uint32_t ImgPixLuma(uint32_t argb) {
    return (14443 * ImgPixR(argb) + 46649 * ImgPixG(argb) + 4701 * ImgPixB(argb)) >> 16;
}
inline uint32_t ImgPix565(uint32_t argb) {
    return ImgPrecDn5(ImgPixR(argb)) << 11 | ImgPrecDn6(ImgPixG(argb)) << 5 | ImgPrecDn5(ImgPixB(argb));
}
// v >> 11 is not masked, so v must have nothing above bit 15. The format has no alpha and reads as
// opaque.
inline uint32_t ImgPixFrom565(uint32_t v) {
    return ImgPixArgb(255, ImgPrecUp5(v >> 11), ImgPrecUp6((v >> 5) & 0x3F), ImgPrecUp5(v & 0x1F));
}
// The palette index of a colour through a palette's inverse lookup.
inline uint8_t ImgPixPaletteIndex(uint32_t argb, const uint8_t* lookup) {
    // Alpha 127 and below drops the colour and takes the transparent entry. Otherwise the R5G6B5
    // code is the index, so lookup must cover all 65536 codes.
    return ImgPixA(argb) >= 128 ? lookup[ImgPix565(argb)] : lookup[IMG_PAL_INVERSE_TRANSPARENT];
}

// One struct per format: kBytes, Read (pixel to A8R8G8B8) and Write
// (A8R8G8B8 to pixel). Read takes the palette of a paletted image, Write the
// inverse lookup of one.
struct ImgPixA8R8G8B8 {
    static constexpr uint32_t kBytes = 4;
    static uint32_t Read(const uint8_t* p, const uint32_t*) { return ImgPixLoad32(p); }
    static void Write(uint8_t* p, uint32_t v, const uint8_t*) { ImgPixStore32(p, v); }
};
struct ImgPixX8R8G8B8 {
    static constexpr uint32_t kBytes = 4;
    static uint32_t Read(const uint8_t* p, const uint32_t*) { return ImgPixLoad32(p) | 0xFF000000u; }
    // The incoming alpha lands in the unused top byte, which Read overrides with 255.
    static void Write(uint8_t* p, uint32_t v, const uint8_t*) { ImgPixStore32(p, v); }
};
struct ImgPixA4R4G4B4 {
    static constexpr uint32_t kBytes = 2;
    static uint32_t Read(const uint8_t* p, const uint32_t*) {
        const uint32_t v = ImgPixLoad16(p);
        // For example 0xF80A splits into 15, 8, 0 and 10 and widens to 0xFF8800AA.
        return ImgPixArgb(ImgPixUp4(v >> 12), ImgPixUp4((v >> 8) & 0xF), ImgPixUp4((v >> 4) & 0xF),
                          ImgPixUp4(v & 0xF));
    }
    static void Write(uint8_t* p, uint32_t v, const uint8_t*) {
        ImgPixStore16(p, ImgPixDn4(ImgPixA(v)) << 12 | ImgPixDn4(ImgPixR(v)) << 8 |
                             ImgPixDn4(ImgPixG(v)) << 4 | ImgPixDn4(ImgPixB(v)));
    }
};
struct ImgPixA1R5G5B5 {
    static constexpr uint32_t kBytes = 2;
    static uint32_t Read(const uint8_t* p, const uint32_t*) {
        const uint32_t v = ImgPixLoad16(p);
        return ImgPixArgb(v & 0x8000 ? 255 : 0, ImgPrecUp5((v >> 10) & 0x1F), ImgPrecUp5((v >> 5) & 0x1F),
                          ImgPrecUp5(v & 0x1F));
    }
    static void Write(uint8_t* p, uint32_t v, const uint8_t*) {
        // Alpha becomes one bit with the cut at 128: 127 clears it and 128 sets it.
        ImgPixStore16(p, (ImgPixA(v) >= 128 ? 0x8000 : 0) | ImgPrecDn5(ImgPixR(v)) << 10 |
                             ImgPrecDn5(ImgPixG(v)) << 5 | ImgPrecDn5(ImgPixB(v)));
    }
};
struct ImgPixX1R5G5B5 {
    static constexpr uint32_t kBytes = 2;
    static uint32_t Read(const uint8_t* p, const uint32_t* pal) {
        // The top bit may hold anything, so the alpha decoded from it is overridden.
        return ImgPixA1R5G5B5::Read(p, pal) | 0xFF000000u;
    }
    static void Write(uint8_t* p, uint32_t v, const uint8_t*) {
        ImgPixStore16(p, ImgPrecDn5(ImgPixR(v)) << 10 | ImgPrecDn5(ImgPixG(v)) << 5 | ImgPrecDn5(ImgPixB(v)));
    }
};
struct ImgPixR8G8B8 {
    static constexpr uint32_t kBytes = 3;
    // Bytes are taken singly because a four-byte load would run past the last pixel of a row or
    // image.
    static uint32_t Read(const uint8_t* p, const uint32_t*) { return ImgPixArgb(255, p[2], p[1], p[0]); }
    static void Write(uint8_t* p, uint32_t v, const uint8_t*) {
        p[0] = uint8_t(v);
        p[1] = uint8_t(v >> 8);
        p[2] = uint8_t(v >> 16);
    }
};
struct ImgPixB8G8R8 {
    static constexpr uint32_t kBytes = 3;
    static uint32_t Read(const uint8_t* p, const uint32_t*) { return ImgPixArgb(255, p[0], p[1], p[2]); }
    static void Write(uint8_t* p, uint32_t v, const uint8_t*) {
        p[0] = uint8_t(v >> 16);
        p[1] = uint8_t(v >> 8);
        p[2] = uint8_t(v);
    }
};
struct ImgPixR5G6B5 {
    static constexpr uint32_t kBytes = 2;
    static uint32_t Read(const uint8_t* p, const uint32_t*) { return ImgPixFrom565(ImgPixLoad16(p)); }
    static void Write(uint8_t* p, uint32_t v, const uint8_t*) { ImgPixStore16(p, ImgPix565(v)); }
};
// There is no Write here, so a template that writes through this struct does not compile.
struct ImgPixR32F {
    static constexpr uint32_t kBytes = 4;
    // Grey of the low 8 bits of floor(255 f). A negative or not-a-number value
    // reads as 0; values from 2^32 up have no bits below 2^8 left.
    static uint32_t Read(const uint8_t* p, const uint32_t*) {
        float f;
        memcpy(&f, p, 4);
        const float x = 255.0f * f;
        uint32_t g = 0;
        // Both comparisons are false for not-a-number. The test must come before the cast, since
        // converting an out-of-range float to an integer is undefined. Values above 1 wrap: f = 2
        // gives 510, whose low byte is 254.
        if (x >= 0.0f && x < 4294967296.0f)
            g = uint32_t(x) & 0xFF;
        return ImgPixArgb(255, g, g, g);
    }
};
struct ImgPixA8L8 {
    static constexpr uint32_t kBytes = 2;
    static uint32_t Read(const uint8_t* p, const uint32_t*) { return ImgPixArgb(p[1], p[0], p[0], p[0]); }
    static void Write(uint8_t* p, uint32_t v, const uint8_t*) {
        p[0] = uint8_t(ImgPixLuma(v));
        p[1] = uint8_t(ImgPixA(v));
    }
};
struct ImgPixA4L4 {
    static constexpr uint32_t kBytes = 1;
    static uint32_t Read(const uint8_t* p, const uint32_t*) {
        // Luminance is the low nibble and alpha the high one: 0x3C reads as alpha 0x33 and grey
        // 0xCC.
        const uint32_t l = ImgPixUp4(p[0] & 0xF);
        return ImgPixArgb(ImgPixUp4(p[0] >> 4), l, l, l);
    }
    static void Write(uint8_t* p, uint32_t v, const uint8_t*) {
        p[0] = uint8_t(ImgPixDn4(ImgPixA(v)) << 4 | ImgPixDn4(ImgPixLuma(v)));
    }
};
struct ImgPixI8 {
    static constexpr uint32_t kBytes = 1;
    // The byte fills all four channels, alpha included, so 0x80 reads as 0x80808080. Write keeps
    // only the luminance, and the incoming alpha is lost.
    static uint32_t Read(const uint8_t* p, const uint32_t*) { return p[0] * 0x01010101u; }
    static void Write(uint8_t* p, uint32_t v, const uint8_t*) { p[0] = uint8_t(ImgPixLuma(v)); }
};
struct ImgPixL8 {
    static constexpr uint32_t kBytes = 1;
    static uint32_t Read(const uint8_t* p, const uint32_t*) { return 0xFF000000u | p[0] * 0x010101u; }
    static void Write(uint8_t* p, uint32_t v, const uint8_t*) { p[0] = uint8_t(ImgPixLuma(v)); }
};
struct ImgPixA8 {
    static constexpr uint32_t kBytes = 1;
    // The colour reads as white. The cast comes before the shift because a byte of 128 or more,
    // promoted to int, would be shifted into the sign bit.
    static uint32_t Read(const uint8_t* p, const uint32_t*) { return uint32_t(p[0]) << 24 | 0xFFFFFF; }
    static void Write(uint8_t* p, uint32_t v, const uint8_t*) { p[0] = uint8_t(ImgPixA(v)); }
};
struct ImgPixP8 {
    static constexpr uint32_t kBytes = 1;
    // palette must be present and reach the largest index used; nothing checks it here.
    static uint32_t Read(const uint8_t* p, const uint32_t* palette) { return palette[p[0]]; }
    static void Write(uint8_t* p, uint32_t v, const uint8_t* lookup) { p[0] = ImgPixPaletteIndex(v, lookup); }
};
struct ImgPixV8U8 {
    static constexpr uint32_t kBytes = 2;
    static uint32_t Read(const uint8_t* p, const uint32_t*) {
        // Flipping the top bit turns a signed byte into an offset one: -128 reads as 0, 0 as 128
        // and 127 as 255. Blue and alpha are constants, and Write drops them.
        return ImgPixArgb(255, p[0] ^ 0x80u, p[1] ^ 0x80u, 255);
    }
    static void Write(uint8_t* p, uint32_t v, const uint8_t*) {
        p[0] = uint8_t(ImgPixR(v) ^ 0x80);
        p[1] = uint8_t(ImgPixG(v) ^ 0x80);
    }
};
struct ImgPixA8B8G8R8 {
    static constexpr uint32_t kBytes = 4;
    static uint32_t Read(const uint8_t* p, const uint32_t*) { return ImgPixSwapRB(ImgPixLoad32(p)); }
    static void Write(uint8_t* p, uint32_t v, const uint8_t*) { ImgPixStore32(p, ImgPixSwapRB(v)); }
};
