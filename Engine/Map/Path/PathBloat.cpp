// The client's path build over a stripped path chunk: header, start points,
// the built maps, props, obstacles, the sync record and the end mark, with
// the running CRC-32 of the maps and obstacles sub-chunks as the checksum the
// servers compute over theirs.
#include "Engine/Map/Path/PathBloat.h"

#include "Base/Rtl/Crc.h"
#include "Base/Rtl/Log.h"
#include "Engine/Map/Path/PathBuild/PathBuilder.h"
#include "Engine/Map/Path/PathBuild/PathFlood.h"
#include "Engine/Map/Path/PathInt.h"
#include "Engine/Map/Services/MsChunk.h"

#include <cstring>

namespace {

// Sub-chunk tags, used in both forms of the chunk. The stripped form carries only the start
// points, the sync record and the end mark. The full form has all six, written in the order listed
// here.
enum : unsigned { TAG_START = 7, TAG_MAPS = 8, TAG_PROPS = 12, TAG_OBSTACLES = 13, TAG_SYNC = 14, TAG_END = 255 };

// A reading cursor over the stripped bytes. The number readers do no bounds checks and move p
// forward, so each read must be covered by a Has first.
struct Stripped {
    const uint8_t* p;
    const uint8_t* end;
    // Compares against the bytes that remain instead of forming p + n, which could run past the
    // buffer for a large n.
    bool Has(size_t n) const { return size_t(end - p) >= n; }
    uint8_t U8() { return *p++; }
    uint16_t U16() {
        const uint16_t v = uint16_t(p[0] | (p[1] << 8));
        p += 2;
        return v;
    }
    uint32_t U32() {
        const uint32_t v = uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
        p += 4;
        return v;
    }
    float F32() {
        const uint32_t u = U32();
        float f;
        std::memcpy(&f, &u, 4);
        return f;
    }
    // Moves p past the tag to the content. A tag in the stripped form has no byte count after it,
    // so the content's length needs its own Has.
    bool Tag(unsigned tag) { return MsChunkRead(MAP_STAGE_STRIP, &p, end, tag, nullptr); }
};

// Writes the low bytes of v, lowest first: 0x1234 in 2 bytes gives 34 12. Higher bytes are
// dropped, and bytes may be at most 4, the width of v.
void Put(TArray<uint8_t>* out, uint32_t v, unsigned bytes) {
    for (unsigned i = 0; i < bytes; ++i)
        out->Add(uint8_t(v >> (8 * i)));
}

// Returns false so that a caller can log and leave in one statement.
bool Fail(const char what[]) {
    LogWrite(2, "Path: %s", what);
    return false;
}

// Sub-chunk 8's content: the maps, each from its run of segments, portal
// descriptors and points. The portal table lives for the whole chunk: each
// prop layer lines its portals up with those of the maps before it.
bool BuildMaps(const std::vector<PathSegment>& segments, const std::vector<PathPortalDesc>& portals,
               const std::vector<PathPointRecord>& points, TArray<uint8_t>* out, uint32_t* mapCount) {
    // The number of maps is known only after the loop, so four zero bytes hold its place. An index
    // is kept because it stays right however much out grows.
    const unsigned countAt = out->Count();
    Put(out, 0, 4);
    PathPortalTable table;
    size_t s = 0;
    uint32_t built = 0;
    for (uint32_t map = 0; s < segments.size(); ++map) {
        // Each map's segments must lie side by side, with map numbers from 0 and no gaps. Runs 0,
        // 0, 1 build two maps; 0, 0, 2 fails at the third segment, where map 1 is expected.
        if (segments[s].map != map)
            return Fail("path maps are not numbered in order");
        const size_t first = s;
        while (s < segments.size() && segments[s].map == map)
            ++s;
        std::vector<PathPointRecord> seeds;
        // Seeds and portals are picked out by map number, so unlike the segments they may come in
        // mixed order. Their relative order is kept.
        for (const PathPointRecord& p : points)
            if (p.map == map)
                seeds.push_back(p);
        std::vector<PathPortalDesc> mapPortals;
        for (const PathPortalDesc& p : portals)
            if (p.map == map)
                mapPortals.push_back(p);
        if (!PathBuildMap(uint16_t(map), unsigned(s - first), &segments[first], unsigned(mapPortals.size()),
                          mapPortals.data(), unsigned(seeds.size()), seeds.data(), &table, out)) {
            LogWrite(2, "Failed to build path map for map index %d", int(map));
            return false;
        }
        ++built;
    }
    // Fills in the count reserved at the start, lowest byte first as Put writes it.
    for (unsigned i = 0; i < 4; ++i)
        out->Ptr()[countAt + i] = uint8_t(built >> (8 * i));
    *mapCount = built;
    return true;
}

// The CRC-32 of everything appended from `content` on.
uint32_t ContentCrc(const TArray<uint8_t>& out, unsigned content) {
    return CrcCalc(0, out.Ptr() + content, out.Count() - content);
}

}  // namespace

