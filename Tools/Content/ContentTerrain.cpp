// The content kit's terrain writer.
#include "Tools/Content/ContentTerrain.h"

#include "Base/Rtl/ByteOrder.h"
#include "Base/Rtl/Rand.h"
#include "Engine/Map/Terrain/TrnCodecShadow.h"
#include "Engine/Map/Terrain/TrnConst.h"
#include "Engine/Map/Terrain/TrnData.h"
#include "Engine/Map/Terrain/TrnMapMgr.h"
#include "Engine/Map/Terrain/TrnTexBlend.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

constexpr float kPi = 3.14159265358979f;

std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A binary 16-bit (or 8-bit) PGM: width, height and the samples row by row.
bool ReadPgm(const std::string& path, uint32_t* w, uint32_t* h, std::vector<float>* values, std::string* error) {
    const std::vector<uint8_t> bytes = ReadFile(path);
    std::string head(bytes.begin(), bytes.begin() + ptrdiff_t(std::min<size_t>(bytes.size(), 64)));
    std::istringstream in(head);
    std::string magic;
    uint32_t maxValue = 0;
    in >> magic >> *w >> *h >> maxValue;
    if (magic != "P5" || !in || !*w || !*h || *w > 4096 || *h > 4096 || !maxValue || maxValue > 65535) {
        *error = path + ": not a binary PGM";
        return false;
    }
    // One whitespace byte parts the maximum from the samples. Samples wider than 8 bits are stored
    // high byte first, so 01 02 reads as 258.
    const size_t start = size_t(in.tellg()) + 1, bps = maxValue > 255 ? 2 : 1;
    if (bytes.size() < start + size_t(*w) * *h * bps) {
        *error = path + ": the samples are cut short";
        return false;
    }
    values->resize(size_t(*w) * *h);
    for (size_t i = 0; i < values->size(); ++i)
        (*values)[i] = bps == 2 ? float(bytes[start + 2 * i] << 8 | bytes[start + 2 * i + 1]) : float(bytes[start + i]);
    return true;
}

// Hills, a plateau, a 50-degree cliff band and a basin that dips below z = 0.
void FormulaHeights(uint32_t w, uint32_t h, uint32_t seed, std::vector<float>* rows) {
    RandPm rng;
    RandPmSeed(&rng, seed);
    struct Hill {
        float x, y, r, height;
    };
    // Each hill draws four numbers in the order written here: x, y, radius, height. Changing that
    // order or the number of hills changes the map that a given seed makes.
    std::vector<Hill> hills;
    for (int i = 0; i < 7; ++i)
        hills.push_back({RandPmGetFloat(&rng) * float(w), RandPmGetFloat(&rng) * float(h),
                         float(w) * (0.08f + 0.15f * RandPmGetFloat(&rng)), 150 + 450 * RandPmGetFloat(&rng)});
    // Up is -z, so whatever raises the ground subtracts. The cliff climbs tan 50 = 1.19 times
    // XY_DIST per sample.
    const float cliffX = 0.7f * float(w), cliffRise = std::tan(50 * kPi / 180) * XY_DIST;
    const float plateauX = 0.3f * float(w), plateauY = 0.3f * float(h), plateauR = 0.12f * float(w);
    const float basinX = 0.75f * float(w), basinY = 0.75f * float(h), basinR = 0.1f * float(w);
    rows->resize(size_t(w) * h);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            const float fx = float(x), fy = float(y);
            float z = -100;
            for (const Hill& k : hills) {
                const float d2 = ((fx - k.x) * (fx - k.x) + (fy - k.y) * (fy - k.y)) / (k.r * k.r);
                z -= k.height * std::exp(-d2);
            }
            const float pd = std::sqrt((fx - plateauX) * (fx - plateauX) + (fy - plateauY) * (fy - plateauY));
            if (pd < plateauR)
                z = std::min(z, -700.0f);
            // Four samples of 50-degree rise, the high ground beyond them.
            z -= cliffRise * std::clamp(fx - cliffX, 0.0f, 4.0f);
            // bd2 is the squared distance over the squared radius, so the bowl is 350 deep at the
            // centre and fades to 0 at the rim without a step.
            const float bd2 = ((fx - basinX) * (fx - basinX) + (fy - basinY) * (fy - basinY)) / (basinR * basinR);
            if (bd2 < 1)
                z += 350 * (1 - bd2);
            (*rows)[size_t(y) * w + x] = std::round(std::clamp(z, -16000.0f, 16000.0f));
        }
}

