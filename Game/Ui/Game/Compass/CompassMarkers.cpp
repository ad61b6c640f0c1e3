// The map markers on the compass (see CompassMarkers.h).
#include "Game/Ui/Game/Compass/CompassMarkers.h"

#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Log.h"
#include "Game/Ui/Game/Compass/CompassGeom.h"

#include <cmath>

namespace {

// Turns world units into disc sizes: a point COMPASS_RANGE away lands on the rim.
constexpr float kScale = COMPASS_RIM / COMPASS_RANGE;
constexpr float kInner = 0.1015625f, kOuter = 0.328125f;

}  // namespace

uint32_t CompassMarkerAlpha(float g) {
    // Written as a negated test so that NaN gives 0 too.
    if (!(g >= 0))
        return 0;
    if (g > COMPASS_RIM)
        return 191;
    // Starts at 158.1, so the floor meets the flat 158 at kOuter; 0.078125 further out it gives
    // 191.25, so 191.
    if (g > kOuter)
        return uint32_t(std::floor((g - kOuter) / 0.078125f * 33.149994f + 158.1f));
    if (g < kInner)
        return uint32_t(std::floor(g * 158.1f / kInner));
    return 158;
}

bool CompassMarkers::Visible(const CompassMarkerRecord& record, bool visibleHere) {
    if (!(record.flags & COMPASS_MARKER_ON_COMPASS))
        return false;
    return (record.flags & COMPASS_MARKER_ANYWHERE) || visibleHere;
}

bool CompassMarkers::Add(const CompassMarkerRecord& record, bool visibleHere) {
    auto it = m_slots.find(record.id);
    if (it == m_slots.end()) {
        // Only a new id can be refused; markers already held still take changes when the table is
        // full.
        if (m_slots.size() >= COMPASS_MARKERS_MAX) {
            LOG_ONCE(LOG_ERROR, "Compass: marker %u is not shown: %u markers show already", record.id,
                     COMPASS_MARKERS_MAX);
            return false;
        }
        it = m_slots.emplace(record.id, Slot{}).first;
    }
    Slot& s = it->second;
    // A point that is not finite hides the marker, which keeps such values out of AtWorldPoint's
    // distances.
    s.visible = Visible(record, visibleHere) && std::isfinite(record.point.x) && std::isfinite(record.point.y);
    s.point = record.point;
    // A marker keeps its cell for good: a new icon goes into the same cell.
    if ((s.visible || (record.flags & COMPASS_MARKER_ON_COMPASS)) && !s.hasCell) {
        // The compass flag alone earns a cell, even while the marker is hidden. Cells are dealt in
        // order and not reused, so Pages can count from m_nextCell.
        s.hasCell = true;
        s.cell = m_nextCell++;
    }
    return true;
}

// Runs each held marker's current record through Add again; one whose lookup fails keeps its last
// visibility, and a null visibleHere counts as unexplored.
void CompassMarkers::Retest(Lookup lookup, bool (*visibleHere)(const CompassMarkerRecord&)) {
    for (auto& [id, s] : m_slots) {
        CompassMarkerRecord r;
        if (lookup && lookup(id, &r))
            Add(r, visibleHere && visibleHere(r));
    }
}

bool CompassMarkers::CellOf(uint32_t id, uint32_t* cell) const {
    const auto it = m_slots.find(id);
    if (it == m_slots.end() || !it->second.hasCell)
        return false;
    *cell = it->second.cell;
    return true;
}

void CompassMarkers::Update(const MathRect& disc, MathVec2 centre, MathVec2 rot, Lookup lookup,
                            std::vector<CompassMarkerShown>* out) {
    out->clear();
    const float size = CompassDiscSize(disc);
    for (auto& [id, s] : m_slots) {
        // Cleared before any test can skip the marker, so FindNearest sees only what this pass
        // placed.
        s.drawn = false;
        CompassMarkerRecord r;
        if (!s.visible || !s.hasCell || !(size > 0) || !lookup || !lookup(id, &r))
            continue;
        // The icon's file id is the server's: none, or one no path can name,
        // has nothing to draw.
        if (r.icon == 0 || r.icon > FILE_ID_MAX) {
            LOG_ONCE(LOG_ERROR, "Compass: marker %u names icon file %#x, which no file has; not shown", id, r.icon);
            continue;
        }
        MathVec2 v{(r.point.x - centre.x) * kScale, (r.point.y - centre.y) * kScale};
        // Measured before the clamp to the rim, so a marker beyond the range still gets the rim's
        // alpha.
        const float g = std::sqrt(v.x * v.x + v.y * v.y);
        if (!std::isfinite(g))
            continue;
        if (g > COMPASS_RIM)
            v = {v.x * COMPASS_RIM / g, v.y * COMPASS_RIM / g};
        // A rot of (0, 1) leaves the offset unturned: v (0.1, 0.2) on a disc of size 200 gives
        // (120, 140 + y0).
        s.at = {(v.x * rot.y - v.y * rot.x + 0.5f) * size, (v.x * rot.x + v.y * rot.y + 0.5f) * size + disc.y0};
        s.drawn = true;
        out->push_back({id, r.icon, s.cell, s.at, id == m_highlight ? 255u : CompassMarkerAlpha(g)});
    }
}

// Distances are squared fractions of the disc's width: the pick limit is 0.046875 squared, 12
// units on a disc 256 wide. On a tie the lower id stays, and at is written only on a hit.
uint32_t CompassMarkers::FindNearest(const MathRect& disc, MathVec2 point, MathVec2* at) const {
    const float w = disc.x1 - disc.x0;
    if (!(w > 0))
        return 0;
    uint32_t best = 0;
    float bestD = COMPASS_MARKER_PICK;
    for (const auto& [id, s] : m_slots) {
        if (!s.drawn)
            continue;
        const float dx = point.x - s.at.x, dy = point.y - s.at.y, d = (dx * dx + dy * dy) / (w * w);
        if (d < bestD) {
            bestD = d;
            best = id;
            if (at)
                *at = s.at;
        }
    }
    return best;
}

// Works from the points Add stored, without rotation or rim clamp, so it needs no earlier Update.
// Here a tie goes to the higher id.
uint32_t CompassMarkers::AtWorldPoint(MathVec2 world) const {
    uint32_t best = 0;
    float bestD = COMPASS_MARKER_PICK;
    for (const auto& [id, s] : m_slots) {
        if (!s.visible)
            continue;
        const float dx = (world.x - s.point.x) * kScale, dy = (world.y - s.point.y) * kScale;
        const float d = dx * dx + dy * dy;
        if (d <= bestD) {
            bestD = d;
            best = id;
        }
    }
    return best;
}
