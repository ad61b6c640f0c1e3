// The pieces of a cape texture (see CpsCape.h).
#include "Game/Composite/CpsCape.h"

#include <algorithm>

#include "Base/Rtl/Log.h"
#include "Engine/Gr/GrTexture.h"
#include "Engine/Gr/GrTextureMod.h"
#include "Game/Composite/CpsCache.h"
#include "Game/Const/ConstAccount.h"
#include "Game/Guild/GuildCli.h"

namespace {

// Brightness, contrast, hue, saturation and lightness of patterns 1..13.
constexpr ConstColorAdjust kPatterns[COMPOSITE_CAPE_PATTERNS] = {
    {{0.15f, 0.6f, 0.0f, 0.0f, 1.0f}},  {{0.15f, 1.0f, 0.8f, 0.65f, 1.0f}}, {{0.15f, 1.0f, 0.6f, 0.9f, 0.4f}},
    {{0.15f, 0.9f, 0.0f, 0.9f, 0.35f}}, {{0.15f, 1.0f, 3.8f, 0.8f, 0.5f}},  {{0.15f, 0.8f, 2.2f, 0.6f, 0.7f}},
    {{0.15f, 0.5f, 5.0f, 1.0f, 0.2f}},  {{0.15f, 1.0f, 0.5f, 0.8f, 0.7f}},  {{0.15f, 0.0f, 0.0f, 0.0f, 0.0f}},
    {{0.3f, 0.8f, 0.0f, 0.0f, 1.0f}},   {{0.15f, 1.0f, 5.8f, 0.7f, 0.6f}},  {{0.3f, 1.0f, 0.0f, 0.0f, 1.0f}},
    {{0.9f, 1.0f, 2.8f, 0.9f, 1.0f}},
};
constexpr unsigned kCapeBlitId = 2;
constexpr uint32_t kEmblemWidth = 64;
constexpr uint32_t kTeamColours = 7;
constexpr uint32_t kGuildColours = 256;
constexpr float kTrimDarkening = 0.25f;

void Adjust(HGrTexture texture, const float v[5]) {
    GrTextureAdjustColors(texture, v[0], v[1], v[2], v[3], v[4]);
}

// The five adjustment values of a tabard colour byte; false (logged) for a
// value from the server that is no colour.
bool GuildColour(uint32_t packed, const char* what, float out[5]) {
    if (packed < kGuildColours && ConstColorGetGuildColorPacked(packed, out))
        return true;
    LogWrite(LOG_ERROR, "Composite: tabard %s colour %u is not a guild colour; left out", what, packed);
    return false;
}

// A cached picture of a guild table's file (null and logged when it cannot
// be had); the caller closes it.
HGrTexture Picture(uint32_t fileId, unsigned resolution, const char* what) {
    if (!fileId)
        return nullptr;
    HGrTexture texture =
        CompositeCacheGetTexture(fileId, resolution ? COMPOSITE_CACHE_REDUCED : COMPOSITE_CACHE_FULL, nullptr);
    if (!texture)
        LogWrite(LOG_ERROR, "Composite: the cape's %s picture %u cannot be had", what, fileId);
    return texture;
}

// Lays a picture over the cape at pos: a recoloured copy, its alpha's lower
// half stretched to the whole range, is blended over the cape's colours by
// it. The cape keeps its own alpha (its outline is the background's).
void Overlay(HGrTexture dest, Coord2u pos, HGrTexture picture, const float colour[5]) {
    HGrTexture work = GrTextureClone(picture);
    if (!work)
        return;
    Adjust(work, colour);
    GrTextureUnpack(work, 1);
    GrTextureBltFull(dest, pos, work, GR_BLT_BLEND | GR_BLT_PRESERVE_DEST_ALPHA);
    GrTextureClose(work);
}

}  // namespace

bool CompositeCapePatternAdjust(uint32_t pattern, ConstColorAdjust* out) {
    if (!pattern)
        return false;
    if (pattern > COMPOSITE_CAPE_PATTERNS) {
        LogWrite(LOG_ERROR, "Composite: tabard pattern %u is not one of 1..%u; the cape is drawn without it",
                 pattern, COMPOSITE_CAPE_PATTERNS);
        return false;
    }
    *out = kPatterns[pattern - 1];
    return true;
}

uint32_t CompositeCapeEmblemX(unsigned resolution) {
    const uint32_t width = ConstCompositeGetDims(kCapeBlitId).width;
    const uint32_t x = (2 * width / 3) & ~3u;
    return (x > kEmblemWidth ? x - kEmblemWidth : 0) / (resolution ? 2 : 1);
}

bool CompositeBuildCapeTexture(HGrTexture dest, unsigned resolution, uint32_t teamColorId, const GuildCape* tabard) {
    if (!dest)
        return false;
    if (!teamColorId && !tabard) {
        LogWrite(LOG_ERROR, "Composite: a cape needs a team colour or a tabard");
        return false;
    }
    // A team colour beyond the table reads as its last.
    const float* team = teamColorId ? ConstColorGetTeamColorAdjust(teamColorId > kTeamColours ? kTeamColours
                                                                                             : teamColorId)
                                    : nullptr;
    // Styles beyond their tables read as their first entries.
    const ConstGuildShape* shape = ConstGuildGetShape(tabard ? tabard->backgroundStyle : 0);
    HGrTexture background = Picture(shape->fileId[0], resolution, "background");
    if (!background)
        return false;
    GrTextureBltFull(dest, {0, 0}, background, 0);
    float colour[5];
    if (team)
        Adjust(dest, team);
    else if (GuildColour(tabard->backgroundColor, "background", colour))
        Adjust(dest, colour);
    if (tabard) {
        // The trim: the background's picture with the trim's alpha, in the
        // trim colour (a team's a shade darker).
        if (HGrTexture trim = Picture(*ConstGuildGetPattern(tabard->trimStyle), resolution, "trim")) {
            bool coloured = false;
            if (team) {
                std::copy(team, team + 5, colour);
                colour[0] -= kTrimDarkening;
                coloured = true;
            } else {
                coloured = GuildColour(tabard->trimColor, "trim", colour);
            }
            HGrTexture work = coloured ? GrTextureClone(background) : nullptr;
            if (work) {
                GrTextureBltFull(work, {0, 0}, trim, GR_BLT_PRESERVE_DEST_RGB);
                Adjust(work, colour);
                GrTextureBltFull(dest, {0, 0}, work, GR_BLT_BLEND | GR_BLT_PRESERVE_DEST_ALPHA);
                GrTextureClose(work);
            }
            GrTextureClose(trim);
        }
        ConstColorAdjust pattern;
        if (CompositeCapePatternAdjust(tabard->pattern, &pattern))
            if (HGrTexture picture = Picture(shape->fileId[1], resolution, "pattern")) {
                Overlay(dest, {0, 0}, picture, pattern.v);
                GrTextureClose(picture);
            }
        if (HGrTexture emblem = Picture(*ConstGuildGetEmblemFileId(tabard->emblem), resolution, "emblem")) {
            if (GuildColour(tabard->emblemColor, "emblem", colour))
                Overlay(dest, {CompositeCapeEmblemX(resolution), 0}, emblem, colour);
            GrTextureClose(emblem);
        }
    }
    GrTextureClose(background);
    return true;
}