// Bilinear resampling that puts the image's corner samples on the map's corner samples: 63 pixels
// over 32 samples give u = 2x. The result is a z, so a negative scale makes bright pixels high
// ground.
void PgmHeights(const std::vector<float>& pgm, uint32_t pw, uint32_t ph, float scale, float offset, uint32_t w,
                uint32_t h, std::vector<float>* rows) {
    rows->resize(size_t(w) * h);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            const float u = w > 1 ? float(x) * float(pw - 1) / float(w - 1) : 0;
            const float v = h > 1 ? float(y) * float(ph - 1) / float(h - 1) : 0;
            const uint32_t x0 = std::min(uint32_t(u), pw - 1), y0 = std::min(uint32_t(v), ph - 1);
            const uint32_t x1 = std::min(x0 + 1, pw - 1), y1 = std::min(y0 + 1, ph - 1);
            const float a = u - float(x0), b = v - float(y0);
            const float s = (1 - a) * (1 - b) * pgm[y0 * pw + x0] + a * (1 - b) * pgm[y0 * pw + x1] +
                            (1 - a) * b * pgm[y1 * pw + x0] + a * b * pgm[y1 * pw + x1];
            (*rows)[size_t(y) * w + x] = std::round(std::clamp(offset + scale * s, -16000.0f, 16000.0f));
        }
}

// Which samples lie in the sun's shadow: march toward the sun (toward -x,
// rising by the elevation's tangent) until the ray clears the highest ground.
std::vector<uint8_t> SampleShadows(const std::vector<float>& rows, uint32_t w, uint32_t h, float elevation) {
    std::vector<uint8_t> shadow(rows.size(), 0);
    // Close to the zenith the tangent runs toward infinity; such a sun casts no shadows here.
    if (elevation >= 89.9f * kPi / 180)
        return shadow;
    const float rise = std::tan(elevation) * XY_DIST;
    // Up is -z, so the minimum is the highest ground. Once the ray is above it nothing farther on
    // can block the sun, which ends the march early.
    const float top = *std::min_element(rows.begin(), rows.end());
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            const float z = rows[size_t(y) * w + x];
            for (uint32_t k = 1; k <= x; ++k) {
                const float ray = z - rise * float(k);
                if (ray < top)
                    break;
                // Ground above the ray blocks it. The test is strict, so level ground does not
                // shade itself when the elevation is 0 and the ray does not climb.
                if (rows[size_t(y) * w + x - k] < ray) {
                    shadow[size_t(y) * w + x] = 1;
                    break;
                }
            }
        }
    return shadow;
}

