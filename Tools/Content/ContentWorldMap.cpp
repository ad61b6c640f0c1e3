/*
 * Turns a text description of a continent into the picture files of its world map.
 * ContentWorldMapParse reads polygons and towns into a ContentWorldMap, PaintAt answers what lies
 * at a map point, and DetailColor and ParchmentColor turn that answer into two styles of pixel.
 * ContentWorldMapMakeFiles samples those at a different scale for each tile set, encodes every
 * tile as a one-level DDS and appends it to the caller's list. Tiles of a set join without seams
 * because colour depends only on the map position and the world number. The list must be shared
 * between worlds, since it also shows whether the view's common art has been made.
 */
#include "Tools/Content/ContentWorldMap.h"

#include "Base/Rtl/FileId.h"
#include "Tools/Content/ContentFolder.h"
#include "Tools/Content/ContentPolygon.h"
#include "Base/Rtl/TArray.h"
#include "Engine/Gr/Img/ImgDds.h"
#include "Engine/Gr/Img/ImgDxtLevel.h"
#include "Engine/Gr/Img/ImgFmt.h"
#include "Engine/Gr/Img/ImgMem.h"
#include "Game/Const/ConstMission.h"

#include <algorithm>
#include <cstring>
#include <cmath>
#include <functional>
#include <sstream>

