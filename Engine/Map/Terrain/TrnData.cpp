// The terrain payload's expansion and import, step by step. Each step
// reports its share of the work to the map's progress tracker; a failed step
// stops the operation and logs which step failed and why.
#include "Engine/Map/Terrain/TrnData.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/ByteOrder.h"
#include "Base/Rtl/Log.h"
#include "Engine/Map/Terrain/TrnBitStore.h"
#include "Engine/Map/Terrain/TrnCodecHeight.h"
#include "Engine/Map/Terrain/TrnCodecShadow.h"
#include "Engine/Map/Terrain/TrnLight.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr uint32_t kChunkSamples = CHUNK_SIZE * CHUNK_SIZE;

// A read position over outside bytes; every read checks what is left.
struct Cursor {
    const uint8_t* p;
    const uint8_t* end;
    size_t Left() const { return size_t(end - p); }
    bool Has(size_t n) const { return Left() >= n; }
};

bool ReadU8(Cursor* c, uint8_t* v) {
    if (!c->Has(1))
        return false;
    *v = *c->p++;
    return true;
}

bool ReadU32(Cursor* c, uint32_t* v) {
    if (!c->Has(4))
        return false;
    *v = ByteGetLe32(c->p);
    c->p += 4;
    return true;
}

float GetF32(const uint8_t* p) {
    return std::bit_cast<float>(ByteGetLe32(p));
}

void PutU32(std::vector<uint8_t>* out, uint32_t v) {
    uint8_t b[4];
    BytePutLe32(b, v);
    out->insert(out->end(), b, b + 4);
}

void PutF32(std::vector<uint8_t>* out, float v) {
    PutU32(out, std::bit_cast<uint32_t>(v));
}

// The stripped form's one-byte section header.
bool ReadStripTag(Cursor* c, uint8_t tag) {
    uint8_t got = 0;
    return ReadU8(c, &got) && got == tag;
}

// The bloated form's five-byte section header: the tag must match and the
// counted bytes must lie before the end.
bool ReadBloatTag(Cursor* c, uint8_t tag, uint32_t* bytes = nullptr) {
    if (!c->Has(5))
        return false;
    const uint8_t got = c->p[0];
    const uint32_t count = ByteGetLe32(c->p + 1);
    c->p += 5;
    if (got != tag || !c->Has(count))
        return false;
    if (bytes)
        *bytes = count;
    return true;
}

// Appends a five-byte header; returns the offset of its byte count.
size_t WriteBloatTag(std::vector<uint8_t>* out, uint8_t tag, uint32_t bytes) {
    out->push_back(tag);
    const size_t at = out->size();
    PutU32(out, bytes);
    return at;
}

void WriteBloatEnd(std::vector<uint8_t>* out, size_t at) {
    BytePutLe32(out->data() + at, uint32_t(out->size() - at - 4));
}

// Pushes the step's weight and pops it when the step ends.
class Step {
public:
    Step(TrnProgress* progress, float cost) : m_progress(progress) {
        if (m_progress && m_progress->push)
            m_progress->push(m_progress->user, cost);
    }
    ~Step() {
        if (m_progress && m_progress->pop)
            m_progress->pop(m_progress->user);
    }
    Step(const Step&) = delete;
    Step& operator=(const Step&) = delete;

private:
    TrnProgress* m_progress;
};

bool Fail(const char* operation, const char* step, const char* why) {
    LogWrite(LOG_ERROR, "Terrain: %s failed at the %s step: %s.", operation, step, why);
    return false;
}

bool ReadHead(Cursor* c) {
    uint32_t signature = 0, version = 0;
    return ReadU32(c, &signature) && signature == TRN_DATA_SIGNATURE && ReadU32(c, &version) &&
           version == TRN_DATA_VERSION;
}

