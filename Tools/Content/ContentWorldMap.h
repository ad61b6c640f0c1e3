// Generated world-map pictures: a continent described in a readable source
// ("Content/WorldMap/world<N>.txt": the sea's colour, land polygons, regions
// and towns in map units) is painted deterministically into the tiles the
// world tables name for that continent:
//
//   parchment   the painted overview, one DXT1 tile of the world's tile size
//               per parchment cell;
//   satellite   the explored layer, DXT3 tiles (colour only: the client
//               writes the alpha from the explored cells), 8 map units a
//               texel for a continent of 4 chunks across;
//   chunks      the detailed pictures, 512 x 512 DXT1, one texel a map unit,
//               for every chunk the table lists.
//
// Beside them the map view's own art: the coverage ramp, the detail, the
// trail and the quest marker halves.
//
// Source statements, one a line, "#" comments:
//   world N
//   sea R G B
//   land R G B x y x y ...         a land polygon (at least three points)
//   region NAME R G B x y x y ...  painted over the land inside its polygon
//   town NAME x y                  a dot
// Names are single words ("Cinderfold_Outpost"); underscores read as
// spaces where a name is shown.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr const char* CONTENT_WORLD_MAP_SOURCE = "Content/WorldMap";

struct ContentWorldPolygon {
    std::string name;
    uint8_t rgb[3] = {};
    std::vector<float> points;  // x, y pairs in map units
    float box[4] = {};          // x0, y0, x1, y1 round the points
};

struct ContentWorldTown {
    std::string name;
    float x = 0, y = 0;
};

struct ContentWorldMap {
    uint32_t world = 0;
    uint8_t sea[3] = {40, 70, 100};
    std::vector<ContentWorldPolygon> lands, regions;
    std::vector<ContentWorldTown> towns;
};

// False with the line and a reason.
bool ContentWorldMapParse(const std::string& text, ContentWorldMap* map, std::string* error);

// The painted colour (0xFFRRGGBB) at a point in map units.
uint32_t ContentWorldMapColor(const ContentWorldMap& map, float x, float y);

struct ContentWorldMapFile {
    uint32_t fileId;
    std::string what;
    std::vector<uint8_t> bytes;
};
// Every tile of the map's world and the view's own art, as DDS files; false
// with a reason for a world without tiles.
bool ContentWorldMapMakeFiles(const ContentWorldMap& map, std::vector<ContentWorldMapFile>* files,
                              std::string* error);
// Every world source under the folder, by name order.
bool ContentWorldMapCollect(const std::string& folder, std::vector<ContentWorldMap>* maps, std::string* error);
