// Modifying textures created with GR_TEXTURE_ENABLE_MODIFICATION: blits
// from other textures, colour adjustment, removal of the top mip level and
// alpha unpacking. A change runs at once when nothing stands in its way;
// otherwise it becomes a record in the texture's queue. Queues keep the order
// of changes per texture and across textures (a blit waits until its source
// has finished its own earlier changes), wait for images still being loaded,
// and are worked off under a per-frame budget of work units so that a burst
// of changes spreads over several frames.
//
// Work units: a colour adjustment 1, an unpack 1, an alpha-blended blit 1
// when both source sides are at most 64 and 10 otherwise; other blits,
// copies and level removals nothing. Game thread only.
#pragma once

#include "Engine/Gr/GrTexture.h"
#include "Engine/Gr/Img/ImgBltKernel.h"

#include <cstdint>

// Blit flags are the image library's (GR_BLT_PRESERVE_DEST_ALPHA,
// GR_BLT_PRESERVE_DEST_RGB); blending over the destination by the source's
// alpha is its GR_BLT_BLEND.
constexpr uint32_t GR_BLT_ALPHA_BLEND = GR_BLT_BLEND;

constexpr uint32_t TEXTURE_MOD_BUDGET = 60;
constexpr uint32_t TEXTURE_MOD_UNLIMITED = 0xFFFFFFFF;

// Identity: 0, 1, 0, 1, 1.
void GrTextureAdjustColors(HGrTexture texture, float brightness, float contrast, float hue, float saturation,
                           float lightness);
// Copies (or with GR_BLT_ALPHA_BLEND blends) the source rectangle
// {x0, y0, x1, y1} of the source's level `levelOffset` to destPos.
void GrTextureBlt(HGrTexture dest, Coord2u destPos, HGrTexture source, const uint32_t sourceRect[4],
                  uint32_t levelOffset, uint32_t flags);
// The whole source (an unbounded rectangle) from level 0.
void GrTextureBltFull(HGrTexture dest, Coord2u destPos, HGrTexture source, uint32_t flags);
// Drops the top level (dimensions halve); update tells the back-ends.
void GrTextureRemoveLevel(HGrTexture texture, uint32_t update);
// Stretches one half of the alpha range (variant 1 the lower, 0 the upper)
// to the whole range.
void GrTextureUnpack(HGrTexture texture, uint32_t variant);

// Limited: TEXTURE_MOD_BUDGET units per frame; else unlimited.
void GrTextureSetModificationBudget(bool limited);
// The device's end of frame: units back to 0.
void GrTextureBeginFrame();
// The per-frame pump: the file loader (GrTextureFile.h), then the queues;
// data whose queues could not finish are tried first next frame.
void GrTextureUpdate();

// Work units spent since the last GrTextureBeginFrame, and the number of
// textures with queued changes; for tests and the performance display.
uint32_t GrTextureModGetUnits();
uint32_t GrTextureModPendingCount();