// A chunk's 272 x 272 bitmap (8 x 8 texels a cell and a border of one cell)
// from the nearest sample's shadow, and its cell mask.
void ChunkShadow(const std::vector<uint8_t>& shadow, uint32_t w, uint32_t h, uint32_t cx, uint32_t cy,
                 std::vector<uint8_t>* code, uint8_t mask[TRN_CELL_MASK_BYTES]) {
    std::vector<uint8_t> bitmap(TRN_SHADOW_BYTES, 0);
    for (uint32_t r = 0; r < TRN_SHADOW_SIZE; ++r)
        for (uint32_t c = 0; c < TRN_SHADOW_SIZE; ++c) {
            // Takes off the 8 border texels, aims at the texel's centre and divides by 8 texels a
            // cell. In chunk 0, texel 8 gives 0.0625, nearest sample 0, and texel 12 gives 0.5625,
            // nearest sample 1.
            const float sx = float(cx * CHUNK_SIZE) + (float(c) - 8 + 0.5f) / 8;
            const float sy = float(cy * CHUNK_SIZE) + (float(r) - 8 + 0.5f) / 8;
            // Border texels past the map's edge repeat the edge sample: texel 0 of chunk 0 gives
            // -0.9375, which rounds to -1 and is clamped to 0.
            const uint32_t x = uint32_t(std::clamp(std::lround(sx), 0L, long(w) - 1));
            const uint32_t y = uint32_t(std::clamp(std::lround(sy), 0L, long(h) - 1));
            if (shadow[size_t(y) * w + x])
                bitmap[r * TRN_SHADOW_STRIDE + c / 8] |= uint8_t(0x80 >> (c % 8));
        }
    // A cell is one byte wide in the bitmap, so 1 + col steps over the border byte and 8 + 8 * row
    // over the border rows. It counts as shadowed when its eight bytes are all 0xFF.
    for (uint32_t row = 0; row < CHUNK_SIZE; ++row)
        for (uint32_t col = 0; col < CHUNK_SIZE; ++col) {
            bool all = true;
            for (uint32_t j = 0; j < 8 && all; ++j)
                all = bitmap[(8 + 8 * row + j) * TRN_SHADOW_STRIDE + 1 + col] == 0xFF;
            // Bits run from the high end: column 9 is bit 0x40 of the row's second byte. Bits are
            // set and not cleared, so the caller must hand in a zeroed mask.
            if (all)
                mask[row * 4 + col / 8] |= uint8_t(0x80 >> (col % 8));
        }
    // The encoder gets twice the raw size to write into, and the vector is then cut to the bytes
    // it reports.
    code->resize(TRN_SHADOW_BYTES * 2);
    size_t bytes = 0;
    TrnShadowEncode(bitmap.data(), TRN_SHADOW_SIZE, TRN_SHADOW_STRIDE, TRN_SHADOW_SIZE, code->size(), code->data(),
                    &bytes);
    code->resize(bytes);
}

// The hills and walls placed on the heights (rows of w x h samples, the
// map centred on the origin; height is up, which is -z).
void PlaceFeatures(const ContentTerrainSpec& spec, uint32_t w, uint32_t h, std::vector<float>* rows) {
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            const float wx = (float(x) - float(w) / 2) * XY_DIST, wy = (float(y) - float(h) / 2) * XY_DIST;
            float& z = (*rows)[size_t(y) * w + x];
            for (const ContentTerrainHill& k : spec.hills) {
                // A bell curve: full height at the centre, about 37% of it at the radius, and a
                // little still beyond. A negative height digs a pit.
                const float d2 = ((wx - k.x) * (wx - k.x) + (wy - k.y) * (wy - k.y)) / (k.radius * k.radius);
                z -= k.height * std::exp(-d2);
            }
            for (const ContentTerrainWall& k : spec.walls) {
                const float dx = k.x1 - k.x0, dy = k.y1 - k.y0, length2 = dx * dx + dy * dy;
                // t is the nearest point along the wall's centre line, held to its ends, which
                // rounds them off. A wall of no length keeps t at 0 and stands as a round pillar,
                // without a division by 0.
                const float t = length2 > 0 ? std::clamp(((wx - k.x0) * dx + (wy - k.y0) * dy) / length2, 0.0f, 1.0f) : 0;
                const float px = k.x0 + t * dx - wx, py = k.y0 + t * dy - wy;
                // Compares squares to avoid a root: within half the thickness the full height is
                // added. Walls that cross add up, as hills do.
                if (px * px + py * py <= k.thickness * k.thickness / 4)
                    z -= k.height;
            }
            z = std::round(std::clamp(z, -16000.0f, 16000.0f));
        }
}

