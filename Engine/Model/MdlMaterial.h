// Conversion of the material codes of model files (blend flags, texture
// flags, texture operations, shading kinds, blit ids, special texture
// coordinate sources) into the renderer's codes. Model geometry loading and
// the model effects file share them.
#pragma once

#include <cstdint>

struct MdlBlendFlags {
    uint32_t render;
    uint32_t layer;
};
MdlBlendFlags MdlConvertBlend(uint8_t blend);
uint32_t MdlConvertTexFlags(uint32_t flags);
uint32_t MdlConvertTexOp(uint32_t op);
uint32_t MdlConvertShading(uint32_t kind);
// blitByteSet: the geometry stores blit ids; texIndex: the same shader's or
// slot's texture index byte (bit 7: a cube texture).
uint32_t MdlConvertBlitId(uint8_t blit, uint8_t texIndex, bool blitByteSet);
// -1, -2 and -3 stay; other negative sources are refused (false).
bool MdlConvertTexArray(int32_t source, int32_t* out);
uint32_t MdlConvertObstacleType(uint32_t type);
