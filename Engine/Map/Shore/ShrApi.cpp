// The shore's chains, colour and waves (see ShrApi.h).
#include "Engine/Map/Shore/ShrApi.h"

#include "Engine/Map/Shore/ShrMap.h"

#include "Engine/Gr/GrTexture.h"
#include "Engine/Gr/GrTextureFile.h"

#include "Base/Rtl/ByteOrder.h"
#include "Base/Rtl/Log.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Turns a Shore chunk into a MapShore and computes the values that light and animate its strips.
// ShrLoad checks the header, splits the dependency names, and has ReadChain fill the chains
// through a bounds-checked Reader; a failure on the way destroys the shore and returns null, so no
// half-read one gets out. ShrUpdate then moves the grid, advances the shared clock and sets the
// height before ShrMapAnimate runs. ShrWavePhases turns a clock and a frequency into two phases,
// and ShrWaveAt turns a phase into an opacity and a texture offset.
constexpr float kPi = 3.1415927f;
constexpr uint8_t kEndTag = 255;
constexpr uint32_t kRecordHead = 20;  // flags, z offset, alpha, frequency, point count

// Little-endian cursor over the payload. m_pos stays at or below m_bytes, so Left cannot wrap, and
// a read that does not fit returns false with the position and the output untouched.
class Reader {
public:
    Reader(const uint8_t* data, uint32_t bytes) : m_data(data), m_bytes(bytes) {}
    uint32_t Left() const { return m_bytes - m_pos; }
    bool U32(uint32_t* v) {
        if (Left() < 4)
            return false;
        *v = ByteGetLe32(m_data + m_pos);
        m_pos += 4;
        return true;
    }
    bool F32(float* v) {
        uint32_t bits;
        if (!U32(&bits))
            return false;
        memcpy(v, &bits, 4);
        return true;
    }
    bool U8(uint8_t* v) {
        if (Left() < 1)
            return false;
        *v = m_data[m_pos++];
        return true;
    }
    bool Skip(uint32_t n) {
        if (Left() < n)
            return false;
        m_pos += n;
        return true;
    }

private:
    const uint8_t* m_data;
    uint32_t m_bytes;
    uint32_t m_pos = 0;
};

// Walks names that each end in a zero until an empty one ends the list; "Surf.dds\0Foam.dds\0"
// gives two. A null list gives none, and then a chain's texture index cannot be valid.
std::vector<std::u16string> SplitNames(const char16_t deps[]) {
    std::vector<std::u16string> names;
    for (const char16_t* p = deps; p && *p; p += names.back().size() + 1)
        names.emplace_back(p);
    return names;
}

bool Refuse(const char* why, uint32_t chain) {
    LogWrite(LOG_ERROR, "Shore: the chunk is refused: %s (chain %u)", why, chain);
    return false;
}

// Reads one record and leaves the reader at the next. On failure the chain may be partly filled,
// so the caller has to drop it.
bool ReadChain(Reader* r, const std::vector<std::u16string>& names, uint32_t index, ShrChain* chain) {
    uint32_t flags = 0, count = 0;
    if (!r->U32(&flags) || !r->F32(&chain->zOffset) || !r->F32(&chain->alpha) || !r->F32(&chain->waveFrequency) ||
        !r->U32(&count))
        return Refuse("a record runs past the end", index);
    // Not a number fails both tests.
    if (!(chain->alpha >= 0.0f && chain->alpha <= 1.0f))
        return Refuse("an alpha outside 0 to 1", index);
    if (!std::isfinite(chain->zOffset) || !std::isfinite(chain->waveFrequency))
        return Refuse("a height or frequency that is no number", index);
    // A strip needs two points; the count is checked against the bytes left
    // (points, then the texture index) by division, never by a product
    // that could wrap.
    if (count < 2)
        return Refuse("a chain of fewer than two points", index);
    // The test for 4 comes first because Left() - 4 would wrap below it. With 33 bytes left, (33 -
    // 4) / 8 = 3 points fit and a count of 4 is refused.
    if (r->Left() < 4 || count > (r->Left() - 4) / 8)
        return Refuse("a record runs past the end", index);
    chain->loop = flags & 1;
    chain->points.resize(count);
    float* b = chain->bounds;
    // Inverted bounds, so the first point sets all four; at least two points are certain by now.
    b[0] = b[1] = INFINITY;
    b[2] = b[3] = -INFINITY;
    for (MathVec2& p : chain->points) {
        // The results can be ignored: the count check has already proved that the points and the
        // texture index fit.
        r->F32(&p.x);
        r->F32(&p.y);
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return Refuse("a point that is no number", index);
        b[0] = std::min(b[0], p.x);
        b[1] = std::min(b[1], p.y);
        b[2] = std::max(b[2], p.x);
        b[3] = std::max(b[3], p.y);
    }
    uint32_t texture = 0;
    r->U32(&texture);
    if (texture >= names.size())
        return Refuse("a texture index past the dependency names", index);
    chain->texture = names[texture];
    return true;
}

}  // namespace

MapShore* ShrCreate(const MathRect& rect) {
    auto* shore = new MapShore;
    shore->rect = rect;
    ShrMapInit(shore);
    return shore;
}