// A bit list: count (8 bits), value width (3 bits), count values, padding.
bool ReadBitList(Cursor* c, std::vector<uint8_t>* values, const char** why) {
    if (!c->Has(2)) {
        *why = "the list is cut short";
        return false;
    }
    TrnBitReader r;
    TrnBitReaderInit(&r, c->p, c->Left());
    const uint32_t n = TrnBitReaderRead(&r, 8), w = TrnBitReaderRead(&r, 3);
    if (n == 0) {
        *why = "the list is empty";
        return false;
    }
    if (w == 0) {
        *why = "the list's values have no width";
        return false;
    }
    const size_t bytes = (size_t(w) * n + 18) / 8;
    if (!c->Has(bytes)) {
        *why = "the list is cut short";
        return false;
    }
    values->resize(n);
    for (uint32_t i = 0; i < n; ++i)
        (*values)[i] = uint8_t(TrnBitReaderRead(&r, w));
    c->p += bytes;
    return true;
}

// Shadow records, one per chunk: run byte count, run bytes, 128-byte cell mask.
bool ReadShadowRecords(Cursor* c, size_t chunks, uint64_t maxRunBytes, TrnShadowStore* store, const char** why) {
    store->m_shadowData.clear();
    store->entries.assign(chunks, TrnShadowEntry{0, 0});
    store->cellMasks.assign(chunks * TRN_CELL_MASK_BYTES, 0);
    for (size_t k = 0; k < chunks; ++k) {
        uint32_t n = 0;
        if (!ReadU32(c, &n) || !c->Has(size_t(n) + TRN_CELL_MASK_BYTES)) {
            *why = "a shadow record is cut short";
            return false;
        }
        if (store->m_shadowData.size() + n > maxRunBytes) {
            *why = "the shadow runs exceed their section";
            return false;
        }
        store->entries[k] = {n, uint32_t(store->m_shadowData.size())};
        store->m_shadowData.insert(store->m_shadowData.end(), c->p, c->p + n);
        c->p += n;
        std::memcpy(store->cellMasks.data() + k * TRN_CELL_MASK_BYTES, c->p, TRN_CELL_MASK_BYTES);
        c->p += TRN_CELL_MASK_BYTES;
    }
    store->m_shadowData.shrink_to_fit();
    return true;
}

struct BloatState {
    uint32_t dims[2] = {};
    float elevation = 0;
    size_t heightsAt = 0;  // where the floats start in the output
};

const char kBloat[] = "Expansion";
const char kImport[] = "Import";

bool BloatHeader(Cursor* c, const MathRect& mapRect, std::vector<uint8_t>* out, BloatState* s) {
    if (!ReadStripTag(c, TRN_TAG_HEADER) || !c->Has(TRN_STRIP_HEADER_BYTES))
        return Fail(kBloat, "header", "the header is missing");
    const uint32_t packed = ByteGetLe32(c->p);
    const uint8_t elevationByte = c->p[4];
    const uint16_t shadowColor = ByteGetLe16(c->p + 5);
    const uint8_t ambientByte = c->p[7], diffuseByte = c->p[8];
    c->p += TRN_STRIP_HEADER_BYTES;
    if (((packed >> 6) & 3) != 2 || ((packed >> 8) & 0xFF) != uint32_t(XY_DIST))
        return Fail(kBloat, "header", "the packed word is not valid");
    s->dims[0] = ((packed >> 24) + 1) * CHUNK_SIZE;
    s->dims[1] = (((packed >> 16) & 0xFF) + 1) * CHUNK_SIZE;
    if (uint64_t(s->dims[0]) * s->dims[1] > TRN_MAX_SAMPLES)
        return Fail(kBloat, "header", "the terrain is larger than 4096 x 4096 samples");
    if (float(s->dims[0]) * XY_DIST != mapRect.x1 - mapRect.x0 || float(s->dims[1]) * XY_DIST != mapRect.y1 - mapRect.y0)
        return Fail(kBloat, "header", "the terrain's size does not match the map rectangle");
    s->elevation = float(elevationByte) * 282.74334716796875f / 45720.0f;
    WriteBloatTag(out, TRN_TAG_HEADER, TRN_BLOAT_HEADER_BYTES);
    PutU32(out, s->dims[0]);
    PutU32(out, s->dims[1]);
    PutF32(out, float(packed & 0x3F) * CHUNK_WORLD_SIZE);
    PutF32(out, s->elevation);
    out->push_back(uint8_t(shadowColor));
    out->push_back(uint8_t(shadowColor >> 8));
    PutF32(out, float(ambientByte) * 2.0f / 255.0f);
    PutF32(out, float(diffuseByte) * 2.0f / 255.0f);
    return true;
}