uint8_t ToByte(float v, float scale, float top) {
    return uint8_t(std::clamp(std::lround(v * scale), 0L, long(top)));
}

}  // namespace

// A repeated key overwrites its earlier value, while tile, hill, wall and bands lines add to their
// lists; an absent key leaves the spec's value as it came in. After a false result the spec may be
// partly filled.
bool ContentTerrainParse(const std::string& text, const std::string& folder, ContentTerrainSpec* spec,
                         std::string* error) {
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        if (const size_t hash = line.find('#'); hash != std::string::npos)
            line.resize(hash);
        std::istringstream in(line);
        std::string key;
        if (!(in >> key))
            continue;
        bool ok = true;
        if (key == "chunks") {
            ok = bool(in >> spec->chunks[0] >> spec->chunks[1]) && spec->chunks[0] >= 1 && spec->chunks[0] <= 128 &&
                 spec->chunks[1] >= 1 && spec->chunks[1] <= 128;
        } else if (key == "heights") {
            ok = bool(in >> spec->heights);
            if (spec->heights == "flat")
                ok = ok && bool(in >> spec->flatZ);
            else if (spec->heights == "formula")
                ok = ok && bool(in >> spec->seed);
            else if (spec->heights == "pgm") {
                ok = ok && bool(in >> spec->pgmPath >> spec->pgmScale >> spec->pgmOffset);
                spec->pgmPath = folder + "/" + spec->pgmPath;
            } else
                ok = false;
        } else if (key == "tile") {
            ContentTerrainTile t;
            unsigned type = 0, byte = 0;
            // The numbers are read as unsigned because >> into a uint8_t would take a single
            // character. At most 255 tiles are let in, so a tile index fits the one-byte ids that
            // the build writes.
            ok = bool(in >> t.name >> type >> byte) && type < 128 && byte < 128 && spec->tiles.size() < 255;
            t.type = uint8_t(type);
            t.byte = uint8_t(byte);
            spec->tiles.push_back(t);
        } else if (key == "hill") {
            ContentTerrainHill k;
            // The radius must be above 0 because PlaceFeatures divides by its square.
            ok = bool(in >> k.x >> k.y >> k.radius >> k.height) && k.radius > 0 && std::isfinite(k.height);
            spec->hills.push_back(k);
        } else if (key == "wall") {
            ContentTerrainWall k;
            ok = bool(in >> k.x0 >> k.y0 >> k.x1 >> k.y1 >> k.thickness >> k.height) && k.thickness > 0 &&
                 std::isfinite(k.height);
            spec->walls.push_back(k);
        } else if (key == "bands") {
            // Reads up to the first word that is not a number and leaves ok true, so an empty list
            // passes.
            for (float v; in >> v;)
                spec->bands.push_back(v);
        } else if (key == "cliff") {
            ok = bool(in >> spec->cliffTile >> spec->cliffDegrees);
        } else if (key == "elevation") {
            ok = bool(in >> spec->elevationDegrees) && spec->elevationDegrees >= 0 && spec->elevationDegrees <= 90;
        } else if (key == "ambient") {
            ok = bool(in >> spec->ambient);
        } else if (key == "diffuse") {
            ok = bool(in >> spec->diffuse);
        } else if (key == "shadow_colour") {
            unsigned r, g, b;
            ok = bool(in >> r >> g >> b) && r < 256 && g < 256 && b < 256;
            spec->shadowRgb[0] = uint8_t(r), spec->shadowRgb[1] = uint8_t(g), spec->shadowRgb[2] = uint8_t(b);
        } else if (key == "view_distance") {
            ok = bool(in >> spec->viewDistance) && spec->viewDistance >= 0;
        } else if (key == "shine") {
            spec->hasShine = true;
            ok = bool(in >> spec->shine[0] >> spec->shine[1] >> spec->shine[2] >> spec->shine[3]);
        } else {
            ok = false;
        }
        if (!ok) {
            *error = "line " + std::to_string(number) + ": cannot read \"" + line + "\"";
            return false;
        }
    }
    // Checked after the last line because a cliff line may come ahead of the tiles it names. The
    // build also counts on at least one tile when it takes size() - 1.
    if (spec->tiles.empty()) {
        *error = "no tile";
        return false;
    }
    // The signed compare lets a negative index through; the build reads that as no cliff tile.
    if (spec->cliffTile >= int32_t(spec->tiles.size())) {
        *error = "the cliff tile is not a tile";
        return false;
    }
    return true;
}