MapShore* ShrLoad(const MathRect& rect, uint32_t bytes, const uint8_t data[], const char16_t deps[]) {
    // Zero bytes with a null pointer pass here and fail at the signature, where the first read
    // finds nothing.
    if (bytes && !data) {
        LogWrite(LOG_ERROR, "Shore: the chunk is refused: no data");
        return nullptr;
    }
    Reader r(data, bytes);
    uint32_t magic = 0, version = 0, count = 0;
    if (!r.U32(&magic) || !r.U32(&version) || magic != SHR_MAGIC || version != SHR_VERSION) {
        LogWrite(LOG_ERROR, "Shore: the chunk is refused: signature 0x%x, version %u", magic, version);
        return nullptr;
    }
    // The smallest chain takes 20 + 16 + 4 = 40 bytes: head, two points, texture index. Checking
    // the count against that keeps a corrupt one from driving the resize below.
    if (!r.U32(&count) || count > r.Left() / (kRecordHead + 16 + 4)) {
        LogWrite(LOG_ERROR, "Shore: the chunk is refused: %u chains do not fit its %u bytes", count, bytes);
        return nullptr;
    }
    const std::vector<std::u16string> names = SplitNames(deps);
    MapShore* shore = ShrCreate(rect);
    shore->chains.resize(count);
    for (uint32_t i = 0; i < count; ++i)
        if (!ReadChain(&r, names, i, &shore->chains[i])) {
            ShrDestroy(shore);
            return nullptr;
        }
    // The end sub-chunk: its tag and four bytes of size.
    uint8_t tag = 0;
    // The end's size bytes must be present, but their value is not looked at.
    if (!r.U8(&tag) || tag != kEndTag || !r.Skip(4)) {
        LogWrite(LOG_ERROR, "Shore: the chunk is refused: no end after its %u chains", count);
        ShrDestroy(shore);
        return nullptr;
    }
    LogWrite(LOG_DEBUG, "Shore: %u chains", count);
    return shore;
}

void ShrDestroy(MapShore* shore) {
    if (!shore)
        return;
    ShrMapFree(shore);
    delete shore;
}

void ShrChainTextureSize(ShrChain* chain, uint32_t size[2]) {
    // A width of 0 means not asked yet. The fallback below replaces zero sizes, so the file is
    // opened at most once for a chain.
    if (!chain->textureSize[0]) {
        Coord2u dims = {0, 0};
        bool ready = false;
        HGrTexture texture = GrTextureCreateFromFile(chain->texture.c_str(), 0);
        if (texture) {
            uint32_t levels = 0, flags = 0;
            GrTextureGetInfo(texture, &dims, &levels, &flags);
            ready = GrTextureIsReady(texture);
            GrTextureClose(texture);
        }
        // A texture still on its way (downloads stream) has no size yet: the
        // surf's usual 128 x 128 holds for the chain's life. That is no
        // fault of the map, so the line is for debugging.
        if (!ready || !dims.x || !dims.y) {
            LogWrite(LOG_DEBUG, "Could not get texture dimensions for shore texture.");
            dims = {128, 128};
        }
        chain->textureSize[0] = dims.x;
        chain->textureSize[1] = dims.y;
    }
    size[0] = chain->textureSize[0];
    size[1] = chain->textureSize[1];
}

void ShrSetLighting(MapShore* shore, const MathVec3& sunDir, const uint8_t diffuse[3], float diffuseIntensity,
                    const uint8_t ambient[3], float ambientIntensity) {
    shore->sunDir = sunDir;
    const float e = sunDir.z;
    for (int c = 0; c < 3; ++c) {
        const float d = float(diffuse[c]) * diffuseIntensity / 255.0f;
        const float a = float(ambient[c]) * ambientIntensity / 255.0f;
        float v = std::floor((e * d + a) * 255.0f);
        // The negated test sends not-a-number to 0 along with negative light. Both limits matter,
        // since converting a float outside the byte's range is undefined. With sunDir.z 0.5, white
        // at 0.5 and ambient white at 0.25, v is floor(127.5) = 127.
        if (!(v > 0.0f))
            v = 0.0f;
        shore->color[c] = uint8_t(std::min(v, 255.0f));
    }
}

void ShrUpdate(MapShore* shore, float seconds, float waterZ, const MathVec3& camera) {
    ShrMapFollow(shore, camera);
    // One infinite or not-a-number step would spoil the running clock for good, so it is dropped
    // and the strips are still animated.
    if (std::isfinite(seconds))
        shore->clock += seconds;
    shore->z = waterZ <= 0.0f ? waterZ : 0.0f;
    ShrMapAnimate(shore);
}

void ShrWavePhases(double clock, float frequency, float phases[2]) {
    if (frequency == 0.0f || !std::isfinite(frequency)) {
        phases[0] = phases[1] = 0.5f;
        return;
    }
    const double t = clock * double(frequency);
    // fmod keeps the sign of its first argument, so a negative product needs the shift below: t =
    // -0.3 gives -0.3 and then 0.7, with 0.2 for the second instance.
    double a = std::fmod(t, 1.0), b = std::fmod(t + 0.5, 1.0);
    if (a < 0)
        a += 1.0;
    if (b < 0)
        b += 1.0;
    phases[0] = float(a);
    phases[1] = float(b);
}

ShrWave ShrWaveAt(float c) {
    float alpha, w;
    if (c < 0.5f) {
        const float d = 2.0f * c;
        // The eighth power holds the opacity near 0.5 until late in the rise: at c = 0.25 it adds
        // about 0.0016, at c = 0.5 the full 0.4. That meets the 0.9 at which the other branch
        // starts, and w is 1 on both sides.
        alpha = std::pow(d, 8.0f) * 0.4f + 0.5f;
        w = std::sin(c * kPi);
    } else {
        const float d = (c - 0.5f) * kPi;
        alpha = std::cos(d) * 0.9f;
        w = std::cos(d * 0.5f);
    }
    // At c = 1 the cosine can round to just below 0, which must not reach the byte conversion.
    const float a = std::clamp(alpha * 255.0f, 0.0f, 255.0f);
    return {uint8_t(std::floor(a)), w * 1.0625f - 1.0f};
}
