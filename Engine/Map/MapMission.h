// The map's mission data ("Mission" chunk, kind 7): the camera from which the
// loading screen renders its picture of the map, and three lists of start
// points. Held inside the map object.
//
// Payload (stage 2): u32 magic 0x40010020, u8 version 10, f32 x 3 preview
// eye, f32 x 3 preview target, then lists 0 and 1 (u16 n, n records of
// {i32 x, i32 y, i8 angle, u32 value}) and list 2 (u16 n, n records of two
// u32 copied into x and y).
#pragma once

#include "Base/Rtl/Math.h"
#include "Base/Rtl/TArray.h"

#include <cstdint>

constexpr uint32_t MAP_MISSION_MAGIC = 0x40010020;
constexpr uint8_t MAP_MISSION_VERSION = 10;
constexpr unsigned MAP_MISSION_START_TYPES = 3;

struct MapStartPoint {
    float x;
    float y;
    float angle;  // radians
    uint32_t value;
};

struct MapMission {
    TArray<MapStartPoint> startPoints[MAP_MISSION_START_TYPES] = {TArray<MapStartPoint>(16), TArray<MapStartPoint>(16),
                                                                  TArray<MapStartPoint>(16)};
    MathVec3 previewEye = {0, 0, 0};
    MathVec3 previewTarget = {0, 0, 0};
};

// The defaults of a map without mission data: one zero start point in each
// list, the preview camera 7000 units above the origin.
void MapMissionCreate(MapMission* mission);
// True when the header was accepted; lists that do not fit stop where they
// stopped.
bool MapMissionLoad(MapMission* mission, uint32_t bytes, const uint8_t data[]);

// The current map's preview camera (there must be a current map).
void MapGetPreviewCamera(MathVec3* eye, MathVec3* target);
// The current map's start point, or null when index is past the list's end.
const MapStartPoint* MapGetStartPoint(unsigned type, unsigned index);
unsigned MapGetStartPointCount(unsigned type);
