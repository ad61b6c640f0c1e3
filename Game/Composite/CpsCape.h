// Cape textures (blit id 2): a guild's tabard or a team's colour drawn into
// a composite's cape texture, from the background, trim, pattern and emblem
// pictures the guild tables name; with the colour adjustment each tabard
// pattern is drawn with and where the emblem goes. The guild's record comes
// from the server, so its styles, colours and pattern are checked here.
// Game thread only.
#pragma once

#include <cstdint>

#include "Engine/Gr/GrTypes.h"
#include "Game/Const/ConstItem.h"

struct GuildCape;

constexpr uint32_t COMPOSITE_CAPE_PATTERNS = 13;  // patterns 1..13; 0 is none

// The colour adjustment of a tabard pattern. False for pattern 0 (none) and,
// logged, for a pattern outside 1..13: the cape is drawn without a pattern.
bool CompositeCapePatternAdjust(uint32_t pattern, ConstColorAdjust* out);
// The x of the emblem on the cape texture at a resolution: two thirds of the
// texture's width, down to a multiple of 4, less the emblem's 64 texels,
// halved at half resolution (y is 0).
uint32_t CompositeCapeEmblemX(unsigned resolution);

// Draws the cape into dest (a cape composite texture at the resolution,
// 0 full or 1 half): the background style's picture recoloured by the team
// colour (teamColorId 1..7) or else by the tabard's background colour, then
// with a tabard its trim, pattern and emblem, each recoloured and blended
// over it. Pictures come from the texture cache (their largest level left
// out at half resolution). False, logged, with neither a team colour nor a
// tabard, or when the background picture cannot be had; values of the
// tabard out of range leave out what they name.
bool CompositeBuildCapeTexture(HGrTexture dest, unsigned resolution, uint32_t teamColorId, const GuildCape* tabard);