bool BloatCopy(Cursor* c, uint8_t tag, size_t bytes, const char* step, std::vector<uint8_t>* out) {
    if (!ReadStripTag(c, tag))
        return Fail(kBloat, step, "the section is missing");
    if (!c->Has(bytes))
        return Fail(kBloat, step, "the section is cut short");
    WriteBloatTag(out, tag, uint32_t(bytes));
    out->insert(out->end(), c->p, c->p + bytes);
    c->p += bytes;
    return true;
}

bool BloatList(Cursor* c, uint8_t tag, const char* step, std::vector<uint8_t>* out) {
    if (!ReadStripTag(c, tag))
        return Fail(kBloat, step, "the section is missing");
    std::vector<uint8_t> values;
    const char* why = "";
    if (!ReadBitList(c, &values, &why))
        return Fail(kBloat, step, why);
    WriteBloatTag(out, tag, uint32_t(values.size() + 1));
    out->push_back(uint8_t(values.size()));
    out->insert(out->end(), values.begin(), values.end());
    return true;
}

bool RunBloat(const MathRect& mapRect, Cursor* c, TrnProgress* progress, std::vector<uint8_t>* out) {
    BloatState s;
    {
        Step step(progress, 0.04f);
        if (!ReadHead(c))
            return Fail(kBloat, "head", "the signature or version is wrong");
        PutU32(out, TRN_DATA_SIGNATURE);
        PutU32(out, TRN_DATA_VERSION);
    }
    {
        Step step(progress, 0.1f);
        if (!BloatHeader(c, mapRect, out, &s))
            return false;
    }
    const size_t samples = size_t(s.dims[0]) * s.dims[1];
    {
        Step step(progress, 0.1f);
        if (!ReadStripTag(c, TRN_TAG_HEIGHTS))
            return Fail(kBloat, "heights", "the section is missing");
        WriteBloatTag(out, TRN_TAG_HEIGHTS, uint32_t(samples * 4));
        s.heightsAt = out->size();
        if (!TrnHeightDecode(s.dims[0], s.dims[1], &c->p, c->end, out))
            return Fail(kBloat, "heights", "the height code does not decode");
    }
    {
        Step step(progress, 0.1f);
        if (!BloatCopy(c, TRN_TAG_TILE_IDS, samples, "tile ids", out))
            return false;
    }
    {
        Step step(progress, 0.1f);
        if (!BloatList(c, TRN_TAG_TILE_BYTES, "tile bytes", out))
            return false;
    }
    {
        Step step(progress, 0.1f);
        if (!BloatList(c, TRN_TAG_TILE_TYPES, "tile types", out))
            return false;
    }
    {
        Step step(progress, 0.1f);
        if (!BloatCopy(c, TRN_TAG_BLEND, samples / 4, "blend", out))
            return false;
    }
    {
        Step step(progress, 0.1f);
        // The decoded heights in rows, read once from the output (every
        // element is written, so the buffer is left uninitialised).
        const std::unique_ptr<float[]> rows(new float[samples]);
        const uint32_t w = s.dims[0];
        const uint8_t* chunk = out->data() + s.heightsAt;
        for (uint32_t cy = 0; cy < s.dims[1] / CHUNK_SIZE; ++cy)
            for (uint32_t cx = 0; cx < w / CHUNK_SIZE; ++cx, chunk += kChunkSamples * 4)
                for (uint32_t r = 0; r < CHUNK_SIZE; ++r) {
                    float* row = rows.get() + size_t(cy * CHUNK_SIZE + r) * w + cx * CHUNK_SIZE;
                    const uint8_t* src = chunk + 4 * r * CHUNK_SIZE;
                    if constexpr (std::endian::native == std::endian::little) {
                        std::memcpy(row, src, CHUNK_SIZE * 4);
                    } else {
                        for (uint32_t i = 0; i < CHUNK_SIZE; ++i)
                            row[i] = GetF32(src + 4 * i);
                    }
                }
        const MathVec3 light = {std::cos(s.elevation), 0.0f, std::sin(s.elevation)};
        const size_t at = WriteBloatTag(out, TRN_TAG_INTENSITY, 0);
        TrnComputeIntensityFromRows(s.dims, light, rows.get(), out);
        WriteBloatEnd(out, at);
    }
    {
        Step step(progress, 0.1f);
        if (!ReadStripTag(c, TRN_TAG_SHADOWS))
            return Fail(kBloat, "shadows", "the section is missing");
        const size_t chunks = samples / kChunkSamples;
        TrnShadowStore store;
        const char* why = "";
        if (!ReadShadowRecords(c, chunks, UINT64_MAX, &store, &why))
            return Fail(kBloat, "shadows", why);
        const size_t at = WriteBloatTag(out, TRN_TAG_SHADOWS, 0);
        for (size_t k = 0; k < chunks; ++k) {
            const TrnShadowEntry& e = store.entries[k];
            PutU32(out, e.count);
            out->insert(out->end(), store.m_shadowData.begin() + e.offset,
                        store.m_shadowData.begin() + e.offset + e.count);
            const uint8_t* mask = store.cellMasks.data() + k * TRN_CELL_MASK_BYTES;
            out->insert(out->end(), mask, mask + TRN_CELL_MASK_BYTES);
        }
        WriteBloatEnd(out, at);
    }
    {
        Step step(progress, 0.04f);
        const uint8_t* mark = c->p;
        if (!ReadStripTag(c, TRN_TAG_BLEND)) {
            c->p = mark;
        } else {
            if (!c->Has(TRN_SHINE_BYTES))
                return Fail(kBloat, "shine", "the shine record is cut short");
            WriteBloatTag(out, TRN_TAG_BLEND, TRN_SHINE_BYTES);
            out->insert(out->end(), c->p, c->p + TRN_SHINE_BYTES);
            c->p += TRN_SHINE_BYTES;
        }
    }
    {
        Step step(progress, 0.04f);
        if (!ReadStripTag(c, TRN_TAG_END))
            return Fail(kBloat, "end", "the end tag is missing");
        WriteBloatTag(out, TRN_TAG_END, 0);
    }
    return true;
}