// A cell draws its base tile and at most two more layers, so three kinds of
// ground meeting in one cell (where a height band's edge crosses steep
// ground) would lose one. Each such cell gives its rarest kind of corner the
// tile of its commonest, pass by pass, until every cell draws whole. Cells
// on the last row and column repeat their edge, as the terrain's layer does.
bool ContentTerrainFitCellLayers(uint32_t w, uint32_t h, const std::vector<ContentTerrainTile>& tiles,
                                 std::vector<float>* tileRows, std::string* error) {
    if (tileRows->size() != size_t(w) * h) {
        *error = "the tile grid is not " + std::to_string(w) + " x " + std::to_string(h);
        return false;
    }
    // Written as a negated test so that NaN is refused as well.
    for (const float tile : *tileRows)
        if (!(tile >= 0 && size_t(tile) < tiles.size())) {
            *error = "the tile grid names a tile that is not listed";
            return false;
        }
    // Coordinates past the edge fall back on the last row or column, so the corners of an edge
    // cell can be the same float.
    auto at = [&](uint32_t x, uint32_t y) -> float& {
        return (*tileRows)[size_t(std::min(y, h - 1)) * w + std::min(x, w - 1)];
    };
    // A change touches up to four cells that share the corner, some already visited, so success is
    // a pass that changes nothing. After 32 passes the grid is given up, with its changes left in
    // place.
    for (int pass = 0; pass < 32; ++pass) {
        bool changed = false;
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x) {
                float* corners[4] = {&at(x, y), &at(x + 1, y), &at(x, y + 1), &at(x + 1, y + 1)};
                uint8_t ids[4];
                uint32_t types[4];
                for (int i = 0; i < 4; ++i) {
                    ids[i] = uint8_t(*corners[i]);
                    // Kinds are told apart by the tile's byte, so two tiles with the same byte
                    // count as one.
                    types[i] = tiles[ids[i]].byte;
                }
                if (TrnCellFitsLayers(ids, types))
                    continue;
                // The commonest kind, and the rarest of the others (with
                // four kinds, each corner its own, any other one).
                auto count = [&](uint32_t type) { return std::count(types, types + 4, type); };
                int common = 0;
                for (int i = 1; i < 4; ++i)
                    if (count(types[i]) > count(types[common]))
                        common = i;
                // Ties go to the lower corner: with kinds 5, 7, 7, 9 the common kind is 7, the
                // rare one 5, and corner 0 takes corner 1's tile. rare gets set as long as
                // TrnCellFitsLayers accepts a cell of a single kind.
                int rare = -1;
                for (int i = 0; i < 4; ++i)
                    if (types[i] != types[common] && (rare < 0 || count(types[i]) < count(types[rare])))
                        rare = i;
                const float commonTile = *corners[common];
                const uint32_t rareType = types[rare];
                for (int i = 0; i < 4; ++i)
                    if (types[i] == rareType)
                        *corners[i] = commonTile;
                changed = true;
            }
        if (!changed)
            return true;
    }
    *error = "the tiles cannot be laid so that every cell draws whole";
    return false;
}

