// A placed zone prop, as population makes it and the zone map stores it,
// and the record ZnGetPlacements reports of one.
#pragma once

#include "Engine/Map/Zones/ZnDef.h"

#include "Base/Rtl/Handle.h"
#include "Base/Rtl/Math.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

HANDLE_DECLARE(HModel);  // the model subsystem's instance

constexpr float ZONE_CHUNK_SIZE = 96.0f;  // level-0 chunk side
constexpr uint32_t ZONE_CANDIDATES = 5;

struct ZnProp {
    uint32_t textureId = 0;  // level 0: the ground-cover texture id (1-based), 0 when it has none
    uint8_t level = 0;
    uint8_t variant = 0;  // index among its entry's variants
    MathVec3 position = {};
    MathVec3 forward = {};
    MathVec3 up = {};
    float scale = 1;
    float fadeTimer = 1.5f;
    float opacity = 1.0f;
    const ZnDef* def = nullptr;
    const ZnDefModel* entry = nullptr;
    uint32_t drawFrame = 0xFFFFFFFF;
    HModel model = nullptr;  // levels 1 .. 4: made when first drawn, closed with its chunk
    bool dark = false;  // created in complete darkness
};

// A chunk's props in candidate order, and bit k set for an occupied
// candidate k.
struct ZnChunkProps {
    uint32_t occupancy = 0;
    std::vector<ZnProp> props;
};

// A stored chunk's props as the zone map holds them.
struct ZnChunkView {
    const ZnProp* props = nullptr;
    uint32_t count = 0;
    uint32_t occupancy = 0;
};

// Fills view with the props of a coarser chunk; false when it holds none
// (or lies out of the zone map's reach).
using ZnChunkLookup = std::function<bool(uint32_t level, int32_t x, int32_t y, ZnChunkView* view)>;

// What ZnGetPlacements reports of one prop.
struct ZnPlacement {
    const std::u16string* name = nullptr;  // the variant's model file
    MathVec3 position = {};
    MathVec3 forward = {};
    MathVec3 up = {};
    float radius = 0;
    float scale = 1;
};