namespace {

// The map view's own art (their ids are the view's).
constexpr uint32_t FILE_COVERAGE_RAMP = 52024;
constexpr uint32_t FILE_DETAIL = 72168;
constexpr uint32_t FILE_TRAIL = 66630;
constexpr uint32_t FILE_MARKERS = 111829;
constexpr uint32_t FILE_ARROW = 23867;  // the map window's player arrow

// Serves both as the texels along a chunk tile and as the map units it covers, so chunks are drawn
// at one texel per unit.
constexpr uint32_t CHUNK_SIDE = 512;
constexpr float COAST_WIDTH = 5;  // map units of the darker shore line
constexpr float TOWN_RADIUS = 9;

// A repeatable pseudo-random value in 0..1 for a lattice point. Coordinates are cast to unsigned
// so that negative ones and overflowing products wrap in a defined way; the low 16 bits of the mix
// become the result.
float Hash(int32_t x, int32_t y, uint32_t seed) {
    uint32_t h = seed * 0x9E3779B1u ^ uint32_t(x) * 0x85EBCA77u ^ uint32_t(y) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return float(h & 0xFFFF) / 65535.0f;
}

// Value noise over cells of `cell` map units, 0..1.
float Noise(float x, float y, float cell, uint32_t seed) {
    const float fx = x / cell, fy = y / cell;
    // floor and not a plain cast, which would round towards zero: -0.5 must land in cell -1 for tx
    // to stay within 0..1.
    const int32_t ix = int32_t(std::floor(fx)), iy = int32_t(std::floor(fy));
    const float tx = fx - float(ix), ty = fy - float(iy);
    // Smoothed weights with zero slope at both ends, so cell borders do not show as creases; t =
    // 0.25 becomes about 0.156.
    const float sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    const float a = Hash(ix, iy, seed), b = Hash(ix + 1, iy, seed);
    const float c = Hash(ix, iy + 1, seed), d = Hash(ix + 1, iy + 1, seed);
    // Blends along x on the upper and lower cell edge, then between the two results along y.
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

// Distance from a point to the outline of a polygon stored as x, y pairs, the same inside and
// outside. Squared distances are compared and the root is taken once at the end. Without points
// the result is a huge distance.
float EdgeDistance(const std::vector<float>& p, float x, float y) {
    float best = 1e30f;
    const size_t n = p.size() / 2;
    // j trails i and starts at the last point, so the closing edge is measured too.
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const float ax = p[2 * j], ay = p[2 * j + 1], bx = p[2 * i], by = p[2 * i + 1];
        const float dx = bx - ax, dy = by - ay;
        const float len2 = dx * dx + dy * dy;
        // Position of the nearest point along the edge; two equal points would divide by zero and
        // use 0 instead. For the edge (0, 0) to (10, 0) and the point (13, 4), t = 1.3 is clamped
        // to 1 and the distance is 5.
        float t = len2 > 0 ? ((x - ax) * dx + (y - ay) * dy) / len2 : 0;
        t = std::clamp(t, 0.0f, 1.0f);
        const float ex = ax + t * dx - x, ey = ay + t * dy - y;
        best = std::min(best, ex * ex + ey * ey);
    }
    return std::sqrt(best);
}

// Rounds and clamps each channel, so callers may brighten beyond 255 without spilling into the
// neighbouring channel. Alpha is always 255.
uint32_t Pack(float r, float g, float b) {
    auto c = [](float v) { return uint32_t(std::clamp(std::lround(v), 0L, 255L)); };
    return 0xFF000000u | c(r) << 16 | c(g) << 8 | c(b);
}

// Fills box as least x, least y, greatest x, greatest y. It needs at least one point, which
// ReadPoints ensures; PaintAt relies on the box to skip polygons.
void Bound(ContentWorldPolygon* polygon) {
    float* b = polygon->box;
    b[0] = b[2] = polygon->points[0];
    b[1] = b[3] = polygon->points[1];
    for (size_t i = 0; i < polygon->points.size(); i += 2) {
        b[0] = std::min(b[0], polygon->points[i]), b[2] = std::max(b[2], polygon->points[i]);
        b[1] = std::min(b[1], polygon->points[i + 1]), b[3] = std::max(b[3], polygon->points[i + 1]);
    }
}

// Whether the point lies within margin of the polygon's box.
bool NearBox(const ContentWorldPolygon& polygon, float x, float y, float margin) {
    const float* b = polygon.box;
    return x >= b[0] - margin && x <= b[2] + margin && y >= b[1] - margin && y <= b[3] + margin;
}

// The flat colour of a point: sea, land or region, shore and town ink.
struct Paint {
    float rgb[3];
    // Selects the noise strength in DetailColor, and the wash and hatching in ParchmentColor.
    bool land;
    float shore;  // 1 on the coast line, 0 away from it
    bool town;
};

// Later polygons paint over earlier ones, so the order of statements in the text is the drawing
// order. Regions colour only points already found to be land, and so cannot spill into the sea.
Paint PaintAt(const ContentWorldMap& map, float x, float y) {
    Paint p = {{float(map.sea[0]), float(map.sea[1]), float(map.sea[2])}, false, 0, false};
    for (const ContentWorldPolygon& land : map.lands) {
        // The margin keeps sea points near the coast, which need the shore line although they are
        // outside the polygon.
        if (!NearBox(land, x, y, COAST_WIDTH))
            continue;
        if (ContentPolygonInside(land.points, x, y)) {
            p.land = true;
            for (int i = 0; i < 3; ++i)
                p.rgb[i] = land.rgb[i];
        }
        // Measured for points on either side of the edge, so the shore line darkens land and sea
        // alike. With a width of 5, a distance of 2 gives 0.6; where several coasts are near, the
        // strongest counts.
        const float d = EdgeDistance(land.points, x, y);
        if (d < COAST_WIDTH)
            p.shore = std::max(p.shore, 1 - d / COAST_WIDTH);
    }
    if (p.land)
        for (const ContentWorldPolygon& region : map.regions)
            if (NearBox(region, x, y, 0) && ContentPolygonInside(region.points, x, y))
                for (int i = 0; i < 3; ++i)
                    p.rgb[i] = region.rgb[i];
    for (const ContentWorldTown& town : map.towns) {
        const float dx = x - town.x, dy = y - town.y;
        if (dx * dx + dy * dy < TOWN_RADIUS * TOWN_RADIUS)
            p.town = true;
    }
    return p;
}

// The detailed picture: the flat colours with ground noise at two scales.
uint32_t DetailColor(const ContentWorldMap& map, float x, float y) {
    const Paint p = PaintAt(map, x, y);
    // Towns are a flat colour, without noise or shore shading.
    if (p.town)
        return Pack(150, 60, 40);
    // The weights add up to 1, so n stays in 0..1. The second layer has another seed so that the
    // two patterns are unrelated.
    const float n = Noise(x, y, 24, map.world) * 0.6f + Noise(x, y, 5, map.world + 7) * 0.4f;
    // Land varies between 0.8 and 1.2 of its colour, the sea only between 0.9 and 1.1.
    const float k = p.land ? 0.8f + 0.4f * n : 0.9f + 0.2f * n;
    // At the coast line itself 0.55 of the brightness is left: a channel of 200 with n = 1 on land
    // becomes 240, then 132.
    const float s = 1 - 0.45f * p.shore;
    return Pack(p.rgb[0] * k * s, p.rgb[1] * k * s, p.rgb[2] * k * s);
}

// The parchment: the same shapes in ink and wash on aged paper.
uint32_t ParchmentColor(const ContentWorldMap& map, float x, float y) {
    const Paint p = PaintAt(map, x, y);
    const float paper = 0.92f + 0.08f * Noise(x, y, 60, map.world + 3);
    float r = 226 * paper, g = 208 * paper, b = 164 * paper;
    const float wash = p.land ? 0.25f : 0.45f;
    // Moves the paper colour part of the way to the map's colour: a quarter on land, nearly half
    // at sea.
    r += (p.rgb[0] - r) * wash, g += (p.rgb[1] - g) * wash, b += (p.rgb[2] - b) * wash;
    if (!p.land && std::fmod(y + 6 * std::sin(x / 40), 28.0f) < 1.5f)
        r *= 0.85f, g *= 0.88f, b *= 0.92f;  // the sea's hatching
    // A town counts as full ink, which replaces the wash with the ink colour entirely; the shore
    // fades into it.
    const float ink = std::max(p.shore, p.town ? 1.0f : 0.0f);
    return Pack(r + (70 - r) * ink, g + (52 - g) * ink, b + (34 - b) * ink);
}

// Draws a square picture and returns it as a DDS file with a single level, or nothing when
// allocation or writing fails. For block formats side must be a multiple of 4, because the row
// pitch is side / 4 blocks with no rounding up.
std::vector<uint8_t> Encode(uint32_t format, uint32_t side, const std::function<uint32_t(uint32_t, uint32_t)>& color) {
    const Coord2u dims = {side, side};
    std::vector<uint32_t> pixels(size_t(side) * side);
    for (uint32_t y = 0; y < side; ++y)
        for (uint32_t x = 0; x < side; ++x)
            pixels[size_t(y) * side + x] = color(x, y);
    ImgLevelTable bits = ImgMemAlloc(format, dims, 1, nullptr);
    if (!bits)
        return {};
    // The uncompressed format takes the pixels as they are, 4 bytes each; other formats go through
    // the block encoder.
    if (format == GR_FORMAT_A8R8G8B8)
        memcpy(bits[0], pixels.data(), pixels.size() * 4);
    else
        ImgDxtEncodeLevel(bits[0], size_t(side / 4) * ImgFmtGetBlockBytes(format), pixels.data(), size_t(side) * 4,
                          format, dims);
    TArray<uint8_t> out;
    const uint32_t written = ImgDdsWrite(bits, nullptr, format, dims, 1, &out);
    ImgMemFree(bits);
    if (!written)
        return {};
    return std::vector<uint8_t>(out.begin(), out.end());
}

// Appends one finished file. An empty result from Encode becomes an error here, so callers need
// not test it themselves.
bool Add(std::vector<ContentWorldMapFile>* files, const char16_t* path, std::string what, std::vector<uint8_t> bytes,
         std::string* error) {
    // A null path means the world has no such tile; that is skipped and counts as success.
    if (!path)
        return true;
    if (bytes.empty()) {
        *error = what + " could not be written";
        return false;
    }
    files->push_back({FileIdFromPath(path), std::move(what), std::move(bytes)});
    return true;
}

bool ReadColor(std::istringstream& in, uint8_t rgb[3]) {
    for (int i = 0; i < 3; ++i) {
        // Read as an int because extracting into a uint8_t would take a single character, not a
        // number.
        int v = -1;
        if (!(in >> v) || v < 0 || v > 255)
            return false;
        rgb[i] = uint8_t(v);
    }
    return true;
}

bool ReadPoints(std::istringstream& in, std::vector<float>* points) {
    float v;
    while (in >> v) {
        if (!std::isfinite(v))
            return false;
        points->push_back(v);
    }
    // The loop ends at the end of the line or at a word that is not a number, and only the first
    // leaves eof set, so a stray word is refused. Six values make a triangle, the smallest
    // polygon, and an odd count would leave an x without its y.
    return in.eof() && points->size() >= 6 && points->size() % 2 == 0;
}


}  // namespace

