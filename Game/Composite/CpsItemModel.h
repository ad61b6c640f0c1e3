// The model of one armour piece alone, as an item lying on the ground shows
// it: the piece's own model file where its record names one for both sexes,
// else the piece's geometry on the skeleton of its profession, painted at
// half resolution with the item's dye.
#pragma once

#include <cstdint>

#include "Base/Rtl/Math.h"
#include "Engine/Model/MdlInst.h"

class CICompositePlayer;

// A new model of the composite item itemId, for the sex of player (sex 0
// when null). Null, with a log line, for an item the item client does not
// know, one that is not an armour piece, or a piece without geometry or
// skeleton: the item is then shown without a model.
HModel CompositeBuildItemModel(const CICompositePlayer* player, uint32_t itemId, const MathVec3& position);
