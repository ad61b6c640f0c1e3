// The map writer (see ContentMap.h): each chunk's stripped payload, written
// field by field in the order the client reads it.
#include "Tools/Content/ContentMap.h"

#include "Engine/Gr/Img/ImgDds.h"
#include "Engine/Gr/Img/ImgFmt.h"
#include "Engine/Map/Map.h"
#include "Engine/Map/MapChunk.h"
#include "Engine/Map/MapData.h"
#include "Engine/Map/MapParams.h"
#include "Engine/Map/MapPathChunk.h"
#include "Engine/Map/Path/PathBloat.h"
#include "Engine/Map/Props/PrDataStrip.h"
#include "Engine/Map/Sight/StApi.h"
#include "Engine/Map/Services/MapPath.h"
#include "Engine/Map/Services/MsChunk.h"

#include "Base/Rtl/ByteOrder.h"
#include "Base/Rtl/FileId.h"
#include "Base/Rtl/TArray.h"
#include "Base/Services/Riff.h"
#include "Tools/Content/ContentGroundMesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// The writers here put their chunks under this stage's ids. The bloat stage appears only where the
// map is built and its Path chunk read back, in BloatAsClient and BuiltPathChecksum.
constexpr uint32_t STAGE = MAP_STAGE_STRIP;
constexpr uint32_t LIGHT_MAGIC = 0x4554494C;
constexpr uint32_t VIS_MAGIC = 0x44534956;
constexpr uint32_t COLL_MAGIC = 0xFA9A8550;
constexpr uint32_t LOC_MAGIC = 0x090923F8;
constexpr uint32_t SOUND_MAGIC = 0x6D736E64;
constexpr uint32_t CUBE_MAGIC = 0x45425543;
constexpr uint32_t ENV_MAGIC = 0x92991030;
constexpr uint32_t ENV_VERSION = 16;  // 15-byte sky records

// A byte buffer with little-endian appenders.
struct Out {
    TArray<uint8_t> bytes{4096};
    void U8(uint32_t v) { bytes.Add(uint8_t(v)); }
    // The casts in U8 drop the higher bits, so U16(0x1234) adds 0x34 and then 0x12 whatever the
    // host's byte order.
    void U16(uint32_t v) {
        U8(v);
        U8(v >> 8);
    }
    void U32(uint32_t v) {
        U16(v);
        U16(v >> 16);
    }
    void F32(float f) {
        uint32_t bits;
        // Copies the bits unchanged: 1.0f is 0x3F800000 and goes out as 00 00 80 3F.
        memcpy(&bits, &f, 4);
        U32(bits);
    }
    // The tag and the fields after it are simply appended to the same bytes; no writer here goes
    // back to fill in a length.
    void Tag(unsigned tag) { MsChunkWriteBegin(STAGE, tag, 0, nullptr, &bytes); }
};

// Appends to the chunk and does not clear it. A chunk that is written a second time must be
// emptied first, as ContentMapWrite does with the Path chunk.
void PutChunk(HRiff riff, uint32_t kind, uint32_t chunkType, const TArray<uint8_t>& bytes) {
    const uint32_t id = MapChunkId(kind, chunkType, STAGE);
    TArray<uint8_t>* chunk = RiffLockChunkWrite(riff, id);
    chunk->Add(bytes.Ptr(), bytes.Count());
    RiffUnlockChunkWrite(riff, id);
}

// The Shore chunk: signature, version 3 and the chains, each naming its
// texture by its place in the chunk's dependency list (names), then the
// end sub-chunk.
TArray<uint8_t> ShoreChunk(const ContentMap& map, std::u16string* names) {
    // The distinct textures in the order of first use: chains with the textures a, b, a are given
    // the places 0, 1, 0.
    std::vector<std::u16string> list;
    Out out;
    out.U32(0x53484F52);
    out.U32(3);
    out.U32(uint32_t(map.shores.size()));
    for (const ContentMapShore& chain : map.shores) {
        out.U32(chain.loop ? 1 : 0);
        out.F32(chain.z);
        out.F32(chain.alpha);
        out.F32(chain.frequency);
        // xy holds x and y in turn and the count is of points, so its length has to be even for
        // the floats that follow to match.
        out.U32(uint32_t(chain.xy.size() / 2));
        for (float v : chain.xy)
            out.F32(v);
        auto at = std::find(list.begin(), list.end(), chain.texture);
        if (at == list.end())
            at = list.insert(list.end(), chain.texture);
        out.U32(uint32_t(at - list.begin()));
    }
    // The chunk is copied as it is when the map is bloated: its end
    // sub-chunk carries the size word of the bloated form.
    out.U8(255);
    out.U32(0);
    // The list form the dependency writers here share: each name ends in a zero and one more zero
    // ends the list, so "a" and "b" become a, 0, b, 0, 0. It is handed on as a bare pointer, which
    // makes the double zero its only end mark; an empty name would cut it short.
    names->clear();
    for (const std::u16string& name : list)
        *names += name + u'\0';
    *names += u'\0';
    // A plain return of a member would copy the array, since only whole local variables are moved
    // on their own.
    return std::move(out.bytes);
}