// Works on row-by-row grids and reorders them by chunk as the source is filled. Hills and walls
// must change the heights before tiles, blend and shadows are taken from them. The spec's ranges
// must already hold as ContentTerrainParse checks them. After a false result out may be partly
// filled.
bool ContentTerrainBuild(const ContentTerrainSpec& spec, ContentTerrain* out, std::string* error) {
    const uint32_t w = spec.chunks[0] * CHUNK_SIZE, h = spec.chunks[1] * CHUNK_SIZE;
    const uint32_t dims[2] = {w, h};
    std::vector<float> rows;
    if (spec.heights == "formula") {
        FormulaHeights(w, h, spec.seed, &rows);
    } else if (spec.heights == "pgm") {
        uint32_t pw, ph;
        std::vector<float> pgm;
        if (!ReadPgm(spec.pgmPath, &pw, &ph, &pgm, error))
            return false;
        PgmHeights(pgm, pw, ph, spec.pgmScale, spec.pgmOffset, w, h, &rows);
    } else {
        rows.assign(size_t(w) * h, std::round(spec.flatZ));
    }
    if (!spec.hills.empty() || !spec.walls.empty())
        PlaceFeatures(spec, w, h, &rows);
    TrnStripSource& s = out->source;
    // Resetting the source matters when out is reused, since the tile bytes and types below are
    // appended.
    s = TrnStripSource{};
    s.dims[0] = w;
    s.dims[1] = h;
    s.heights.resize(rows.size());
    TrnRowsToChunkOrder(dims, rows.data(), s.heights.data());

    // Tiles: by height band, steep ground to the cliff tile.
    const float steep = std::tan(spec.cliffDegrees * kPi / 180) * XY_DIST;
    std::vector<float> tileRows(rows.size()), blendRows(rows.size());
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            const float z = rows[size_t(y) * w + x];
            uint32_t tile = 0;
            // Bands must ascend, as the count stops at the first one above z. With bands -500 and
            // -200, z = -300 gives tile 1; tile 0 is the highest ground.
            while (tile < spec.bands.size() && z >= spec.bands[tile])
                ++tile;
            // With more bands than tiles, the lowest ground shares the last tile.
            tile = std::min<uint32_t>(tile, uint32_t(spec.tiles.size()) - 1);
            // The slope is taken to the right and lower neighbours; at the last column or row the
            // neighbour is the sample itself, so that direction counts as level.
            const float zr = rows[size_t(y) * w + std::min(x + 1, w - 1)];
            const float zd = rows[size_t(std::min(y + 1, h - 1)) * w + x];
            const float slope = std::max(std::fabs(zr - z), std::fabs(zd - z));
            if (spec.cliffTile >= 0 && slope > steep)
                tile = uint32_t(spec.cliffTile);
            tileRows[size_t(y) * w + x] = float(tile);
            // The value must fit two bits: a rise of half XY_DIST gives 1, a rise of XY_DIST or
            // more gives 3.
            blendRows[size_t(y) * w + x] = float(std::min(3, int(slope / XY_DIST * 3)));
        }
    // Must run before the reordering below, since it finds a cell's corners by row and column.
    if (!ContentTerrainFitCellLayers(w, h, spec.tiles, &tileRows, error))
        return false;
    std::vector<float> tileChunks(rows.size()), blendChunks(rows.size());
    TrnRowsToChunkOrder(dims, tileRows.data(), tileChunks.data());
    TrnRowsToChunkOrder(dims, blendRows.data(), blendChunks.data());
    s.tileIds.resize(rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        s.tileIds[i] = uint8_t(tileChunks[i]);
    // Four two-bit values a byte, lowest first: sample 5 lands in bits 2 and 3 of byte 1.
    s.blend.assign(rows.size() / 4, 0);
    for (size_t i = 0; i < rows.size(); ++i)
        s.blend[i / 4] |= uint8_t(uint32_t(blendChunks[i]) << (2 * (i % 4)));
    out->tileNames.clear();
    for (const ContentTerrainTile& t : spec.tiles) {
        s.tileBytes.push_back(t.byte);
        s.tileTypes.push_back(t.type);
        out->tileNames.push_back(t.name);
    }

    // Light and shadows.
    s.elevationByte = ToByte(spec.elevationDegrees, 254.0f / 90.0f, 254);
    // Ambient and diffuse of 0 to 2 spread over 0 to 255, so 1.0 is stored as 128; anything above
    // 2 is held at 255.
    s.ambientByte = ToByte(spec.ambient, 255.0f / 2.0f, 255);
    s.diffuseByte = ToByte(spec.diffuse, 255.0f / 2.0f, 255);
    s.viewChunks = ToByte(spec.viewDistance, 1.0f / CHUNK_WORLD_SIZE, 63);
    // Adding 128 rounds the scaled channels: in five bits 255 gives 31 and 128 gives 16. Packed
    // with red on top, pure red becomes 0xF800.
    const uint32_t r5 = (spec.shadowRgb[0] * 31u + 128) / 255, g6 = (spec.shadowRgb[1] * 63u + 128) / 255,
                   b5 = (spec.shadowRgb[2] * 31u + 128) / 255;
    s.shadowColor = uint16_t(r5 << 11 | g6 << 5 | b5);
    // Taken back from the stored byte, not from the spec, so the baked shadows agree with the
    // angle that is written. Byte 254 gives a right angle.
    const float elevation = float(s.elevationByte) * 282.74334716796875f / 45720.0f;
    const std::vector<uint8_t> shadow = SampleShadows(rows, w, h, elevation);
    const size_t chunks = size_t(spec.chunks[0]) * spec.chunks[1];
    s.shadowCodes.resize(chunks);
    s.cellMasks.assign(chunks * TRN_CELL_MASK_BYTES, 0);
    for (uint32_t cy = 0; cy < spec.chunks[1]; ++cy)
        for (uint32_t cx = 0; cx < spec.chunks[0]; ++cx) {
            const size_t k = size_t(cy) * spec.chunks[0] + cx;
            ChunkShadow(shadow, w, h, cx, cy, &s.shadowCodes[k], s.cellMasks.data() + k * TRN_CELL_MASK_BYTES);
        }
    s.hasShine = spec.hasShine;
    std::copy(spec.shine, spec.shine + 4, s.shine);

    out->rect = {-float(w) * 48, -float(h) * 48, float(w) * 48, float(h) * 48};
    out->stripped.clear();
    TrnStripWrite(s, &out->stripped);
    out->bloated.clear();
    // Expanding the data just written doubles as a check of it, and the heights handed back are
    // read from the result.
    if (!TrnDataBloat(out->rect, out->stripped.size(), out->stripped.data(), nullptr, &out->bloated)) {
        *error = "the written terrain does not expand";
        return false;
    }
    // The heights as the client's decoder yields them: the bloated heights.
    const size_t at = 8 + 5 + TRN_BLOAT_HEADER_BYTES + 5;
    // One little-endian 4-byte float per sample, kept in the order of the bloated data and not put
    // back into rows.
    out->heights.resize(rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        out->heights[i] = std::bit_cast<float>(ByteGetLe32(out->bloated.data() + at + 4 * i));
    return true;
}

bool ContentTerrainLoad(const std::string& path, ContentTerrain* out, std::string* error) {
    const std::vector<uint8_t> bytes = ReadFile(path);
    if (bytes.empty()) {
        *error = path + ": cannot read";
        return false;
    }
    ContentTerrainSpec spec;
    // Height images are looked up from the terrain file's own folder: "maps/a.txt" gives "maps", a
    // bare name gives ".".
    const size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
    if (!ContentTerrainParse(std::string(bytes.begin(), bytes.end()), folder, &spec, error)) {
        *error = path + ": " + *error;
        return false;
    }
    return ContentTerrainBuild(spec, out, error);
}