// Output is appended as the work goes on, so after a failure out may hold part of a chunk and must
// not be used. checksumOut is written only on success.
bool PathBloatBuild(const PathBloatSource& src, size_t length, const uint8_t stripped[], TArray<uint8_t>* out,
                    uint32_t* checksumOut) {
    // A null pointer gives an empty range whatever length says, and the header check then refuses
    // it.
    Stripped in{stripped, stripped + (stripped ? length : 0)};
    // The 9 bytes are the magic (4), the version (1) and the sequence word (4). The tests run left
    // to right, so nothing is read before the length is known to suffice.
    if (!in.Has(9) || in.U32() != PATH_CHUNK_MAGIC || in.U8() != 12)
        return Fail("stripped path chunk has no valid header");
    const uint32_t sequence = in.U32();
    Put(out, PATH_CHUNK_MAGIC, 4);
    // The version takes four bytes here against one in the stripped form, which makes the full
    // header 12 bytes long.
    Put(out, 12, 4);
    Put(out, sequence, 4);

    if (!in.Tag(TAG_START) || !in.Has(2))
        return Fail("stripped path chunk has no start points");
    const uint16_t startCount = in.U16();
    // Each point is two 4-byte floats. Checking before the vector is sized keeps a false count
    // from causing reads past the end.
    if (!in.Has(size_t(startCount) * 8))
        return Fail("stripped path chunk's start points are cut short");
    std::vector<float> starts(size_t(startCount) * 2);
    for (float& f : starts)
        f = in.F32();
    MsChunkWriteBegin(MAP_STAGE_BLOAT, TAG_START, 2 + 8 * uint32_t(startCount), nullptr, out);
    Put(out, startCount, 2);
    for (float f : starts) {
        uint32_t u;
        std::memcpy(&u, &f, 4);
        Put(out, u, 4);
    }

    // The ground's seeds and outlines, then the flood's segments ahead of
    // the collected ones.
    std::vector<PathPointRecord> points;
    if (!PathCollectStartPoints(startCount, starts.data(), &points))
        return false;
    PathCollected collected;
    PathCollectRecords(unsigned(src.outlines.size()), src.outlines.data(), &collected);
    // Each collected segment gives the flood two neighbouring entries, its ends, so the outline
    // count passed on is twice the number of segments.
    std::vector<MathVec2> outline, startPoints;
    for (const PathSegment& s : collected.segments) {
        outline.push_back(MathVec2{float(s.x0), float(s.y0)});
        outline.push_back(MathVec2{float(s.x1), float(s.y1)});
    }
    for (size_t i = 0; i < startCount; ++i)
        startPoints.push_back(MathVec2{starts[2 * i], starts[2 * i + 1]});
    std::vector<PathSegment> segments;
    // The grid's corner lies one tile outside the map's top left corner: left of x0 and above y1,
    // since rows run toward low y.
    if (!src.heights ||
        !PathFlood(src.mapClass, src.sampleColumns, src.sampleRows, src.heights,
                   MathVec2{src.rect.x0 - PATH_TILE_SIZE, src.rect.y1 + PATH_TILE_SIZE}, (src.parameters & 1) != 0,
                   startCount, startPoints.data(), unsigned(outline.size()), outline.data(), &segments))
        return Fail("the walkable area could not be flooded");
    if (segments.empty())
        return Fail("no walkable ground around the start points");
    // The flood's ground segments must come first because BuildMaps expects the list to open with
    // map 0.
    segments.insert(segments.end(), collected.segments.begin(), collected.segments.end());
    points.insert(points.end(), collected.points.begin(), collected.points.end());

    unsigned at = 0;
    // The size is not known yet, so 0 is written and its position kept in at for MsChunkWriteEnd
    // to fill in.
    MsChunkWriteBegin(MAP_STAGE_BLOAT, TAG_MAPS, 0, &at, out);
    uint32_t mapCount = 0;
    if (!BuildMaps(segments, collected.portals, points, out, &mapCount))
        return false;
    // The CRC below runs to the end of out, so it has to be taken before the next sub-chunk is
    // appended.
    MsChunkWriteEnd(MAP_STAGE_BLOAT, at, out);
    // `at` is where the byte count sits; the content follows it.
    uint32_t checksum = ContentCrc(*out, at + 4);

    // Each prop entry describes one path map, so a prop without a built map would have nothing to
    // refer to.
    if (mapCount < src.props.size()) {
        LogWrite(2,
                 "This map has %u pathable props but only %u pathing maps were built. This can happen when there are "
                 "props that have nothing but degenerate pathing segments. Check for props that have been placed in "
                 "ways that would invalidate their pathing.  For example a horizontal walkable plane that has been "
                 "rotated making it vertical would cause this error.Check MapEdit.log for the locations of the "
                 "degenerate pathing data.",
                 unsigned(src.props.size()), mapCount);
        return false;
    }
    MsChunkWriteBegin(MAP_STAGE_BLOAT, TAG_PROPS, 2 + 2 * uint32_t(src.props.size()), nullptr, out);
    Put(out, uint32_t(src.props.size()), 2);
    for (uint16_t p : src.props)
        Put(out, p, 2);

    PathObstacleSet obstacles;
    PathObstacleBuild(src.rect, unsigned(src.placements.size()), src.placements.data(), &obstacles);
    // PathObstacleWrite adds its own tag and byte count, so the position is noted before the call
    // to find the content afterwards.
    const unsigned obstaclesAt = out->Count();
    if (!PathObstacleWrite(obstacles, out))
        return false;
    checksum ^= ContentCrc(*out, obstaclesAt + 5);  // past the tag and the byte count

    if (!in.Tag(TAG_SYNC) || !in.Has(4))
        return Fail("stripped path chunk has no checksum");
    // The servers' checksum is read only once both CRCs are in, so a chunk cut off here fails
    // after the whole build.
    const uint32_t server = in.U32();
    if (in.Has(1))
        in.U8();  // not used
    MsChunkWriteBegin(MAP_STAGE_BLOAT, TAG_SYNC, 5, nullptr, out);
    Put(out, server, 4);
    // The record keeps the servers' checksum, not the built one, and the last byte tells whether
    // they differ: 0 for a match, 1 otherwise.
    Put(out, server != checksum ? 1 : 0, 1);
    if (!in.Tag(TAG_END))
        return Fail("stripped path chunk has no end mark");
    MsChunkWriteBegin(MAP_STAGE_BLOAT, TAG_END, 0, nullptr, out);
    if (checksumOut)
        *checksumOut = checksum;
    return true;
}

