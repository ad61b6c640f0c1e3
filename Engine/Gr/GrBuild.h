// Builders of small standard shapes and solid-colour resources: a box, a
// disc, a capped cylinder and a quad as geosets in the vertex format 0x105
// (position, normal, one texture set), and solid-colour block textures and
// materials. The UI, the map windows, terrain, the map, the agent view and
// model instances use them.
//
// Game thread only.
#pragma once

#include "Base/Rtl/Math.h"
#include "Engine/Gr/GrMaterial.h"
#include "Engine/Gr/GrTexture.h"
#include "Engine/Gr/GrTypes.h"

#include <cstdint>

constexpr uint32_t GR_BUILD_FVF = 0x105;

// 26 vertices, 16 triangles; max may not be below min on any axis.
HGrGeoset GrBuildBoxGeoset(const MathVec3& minPoint, const MathVec3& maxPoint);
// rings + 1 vertices facing -z; uv mode 1 maps the disc into 0 .. 1.
HGrGeoset GrBuildDiscGeoset(const MathVec3& centre, float radius, uint32_t rings, uint32_t uvMode);
// A capped cylinder: 4 x rings + 6 vertices, 4 x rings triangles.
HGrGeoset GrBuildCylinderGeoset(MathVec2 centre, float radius, MathVec2 zRange, uint32_t rings);
// 4 vertices at z = depth facing -z; uv mode 1 spans 0 .. 1, else -1 .. 1.
HGrGeoset GrBuildQuadGeoset(const MathRect& rect, float depth, uint32_t uvMode);

// A model of world-space geosets, one material each, placed by the identity
// world transform. It takes the caller's geosets and materials and closes
// them (the model keeps its own references); null when there are none, any
// is null, or the model cannot be made.
HGrModel GrBuildWorldModel(uint32_t count, const HGrGeoset geosets[], const HGrMaterial materials[]);

// A model of the texture on the rectangle of clip space (-1 .. 1, y up),
// its transforms captured as identity so that it lies over the frame
// wherever the camera stands: debug images and pictures of render targets.
// Null when a part cannot be made.
HGrModel GrBuildScreenQuadModel(HGrTexture texture, const MathRect& rect);

// One 4 x 4 block of a colour: DXT1 when its alpha is 0 or 255 (alpha 0:
// all 0xff bytes), else DXT5; *format gets the pixel format.
void GrBuildSolidColorBlock(const uint32_t* argb, uint32_t* format, uint8_t block[16]);
HGrTexture GrBuildSolidColorTexture(const uint32_t* argb);
HGrTexture GrBuildSolidColorTextureEx(const uint32_t* argb, uint32_t textureFlags);
HGrTexture GrBuildSolidColorCubeTexture(const uint32_t* argb, uint32_t textureFlags);
HGrMaterial GrBuildSolidColorMaterialSimple(const uint32_t* argb);
HGrMaterial GrBuildSolidColorMaterial(const uint32_t* argb, uint32_t materialFlags, uint32_t textureFlags);