// Repeats the last column and row of a tiled layer into the extra ones.
template <class T>
void RepeatEdges(TiledLayer<T>* layer) {
    const uint32_t w = layer->dimsX, h = layer->dimsY;
    for (uint32_t y = 0; y < h; ++y)
        *layer->At(w, y) = *layer->At(w - 1, y);
    for (uint32_t x = 0; x <= w; ++x)
        *layer->At(x, h) = *layer->At(x, h - 1);
}

// Copies a chunk-major layer of bytes into the chunks' tiles of a tiled
// layer (whose full tiles lie one after another in the same order), then
// repeats the last column and row into the extra ones.
void ReadTiles(TiledLayer8* layer, const uint8_t* src) {
    std::memcpy(layer->Tile(0, 0), src, size_t(layer->dimsX) * layer->dimsY);
    RepeatEdges(layer);
}

// The same for the tile ids, answering the largest id copied.
uint8_t ReadTileIds(TiledLayer8* layer, const uint8_t* src) {
    const size_t n = size_t(layer->dimsX) * layer->dimsY;
    uint8_t* dst = layer->Tile(0, 0);
    uint8_t largest = 0;
    size_t i = 0;
#if defined(__SSE2__)
    __m128i top = _mm_setzero_si128();
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), v);
        top = _mm_max_epu8(top, v);
    }
    alignas(16) uint8_t lanes[16];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), top);
    for (uint8_t v : lanes)
        largest = std::max(largest, v);
#endif
    for (; i < n; ++i) {
        dst[i] = src[i];
        largest = std::max(largest, src[i]);
    }
    RepeatEdges(layer);
    return largest;
}

