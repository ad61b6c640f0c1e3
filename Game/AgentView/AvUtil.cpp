// View utilities and model sequences (see AvUtil.h).
#include "Game/AgentView/AvUtil.h"

#include "Base/Rtl/Hash.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Rand.h"

#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr uint32_t N = AV_SEQ_NONE;

// {sequence id, fallback 1, fallback 2, fallback of its letter variants}.
constexpr uint32_t kFallbackRows[AV_SEQ_FALLBACK_ROWS][4] = {
    {0x337c96c1, 0x3712868a, N, 0x9f04883f},          {0x34d2901f, 0x337c96c1, 0x3712868a, 0x9f04883f},
    {0x30213bc4, 0x3001eff5, N, 0x9f04883f},          {0x3001dcfe, 0x337c96c1, 0x3712868a, 0x9f04883f},
    {0x33e47bf0, N, N, N},                            {0x3001eff5, 0x338019b5, N, 0x9f04883f},
    {0x37128598, 0x3712868a, 0x33e46f23, N},          {0x33e46e31, 0x33e46f23, N, N},
    {0x370d234d, 0x33e48d3c, N, N},                   {0x372f7bdc, 0x33e48df5, N, N},
    {0x30022d0d, 0x3001ce8e, N, N},                   {0x3001ce8e, 0x3001eff5, N, 0x9f04883f},
    {0x3011e7b1, 0x337c96c1, N, 0x9f04883f},          {0x35b1c59c, 0x33e46f23, N, N},
    {0x365bd0e4, 0x365bea51, 0x365be353, 0x9f04883f}, {0x37136d6f, 0x371386dc, 0x365bea51, 0x9f04883f},
    {0x372d0c35, 0x372d25a2, 0x365bea51, 0x9f04883f}, {0x35a3bf31, 0x365be353, 0x365bea51, 0x9f04883f},
    {0x365bea51, 0x37316ac3, 0x365be353, 0x9f04883f}, {0x371386dc, 0x365bea51, 0x365be353, 0x9f04883f},
    {0x372d25a2, 0x365bea51, 0x365be353, 0x9f04883f}, {0x304ed229, 0x365bea51, 0x365be353, 0x9f04883f},
    {0x304fef53, 0x365bea51, 0x365be353, 0x9f04883f}, {0x37316ac3, 0x365bea51, 0x365be353, 0x9f04883f},
    {0x300025fb, 0x33e46f23, N, N},                   {0x33e48d3c, 0x33e46f23, N, N},
    {0x305ea15b, 0x30321b82, 0x3158bd67, 0x9f04883f}, {0x34249693, 0x35731eb7, 0x305009be, 0x9f04883f},
    {0x30398267, 0x305009be, 0x337c96c1, 0x9f04883f}, {0x3160244c, 0x30398267, 0x305009be, 0x9f04883f},
    {0x305009be, 0x3176aba3, 0x337c96c1, 0x9f04883f}, {0x3176aba3, 0x305009be, 0x337c96c1, 0x9f04883f},
    {0x3869a0d8, 0x3712868a, N, N},                   {0x37306e37, 0x305009be, 0x337c96c1, 0x9f04883f},
    {0x30500ff1, 0x37306e37, 0x337c96c1, 0x9f04883f}, {0x35621277, 0x35731eb7, 0x305009be, 0x9f04883f},
    {0x30321b82, 0x3158bd67, 0x3712868a, 0x9f04883f}, {0x3158bd67, 0x30321b82, 0x3712868a, 0x9f04883f},
    {0x36557af2, 0x30321b82, 0x3158bd67, 0x9f04883f}, {0x3719e6e0, 0x30321b82, 0x33e46f23, 0x9f04883f},
    {0x300f0b66, 0x3712868a, N, N},                   {0x3712868a, 0x33e46f23, N, N},
    {0x33d7112b, 0x300f0b66, 0x3712868a, N},          {0x33e46f23, 0x3712868a, N, N},
    {0x370d243f, 0x33d7112b, N, N},                   {0x372f7cce, 0x370d243f, N, N},
    {0x338019b5, N, N, N},                            {0x36ff1a97, 0x304fef10, 0x33e46f23, 0x9f04883f},
    {0x304fef10, 0x36ff1a97, 0x33e46f23, 0x9f04883f}, {0x33e48df5, 0x33e48d3c, 0x33e46f23, N},
    {0x36738a6d, 0x338019b5, N, N},                   {0x31b7057b, 0x300025fb, 0x33e46f23, N},
    {0x33bbd495, 0x300f0b66, 0x305009be, 0x9f04883f}, {0x337428c9, 0x365be353, N, 0x9f04883f},
    {0x3712c1c2, 0x365be353, N, 0x9f04883f},          {0x372c6088, 0x365be353, N, 0x9f04883f},
    {0x365be353, 0x365bea51, 0x337428c9, 0x9f04883f},
};