// Reads one statement per line and stops at the first bad one, naming its line in error. The map
// may then be partly filled, so a caller must drop it on failure, as ContentWorldMapCollect does.
bool ContentWorldMapParse(const std::string& text, ContentWorldMap* map, std::string* error) {
    std::istringstream lines(text);
    std::string line;
    unsigned number = 0;
    bool haveWorld = false;
    while (std::getline(lines, line)) {
        // Counted before blank and comment lines are skipped, so the number matches the text as an
        // editor shows it.
        ++number;
        if (const size_t hash = line.find('#'); hash != std::string::npos)
            line.resize(hash);
        std::istringstream in(line);
        std::string word;
        if (!(in >> word))
            continue;
        bool ok = true;
        if (word == "world") {
            // The bound is checked here because the world number later selects the tile data.
            ok = bool(in >> map->world) && map->world < CONST_WORLDS_WITH_TILES;
            haveWorld = ok;
        } else if (word == "sea") {
            ok = ReadColor(in, map->sea);
        } else if (word == "land" || word == "region") {
            ContentWorldPolygon polygon;
            if (word == "region")
                ok = bool(in >> polygon.name);
            // Both read from the same stream, so the order matters: the three colour values come
            // off first and the rest of the line is coordinates.
            ok = ok && ReadColor(in, polygon.rgb) && ReadPoints(in, &polygon.points);
            if (ok)
                Bound(&polygon);
            (word == "land" ? map->lands : map->regions).push_back(std::move(polygon));
        } else if (word == "town") {
            ContentWorldTown town;
            ok = bool(in >> town.name >> town.x >> town.y) && std::isfinite(town.x) && std::isfinite(town.y);
            map->towns.push_back(town);
        } else {
            ok = false;
        }
        if (!ok) {
            *error = "line " + std::to_string(number) + ": not a valid \"" + word + "\" statement";
            return false;
        }
    }
    if (!haveWorld) {
        *error = "no world statement";
        return false;
    }
    return true;
}

