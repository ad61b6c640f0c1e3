// The map markers on the compass: the markers the server places that may
// show on the compass, where the player has explored (or anywhere, by
// their flag, or on a map shown whole), as icons that fade in from the
// middle and stand on the rim when beyond the range. Each marker keeps an
// icon cell for good (sixteen cells a page); the compass asks which marker
// lies under the pointer or under a flag's world point. Marker ids come from
// the server: the markers held are bounded. Game thread only.
#pragma once

#include "Base/Rtl/Math.h"

#include <cstdint>
#include <map>
#include <vector>

constexpr uint32_t COMPASS_MARKER_ANYWHERE = 0x1;    // shows in unexplored parts too
constexpr uint32_t COMPASS_MARKER_ON_COMPASS = 0x2;  // may show on the compass
constexpr uint32_t COMPASS_MARKER_PAGE_ICONS = 16;
constexpr uint32_t COMPASS_MARKERS_MAX = 4096;
constexpr float COMPASS_MARKER_PICK = 0.002197265625f;  // squared, in disc sizes

struct CompassMarkerRecord {
    uint32_t id;
    MathVec2 point;  // world
    uint32_t flags;
    uint32_t icon;          // the icon's file id
    uint32_t colourAdjust;  // 0 none
};

// The icon's alpha at g disc sizes from the middle: fading in over the
// inner 0.1015625, 158 over the middle, rising towards the range circle and
// 191 on the rim beyond it.
uint32_t CompassMarkerAlpha(float g);

struct CompassMarkerShown {
    uint32_t id;
    uint32_t icon;
    uint32_t cell;   // page cell / 16, column cell & 3, row (cell >> 2) & 3
    MathVec2 at;     // in the frame (y0 included)
    uint32_t alpha;
};

class CompassMarkers {
public:
    // Looks a marker up; false when it is gone.
    using Lookup = bool (*)(uint32_t id, CompassMarkerRecord* out);

    // A marker added or changed. visibleHere: whether its point counts as
    // explored (or the map shows whole). False when it is not taken (no
    // room for another marker).
    bool Add(const CompassMarkerRecord& record, bool visibleHere);
    // The explored map changed: each marker's visibility again.
    void Retest(Lookup lookup, bool (*visibleHere)(const CompassMarkerRecord&));

    // The markers to draw for the disc, centre and rotation; the positions
    // are kept for the hit tests.
    void Update(const MathRect& disc, MathVec2 centre, MathVec2 rot, Lookup lookup, std::vector<CompassMarkerShown>* out);
    // The marker nearest a frame point within the pick distance (0 none),
    // among those last drawn.
    uint32_t FindNearest(const MathRect& disc, MathVec2 point, MathVec2* at) const;
    // The marker at a world point within the pick distance (0 none).
    uint32_t AtWorldPoint(MathVec2 world) const;
    void SetHighlight(uint32_t id) { m_highlight = id; }

    uint32_t Pages() const { return (m_nextCell + COMPASS_MARKER_PAGE_ICONS - 1) / COMPASS_MARKER_PAGE_ICONS; }
    // The cell of a marker; false for a marker without one.
    bool CellOf(uint32_t id, uint32_t* cell) const;

    static bool Visible(const CompassMarkerRecord& record, bool visibleHere);

private:
    struct Slot {
        bool visible = false;
        bool hasCell = false;
        uint32_t cell = 0;
        MathVec2 point{0, 0};
        MathVec2 at{0, 0};
        bool drawn = false;
    };
    std::map<uint32_t, Slot> m_slots;
    uint32_t m_nextCell = 0;
    uint32_t m_highlight = 0;
};
