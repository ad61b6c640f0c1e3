// Generated terrain tiles: the ground's tile art drawn in code from a readable
// list ("Content/Terrain/tiles.txt": file id, name, pattern and base colour a
// line) as the raw DXT3 256 x 256 DDS images the file servers deliver; the
// client turns each into its tile file on first use.
//
// Each 128 x 128 quadrant of a tile carries the full colour, its alpha in
// the coverage shape the terrain's corner masks read it as: quadrant 0 the
// lower half, 1 the top-right corner, 2 the left half, 3 the bottom-right
// corner (the terrain turns them by 180 degrees for the other corners), so
// that a cell where tiles meet shows each corner's tile around its corner.
//
// The archive build writes every listed tile under its file id; a terrain
// section names its tiles by the list's names.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr const char* CONTENT_TERRAIN_TILE_SOURCE = "Content/Terrain/tiles.txt";
constexpr uint32_t CONTENT_TERRAIN_TILE_SIDE = 256;

enum ContentTilePattern : uint8_t {
    CONTENT_TILE_GRASS = 0,  // blades over a mottled ground
    CONTENT_TILE_EARTH = 1,  // clods and pebbles
    CONTENT_TILE_ROCK = 2,   // cracked stone
    CONTENT_TILE_SAND = 3,   // soft ripples
};

struct ContentTerrainTileArt {
    uint32_t fileId = 0;
    std::string name;
    uint8_t pattern = CONTENT_TILE_GRASS;
    uint8_t rgb[3] = {};
};

// Reads the list: one tile a line ("0x100600 outpost-turf grass 78 112 52"),
// "#" comments. False with the line and a reason.
bool ContentTerrainTilesParse(const std::string& text, std::vector<ContentTerrainTileArt>* tiles,
                              std::string* error);
bool ContentTerrainTilesLoad(const std::string& path, std::vector<ContentTerrainTileArt>* tiles, std::string* error);

// The A8R8G8B8 pixels of the tile, rows from the top (256 x 256).
std::vector<uint32_t> ContentTerrainTilePixels(const ContentTerrainTileArt& tile);
// The DDS file (DXT3, 256 x 256, one level) of the tile; the same tile
// gives the same bytes.
std::vector<uint8_t> ContentMakeTerrainTile(const ContentTerrainTileArt& tile);