// The colour used for satellite and chunk tiles, at any map position.
uint32_t ContentWorldMapColor(const ContentWorldMap& map, float x, float y) {
    return DetailColor(map, x, y);
}

// Appends the parchment, satellite and chunk tiles of one world, then the view's own art if the
// list lacks it. On failure error is set and tiles made so far stay in the list.
bool ContentWorldMapMakeFiles(const ContentWorldMap& map, std::vector<ContentWorldMapFile>* files,
                              std::string* error) {
    const uint32_t w = map.world;
    const ConstWorldData* r = w < CONST_WORLDS_WITH_TILES ? ConstWorldGetData(w) : nullptr;
    // These counts must not be zero: the two tile counts are divisors below, and the chunk count
    // gives the continent its width.
    if (!r || !r->chunkCX || !r->satelliteCX || !r->parchmentCX) {
        *error = "world " + std::to_string(w) + " has no world-map tiles";
        return false;
    }
    const float width = float(r->chunkCX) * CHUNK_SIDE;  // map units across the continent
    // Parchment: the tile size's texels over the continent's parchment cells.
    const float parchmentCell = width / float(r->parchmentCX);
    const uint32_t parchmentSide = r->tileSize;
    for (uint32_t y = 0; y < r->parchmentCY; ++y)
        for (uint32_t x = 0; x < r->parchmentCX; ++x) {
            // Map units per texel. For instance, 4 chunks across are 2048 units; with 2 parchment
            // tiles of 256 texels the scale is 4, and texel 0 of tile 1 samples x = 256.5 * 4 =
            // 1026.
            const float scale = parchmentCell / float(parchmentSide);
            auto bytes = Encode(GR_FORMAT_DXT1, parchmentSide, [&](uint32_t u, uint32_t v) {
                return ParchmentColor(map, (float(x * parchmentSide + u) + 0.5f) * scale,
                                      (float(y * parchmentSide + v) + 0.5f) * scale);
            });
            if (!Add(files, ConstWorldMapGetParchmentFile(w, {x, y}), "parchment tile", std::move(bytes), error))
                return false;
        }
    // Satellite: one 4 x 4 block for each explored cell of 32 map units.
    const uint32_t satelliteSide = (r->chunkCX * CHUNK_SIDE / 8) / r->satelliteCX;
    for (uint32_t y = 0; y < r->satelliteCY; ++y)
        for (uint32_t x = 0; x < r->satelliteCX; ++x) {
            auto bytes = Encode(GR_FORMAT_DXT3, satelliteSide, [&](uint32_t u, uint32_t v) {
                return DetailColor(map, (float(x * satelliteSide + u) + 0.5f) * 8,
                                   (float(y * satelliteSide + v) + 0.5f) * 8);
            });
            if (!Add(files, ConstWorldMapGetSatelliteFile(w, {x, y}), "satellite tile", std::move(bytes), error))
                return false;
        }
    for (uint32_t y = 0; y < r->chunkCY; ++y)
        for (uint32_t x = 0; x < r->chunkCX; ++x) {
            const char16_t* path = ConstWorldMapGetChunkFile(w, {x, y});
            // Add would skip a null path as well, but testing it first saves drawing a 512 x 512
            // picture for nothing.
            if (!path)
                continue;
            auto bytes = Encode(GR_FORMAT_DXT1, CHUNK_SIDE, [&](uint32_t u, uint32_t v) {
                return DetailColor(map, float(x * CHUNK_SIDE + u) + 0.5f, float(y * CHUNK_SIDE + v) + 0.5f);
            });
            if (!Add(files, path, "map chunk", std::move(bytes), error))
                return false;
        }
    char16_t path[FILE_ID_MAX_PATH];
    // The path buffer is reused by each call; that works because Add turns the path into a file id
    // before it returns.
    auto own = [&](uint32_t id, uint32_t side, const std::function<uint32_t(uint32_t, uint32_t)>& color) {
        FileIdToPath(id, path);
        return Add(files, path, "map view art", Encode(GR_FORMAT_A8R8G8B8, side, color), error);
    };
    // The view's own art once, with the first world.
    for (const ContentWorldMapFile& f : *files)
        if (f.fileId == FILE_COVERAGE_RAMP)
            return true;
    // White with alpha rising from 3 at the left to 255 at u = 63. This file goes first because
    // its presence marks the art as made in the check above; the chain stops at the first failure.
    return own(FILE_COVERAGE_RAMP, 64, [](uint32_t u, uint32_t) { return (u * 4 + 3) << 24 | 0xFFFFFF; }) &&
           // The detail darkens by its colour: faint strokes.
           own(FILE_DETAIL, 64,
               [](uint32_t u, uint32_t v) { return ((u + v) % 16) < 2 ? 0xFF141414u : 0xFF060606u; }) &&
           own(FILE_TRAIL, 16,
               [](uint32_t u, uint32_t v) {
                   // A dot of radius 6 around (8, 8). Outside it the yellow is kept with alpha 0,
                   // so filtering across the rim does not blend in black.
                   const int dx = int(u) - 8, dy = int(v) - 8;
                   return dx * dx + dy * dy < 36 ? 0xFFFFE040u : 0x00FFE040u;
               }) &&
           // The arrow's tip at the top: a light head with a dark rim.
           own(FILE_ARROW, 64,
               [](uint32_t u, uint32_t v) {
                   const float x = std::fabs(float(u) + 0.5f - 32), y = float(v) + 0.5f;
                   // Half the arrow's width at this row: it grows from 0 at y = 4 to 22 at y = 44,
                   // then shrinks to about 5 at y = 58. Below that, -1 makes every x fall outside.
                   const float half = y < 44 ? (y - 4) * 0.55f : (y < 58 ? 22 - (y - 44) * 1.2f : -1);
                   if (y < 4 || x > half)
                       return 0u;
                   // At y = 24.5 half is about 11.3, so the light part reaches x = 8.3 and the rim
                   // fills the last 3 pixels.
                   return x > half - 3 || y < 8 ? 0xFF3A2410u : 0xFFF4E8B0u;
               }) &&
           own(FILE_MARKERS, 64, [](uint32_t u, uint32_t v) {
               // Left half: the ring; right half: the arrow pointing to +u.
               if (u < 32) {
                   // The bounds are squared radii, so the ring lies between 10 and 14 pixels from
                   // (16, 32).
                   const int dx = int(u) - 16, dy = int(v) - 32, d2 = dx * dx + dy * dy;
                   return d2 < 196 && d2 > 100 ? 0xFFFFD020u : 0u;
               }
               // The arrow is 31 rows high at its left side and narrows to one row at x = 30.
               const int x = int(u) - 32, dy = std::abs(int(v) - 32);
               return dy < (32 - x) / 2 ? 0xFFE02020u : 0u;
           });
}

bool ContentWorldMapCollect(const std::string& folder, std::vector<ContentWorldMap>* maps, std::string* error) {
    return ContentFolderParse(
        folder, ".txt",
        [&](const std::string& text, std::string* why) {
            // A fresh map for each text, appended only once it has parsed, so a partly read one
            // never reaches maps.
            ContentWorldMap map;
            if (!ContentWorldMapParse(text, &map, why))
                return false;
            maps->push_back(std::move(map));
            return true;
        },
        error);
}