// The same for the heights, stored as little-endian floats; false when one
// of them is infinite or not a number (its exponent bits all set), in which
// case the layer holds part of them.
bool ReadHeights(TiledLayer32* layer, const uint8_t* src) {
    const size_t n = size_t(layer->dimsX) * layer->dimsY;
    float* dst = layer->Tile(0, 0);
    uint32_t notFinite = 0;
    size_t i = 0;
#if defined(__SSE2__)
    if constexpr (std::endian::native == std::endian::little) {
        // Without its sign a finite float's bits lie below the infinity's.
        const __m128i magnitude = _mm_set1_epi32(0x7FFFFFFF), finiteTop = _mm_set1_epi32(0x7F7FFFFF);
        __m128i bad = _mm_setzero_si128();
        for (; i + 4 <= n; i += 4) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 4 * i));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), v);
            bad = _mm_or_si128(bad, _mm_cmpgt_epi32(_mm_and_si128(v, magnitude), finiteTop));
        }
        notFinite = uint32_t(_mm_movemask_epi8(bad));
    }
#endif
    for (; i < n; ++i) {
        const uint32_t bits = ByteGetLe32(src + 4 * i);
        notFinite |= uint32_t((bits & 0x7F800000u) == 0x7F800000u);
        dst[i] = std::bit_cast<float>(bits);
    }
    if (notFinite)
        return false;
    RepeatEdges(layer);
    return true;
}

struct ImportState {
    TrnTerrain* terrain = nullptr;
    uint32_t dims[2] = {};
    size_t samples = 0;
};

bool ImportHeader(Cursor* c, const MathRect& mapRect, uint32_t flags, ImportState* s) {
    if (!ReadBloatTag(c, TRN_TAG_HEADER) || !c->Has(TRN_BLOAT_HEADER_BYTES))
        return Fail(kImport, "header", "the header is missing");
    const uint8_t* h = c->p;
    const uint32_t dx = ByteGetLe32(h), dy = ByteGetLe32(h + 4);
    const float viewDistance = GetF32(h + 8), elevation = GetF32(h + 12);
    const uint16_t shadowColor = ByteGetLe16(h + 16);
    const float ambient = GetF32(h + 18), diffuse = GetF32(h + 22);
    c->p += TRN_BLOAT_HEADER_BYTES;
    if (!dx || !dy || dx % CHUNK_SIZE || dy % CHUNK_SIZE || uint64_t(dx) * dy > TRN_MAX_SAMPLES)
        return Fail(kImport, "header", "the terrain's size is not valid");
    if (double(dx) * XY_DIST != double(mapRect.x1) - mapRect.x0 || double(dy) * XY_DIST != double(mapRect.y1) - mapRect.y0)
        return Fail(kImport, "header", "the terrain's size does not match the map rectangle");
    if (!std::isfinite(viewDistance) || viewDistance < 0)
        return Fail(kImport, "header", "the view distance is not valid");
    if (!(elevation >= 0 && elevation <= TRN_MAX_ELEVATION))
        return Fail(kImport, "header", "the sun elevation is not valid");
    if (!std::isfinite(ambient) || !std::isfinite(diffuse))
        return Fail(kImport, "header", "the light values are not valid");
    s->dims[0] = dx;
    s->dims[1] = dy;
    s->samples = size_t(dx) * dy;
    s->terrain = TrnTerrainAlloc(s->dims, mapRect, flags);
    TrnTerrain* t = s->terrain;
    TrnSetViewRadius(&t->updater, viewDistance);
    TrnTexSetAmbient(&t->texMgr, std::fmax(ambient, 0.01f));
    TrnTexSetLightAngle(&t->texMgr, elevation);
    TrnTexSetShadowColor565(&t->texMgr, shadowColor);
    TrnTexSetDiffuse(&t->texMgr, std::fmax(diffuse, 0.01f));
    return true;
}

bool ImportList(Cursor* c, uint8_t tag, const char* step, std::vector<uint8_t>* values) {
    uint8_t n = 0;
    if (!ReadBloatTag(c, tag) || !ReadU8(c, &n))
        return Fail(kImport, step, "the section is missing");
    if (!c->Has(n))
        return Fail(kImport, step, "the list is cut short");
    values->assign(c->p, c->p + n);
    c->p += n;
    return true;
}

