// The trapezoid builder's portals, the last step before a map is written: a
// prop layer's portal sides are cut to the extent of their partners in the
// maps built before it, every trapezoid learns the portals on its sides, and
// each portal gets its run of trapezoids in the map's portal trapezoid list.
// The runs' extents go to the table the later maps of the chunk align with.
#include "Engine/Map/Path/PathBuild/PathBuilder.h"

#include "Base/Rtl/Log.h"

#include <algorithm>
#include <cmath>

using IPath::IBuild::Point;
using IPath::IBuild::PortalEntry;
using IPath::IBuild::PortalExtent;
using IPath::IBuild::SIDE_LEFT;
using IPath::IBuild::SIDE_RIGHT;
using Trapezoid = PathBuilder::Trapezoid;

namespace {

constexpr uint16_t NO_PORTAL = 0xFFFF;

uint16_t PortalOf(const PathSegment* s) {
    return s ? uint16_t(s->portal) : NO_PORTAL;
}

uint32_t PortalKey(uint16_t map, uint16_t pairId) {
    return (uint32_t(map) << 16) | pairId;
}

// The side stops being a portal. The trapezoid keeps a portal-less copy of
// its segment rather than none: a later split of it still needs the side's
// line for its bounds.
void ClearSide(PathBuilder* b, Trapezoid* t, unsigned side) {
    const PathSegment*& s = side == 0 ? t->left : t->right;
    if (PortalOf(s) == NO_PORTAL)
        return;
    PathSegment plain = *s;
    plain.portal = -1;
    b->subsegments.push_back(plain);
    s = &b->subsegments.back();
}

void FreeLists(PortalEntry* e) {
    for (PortalEntry::Side& s : e->side) {
        s.list.clear();
        s.count = 0;
    }
}

// Prop layers meet the maps below them only where their partners do.
void AlignLayerPortals(PathBuilder* b) {
    for (Trapezoid* t = b->first; t && !b->failed;) {
        Trapezoid* next = t->next;
        const uint32_t serialBefore = b->serial;
        if (PortalOf(t->left) != NO_PORTAL)
            t = PathBuildAlignPortal(b, PortalOf(t->left), 0, t);
        if (PortalOf(t->right) != NO_PORTAL)
            PathBuildAlignPortal(b, PortalOf(t->right), 1, t);
        // Parts split off the last trapezoid are visited too.
        if (!next && b->last && b->last->serial > serialBefore) {
            next = b->last;
            while (next->prev && next->prev->serial > serialBefore)
                next = next->prev;
        }
        t = next;
    }
}

// A left portal collects the trapezoid on its right, and the other way.
void GatherSides(PathBuilder* b) {
    for (Trapezoid* t = b->first; t; t = t->next) {
        t->portalLeft = PortalOf(t->left);
        t->portalRight = PortalOf(t->right);
        for (const auto& [portal, side] :
             {std::pair{t->portalLeft, SIDE_RIGHT}, std::pair{t->portalRight, SIDE_LEFT}}) {
            if (portal == NO_PORTAL)
                continue;
            if (portal >= b->portals.size()) {
                PathBuildFail(b, "index < m_count");
                return;
            }
            b->portals[portal].side[side].list.push_back(t);
        }
    }
}

// A portal inside the map open on both sides becomes two entries, one a
// side; a one-way portal's closed half is marked 4.
void SplitInnerPortal(PathBuilder* b, size_t i) {
    const size_t n = b->portals.size();
    if (n >= NO_PORTAL) {
        PathBuildFail(b, "portal count");
        return;
    }
    PortalEntry copy = b->portals[i];
    PortalEntry& first = b->portals[i];
    copy.side[SIDE_LEFT] = PortalEntry::Side{};
    first.side[SIDE_RIGHT] = PortalEntry::Side{};
    const uint8_t oneWay = first.sides & 3;
    if (oneWay == 1)
        copy.sides = 4;
    else if (oneWay == 2)
        first.sides = 4;
    for (Trapezoid* t : copy.side[SIDE_RIGHT].list)
        t->portalLeft = uint16_t(n);
    b->portals.push_back(std::move(copy));
}

}  // namespace

