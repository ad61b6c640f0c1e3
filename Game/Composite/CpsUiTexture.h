// Interface pictures of items and composite pieces: the picture a model
// file carries for the interface, dyed through its mask with the item's
// colour when it has one. Item icons, the equipment doll and the dye
// windows show them. Ids and item data come from the server: a composite
// id without geometry gives a white texture, a model without a picture
// (or with a mask but no picture) the default item picture, each logged.
// Game thread only.
#pragma once

#include <cstdint>

#include "Engine/Gr/GrTypes.h"

constexpr uint32_t COMPOSITE_UI_DEFAULT_PICTURE = 54560;
constexpr uint32_t COMPOSITE_UI_DEFAULT_MASK = 54561;
constexpr uint32_t COMPOSITE_UI_TEXTURE_FLAGS = 112;
constexpr uint32_t COMPOSITE_UI_DYED_SIDE = 64;

// The picture of a model file, or with ITEM_FLAG_COMPOSITE in itemFlags of
// a composite id (its geometry for the current character's sex, sex 0
// without one). The caller closes the texture.
HGrTexture CompositeLoadUiTexture(uint32_t fileId, uint32_t itemFlags);
// The same dyed with an item colour and tint, in the new colour encoding.
HGrTexture CompositeLoadUiTextureDyed(uint32_t fileId, uint32_t itemFlags, uint32_t colour, uint32_t tint);
// The picture of an item the item client knows, with its dye; null
// (logged) for an item it does not know.
HGrTexture CompositeLoadItemUiTexture(uint32_t itemId);