bool RunImport(Cursor* c, const MathRect& mapRect, uint32_t flags, const char16_t* paths, TrnProgress* progress,
               ImportState* s) {
    {
        Step step(progress, 0.04f);
        if (!ReadHead(c))
            return Fail(kImport, "head", "the signature or version is wrong");
    }
    {
        Step step(progress, 0.1f);
        if (!ImportHeader(c, mapRect, flags, s))
            return false;
    }
    TrnTerrain* t = s->terrain;
    TrnMapMgr& m = t->mapMgr;
    const size_t samples = s->samples;
    {
        Step step(progress, 0.1f);
        if (!ReadBloatTag(c, TRN_TAG_HEIGHTS) || !c->Has(samples * 4))
            return Fail(kImport, "heights", "the section is missing or cut short");
        if (!ReadHeights(&m.heights, c->p))
            return Fail(kImport, "heights", "a height is not a finite number");
        c->p += samples * 4;
        TrnMapMgrComputeAllRanges(&m);
    }
    uint8_t largestId = 0;
    {
        Step step(progress, 0.1f);
        if (!ReadBloatTag(c, TRN_TAG_TILE_IDS) || !c->Has(samples))
            return Fail(kImport, "tile ids", "the section is missing or cut short");
        largestId = ReadTileIds(&m.tileIds, c->p);
        c->p += samples;
    }
    std::vector<uint8_t> list;
    {
        Step step(progress, 0.1f);
        if (!ImportList(c, TRN_TAG_TILE_BYTES, "tile bytes", &list))
            return false;
        TrnTileBytesSet(&m, uint32_t(list.size()), list.data());
    }
    {
        Step step(progress, 0.1f);
        if (!ImportList(c, TRN_TAG_TILE_TYPES, "tile types", &list))
            return false;
        // Tile ids index both lists, so both must cover every id.
        if (list.size() != m.tileBytes.size())
            return Fail(kImport, "tile types", "the tile lists differ in length");
        std::vector<int32_t> types(list.size());
        for (size_t i = 0; i < list.size(); ++i)
            types[i] = list[i] & 0x7F;
        TrnTileTypesSet(&m, uint32_t(types.size()), types.data());
        if (largestId >= m.GetTileCount())
            return Fail(kImport, "tile types", "a tile id lies beyond the tile lists");
    }
    {
        Step step(progress, 0.1f);
        if (!ReadBloatTag(c, TRN_TAG_BLEND) || !c->Has(samples / 4))
            return Fail(kImport, "blend", "the section is missing or cut short");
        const uint32_t rowBytes = s->dims[0] / 4;
        const uint32_t gx = s->dims[0] / CHUNK_SIZE, gy = s->dims[1] / CHUNK_SIZE;
        for (uint32_t cy = 0; cy < gy; ++cy)
            for (uint32_t cx = 0; cx < gx; ++cx)
                for (uint32_t row = 0; row < CHUNK_SIZE; ++row, c->p += CHUNK_SIZE / 4)
                    std::memcpy(m.blend.bytes.data() + size_t(cy * CHUNK_SIZE + row) * rowBytes + cx * (CHUNK_SIZE / 4),
                                c->p, CHUNK_SIZE / 4);
    }
    {
        Step step(progress, 0.12f);
        if (!ReadBloatTag(c, TRN_TAG_INTENSITY) || !c->Has(samples))
            return Fail(kImport, "intensity", "the section is missing or cut short");
        ReadTiles(&m.intensity, c->p);
        c->p += samples;
    }
    {
        Step step(progress, 0.12f);
        uint32_t bytes = 0;
        if (!ReadBloatTag(c, TRN_TAG_SHADOWS, &bytes))
            return Fail(kImport, "shadows", "the section is missing or cut short");
        const size_t chunks = samples / kChunkSamples;
        const int64_t maxRunBytes = int64_t(bytes) - 4 * int64_t(chunks);
        const char* why = "";
        if (maxRunBytes < 0 || !ReadShadowRecords(c, chunks, uint64_t(maxRunBytes), &m.shadows, &why))
            return Fail(kImport, "shadows", maxRunBytes < 0 ? "the section is too small for its records" : why);
    }
    {
        Step step(progress, 0.04f);
        const uint8_t* mark = c->p;
        if (!c->Has(5) || c->p[0] != TRN_TAG_BLEND) {
            c->p = mark;
        } else {
            if (!ReadBloatTag(c, TRN_TAG_BLEND) || !c->Has(TRN_SHINE_BYTES))
                return Fail(kImport, "shine", "the shine record is cut short");
            TrnShine shine;
            shine.normalScale = GetF32(c->p + 1);
            shine.height = GetF32(c->p + 5);
            shine.scale = GetF32(c->p + 9);
            shine.strength = GetF32(c->p + 13);
            c->p += TRN_SHINE_BYTES;
            TrnTexSetShine(&t->texMgr, std::u16string(), shine);
        }
    }
    {
        Step step(progress, 0.12f);
        if (!ReadBloatTag(c, TRN_TAG_END))
            return Fail(kImport, "end", "the end tag is missing");
    }
    // The path list: the shine texture first when the flags say so, then
    // the terrain's texture files.
    const char16_t* p = paths;
    if ((flags & TERRAIN_FLAG_SHINE_PATH) && *p) {
        const std::u16string shineName(p);
        p += shineName.size() + 1;
        TrnTexSetShine(&t->texMgr, shineName, t->texMgr.shine);
    }
    std::vector<std::u16string> tiles;
    while (*p) {
        tiles.emplace_back(p);
        p += tiles.back().size() + 1;
    }
    TrnTexSetTiles(&t->texMgr, std::move(tiles));
    return true;
}

}  // namespace