TArray<uint8_t> Header() {
    Out out;
    out.U32(MAP_HEADER_MAGIC);
    out.U32(MAP_HEADER_VERSION);
    return std::move(out.bytes);
}

TArray<uint8_t> Params(const ContentMap& map) {
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(map.fileId, path);
    // The key is drawn from the path of the map's own file id, so a reader gets the values back
    // only with that same path: value ^ key ^ key is value. The rectangle and the flags are
    // written as they are. The id must be valid by now; ContentMapWrite checks it before it calls
    // here.
    const uint32_t key = MapParamsKey(path);
    Out out;
    out.U32(MAP_PARAMS_MAGIC);
    out.U8(MAP_PARAMS_VERSION);
    for (float f : map.rect)
        out.F32(f);
    out.U32(map.paramFlags);
    for (uint32_t value : map.paramValues)
        out.U32(value ^ key);
    return std::move(out.bytes);
}

TArray<uint8_t> Mission(const ContentMap& map) {
    Out out;
    out.U32(0x40010020);
    out.U8(10);
    for (float f : map.previewEye)
        out.F32(f);
    for (float f : map.previewTarget)
        out.F32(f);
    // All three lists are written, an empty one as a count of 0. Starts in lists 0 and 1 take 13
    // bytes (x, y, angle, value), those in list 2 just the 8 of x and y. Negative coordinates go
    // out as two's complement: -5 is 0xFFFFFFFB.
    for (unsigned list = 0; list < 3; ++list) {
        out.U16(uint32_t(map.starts[list].size()));
        for (const ContentMapStart& s : map.starts[list]) {
            out.U32(uint32_t(s.x));
            out.U32(uint32_t(s.y));
            if (list < 2) {
                out.U8(uint8_t(s.angle));
                out.U32(s.value);
            }
        }
    }
    return std::move(out.bytes);
}

TArray<uint8_t> Lights(const ContentMap& map) {
    Out out;
    out.U32(LIGHT_MAGIC);
    out.U8(2);
    out.U16(uint32_t(map.lights.size()));
    for (const ContentMapLight& l : map.lights) {
        out.U32(uint32_t(l.x));
        out.U32(uint32_t(l.y));
        out.U32(uint32_t(l.z));
        out.U32(l.nearRange);
        out.U32(l.farRange);
        for (uint8_t c : l.colour)
            out.U8(c);
        out.U8(l.intensity);
    }
    return std::move(out.bytes);
}

// Writes a table with one offset per map chunk, row by row, and then the blocks' records. A chunk
// without a block keeps 0xFFFFFFFF. The records are gathered in a buffer of their own first, since
// the table in front needs to know where each begins.
TArray<uint8_t> VisData(const ContentMap& map, uint32_t cx, uint32_t cy) {
    std::vector<uint32_t> offsets(size_t(cx) * cy, 0xFFFFFFFF);
    Out records;
    const uint32_t tableBytes = uint32_t(offsets.size() * 4);
    for (const ContentMapVisBlock& block : map.visBlocks) {
        // Offsets count from the start of the table. On a 2 by 2 map the table takes 16 bytes, so
        // the first record is at 16; with 256 equal codes it is 8 bytes of floats and 3 of codes,
        // and the next record is at 27. Block (1, 1) fills entry 1 + 2 * 1 = 3. Nothing is checked
        // here: ContentMapWrite has made sure that the block lies inside the map.
        offsets[block.chunkX + size_t(cx) * block.chunkY] = tableBytes + records.bytes.Count();
        records.F32(block.base);
        records.F32(block.scale);
        for (uint8_t b : ContentMapVisRle(block.codes))
            records.U8(b);
    }
    Out out;
    out.U32(VIS_MAGIC);
    out.U32(0);
    out.F32(map.visOffset);
    // The size covers the table and the records, not the fields before them.
    out.U32(tableBytes + records.bytes.Count());
    for (uint32_t offset : offsets)
        out.U32(offset);
    out.bytes.Add(records.bytes.Ptr(), records.bytes.Count());
    return std::move(out.bytes);
}

TArray<uint8_t> Collision(const ContentMap& map) {
    // The total stands ahead of the polygons, so it has to be counted in a pass of its own:
    // polygons of 4 and 3 points give the counts 2 and 7, and then each polygon starts with its
    // own count. That count is one byte, which is why ContentMapWrite refuses more than 255
    // points.
    uint32_t points = 0;
    for (const auto& polygon : map.polygons)
        points += uint32_t(polygon.size());
    Out out;
    out.U32(COLL_MAGIC);
    out.U8(0);
    out.U16(uint32_t(map.polygons.size()));
    out.U16(points);
    for (const auto& polygon : map.polygons) {
        out.U8(uint32_t(polygon.size()));
        for (const ContentMapPoint& p : polygon) {
            out.U32(uint32_t(p.x));
            out.U32(uint32_t(p.y));
            out.U8(p.flags);
        }
    }
    return std::move(out.bytes);
}

