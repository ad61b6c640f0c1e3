// Cube textures: six face images with their mip chains, read-only, created
// from pixels or loaded from DDS cube files. They share the 2-D textures'
// handle key, texture objects, owner rules and change notification, and
// have a file table, pending list and per-frame loader of their own. Faces
// are in the image library's cube order (+X, -X, +Y, -Y, +Z, -Z, as a DDS
// cube map stores them).
#pragma once

#include "Engine/Gr/GrTexture.h"
#include "Engine/Gr/Img/ImgMem.h"

#include <cstdint>

// faces: cube image memory (ImgMem.h) with `levels` levels per face; missing
// levels are generated. GR_TEXTURE_TRANSFER_OWNERSHIP hands the block over.
// GR_TEXTURE_ENABLE_MODIFICATION is not allowed.
HGrTexture GrTextureCubeCreate(ImgCubeTable faces, uint32_t format, Coord2u dims, uint32_t levels,
                               uint32_t flags);
// A DDS cube file by path or file-id path; anything else shows the
// transparent placeholder on all six faces.
HGrTexture GrTextureCubeCreateFromFile(const char16_t path[], uint32_t flags);
// The per-frame loader of cube files (after GrTextureUpdate).
void GrTextureCubeUpdate();
uint32_t GrTextureCubeGetDataCount();

// Back-end callback 33: converts one level of one face into the destination.
bool GrTextureDdiCubeBlt(uint32_t textureId, uint32_t face, void* destBits, uint32_t destFormat,
                         uint32_t destPitch, uint32_t level);