bool TrnDataBloat(const MathRect& mapRect, size_t stripLength, const uint8_t* strip, TrnProgress* progress,
                  std::vector<uint8_t>* out) {
    ASSERTMSG(!stripLength || strip, "!stripDataLength || stripData");
    ASSERTMSG(out, "buffer");
    Cursor c = {strip, strip + stripLength};
    return RunBloat(mapRect, &c, progress, out);
}

TrnTerrain* TrnDataImport(const MathRect& mapRect, uint32_t flags, size_t length, const uint8_t* data,
                          const char16_t* paths, TrnProgress* progress) {
    ASSERTMSG(!length || data, "!dataLength || data");
    ASSERTMSG(paths, "paths");
    Cursor c = {data, data + length};
    ImportState s;
    if (RunImport(&c, mapRect, flags, paths, progress, &s))
        return s.terrain;
    if (s.terrain)
        TrnDestroy(s.terrain);
    return nullptr;
}

void TrnChunkOrderToRows(const uint32_t dims[2], const float* chunkMajor, float* rows) {
    const uint32_t gx = dims[0] / CHUNK_SIZE, gy = dims[1] / CHUNK_SIZE;
    for (uint32_t cy = 0; cy < gy; ++cy)
        for (uint32_t cx = 0; cx < gx; ++cx, chunkMajor += kChunkSamples)
            for (uint32_t r = 0; r < CHUNK_SIZE; ++r)
                std::memcpy(rows + size_t(cy * CHUNK_SIZE + r) * dims[0] + cx * CHUNK_SIZE, chunkMajor + r * CHUNK_SIZE,
                            CHUNK_SIZE * sizeof(float));
}

void TrnRowsToChunkOrder(const uint32_t dims[2], const float* rows, float* chunkMajor) {
    const uint32_t gx = dims[0] / CHUNK_SIZE, gy = dims[1] / CHUNK_SIZE;
    for (uint32_t cy = 0; cy < gy; ++cy)
        for (uint32_t cx = 0; cx < gx; ++cx, chunkMajor += kChunkSamples)
            for (uint32_t r = 0; r < CHUNK_SIZE; ++r)
                std::memcpy(chunkMajor + r * CHUNK_SIZE, rows + size_t(cy * CHUNK_SIZE + r) * dims[0] + cx * CHUNK_SIZE,
                            CHUNK_SIZE * sizeof(float));
}