TArray<uint8_t> Locations(const ContentMap& map) {
    Out out;
    out.U32(LOC_MAGIC);
    out.U32(0);
    // Both lists get their sub-chunk even when one is empty; the chunk as a whole is left out only
    // if both are.
    for (unsigned list = 0; list < 2; ++list) {
        out.Tag(list);
        out.U16(uint32_t(map.locations[list].size()));
        for (const ContentMapLocation& l : map.locations[list]) {
            out.F32(l.x);
            out.F32(l.y);
            out.U8(l.angle);
            out.U16(l.value);
        }
    }
    out.Tag(MS_CHUNK_TAG_END);
    return std::move(out.bytes);
}

TArray<uint8_t> Sound(const ContentMap& map) {
    Out out;
    out.U32(SOUND_MAGIC);
    out.U32(2);
    out.Tag(0);
    out.U16(map.ambient[0]);
    out.U16(map.ambient[1]);
    out.Tag(1);
    out.U16(uint32_t(map.emitters.size()));
    // sound1 and sound2 are places in map.sounds, which ContentMapWrite stores in the same order
    // as this chunk's dependencies. 0xFFFF is let through there without having to name an entry.
    for (const ContentMapEmitter& e : map.emitters) {
        out.U16(e.sound1);
        out.U16(e.sound2);
        out.U32(uint32_t(e.x));
        out.U32(uint32_t(e.y));
        out.U32(e.r1);
        out.U32(e.r3);  // the outer radius is stored before the middle one
        out.U32(e.r2);
    }
    out.Tag(MS_CHUNK_TAG_END);
    return std::move(out.bytes);
}

TArray<uint8_t> Cubes(const ContentMap& map) {
    Out out;
    out.U32(CUBE_MAGIC);
    out.U32(2);
    out.Tag(0);
    out.U16(uint32_t(map.cubes.size()));
    for (const ContentMapCube& c : map.cubes) {
        // The image is made before its record is begun, because its length comes first and the
        // image itself last, after the position and flags.
        const std::vector<uint8_t> image = ContentMapCubeImage(c.size, c.argb);
        out.U32(uint32_t(image.size()));
        out.F32(c.x);
        out.F32(c.y);
        out.F32(c.z);
        out.U32(c.flags);
        out.bytes.Add(image.data(), uint32_t(image.size()));
    }
    out.Tag(MS_CHUNK_TAG_END);
    return std::move(out.bytes);
}

