// The player's arrow on the map windows: a 32 x 32 picture whose tip stands
// 20.5 frame units ahead of the player's point, turned to the game camera's
// heading and the same size on the screen at every zoom. The map window
// draws it over its layers, the world map over its map view. Game thread
// only.
#pragma once

#include "Base/Rtl/Math.h"
#include "Engine/Gr/GrTypes.h"

#include <cstdint>

// The horizontal part of a view direction as a unit vector; straight up the
// map, (0, 1), when it has none or is not finite.
MathVec2 GmMapArrowHeading(const MathVec3& look);

class GmMapArrow {
public:
    // The picture file; without it (the file does not read) nothing draws.
    explicit GmMapArrow(uint32_t fileId);
    ~GmMapArrow();
    GmMapArrow(const GmMapArrow&) = delete;
    GmMapArrow& operator=(const GmMapArrow&) = delete;

    bool Loaded() const { return m_model != nullptr; }
    // The point in map units (y downward), the heading as a unit vector in
    // world x and y, and how many map units one frame unit shows.
    void Place(MathVec2 at, MathVec2 heading, float unitsPerFrameUnit);
    // Draws it over the rectangle of map units the frame shows, at an
    // opacity of 0 .. 1 (nothing at 0).
    void Draw(HGrDevice device, const MathRect& visible, float alpha);

private:
    HGrModel m_model = nullptr;
};
