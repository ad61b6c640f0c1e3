// Drawing the zone props: the visible lists taken per chunk from the map's
// visibility bits, the distance limits, the animation step with its small
// per-prop jitter, the fade with distance and the see-through fade of large
// props between the camera and what it looks at. The map calls
// ZnGatherModels once for the main view and once for the water reflection.
// Game thread only.
#pragma once

#include "Engine/Map/Zones/ZnProp.h"

#include "Engine/Gr/GrTypes.h"

#include <cstdint>
#include <vector>

struct IZones;

constexpr uint32_t ZN_VIS_LEVELS = 5;
constexpr int32_t ZN_VIS_CAMERA_CHUNK = 12;  // the window starts 12 map chunks west and north of the camera's

// The map's visibility pyramid as the zones read it: per kind (0 main view,
// 1 reflection) and level, the bit rows from the window's top (null: nothing
// of that kind is seen), each row wordsPerRow words, side x side bits.
struct ZnVisLevels {
    const uint32_t* bits[2][ZN_VIS_LEVELS] = {};
    uint32_t wordsPerRow[ZN_VIS_LEVELS] = {};
    uint32_t side[ZN_VIS_LEVELS] = {};
};

// What the drawing asks of the model subsystem; tests replace it.
struct ZnDrawOps {
    HModel (*create)(const char16_t fileName[], const ZnProp& prop);
    // Animates by seconds and appends the renderer models (reflection: for
    // the reflection pass).
    void (*updateRender)(HModel model, float seconds, bool reflection, std::vector<HGrModel>* out);
    void (*setAlpha)(HModel model, uint32_t alpha);
    void (*close)(HModel model);
    // Whether the ray from origin along the unit direction hits the renderer
    // model within distance.
    bool (*hits)(HGrModel model, const MathVec3& origin, const MathVec3& direction, float distance);
};
// Null puts the model subsystem's back.
void ZnSetDrawOps(const ZnDrawOps* ops);

// The jitter factor of the animation step numbered c.
float ZnJitter(uint32_t c);
// A level-L prop's end distance at zone detail D: (K - 1) x 96 x 2^L.
float ZnPropEndDistance(uint32_t level, uint32_t detail);
// The distance at which a prop starts to fade: the larger of its entry's
// fade start and its variant's fade distance (an infinite one ignored).
float ZnPropStartDistance(const ZnProp& prop);
// The opacity the distance alone gives (1 within start, 0 from end).
float ZnDistanceOpacity(float distance, float start, float end);

// Rebuilds the visible lists for the current eye (vis null: every chunk
// seen in both views).
void ZnMapRebuildVisibleLists(IZones* zones, const ZnVisLevels* vis);
// Appends the renderer models of view 0 (main) or 1 (reflection); a prop
// drawn in both views in one frame is animated once.
void ZnGatherModels(IZones* zones, uint32_t view, float elapsed, float windSway, uint32_t frame,
                    std::vector<HGrModel>* out);
// The see-through fade of large props (off during cinematics).
void ZnSetOcclusionFade(IZones* zones, bool enable);
// Closes a prop's model (its chunk is released).
void ZnPropReleaseModel(ZnProp* prop);
