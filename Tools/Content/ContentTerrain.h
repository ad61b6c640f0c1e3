// Generated terrain: the Terrain chunk of a map, written from a readable
// terrain section ("Content/Maps/<name>.terrain"). The section gives the
// size in chunks, the heights (flat, a formula of hills, a plateau, a 50
// degree cliff band and a basin below z = 0, or a small 16-bit PGM
// upsampled) with hills and walls placed on them in world units, the tiles and how they are laid out, and the light. The kit
// bakes the shadows by marching toward the sun over the heights.
//
// The map writer calls it for the Terrain chunk; the tests read the bloated
// form and the heights the client's decoder will yield beside it.
#pragma once

#include "Base/Rtl/Math.h"
#include "Engine/Map/Terrain/TrnDataWrite.h"

#include <cstdint>
#include <string>
#include <vector>

struct ContentTerrainTile {
    std::string name;  // the texture file it draws
    uint8_t type = 0;  // below 128
    uint8_t byte = 0;  // below 128
};

// A rounded hill: the ground rises by height at the centre, falling off over
// the radius (world units).
struct ContentTerrainHill {
    float x = 0, y = 0, radius = 1, height = 0;
};

// A wall: the ground within half the thickness of the segment stands height
// above what lies under it.
struct ContentTerrainWall {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0, thickness = 1, height = 0;
};

struct ContentTerrainSpec {
    uint32_t chunks[2] = {1, 1};
    std::string heights = "flat";  // flat, formula or pgm
    float flatZ = 0;
    uint32_t seed = 1;
    std::string pgmPath;              // read relative to the section's folder
    float pgmScale = 1, pgmOffset = 0;
    std::vector<ContentTerrainTile> tiles;
    std::vector<ContentTerrainHill> hills;
    std::vector<ContentTerrainWall> walls;
    std::vector<float> bands;       // tile i where z lies below the i-th band (higher ground first)
    int32_t cliffTile = -1;         // where the ground is steeper than cliffDegrees
    float cliffDegrees = 45;
    float elevationDegrees = 40, ambient = 0.55f, diffuse = 0.7f;
    uint8_t shadowRgb[3] = {0, 0, 0};
    float viewDistance = 24576;
    bool hasShine = false;
    float shine[4] = {};  // normal scale, height, scale, strength
};

struct ContentTerrain {
    MathRect rect = {};                  // the map rectangle: the size in samples times 96
    TrnStripSource source;               // the layers as written
    std::vector<std::string> tileNames;  // the dependency list, in tile order
    std::vector<uint8_t> stripped;       // what the file servers deliver
    std::vector<uint8_t> bloated;        // what the client stores
    std::vector<float> heights;          // what the client's decoder yields, chunk-major
};

// Reads a terrain section: one setting a line, "#" comments. False with the
// line and a reason.
bool ContentTerrainParse(const std::string& text, const std::string& folder, ContentTerrainSpec* spec,
                         std::string* error);
// Lays the tile grid (w x h tile numbers, row by row) so that every cell
// draws whole: three or four kinds of ground in one cell lose a layer, so
// the rarest kind of such a cell takes the tile of its commonest until all
// fit. False, with the error, for a grid of another size, a tile number
// past the list, or when no number of passes gets there.
bool ContentTerrainFitCellLayers(uint32_t w, uint32_t h, const std::vector<ContentTerrainTile>& tiles,
                                 std::vector<float>* tileRows, std::string* error);
// Generates the layers and writes both payloads.
bool ContentTerrainBuild(const ContentTerrainSpec& spec, ContentTerrain* out, std::string* error);
// Reads and builds Content/Maps/<name>.terrain.
bool ContentTerrainLoad(const std::string& path, ContentTerrain* out, std::string* error);