constexpr char kVariantLetters[] = "bhwsutpd";

struct FallbackTable {
    std::vector<uint32_t> slots;  // four words a slot, the rows' layout
    uint32_t mask = 0;
    uint32_t variants[AV_SEQ_VARIANTS][2] = {};
    uint32_t variantCount = 0;
};

FallbackTable BuildTable() {
    FallbackTable t;
    uint32_t slots = AV_SEQ_FALLBACK_ROWS + 1;
    if (!MathIsPow2(slots))
        slots = 1u << (MathHighBitPos(slots) + 1);
    slots *= 2;
    t.mask = slots - 1;
    t.slots.assign(size_t(slots) * 4, 0);
    for (uint32_t s = 0; s < slots; ++s)
        t.slots[size_t(s) * 4] = N;
    for (const auto& row : kFallbackRows) {
        uint32_t s = HashU32Key(row[0]) & t.mask;
        while (t.slots[size_t(s) * 4] != N)
            s = (s + 1) & t.mask;
        for (int i = 0; i < 4; ++i)
            t.slots[size_t(s) * 4 + size_t(i)] = row[i];
    }
    for (const auto& row : kFallbackRows) {
        if (row[3] == N)
            continue;
        for (const char* c = kVariantLetters; *c; ++c) {
            t.variants[t.variantCount][0] = row[0] * 23u + AvSeqLetterValue(*c) - 0x20000000u;
            t.variants[t.variantCount][1] = row[3];
            ++t.variantCount;
        }
    }
    return t;
}

const FallbackTable& Table() {
    static const FallbackTable table = BuildTable();
    return table;
}

bool s_variantsHanded = false;

}  // namespace

uint32_t AvSeqLetterValue(char letter) {
    if (letter < 'a' || letter > 'z')
        return 0;
    uint32_t v = uint32_t(letter - 'a');
    v -= (letter >= 'k') + (letter >= 'v') + (letter >= 'z');
    if (letter == 'v')
        v -= 4;
    if (letter == 'z')
        v -= 1;
    return v;
}

bool AvGetModelPoint(HModel model, uint32_t key, MathVec3* out) {
    std::vector<MathVec3> points;
    if (model)
        ModelFindAttachments(model, key, &points, nullptr);
    if (points.empty()) {
        *out = {0, 0, 0};
        return false;
    }
    *out = points[0];
    return true;
}

bool AvGetModelPoints(HModel model, uint32_t key, uint32_t count, MathVec3 out[]) {
    std::vector<MathVec3> points;
    if (model)
        ModelFindAttachments(model, key, &points, nullptr);
    if (points.size() < count)
        return false;
    for (uint32_t i = 0; i < count; ++i)
        out[i] = points[i];
    return true;
}

void AvWrapAngle(float* angle) {
    if (*angle > 3.1415927f)
        *angle -= 6.2831855f;
    else if (*angle < -3.1415927f)
        *angle += 6.2831855f;
}

