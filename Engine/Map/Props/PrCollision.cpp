// The collision build of the props bloat.
#include "Engine/Map/Props/PrCollision.h"

#include "Engine/Map/Props/PrBytes.h"

#include "Engine/Model/MdlCollide.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/ByteOrder.h"
#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Handle.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Str.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Turns the outlines of all props into one list of world-space collision points. PrCollisionBuild
// walks the records in place, gets each model's outline through s_reader once and keeps it in a
// cache for later props. PrOutlineAdd then simplifies, turns, scales and moves that outline, and
// renumbers its groups and portals above those of earlier props. The builder carries the running
// bases from prop to prop, so props must be added in record order. The output arrays are filled
// after the last record has passed.
constexpr uint32_t RECORD_BYTES = 48;
constexpr uint32_t RECORD_RADIUS = 42;
constexpr uint32_t RECORD_FLAGS = 46;
constexpr float MERGE_DISTANCE = 2.0f;

PrOutlineReader s_reader = PrReadModelOutline;

// The distance from n to the line through c and a (in x and y).
float LineDistance(const PrOutlinePoint& c, const PrOutlinePoint& n, const PrOutlinePoint& a) {
    const float dx = a.x - c.x, dy = a.y - c.y;
    const float nx = n.x - c.x, ny = n.y - c.y;
    float lengthSq = dx * dx + dy * dy;
    // When c and a coincide there is no line, so the distance from n to c is used. The negated
    // test also sends a NaN length this way.
    if (!(lengthSq > 0)) {
        float d = nx * nx + ny * ny;
        if (d > 0)
            MathFastSqrt(&d);
        return d;
    }
    // lengthSq now holds 1 / length, and the cross product times that is the perpendicular
    // distance. For c (0, 0), n (30, 0), a (40, 5): |40 * 0 - 5 * 30| / 40.3 = 3.7.
    MathFastRsqrt(&lengthSq);
    return std::fabs(dx * ny - dy * nx) * lengthSq;
}

struct CacheEntry {
    std::u16string name;
    uint32_t first;
    uint32_t count;
    float factor;
};

}  // namespace

void PrSetOutlineReader(PrOutlineReader reader) {
    s_reader = reader ? reader : PrReadModelOutline;
}

bool PrReadModelOutline(const char16_t modelName[], TArray<PrOutlinePoint>* points, float* factor) {
    *factor = 0;
    // A missing file has to be caught here, because a failed open below counts as a model without
    // collision data. A path with file id 0 skips the check.
    if (const uint32_t fileId = FileIdFromPath(modelName); fileId && !FileExists(nullptr, modelName)) {
        LogWrite(LOG_ERROR, "Prop FileExists: %08x", fileId);
        return false;
    }
    uint32_t error = 0;
    HFile file = ModelOpenCollisionData(modelName, &error);
    if (!file)
        return true;
    std::vector<std::array<uint8_t, 16>> outline, records;
    ModelReadCollisionData(file, nullptr, nullptr, &outline, &records);
    HandleClose(HandleRecOf(file));
    // Appends after whatever points already holds; PrCollisionBuild keeps the outlines of all
    // models in one array this way.
    for (const auto& r : outline)
        points->Add({r[0], r[1], r[2], r[3], PrGetF32(&r[4]), PrGetF32(&r[8]), PrGetF32(&r[12])});
    // The factor of the first record of kind 0, else of the last record.
    if (!records.empty())
        *factor = PrGetF32(&records.back()[4]);
    for (const auto& r : records) {
        if (ByteGetLe32(r.data()) == 0) {
            *factor = PrGetF32(&r[4]);
            break;
        }
    }
    return true;
}

