// Pictures of models for the user interface: container type 5 carries a
// picture of the model (chunk 4003, copied to stream 1 by expansion) and a
// second picture payload (chunk 4010, stream 12). The composite-item
// texture loader turns them into textures here.
#pragma once

#include "Engine/Gr/GrTexture.h"

#include <cstdint>

// Both outputs (each may be null) are set to null first; an output left
// null means there is no such picture. A picture whose image does not
// decode becomes a transparent 4 x 4 placeholder. The textures belong to
// the caller. A disk path gives no second picture.
void ModelLoadPictureTextures(const char16_t path[], HGrTexture* picture, uint32_t pictureFlags, HGrTexture* second,
                              uint32_t secondFlags);

// The picture of a chunk-4003 payload: null when the chunk is not a
// picture ({1, -, 1, offset of the image from 16 to the chunk's size}), the
// decoded image from the stated offset, or the placeholder.
HGrTexture MdlPictureFromChunk(const uint8_t* chunk, uint32_t bytes, uint32_t flags);
