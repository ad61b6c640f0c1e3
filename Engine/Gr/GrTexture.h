// 2-D textures: an image with its mip chain that the renderer hands to the
// graphics back-end. Game code holds a texture through an HGrTexture handle;
// behind it stands a texture object, and behind that the shared texture data
// (GrTextureData.h) with the CPU copy of the pixels. The back-end never gets
// pixels in the command stream: a change frees the texture's id on the
// devices (or sends a changed rectangle), and the back-end pulls the
// description and the pixels through the texture callbacks below.
//
// Loading from files: GrTextureFile.h; modifications: GrTextureMod.h; cube
// textures: GrTextureCube.h. Game thread only.
#pragma once

#include "Engine/Gr/GrDdi.h"
#include "Engine/Gr/GrTypes.h"
#include "Engine/Gr/Img/ImgFmt.h"
#include "Engine/Gr/Img/ImgMem.h"
#include "Engine/Gr/Img/ImgTypes.h"

#include <cstdint>

// Texture flags. Bits not named here travel to the back-end as given.
// DDI_TEXTURE_RENDER_TARGET: the device owns the pixels, there is no CPU
// copy. DDI_TEXTURE_TRANSFER_DEVICE: once uploaded, the device copy is the
// only one and the back-end may drop the CPU copy (textureReleaseBits).
constexpr uint32_t DDI_TEXTURE_RENDER_TARGET = 0x10000;
constexpr uint32_t DDI_TEXTURE_TRANSFER_DEVICE = 0x20000;
constexpr uint32_t GR_TEXTURE_TRANSFER_OWNERSHIP =
    0x1;                                             // the caller hands its pixel block over; never stored
constexpr uint32_t GR_TEXTURE_BLIT_SOURCE = 0x2;     // may be read by blits: the CPU copy stays
constexpr uint32_t GR_TEXTURE_CURSOR = 0x4;          // a mouse-cursor image, 32 x 32
constexpr uint32_t GR_TEXTURE_NO_LOD_SKIP = 0x10;    // the back-end keeps the top level at reduced quality
constexpr uint32_t GR_TEXTURE_NO_MIP_LEVELS = 0x20;  // exactly one level
constexpr uint32_t GR_TEXTURE_ENABLE_MODIFICATION =
    0x40;                                                // blits, colour adjustment, level removal, unpacking
constexpr uint32_t GR_TEXTURE_FORCE_MIP_LEVELS = 0x100;  // keep the caller's level count
constexpr uint32_t GR_TEXTURE_RESIDENT = 0x200;          // a hint for the back-end

constexpr uint32_t GR_CURSOR_DIM = 32;

// Texture kinds of GetType and the textureGetType callback.
constexpr uint32_t DDI_TEXTURE_2D = 0;
constexpr uint32_t DDI_TEXTURE_CUBE = 2;

// The flags a new texture data keeps: ownership transfer dropped; cursors
// and render targets get one level; one level means no level skipping;
// modifiable textures are blit sources.
uint32_t GrTextureNormalizeFlags(uint32_t flags);
// Sides of at least 4 that are powers of two: what textures from pixels,
// files and blank textures must have.
bool GrTextureDimsValid(Coord2u dims);

// A texture of the caller's pixels: bits holds `levels` levels of format;
// missing levels are generated unless GR_TEXTURE_NO_MIP_LEVELS (one level) or
// GR_TEXTURE_FORCE_MIP_LEVELS (the caller's count). With
// GR_TEXTURE_TRANSFER_OWNERSHIP the block (image memory, ImgMem.h) is taken
// over, or copied and freed when its layout is not the texture's.
HGrTexture GrTextureCreate(ImgLevelTable bits, uint32_t format, Coord2u dims, uint32_t levels,
                           uint32_t flags);
// A modifiable texture without pixels; the first blit into it allocates them.
// levels 0 is the full chain (a count needs GR_TEXTURE_FORCE_MIP_LEVELS).
HGrTexture GrTextureCreateBlank(uint32_t format, Coord2u dims, uint32_t levels, uint32_t flags);
// Render targets of any size: A8R8G8B8 with alpha, else X8R8G8B8.
HGrTexture GrTextureCreateRenderTarget(Coord2u dims, bool alpha);
HGrTexture GrTextureCreateRenderTargetFormat(Coord2u dims, uint32_t format, bool resident);
void GrTextureResizeRenderTarget(HGrTexture texture, Coord2u dims, uint32_t format);
// A second handle: on the same texture object for an unmodifiable texture,
// else on a new texture object sharing the data until either is modified.
HGrTexture GrTextureClone(HGrTexture texture);
void GrTextureClose(HGrTexture texture);

// Description as the back-end would see it (blocking until pending loads and
// modifications are done): a texture without pixels is 4 x 4 with one level.
void GrTextureGetInfo(HGrTexture texture, Coord2u* dims, uint32_t* levels, uint32_t* flags);
uint32_t GrTextureGetFormat(HGrTexture texture);
uint32_t GrTextureGetType(HGrTexture texture);
uint32_t GrTextureGetId(HGrTexture texture);
bool GrTextureIsReady(HGrTexture texture);
// Alpha 0..255 of a DXT5 texture's texel at uv (0..1); a level beyond the
// chain samples the last one.
uint32_t GrTextureSampleAlpha(HGrTexture texture, const float uv[2], uint32_t level);
// Writes the texture's pixels with the writer of the path's extension.
uint32_t GrTextureWriteFile(HGrTexture texture, const char16_t path[]);

// Called by the device at every submission: every texture with a changed
// rectangle sends it (DDI_CMD_TEXTURE_REGION) to each device holding it.
void GrTextureFlushRegions();
// Live 2-D texture data, for leak checks in tests and tools.
uint32_t GrTextureGetDataCount();
// Incremented whenever a texture object moves to a new data; collages
// refresh their device ids when it changed.
uint32_t GrTextureGetGeneration();

// Back-end callbacks 30 - 32 and 34 - 37 (GrDdiCallbacks.h); the cube blit,
// entry 33, is in GrTextureCube.h.
void GrTextureDdiReleaseBits(uint32_t textureId);
bool GrTextureDdiBlt(uint32_t textureId, void* destBits, uint32_t destFormat, uint32_t destPitch,
                     uint32_t level);
bool GrTextureDdiBltRect(uint32_t textureId, void* const destBits[], uint32_t destFormat,
                         const uint32_t destPitch[], const uint32_t rect[4], uint32_t levels);
void GrTextureDdiGetInfo(uint32_t textureId, uint32_t* width, uint32_t* height, uint32_t* levels,
                         uint32_t* flags);
bool GrTextureDdiGetFormat(uint32_t textureId, uint32_t index, uint32_t* format, uint32_t* bitsPerPixel);
uint32_t GrTextureDdiGetType(uint32_t textureId);
bool GrTextureDdiExists(uint32_t textureId);

// The device id object of a texture handle (the data behind its texture
// object), for the device's render targets and cursor; null for null.
class CGrIdObject;
CGrIdObject* GrTextureLookupData(HGrTexture texture);
