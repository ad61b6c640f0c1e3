// Material code tables of model files (see MdlMaterial.h).
#include "Engine/Model/MdlMaterial.h"

#include <initializer_list>

// Translates material codes with stateless functions that use bit tests and small tables and can
// be called in any order. Texture operations, shading kinds and obstacle types outside their range
// become 0, and unusable blit slots become 6. Only MdlConvertTexArray reports a refusal, and it
// then leaves its output untouched.
MdlBlendFlags MdlConvertBlend(uint8_t b) {
    uint32_t render = 0;
    if (b & 0x1)
        render |= 0x80;
    if (b & 0x2)
        render |= 0x20000;
    if (b & 0x4)
        render |= 0x80000;
    if ((b & 0x6) == 0x6)
        render |= 0x40000;
    if (b & 0x8)
        render |= 0x40;
    // Bit 0x2 stays and bits 0x10 and 0x20 move down to 0x4 and 0x8, so 0x32 gives layer 0xE.
    return {render, uint32_t((b & 0x2) | ((b >> 2) & 0xC))};
}

uint32_t MdlConvertTexFlags(uint32_t f) {
    static const uint32_t kMap[][2] = {
        {0x1, 0x1},       {0x2, 0x2},         {0x4, 0x8},       {0x8, 0x20},     {0x10, 0x200000},
        {0x20, 0x40000},  {0x40, 0x800},      {0x80, 0x80},     {0x100, 0x100},  {0x200, 0x200},
        {0x400, 0x400},   {0x800, 0x10},      {0x1000, 0x40},   {0x2000, 0x4000}, {0x4000, 0x8000},
        {0x8000, 0x20000}, {0x10000, 0x80000},
    };
    uint32_t out = 0;
    for (const auto& m : kMap)
        if (f & m[0])
            out |= m[1];
    // Both flags of a pair cancel each other. This runs before the group tests because it can
    // empty a group: 0xD maps to 0x29, loses 0x28, and the remaining 0x1 is then cleared too.
    for (const uint32_t pair : {0x3u, 0x28u, 0x50u})
        if ((out & pair) == pair)
            out &= ~pair;
    // Flags from 0x3 and from 0x78 survive only together, so input 0x1 alone gives 0.
    if (!(out & 0x3))
        out &= ~0x78u;
    if (!(out & 0x78))
        out &= ~0x3u;
    return out;
}

uint32_t MdlConvertTexOp(uint32_t op) {
    static const uint8_t kOps[13] = {0, 3, 4, 5, 7, 8, 13, 14, 1, 2, 9, 10, 6};
    return op < 13 ? kOps[op] : 0;
}

uint32_t MdlConvertShading(uint32_t kind) {
    static const uint8_t kKinds[11] = {0, 1, 2, 3, 4, 5, 5, 5, 11, 11, 15};
    return kind < 11 ? kKinds[kind] : 0;
}

uint32_t MdlConvertBlitId(uint8_t blit, uint8_t texIndex, bool blitByteSet) {
    if (!blitByteSet)
        return 6;
    const uint32_t slot = blit & 0x1F;
    // Slots 1 to 6 become ids 0 to 5. Blit byte 0x22 is slot 2, so id 1, and its 0x20 bit makes
    // the result 0x21.
    uint32_t id = slot == 0 ? 6 : slot <= 6 ? slot - 1 : 6;
    // Slot 5 holds cube textures only.
    if (id == 5 && !(texIndex & 0x80))
        id = 6;
    if (blit & 0x20)
        id += 0x20;
    return id;
}

bool MdlConvertTexArray(int32_t source, int32_t* out) {
    if (source < -3)
        return false;
    *out = source;
    return true;
}

uint32_t MdlConvertObstacleType(uint32_t type) {
    return type <= 3 ? type : 0;
}