bool AvHitCylinder(MathVec2 centre, float radius, float zLow, float zHigh, const MathVec3& origin,
                   const MathVec3& dir, float* dist) {
    if (dir.x == 0 && dir.y == 0) {
        // Straight up or down: inside the circle, the z range met within *dist.
        const float dx = origin.x - centre.x, dy = origin.y - centre.y;
        if (dx * dx + dy * dy > radius * radius || dir.z == 0)
            return false;
        float t0 = (zLow - origin.z) / dir.z, t1 = (zHigh - origin.z) / dir.z;
        if (t0 > t1)
            std::swap(t0, t1);
        if (t1 < 0)
            return false;
        const float t = t0 > 0 ? t0 : 0.0f;
        if (!(t <= *dist))
            return false;
        *dist = t;
        return true;
    }
    float t0 = 0, t1 = 0;
    if (!MathIntersectRayCircle2d(MathCircle{centre.x, centre.y, radius}, {origin.x, origin.y}, {dir.x, dir.y},
                                  &t0, &t1))
        return false;
    if (*dist < t0 && *dist < t1)
        return false;
    const float z0 = origin.z + t0 * dir.z, z1 = origin.z + t1 * dir.z;
    if (zLow >= z0 && zLow >= z1)
        return false;
    if (z0 >= zHigh && z1 >= zHigh)
        return false;
    *dist = t0 < t1 ? t0 : t1;
    return true;
}

bool AvRayNearCylinder(MathVec2 centre, float radius, float zLow, float zHigh, const MathVec3& o,
                       const MathVec3& dir, float maxDist, float slack) {
    const float denom = -(dir.x * dir.x + dir.y * dir.y);
    const float dx = o.x - centre.x, dy = o.y - centre.y;
    if (denom == 0) {
        // Straight up or down: a point in the circle crossing the z range.
        if (dx * dx + dy * dy > radius * radius)
            return false;
        const float zEnd = o.z + dir.z * maxDist;
        return std::fmin(o.z, zEnd) <= zHigh && std::fmax(o.z, zEnd) >= zLow;
    }
    const float t = (dir.x * dx + dir.y * dy) / denom;
    if (!(t <= maxDist))
        return false;
    const float grow = t * slack;
    if (std::fabs(dir.x * dy - dir.y * dx) / std::fabs(denom) > radius + grow)
        return false;
    const float h = t * dir.z + o.z;
    return zLow - grow <= h && h <= zHigh + grow;
}

int32_t AvSeqPick(HModel model, uint32_t group, uint32_t variant) {
    uint32_t count = 0, first = 0;
    if (model)
        ModelGetSequenceRange(model, group, &count, &first);
    return AvSeqPickInRange(count, first, variant);
}

int32_t AvSeqPickInRange(uint32_t count, uint32_t first, uint32_t variant) {
    if (!count)
        return -1;
    if (count == 1)
        return int32_t(first);
    if (variant)
        return int32_t(first + (variant - 1) % count);
    return int32_t(first + RandGetU32() % count);
}

float AvSeqGetLength(HModel model, int32_t index) {
    if (index < 0 || !model)
        return 1.0f;
    ModelSequenceInfo info{};
    ModelGetSequenceInfo(model, uint32_t(index), &info);
    return info.duration;
}

float AvSeqGetEventTime(HModel model, int32_t index, uint32_t eventId) {
    if (index < 0 || !model)
        return std::numeric_limits<float>::infinity();
    uint32_t count = 0;
    const ModelSequenceMark* marks = ModelGetSequenceMarks(model, uint32_t(index), &count);
    for (uint32_t i = 0; marks && i < count; ++i)
        if (marks[i].value == eventId)
            return marks[i].seconds;
    return std::numeric_limits<float>::infinity();
}

uint32_t AvSeqFallback(uint32_t id, uint32_t attempt) {
    if (attempt > AV_SEQ_FALLBACKS) {
        LogWrite(LOG_ERROR, "AgentView: sequence fallback %u of 0x%08x asked (at most %u)", attempt, id,
                 AV_SEQ_FALLBACKS);
        return N;
    }
    if (!attempt)
        return id;
    const FallbackTable& t = Table();
    for (uint32_t s = HashU32Key(id) & t.mask;; s = (s + 1) & t.mask) {
        const uint32_t* slot = &t.slots[size_t(s) * 4];
        if (slot[0] == N)
            return N;
        if (slot[0] == id)
            return slot[attempt];
    }
}

void AvSeqInit() {
    if (s_variantsHanded)
        return;
    s_variantsHanded = true;
    const FallbackTable& t = Table();
    ModelSetSequenceFallbacks(t.variantCount, t.variants);
}

const uint32_t (*AvSeqVariants())[2] {
    return Table().variants;
}