Trapezoid* PathBuildAlignPortal(PathBuilder* b, uint16_t portal, unsigned side, Trapezoid* t) {
    if (portal >= b->portals.size()) {
        PathBuildFail(b, "index < m_count");
        return t;
    }
    if (!b->portalTable)
        return t;
    const PortalEntry& e = b->portals[portal];
    const auto found = b->portalTable->extents.find(PortalKey(e.targetMap, e.pairId));
    if (found == b->portalTable->extents.end())
        return t;
    const Point pt = found->second.top, pb = found->second.bottom;
    const double top = std::min(t->top.y, pt.y);
    const double bottom = std::max(t->bottom.y, pb.y);
    if (top < bottom) {
        ClearSide(b, t, side);
        return t;
    }
    if (pt.y < t->top.y) {
        Trapezoid* upper = PathBuildSplitAtPoint(b, pt, t);
        PathBuildAddVertex(b, pt.x, pt.y);
        ClearSide(b, upper, side);
        t = upper->below[0];
    }
    if (t->bottom.y != bottom) {
        Trapezoid* upper = PathBuildSplitAtPoint(b, pb, t);
        PathBuildAddVertex(b, pb.x, pb.y);
        ClearSide(b, upper->below[0], side);
        t = upper;
    }
    return t;
}

void PathBuildPortalSide(PathBuilder* b, PortalEntry* e, unsigned side) {
    PortalEntry::Side& s = e->side[side];
    if (s.list.empty()) {
        PathBuildFail(b, "list.count");
        return;
    }
    // The gathering put each trapezoid at the front of its list.
    std::vector<Trapezoid*>& out = b->portalTrapezoids;
    const size_t first = out.size();
    out.insert(out.end(), s.list.rbegin(), s.list.rend());
    s.list.clear();
    size_t count = out.size() - first;
    if (count > 1) {
        std::stable_sort(out.begin() + ptrdiff_t(first), out.end(),
                         [](const Trapezoid* x, const Trapezoid* y) {
                             return x->top.y > y->top.y || (x->top.y == y->top.y && x->top.x > y->top.x);
                         });
        // Below a gap the portal is somewhere else: only the stretch from
        // the top that runs on unbroken stays.
        size_t keep = 1;
        while (keep < count &&
               std::fabs(out[first + keep]->top.y - out[first + keep - 1]->bottom.y) <= PATH_BUILD_TOLERANCE)
            ++keep;
        out.resize(first + keep);
        count = keep;
    }
    s.count = uint32_t(count);
    s.first = uint32_t(first);
    if (e->targetMap != b->map && b->portalTable) {
        const Trapezoid* head = out[first];
        const Trapezoid* tail = out.back();
        const bool right = side == SIDE_RIGHT;
        const PortalExtent extent{Point{right ? head->xTopLeft : head->xTopRight, head->top.y},
                                  Point{right ? tail->xBottomLeft : tail->xBottomRight, tail->bottom.y}};
        b->portalTable->extents.emplace(PortalKey(b->map, e->pairId), extent);
    }
}

bool PathBuildPortals(PathBuilder* b, unsigned portalCount, const PathPortalDesc portals[]) {
    if (b->failed)
        return false;
    b->portals.clear();
    for (unsigned i = 0; i < portalCount; ++i)
        b->portals.push_back(PortalEntry{portals[i].targetMap, portals[i].pairId, portals[i].sides, {}});
    // The ground is never cut: prop layers line up with it.
    if (b->map > 0)
        AlignLayerPortals(b);
    if (!b->failed)
        GatherSides(b);
    for (size_t i = 0; i < b->portals.size(); ++i) {
        if (b->failed) {
            FreeLists(&b->portals[i]);
            continue;
        }
        const bool left = !b->portals[i].side[SIDE_LEFT].list.empty();
        const bool right = !b->portals[i].side[SIDE_RIGHT].list.empty();
        if (left && right) {
            if (b->portals[i].targetMap != b->map) {
                const Trapezoid* head = b->portals[i].side[SIDE_RIGHT].list.back();
                LogWrite(2, "Failure: Dual-sided portal singleton at (%f, %f)", head->xTopLeft, head->top.y);
                b->failed = true;
                FreeLists(&b->portals[i]);
                continue;
            }
            SplitInnerPortal(b, i);
            if (b->failed)
                continue;
        }
        // The first half of a split inner portal keeps its left side's run.
        if (!b->portals[i].side[SIDE_LEFT].list.empty())
            PathBuildPortalSide(b, &b->portals[i], SIDE_LEFT);
        else if (!b->portals[i].side[SIDE_RIGHT].list.empty())
            PathBuildPortalSide(b, &b->portals[i], SIDE_RIGHT);
    }
    return !b->failed;
}
