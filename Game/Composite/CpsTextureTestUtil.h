// Texture helpers of the composite tests: picture files in the test's
// archive, waiting for the renderer's queued texture changes (and the files
// they wait on, read in the background), and texels read back from
// block-compressed composite textures.
#pragma once

#include <cstdint>
#include <vector>

#include "Engine/Gr/GrTypes.h"
#include "Engine/Gr/Img/ImgTypes.h"

// A TGA file of one colour.
std::vector<uint8_t> TestCompositePictureFile(Coord2u dims, uint32_t colour);
// Writes a file into the default archive; false when it cannot.
bool TestCompositeStore(uint32_t fileId, const std::vector<uint8_t>& bytes);
// Runs texture frames until no change is queued (up to a minute under
// load); false when changes are left.
bool TestCompositeSettleTextures();
// A modifiable in-memory texture of one colour, in the format (converted
// from A8R8G8B8 by the blitter).
HGrTexture TestCompositeSolidTexture(Coord2u dims, uint32_t colour, uint32_t format);
// A texel of level 0, read through an A8R8G8B8 copy of the texture.
uint32_t TestCompositeTexel(HGrTexture texture, uint32_t x, uint32_t y);