// The Environment chunk: eight tables whose record 0 is the unset one,
// then each group the global record and the zones set, in that order; the
// global record, the circle zones and the tags.
TArray<uint8_t> EnvironmentChunk(const ContentMap& map) {
    const ContentMapEnvironment& env = map.env;
    // The environment is itself the global record and takes place 0, so zone z is at place z + 1
    // here and in index.
    std::vector<const ContentMapEnvRecord*> records = {&env};
    for (const ContentMapEnvZone& zone : env.zones)
        records.push_back(&zone.record);
    // Each record's index in the fog, light, sky, wind, water and cloud
    // tables (0: unset).
    std::vector<std::array<uint16_t, 6>> index(records.size());
    // The counts start at 1 because place 0 of each table is the unset record. If the global
    // record and the second zone set fog but the first zone does not, their fog indices are 1, 0
    // and 2, and count[0] ends at 3, which is also the number of records the fog table must hold.
    uint16_t count[6] = {1, 1, 1, 1, 1, 1};
    for (size_t r = 0; r < records.size(); ++r) {
        const bool set[6] = {records[r]->fog,  records[r]->light, records[r]->sky,
                             records[r]->wind, records[r]->water, records[r]->cloud};
        for (int g = 0; g < 6; ++g)
            index[r][g] = set[g] ? count[g]++ : 0;
    }
    Out out;
    out.U32(ENV_MAGIC);
    out.U32(ENV_VERSION);
    // Clouds: opacity, terrain fade, altitude, tiling, drift, texture.
    const auto cloud = [&out](const ContentMapEnvRecord& e) {
        out.U8(e.cloudOpacity);
        out.U8(e.cloudFade);
        out.U32(e.cloudAltitude);
        out.U8(e.cloudTiling);
        out.U8(e.cloudDrift);
        out.U16(e.cloudTexture);
    };
    out.Tag(0);
    out.U16(count[5]);
    cloud(ContentMapEnvRecord{});
    // The tables are filled by walking the records in the same order in which the indices were
    // given out. Any other order, or another test than the one used for `set`, would leave indices
    // pointing at the wrong record.
    for (const ContentMapEnvRecord* e : records)
        if (e->cloud)
            cloud(*e);
    // Post-processing: level, value (1), amount, tint.
    out.Tag(1);
    out.U16(1);
    for (uint32_t v : {0u, 255u, 0u, 0u, 0u, 0u})
        out.U8(v);
    const auto fog = [&out](const uint8_t bgr[3], uint32_t start, uint32_t end, int32_t h0, int32_t h1) {
        for (int i = 0; i < 3; ++i)
            out.U8(bgr[i]);
        out.U32(start);
        out.U32(end);
        out.U32(uint32_t(h0));
        out.U32(uint32_t(h1));
    };
    const uint8_t black[3] = {0, 0, 0};
    out.Tag(2);
    out.U16(count[0]);
    fog(black, 5000, 15000, -1000, -1000);
    for (const ContentMapEnvRecord* e : records)
        if (e->fog)
            fog(e->fogColour, e->fogStart, e->fogEnd, e->hazeStart, e->hazeEnd);
    const auto light = [&out](const uint8_t c1[3], uint8_t i1, const uint8_t c2[3], uint8_t i2) {
        for (int i = 0; i < 3; ++i)
            out.U8(c1[i]);
        out.U8(i1);
        for (int i = 0; i < 3; ++i)
            out.U8(c2[i]);
        out.U8(i2);
    };
    out.Tag(3);
    out.U16(count[1]);
    light(black, 179, black, 205);
    for (const ContentMapEnvRecord* e : records)
        if (e->light)
            light(e->light1, e->intensity1, e->light2, e->intensity2);
    out.Tag(4);
    // A single record with no name in it; the group indices below refer to it as 0 for every zone.
    out.U16(1);
    out.U16(0xFFFF);
    const auto sky = [&out](uint16_t ramp, uint16_t clouds, uint16_t sun, uint8_t haze, const uint16_t rot[2],
                            uint8_t size) {
        out.U8(255);  // inner dome scale
        // Four names go out; the third is fixed at 0xFFFF, as the environment's records have no
        // field for it.
        for (uint32_t name : {uint32_t(ramp), uint32_t(clouds), 0xFFFFu, uint32_t(sun)})
            out.U16(name);
        out.U8(haze);
        out.U16(rot[0]);
        out.U16(rot[1]);
        out.U8(size);
    };
    const uint16_t still[2] = {32768, 32768};
    out.Tag(5);
    out.U16(count[2]);
    sky(0xFFFF, 0xFFFF, 0xFFFF, 0, still, 0);
    for (const ContentMapEnvRecord* e : records)
        if (e->sky)
            sky(e->ramp, e->clouds, e->sun, e->hazeHeight, e->rotation, e->sunSize);
    // Water: kind, flags, three spare bytes, ten values, two colours (bytes
    // b, g, r, a), two names.
    const auto water = [&out](const ContentMapEnvRecord& e) {
        out.U8(e.waterKind);
        out.U8(e.waterFlags);
        for (int i = 0; i < 3; ++i)
            out.U8(0);
        for (float v : e.waterValues)
            out.F32(v);
        // Low byte first, so a colour 0x80102030 is written as 30 20 10 80.
        for (uint32_t c : e.waterColour)
            for (int shift = 0; shift < 32; shift += 8)
                out.U8(c >> shift & 0xFF);
        out.U16(e.waterTexture[0]);
        out.U16(e.waterTexture[1]);
    };
    out.Tag(6);
    out.U16(count[4]);
    water(ContentMapEnvRecord{});
    for (const ContentMapEnvRecord* e : records)
        if (e->water)
            water(*e);
    out.Tag(7);
    out.U16(count[3]);
    // Record 0 of the wind table is four zero bytes, so windValues has to be four bytes long as
    // well for the table's records to line up.
    for (int i = 0; i < 4; ++i)
        out.U8(0);
    for (const ContentMapEnvRecord* e : records)
        if (e->wind)
            for (uint8_t v : e->windValues)
                out.U8(v);
    // Group indices in table order: cloud, post, fog, light, name, sky, water, wind.
    const auto groups = [&out](const std::array<uint16_t, 6>& i) {
        // Turns the order of `index` (fog, light, sky, wind, water, cloud) into the order of the
        // tables. The first record to set fog, setting nothing else, is written as 0, 0, 1, 0, 0,
        // 0, 0, 0. Post and name are fixed at 0, since those tables hold one record.
        for (uint32_t g : {uint32_t(i[5]), 0u, uint32_t(i[0]), uint32_t(i[1]), 0u, uint32_t(i[2]), uint32_t(i[4]),
                           uint32_t(i[3])})
            out.U16(g);
    };
    out.Tag(8);
    groups(index[0]);
    out.U8(env.sunAngle);
    out.Tag(9);
    out.U16(uint32_t(env.zones.size()));
    for (size_t z = 0; z < env.zones.size(); ++z) {
        const ContentMapEnvZone& zone = env.zones[z];
        // Zones start at place 1; index[0] belongs to the global record, written under the tag
        // before.
        groups(index[z + 1]);
        out.U32(uint32_t(zone.x));
        out.U32(uint32_t(zone.y));
        out.U32(zone.inner);
        out.U32(zone.outer);
    }
    out.Tag(11);
    out.U16(uint32_t(env.tags.size()));
    for (const ContentMapEnvTag& tag : env.tags) {
        out.U16(tag.tagId);
        out.U16(tag.zone);
        out.U8(tag.disabled ? 1 : 0);
    }
    out.Tag(255);
    return std::move(out.bytes);
}

}  // namespace