void PrOutlineSimplify(const PrOutlinePoint points[], uint32_t count, TArray<PrOutlinePoint>* out) {
    uint32_t k = 0;
    while (k < count) {
        const PrOutlinePoint& c = points[k++];
        out->Add(c);
        // A point with flag 1 or 2 starts no run, so the point after it is always looked at afresh
        // and kept.
        if (c.flags & 3)
            continue;
        // Points on a straight run after c go while two points follow c.
        while (count - k >= 2) {
            const PrOutlinePoint& n = points[k];
            if ((n.flags & 2) || n.group != c.group || n.flags != c.flags || n.portal != c.portal)
                break;
            // c stays the anchor while n moves on, so each candidate is measured against the line
            // from the last kept point to its own successor. The negated test keeps n when the
            // distance is NaN.
            if (!(LineDistance(c, n, points[k + 1]) < MERGE_DISTANCE))
                break;
            ++k;
        }
    }
}

// Simplifying comes before placing, so MERGE_DISTANCE is in model units whatever the prop's scale.
// The scratch array must be empty on entry and is emptied again at the end.
void PrOutlineAdd(PrOutlineBuilder* b, uint32_t propIndex, const MathVec3& position, float fx, float fy,
                  float scale, const PrOutlinePoint points[], uint32_t count) {
    ASSERTMSG(!b->scratch.Count(), "!m_tmpPointArray.Count()");
    PrOutlineSimplify(points, count, &b->scratch);
    uint32_t maxGroup = 0, maxPortal = 0;
    bool havePrevious = false;
    PrCollisionPoint previous = {};
    uint8_t previousGroup = 0;
    for (const PrOutlinePoint& p : b->scratch) {
        // Turns about the vertical axis only, with (fx, fy) used as given and not normalised. x
        // and y are rounded to whole units, z is not.
        const float wx = MathRound((fy * p.x + fx * p.y) * scale + position.x);
        const float wy = MathRound((fy * p.y - fx * p.x) * scale + position.y);
        const float wz = position.z + p.z * scale;
        // The maxima are taken before the duplicate test, so the ids of a skipped point are still
        // reserved.
        maxGroup = std::max<uint32_t>(maxGroup, p.group);
        maxPortal = std::max<uint32_t>(maxPortal, p.portal);
        // Rounding can put neighbours on the same spot, and the second is then dropped. After a
        // point with flag 2 a new outline starts, so its first point stays even at the same place.
        if (havePrevious && !(previous.flags & 2) && previous.x == wx && previous.y == wy && previous.z == wz &&
            previousGroup == p.group)
            continue;
        PrCollisionPoint point = {wx, wy, wz, p.group ? p.group + b->groupBase : 0, p.flags, 0, 0};
        if (p.portal) {
            // 4 marks a point whose edge to the next point is a portal; PrCollisionBuild looks for
            // this bit when it collects the portal points.
            point.flags += 4;
            point.portal = uint16_t(p.portal + b->portalBase);
            point.otherGroup = uint16_t(p.otherGroup ? p.otherGroup + b->groupBase : 0);
        }
        (p.group ? b->grouped : b->ungrouped).Add(point);
        previous = point;
        previousGroup = p.group;
        havePrevious = true;
    }
    b->portalBase += maxPortal;
    if (maxGroup) {
        const uint32_t first = b->groupBase + 1;
        const uint32_t had = b->groups.Count();
        // The table is indexed by global group id, and slot 0 stands for no group. Two props with
        // two groups each give {0, 0, 0, 1, 1}: the first call sizes it to 3 and writes slot 0 as
        // well, the second to 5.
        b->groups.SetCount(first + maxGroup);
        for (uint32_t i = had; i < b->groups.Count(); ++i)
            b->groups[i] = i < first ? 0 : uint16_t(propIndex);
        b->groupBase += maxGroup;
    }
    b->scratch.SetCount(0);
}

