// Generated UI art: the pictures the UI loads by file id (highlight rims,
// window frame and banner, bullet, key caps, gamepad buttons, the loading
// strip), drawn in code from a readable source ("Content/Art/ui.art", one
// picture per line: file id, size, kind and colours) and written as OTEX
// files (DXT5 with the whole mip chain) through the client's own codec.
#pragma once

#include "Tools/Content/ContentTexture.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

constexpr const char* CONTENT_ART_SOURCE = "Content/Art/ui.art";
// The game controls' skins, fills and small pictures, in the same syntax.
constexpr const char* CONTENT_CONTROLS_ART_SOURCE = "Content/Art/controls.art";
// The maps' skies: colour ramps, clouds and suns.
constexpr const char* CONTENT_SKY_ART_SOURCE = "Content/Art/sky.art";
// The zones' plants: grass tufts, needles and leaves.
constexpr const char* CONTENT_PLANT_ART_SOURCE = "Content/Art/plants.art";
constexpr const char* CONTENT_ART_SOURCES[] = {CONTENT_ART_SOURCE, CONTENT_CONTROLS_ART_SOURCE,
                                               CONTENT_SKY_ART_SOURCE, CONTENT_PLANT_ART_SOURCE};

struct ContentArt {
    uint32_t fileId;
    uint32_t width, height;
    std::vector<uint32_t> pixels;  // ARGB, rows from the top
    bool icon = false;             // drawn by an "icons" line
};

// Reads the source and draws every picture. False with a reason naming the
// line for a bad size (not a power of two of at least 4, or taller than
// wide), an unknown kind, a colour that is not 8 hex digits, or cells that
// do not fit.
// A line "icons <width>x<height> <table> <column> <ink> [<rows>]" draws one
// icon per file id in that column of a game table (read through readTable,
// by its path in the checkout), or of its first rows, each in one of
// sixteen colours with its id's last four digits; without readTable such
// lines are passed over (the other pictures are read all the same).
using ContentArtTableFunc = std::function<bool(const std::string& path, std::string* text)>;
bool ContentParseArtSource(const std::string& source, std::vector<ContentArt>* arts, std::string* error,
                           const ContentArtTableFunc& readTable = nullptr);
// Every source of CONTENT_ART_SOURCES under the checkout's root, each file id
// drawn once over all of them.
bool ContentReadArtSources(const std::string& sourceRoot, std::vector<ContentArt>* arts, std::string* error);
// The OTEX file of a picture; empty when it cannot be written.
// A cache (ContentTexture.h) shared over the pictures of a build spares
// encoding the blocks they repeat.
std::vector<uint8_t> ContentWriteArt(const ContentArt& art, ContentBlockCache* cache = nullptr);