namespace {

// The stripped Props payload and its dependency list: each distinct model
// name once, in the order of first use, then each distinct texture name.
TArray<uint8_t> Props(const ContentMap& map, std::u16string* deps) {
    std::vector<std::u16string> names;
    // Gives a name its place in the shared list, adding it at the end when it is new. Models and
    // textures use the same list, so a texture named like a model gets the model's place.
    const auto index = [&names](const std::u16string& name) {
        const auto it = std::find(names.begin(), names.end(), name);
        if (it != names.end())
            return uint16_t(it - names.begin());
        names.push_back(name);
        return uint16_t(names.size() - 1);
    };
    PrStrippedPayload payload;
    for (const ContentMapProp& p : map.props) {
        PrStrippedProp record;
        record.nameIndex = index(p.model);
        record.position = {p.position[0], p.position[1], p.position[2]};
        std::copy(p.angles, p.angles + 3, record.angles);
        record.scaleCode = p.scaleCode;
        record.flags = p.flags;
        record.outline = p.outline;
        payload.props.push_back(record);
    }
    // A second loop, so that textures are entered after every model: props with model A and
    // texture t, model B, and model A again give the list A, B, t. Keys and textures name their
    // prop by its place in map.props, which is also its place in payload.props because the first
    // loop adds one record per prop in order.
    for (size_t i = 0; i < map.props.size(); ++i) {
        const ContentMapProp& p = map.props[i];
        // The flag decides, not the value, so a key of 0 is written like any other.
        if (p.keyed)
            payload.keys.push_back({p.key, uint16_t(i)});
        if (!p.texture.empty()) {
            payload.withTextures = true;
            payload.textures.push_back({uint16_t(i), index(p.texture)});
        }
    }
    deps->clear();
    for (const std::u16string& name : names)
        *deps += name + u'\0';
    *deps += u'\0';
    const std::vector<uint8_t> bytes = PrDataWriteStripped(payload);
    TArray<uint8_t> out;
    out.Add(bytes.data(), unsigned(bytes.size()));
    return out;
}

// The stripped Sight payload: the header and the end tag; the client
// builds the rest from the props when it bloats the map.
TArray<uint8_t> Sight() {
    Out o;
    o.U32(ST_SIGNATURE);
    o.U32(ST_VERSION);
    o.U8(255);
    return o.bytes;
}

TArray<uint8_t> StrippedPath(const ContentMap& map, uint32_t checksum) {
    // The start points of list 0 as x, y pairs, so the array is twice as long as the count passed
    // with it. ContentMapWrite calls this twice, first with 0 and then with the checksum of the
    // built path.
    std::vector<float> starts;
    for (const ContentMapStart& start : map.starts[0]) {
        starts.push_back(float(start.x));
        starts.push_back(float(start.y));
    }
    TArray<uint8_t> out;
    PathStrippedWrite(unsigned(map.starts[0].size()), starts.data(), checksum, &out);
    return out;
}

// The map as written so far, bloated as the client bloats a download.
bool BloatAsClient(const ContentMap& map, const TArray<uint8_t>& written, TArray<uint8_t>* bloated) {
    char16_t name[FILE_ID_MAX_PATH];
    // The same path Params takes its key from.
    FileIdToPath(map.fileId, name);
    MsProgress progress;
    MsProgressInit(&progress, nullptr, 0);
    return MapDataBloat(name, written.Count(), written.Ptr(), MAP_TYPE_CLIENT, MAP_STAGE_BLOAT, &progress, bloated,
                        nullptr, 0);
}

// The checksum the client's build gives the map: the built Path chunk of
// the bloated map.
bool BuiltPathChecksum(const TArray<uint8_t>& bloated, uint32_t* checksum) {
    HRiff riff = RiffOpen(RIFF_OPEN_IN_PLACE, bloated.Count(), bloated.Ptr());
    if (!riff)
        return false;
    const uint32_t id = MapChunkId(MAP_CHUNK_PATH, MAP_CHUNK_TYPE_DATA, MAP_STAGE_BLOAT);
    uint32_t bytes = 0;
    const uint8_t* chunk = RiffLockChunk(riff, id, &bytes);
    // A chunk that is not there counts as having no checksum: the result is false and there is
    // nothing to unlock. The file itself is closed either way.
    const bool ok = chunk && PathChunkChecksum(bytes, chunk, checksum);
    if (chunk)
        RiffUnlockChunk(riff, id);
    RiffClose(riff);
    return ok;
}

// The PathEngine chunk: the ground map of the bloated map's path data as a
// ground mesh.
bool GroundMeshChunk(const ContentMap& map, const TArray<uint8_t>& bloated, TArray<uint8_t>* chunk,
                     std::string* error) {
    char16_t name[FILE_ID_MAX_PATH];
    FileIdToPath(map.fileId, name);
    MsProgress progress;
    MsProgressInit(&progress, nullptr, 0);
    MapData* loaded = MapDataLoad(MAP_TYPE_CLIENT, name, bloated.Count(), bloated.Ptr(), &progress);
    if (!loaded) {
        *error = "the bloated map does not load";
        return false;
    }
    PeMeshData mesh;
    const bool ok =
        ContentGroundMeshFromPath(MapPathGetState(loaded->path), map.groundMeshAltitude, &mesh, error);
    // The mesh holds its own vertices and indices, so the loaded map can be freed before they are
    // written out. It is freed ahead of the test on ok so that a failed mesh does not leave it
    // behind.
    MapDataFree(loaded);
    if (!ok)
        return false;
    const std::vector<uint8_t> bytes = PeMeshWrite(mesh);
    chunk->SetCount(0);
    chunk->Add(bytes.data(), unsigned(bytes.size()));
    return true;
}

}  // namespace