// Writes what PathBloatBuild reads, in the same order and widths. The count is stored in 16 bits,
// so startCount may be at most 65535.
void PathStrippedWrite(unsigned startCount, const float startPoints[], uint32_t checksum, TArray<uint8_t>* out) {
    // The sequence word is not read back; 1 marks the kit's chunks.
    Put(out, PATH_CHUNK_MAGIC, 4);
    Put(out, 12, 1);
    Put(out, 1, 4);
    MsChunkWriteBegin(MAP_STAGE_STRIP, TAG_START, 0, nullptr, out);
    Put(out, startCount, 2);
    for (unsigned i = 0; i < 2 * startCount; ++i) {
        uint32_t u;
        std::memcpy(&u, &startPoints[i], 4);
        Put(out, u, 4);
    }
    MsChunkWriteBegin(MAP_STAGE_STRIP, TAG_SYNC, 0, nullptr, out);
    Put(out, checksum, 4);
    // The byte PathBloatBuild skips before it looks for the end mark.
    Put(out, 0, 1);
    MsChunkWriteBegin(MAP_STAGE_STRIP, TAG_END, 0, nullptr, out);
}

// Walks the sub-chunks from the end of the 12-byte header to the end mark or the end of the data.
// If a tag occurs twice the later one counts. A false return may still leave one or both outputs
// written.
bool PathChunkSubChunkCrcs(size_t length, const uint8_t data[], uint32_t* mapsCrc, uint32_t* obstaclesCrc) {
    if (!data || length < 12)
        return false;
    const uint8_t* p = data + 12;
    const uint8_t* const end = data + length;
    bool maps = false, obstacles = false;
    while (p < end) {
        unsigned tag = 0;
        uint32_t bytes = 0;
        // Leaves p at the content and bytes at its length, so the CRC covers neither the tag nor
        // the count.
        if (!MsChunkReadAny(MAP_STAGE_BLOAT, &p, end, &tag, &bytes))
            return false;
        if (tag == TAG_MAPS || tag == TAG_OBSTACLES) {
            *(tag == TAG_MAPS ? mapsCrc : obstaclesCrc) = CrcCalc(0, p, bytes);
            (tag == TAG_MAPS ? maps : obstacles) = true;
        }
        p += bytes;
        if (tag == TAG_END)
            break;
    }
    return maps && obstacles;
}

// Leaves checksum untouched on failure. XOR makes the order of the two parts irrelevant, so this
// agrees with the build, which folds in the obstacles last.
bool PathChunkChecksum(size_t length, const uint8_t data[], uint32_t* checksum) {
    uint32_t maps = 0, obstacles = 0;
    if (!PathChunkSubChunkCrcs(length, data, &maps, &obstacles))
        return false;
    *checksum = maps ^ obstacles;
    return true;
}