// On failure out is left untouched, but the radius fields of records already passed have been
// written.
bool PrCollisionBuild(uint32_t count, uint32_t bytes, uint8_t records[], const TArray<const char16_t*>& names,
                      MsProgress* progress, PrCollisionOutput* out) {
    if (count && !names.Count()) {
        LogWrite(LOG_ERROR, "Props: %u props without model names", count);
        return false;
    }
    std::vector<CacheEntry> cache;
    TArray<PrOutlinePoint> cachePoints{64};
    PrOutlineBuilder builder;
    uint32_t offset = 0;
    for (uint32_t i = 0; i < count; ++i) {
        // offset never exceeds bytes, because each record is checked in full before it is stepped
        // over, so the subtraction cannot wrap.
        if (bytes - offset < RECORD_BYTES)
            return false;
        uint8_t* record = records + offset;
        const uint32_t n = record[47];
        if ((bytes - offset - RECORD_BYTES) / 8 < n)
            return false;
        const uint32_t nameIndex = ByteGetLe16(record);
        if (nameIndex >= names.Count()) {
            LogWrite(LOG_ERROR, "Props: model name %u of prop %u outside the %u names", nameIndex, i,
                     names.Count());
            return false;
        }
        const char16_t* name = names[nameIndex];
        // Names compare without case, so Wall.mdl and wall.mdl share one entry.
        auto entry = std::find_if(cache.begin(), cache.end(),
                                  [&](const CacheEntry& e) { return !StrCmpI(e.name.c_str(), name); });
        if (entry == cache.end()) {
            // The entry holds an index, not a pointer, since cachePoints may move when a later
            // model is read.
            CacheEntry made = {name, cachePoints.Count(), 0, 0};
            if (!s_reader(name, &cachePoints, &made.factor))
                return false;
            made.count = cachePoints.Count() - made.first;
            cache.push_back(std::move(made));
            // push_back may have moved the entries, so the iterator is taken again.
            entry = cache.end() - 1;
        }
        const MathVec3 position = {PrGetF32(record + 2), PrGetF32(record + 6), PrGetF32(record + 10)};
        const float fx = PrGetF32(record + 26), fy = PrGetF32(record + 30);
        const float scale = PrGetF32(record + 38);
        // The record's own outline: a polygon of ungrouped points.
        const uint8_t* own = record + RECORD_BYTES;
        // These coordinates are already in world space, so they bypass PrOutlineAdd. The last
        // point gets flag 2 to close the polygon.
        for (uint32_t k = 0; k < n; ++k) {
            builder.ungrouped.Add({PrGetF32(own + 8 * k), PrGetF32(own + 8 * k + 4), 0, 0, k + 1 == n ? 2u : 0u, 0, 0});
        }
        // Stored for every prop, even one whose flag suppresses the model outline. A model without
        // collision data has factor 0 and so gives radius 0.
        PrPutF32(record + RECORD_RADIUS, scale * entry->factor);
        if (entry->count && !(record[RECORD_FLAGS] & PR_FLAG_NO_OUTLINE))
            PrOutlineAdd(&builder, i, position, fx, fy, scale, cachePoints.Ptr() + entry->first, entry->count);
        offset += RECORD_BYTES + 8 * n;
        if (progress) {
            // For four props the fractions are 1/4, 1/3, 1/2 and 1, which are equal steps if each
            // is taken of what remains.
            MsProgressPush(progress, 1.0f / float(count - i));
            MsProgressPop(progress);
        }
    }
    out->points.Add(builder.ungrouped.Ptr(), builder.ungrouped.Count());
    out->points.Add(builder.grouped.Ptr(), builder.grouped.Count());
    out->groups.Add(builder.groups.Ptr(), builder.groups.Count());
    // A portal is stored as two points, the marked one and its successor, so the last point can't
    // begin one.
    for (uint32_t i = 0; i + 1 < builder.ungrouped.Count(); ++i) {
        if (builder.ungrouped[i].flags & 4) {
            out->portals.Add({builder.ungrouped[i].x, builder.ungrouped[i].y});
            out->portals.Add({builder.ungrouped[i + 1].x, builder.ungrouped[i + 1].y});
        }
    }
    return true;
}