// Writes a lone code as itself and a run as the code twice and a count of the blocks beyond those
// two: 7 7 7 7 becomes 7 7 2. A run of two also needs its count, 0, because a repeated code
// announces one; the pair therefore grows to three bytes. No codes give no bytes.
std::vector<uint8_t> ContentMapVisRle(const std::vector<uint8_t>& codes) {
    std::vector<uint8_t> out;
    size_t at = 0;
    while (at < codes.size()) {
        const uint8_t code = codes[at];
        size_t run = 1;
        // 257 is the longest run whose count fits a byte: 257 - 2 = 255. 300 equal codes become c
        // c 255 for the first 257 and c c 41 for the other 43.
        while (at + run < codes.size() && codes[at + run] == code && run < 257)
            ++run;
        out.push_back(code);
        if (run > 1) {
            // The second equal code covers its own block and announces a
            // count of further blocks.
            out.push_back(code);
            out.push_back(uint8_t(run - 2));
        }
        at += run;
    }
    return out;
}

// Makes a cube map of one colour from a flat image: the writer produces the header and one face,
// the header is then marked as a cube map, and the same face is added five more times. With size 4
// a face is 64 bytes, so 320 bytes follow the first. Returns nothing if the image cannot be
// written.
std::vector<uint8_t> ContentMapCubeImage(uint32_t size, uint32_t argb) {
    std::vector<uint32_t> face(size_t(size) * size, argb);
    std::vector<uint8_t> faceBytes(face.size() * 4);
    for (size_t i = 0; i < face.size(); ++i)
        BytePutLe32(faceBytes.data() + 4 * i, face[i]);
    uint8_t* levels[1] = {faceBytes.data()};
    TArray<uint8_t> file;
    if (!ImgDdsWrite(levels, nullptr, GR_FORMAT_A8R8G8B8, {size, size}, 1, &file))
        return {};
    // A cube map holds all six faces one after the other.
    constexpr uint32_t CAPS2_OFFSET = 112, CUBEMAP_ALL_FACES = 0x200 | 0xFC00;
    // The second capability word lies at 4 bytes of signature plus 108 into the DDS header. 0x200
    // marks a cube map and 0xFC00 is the six face bits, 0x400 to 0x8000; without them the file
    // describes a plain image and the added faces would be stray data.
    BytePutLe32(file.Ptr() + CAPS2_OFFSET, CUBEMAP_ALL_FACES);
    std::vector<uint8_t> out(file.begin(), file.end());
    for (int extra = 0; extra < 5; ++extra)
        out.insert(out.end(), faceBytes.begin(), faceBytes.end());
    return out;
}

