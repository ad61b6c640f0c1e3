// The pieces of a cape texture that do not depend on the guild tables: the
// colour adjustment each tabard pattern is drawn with and where the emblem
// goes on the cape texture (blit id 2). The guild's record comes from the
// server, so its pattern is checked here. Game thread only.
#pragma once

#include <cstdint>

#include "Game/Const/ConstItem.h"

constexpr uint32_t COMPOSITE_CAPE_PATTERNS = 13;  // patterns 1..13; 0 is none

// The colour adjustment of a tabard pattern. False for pattern 0 (none) and,
// logged, for a pattern outside 1..13: the cape is drawn without a pattern.
bool CompositeCapePatternAdjust(uint32_t pattern, ConstColorAdjust* out);
// The x of the emblem on the cape texture at a resolution: two thirds of the
// texture's width, down to a multiple of 4, less the emblem's 64 texels,
// halved at half resolution (y is 0).
uint32_t CompositeCapeEmblemX(unsigned resolution);