// Checks the whole description first and creates the file after that, so the early returns have
// nothing to release; from RiffCreate on, every failure must close the file. The plain chunks are
// written first, then the path checksum and ground mesh, which need the map saved and built once,
// and the props and zones last. The result is empty unless the call succeeds, as it is cleared
// here and filled on the last lines.
bool ContentMapWrite(const ContentMap& map, std::vector<uint8_t>* bytes, std::string* error) {
    bytes->clear();
    MapParams params = {map.rect[0], map.rect[1], map.rect[2], map.rect[3], map.paramFlags, {}};
    if (!MapParamsRectValid(params)) {
        *error = "the rectangle is not a whole number of 3072-unit chunks (at most 128 a side)";
        return false;
    }
    if (!map.fileId || map.fileId > FILE_ID_MAX) {
        *error = "the file id cannot be named by a path";
        return false;
    }
    // The sides are known to be whole numbers of chunks by now, so rounding only takes out float
    // error: a side of 12288 units gives 4.
    const uint32_t cx = uint32_t(std::lround((map.rect[2] - map.rect[0]) / CHUNK_DIMS));
    const uint32_t cy = uint32_t(std::lround((map.rect[3] - map.rect[1]) / CHUNK_DIMS));
    // VisData uses the coordinates as a table index without a check of its own, so a block past
    // the edge has to be stopped here.
    for (const ContentMapVisBlock& block : map.visBlocks)
        if (block.chunkX >= cx || block.chunkY >= cy || block.codes.size() != 256) {
            *error = "a visibility block lies outside the map or has not 256 codes";
            return false;
        }
    for (const auto& polygon : map.polygons)
        if (polygon.empty() || polygon.size() > 255) {
            *error = "a polygon needs 1 to 255 points";
            return false;
        }
    for (const ContentMapEmitter& e : map.emitters)
        for (uint16_t index : {e.sound1, e.sound2})
            if (index != 0xFFFF && index >= map.sounds.size()) {
                *error = "an emitter names a sound past the sound list";
                return false;
            }
    std::vector<const ContentMapEnvRecord*> envRecords = {&map.env};
    for (const ContentMapEnvZone& zone : map.env.zones)
        envRecords.push_back(&zone.record);
    // The names are checked whether or not the record sets its sky or clouds, and even if the map
    // writes no environment. Fields of an unset group must hold 0xFFFF or a valid place too.
    for (const ContentMapEnvRecord* record : envRecords)
        for (uint16_t index : {record->ramp, record->clouds, record->sun, record->cloudTexture})
            if (index != 0xFFFF && index >= map.env.names.size()) {
                *error = "the sky names a texture past the environment's names";
                return false;
            }
    for (const ContentMapEnvRecord* record : envRecords)
        for (uint16_t index : record->waterTexture)
            if (index != 0xFFFF && index >= map.env.names.size()) {
                *error = "the water names a texture past the environment's names";
                return false;
            }
    // The terrain's tiles name their textures by file id (the dependencies of
    // the Terrain chunk, which a map from the archive may only name so), or
    // none does and the chunk has no dependencies.
    std::u16string terrainDeps;
    if (!map.terrainStripped.empty()) {
        // Compared exactly, with no tolerance.
        if (!std::equal(map.rect, map.rect + 4, map.terrainRect)) {
            *error = "the terrain's rectangle is not the map's";
            return false;
        }
        unsigned named = 0;
        for (const std::string& tile : map.terrainTiles) {
            char* end = nullptr;
            // A tile names an id as "0x" and hex digits, so "0x1A2B" is 6699, while "0x12z" is a
            // plain name because the parse stops at z. Without the prefix id is 0 and end stays
            // null, so the next line has to test id before it looks at *end.
            const unsigned long id = tile.size() > 2 && tile.compare(0, 2, "0x") == 0 ? strtoul(tile.c_str(), &end, 16) : 0;
            if (!id || *end || id > FILE_ID_MAX)
                continue;
            char16_t path[FILE_ID_MAX_PATH];
            FileIdToPath(uint32_t(id), path);
            // Appending the path stops at its terminator, so the zero that parts the names is
            // added by hand.
            terrainDeps += path;
            terrainDeps += u'\0';
            ++named;
        }
        // Two ids among three tiles give 2, which is neither 0 nor 3, and are refused. With all of
        // them named, the list has one entry per tile in tile order, repeats included.
        if (named && named != map.terrainTiles.size()) {
            *error = "some terrain tiles name a file id and some do not";
            return false;
        }
    }
    if (map.path && (map.terrainStripped.empty() || map.starts[0].empty())) {
        *error = "the path needs the terrain and a start point of list 0";
        return false;
    }
    // The mesh is taken from the built map, which exists only in the path's branch below.
    if (map.groundMesh && !map.path) {
        *error = "the ground mesh needs the path";
        return false;
    }
    HRiff riff = RiffCreate(RIFF_TYPE_MAP2);
    PutChunk(riff, MAP_CHUNK_HEADER, MAP_CHUNK_TYPE_DATA, Header());
    PutChunk(riff, MAP_CHUNK_PARAMS, MAP_CHUNK_TYPE_DATA, Params(map));
    if (!map.terrainStripped.empty()) {
        TArray<uint8_t> terrain;
        terrain.Add(map.terrainStripped.data(), unsigned(map.terrainStripped.size()));
        PutChunk(riff, MAP_CHUNK_TERRAIN, MAP_CHUNK_TYPE_DATA, terrain);
        if (!terrainDeps.empty()) {
            terrainDeps += u'\0';
            TArray<uint8_t> deps;
            MapPathWrite(terrainDeps.c_str(), &deps);
            PutChunk(riff, MAP_CHUNK_TERRAIN, MAP_CHUNK_TYPE_DEPENDENCIES, deps);
        }
    }
    if (map.mission)
        PutChunk(riff, MAP_CHUNK_MISSION, MAP_CHUNK_TYPE_DATA, Mission(map));
    // The checksum comes from building the map, so 0 holds its place until the chunk is written
    // again below.
    if (map.path)
        PutChunk(riff, MAP_CHUNK_PATH, MAP_CHUNK_TYPE_DATA, StrippedPath(map, 0));
    if (!map.lights.empty())
        PutChunk(riff, MAP_CHUNK_LIGHT, MAP_CHUNK_TYPE_DATA, Lights(map));
    if (map.visData)
        PutChunk(riff, MAP_CHUNK_VISDATA, MAP_CHUNK_TYPE_DATA, VisData(map, cx, cy));
    if (!map.polygons.empty())
        PutChunk(riff, MAP_CHUNK_COLLISION, MAP_CHUNK_TYPE_DATA, Collision(map));
    if (!map.locations[0].empty() || !map.locations[1].empty())
        PutChunk(riff, MAP_CHUNK_LOCATIONS, MAP_CHUNK_TYPE_DATA, Locations(map));
    if (map.sound) {
        PutChunk(riff, MAP_CHUNK_SOUND, MAP_CHUNK_TYPE_DATA, Sound(map));
        if (!map.sounds.empty()) {
            std::u16string list;
            for (const std::u16string& name : map.sounds)
                list += name + u'\0';
            list += u'\0';
            TArray<uint8_t> deps;
            MapPathWrite(list.c_str(), &deps);
            PutChunk(riff, MAP_CHUNK_SOUND, MAP_CHUNK_TYPE_DEPENDENCIES, deps);
        }
    }
    if (!map.cubes.empty())
        PutChunk(riff, MAP_CHUNK_CUBEMAP, MAP_CHUNK_TYPE_DATA, Cubes(map));
    if (map.water) {
        TArray<uint8_t> water;
        // The number 1 in four bytes, low byte first, with the quality byte after it.
        for (uint8_t b : {1, 0, 0, 0})
            water.Add(b);
        water.Add(map.waterQuality);
        PutChunk(riff, MAP_CHUNK_WATER, MAP_CHUNK_TYPE_DATA, water);
    }
    if (!map.shores.empty()) {
        std::u16string names;
        // ShoreChunk also fills names, so it has to run before the dependencies are written from
        // them.
        PutChunk(riff, MAP_CHUNK_SHORE, MAP_CHUNK_TYPE_DATA, ShoreChunk(map, &names));
        TArray<uint8_t> deps;
        MapPathWrite(names.c_str(), &deps);
        PutChunk(riff, MAP_CHUNK_SHORE, MAP_CHUNK_TYPE_DEPENDENCIES, deps);
    }
    if (map.environment) {
        PutChunk(riff, MAP_CHUNK_ENVIRONMENT, MAP_CHUNK_TYPE_DATA, EnvironmentChunk(map));
        if (!map.env.names.empty()) {
            std::u16string list;
            for (const std::u16string& name : map.env.names)
                list += name + u'\0';
            list += u'\0';
            TArray<uint8_t> deps;
            MapPathWrite(list.c_str(), &deps);
            PutChunk(riff, MAP_CHUNK_ENVIRONMENT, MAP_CHUNK_TYPE_DEPENDENCIES, deps);
        }
    }
    TArray<uint8_t> out;
    RiffSave(riff, &out);
    if (map.path) {
        uint32_t checksum = 0;
        TArray<uint8_t> bloated;
        // Builds the map from the bytes just saved and reads the checksum from its Path chunk. The
        // `bloated` copy is kept for the ground mesh, so the map is built once for both.
        if (!BloatAsClient(map, out, &bloated) || !BuiltPathChecksum(bloated, &checksum)) {
            RiffClose(riff);
            *error = "the client cannot build the map's path data";
            return false;
        }
        TArray<uint8_t>* chunk = RiffLockChunkWrite(riff, MapChunkId(MAP_CHUNK_PATH, MAP_CHUNK_TYPE_DATA, STAGE));
        // With pathWrong every bit of the checksum is flipped, so the stored value is sure to
        // differ from the built one.
        const TArray<uint8_t> path = StrippedPath(map, map.pathWrong ? ~checksum : checksum);
        // The chunk still holds the payload with checksum 0. Without emptying it, the new payload
        // would be added behind the old one.
        chunk->SetCount(0);
        chunk->Add(path.Ptr(), path.Count());
        RiffUnlockChunkWrite(riff, MapChunkId(MAP_CHUNK_PATH, MAP_CHUNK_TYPE_DATA, STAGE));
        // The built ground does not depend on the stored checksum, so the
        // bloat above gives the ground mesh too.
        if (map.groundMesh) {
            TArray<uint8_t> mesh;
            if (!GroundMeshChunk(map, bloated, &mesh, error)) {
                RiffClose(riff);
                *error = "groundmesh: " + *error;
                return false;
            }
            PutChunk(riff, MAP_CHUNK_PATHENGINE, MAP_CHUNK_TYPE_DATA, mesh);
        }
        // The earlier save still has the checksum 0 and no ground mesh, so the file is saved
        // afresh.
        out.SetCount(0);
        RiffSave(riff, &out);
    }
    // The props come last, after the path data's bloat above: their own
    // bloat reads their models' files, which are not here, and the path
    // data does not depend on them, since the path bloat is not handed the
    // props' outlines yet. Once it is, the checksum above must be built
    // with the props in place.
    if (!map.props.empty()) {
        std::u16string list;
        // Props fills the list as well as the payload, so it comes before the dependency chunk.
        // The Sight chunk is written only along with props.
        PutChunk(riff, MAP_CHUNK_PROPS, MAP_CHUNK_TYPE_DATA, Props(map, &list));
        TArray<uint8_t> deps;
        MapPathWrite(list.c_str(), &deps);
        PutChunk(riff, MAP_CHUNK_PROPS, MAP_CHUNK_TYPE_DEPENDENCIES, deps);
        PutChunk(riff, MAP_CHUNK_SIGHT, MAP_CHUNK_TYPE_DATA, Sight());
        out.SetCount(0);
        RiffSave(riff, &out);
    }
    // The zones after the path data too: the path build is handed no zone
    // props, and their population needs the models' files.
    if (!map.zones.zones.empty()) {
        TArray<uint8_t> payload;
        std::u16string list;
        // The writer can refuse the zones, and the file is open by then, so it is closed before
        // the reason is passed on.
        if (!ZnDataWriteStripped(map.zones, &payload, &list, error)) {
            RiffClose(riff);
            *error = "zones: " + *error;
            return false;
        }
        PutChunk(riff, MAP_CHUNK_ZONES, MAP_CHUNK_TYPE_DATA, payload);
        TArray<uint8_t> deps;
        MapPathWrite(list.c_str(), &deps);
        PutChunk(riff, MAP_CHUNK_ZONES, MAP_CHUNK_TYPE_DEPENDENCIES, deps);
        // Each late step that adds chunks saves again; the last save made is the one returned.
        out.SetCount(0);
        RiffSave(riff, &out);
    }
    // The saved bytes are in `out`, so the file can be closed before they are copied to the
    // caller.
    RiffClose(riff);
    bytes->assign(out.begin(), out.end());
    return true;
}
