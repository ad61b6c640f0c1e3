// Mission data: the loading screen's preview camera and the start points.
#include "Engine/Map/MapMission.h"

#include "Engine/Map/MapData.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/ByteOrder.h"

#include <cstring>

namespace {

// Reads the mission payload into the map's preview camera and its three start point lists, and
// answers queries about them for the current map. The header is fixed in size; the lists follow
// back to back, so one cursor passes from list to list in payload order. A payload with a good
// header is accepted even when a list is cut short. The query functions assert that a current map
// exists.
constexpr uint32_t HEADER_BYTES = 29;
// Maps a signed angle byte to radians: 127 gives pi, 64 about 1.58.
constexpr float ANGLE_SCALE = 3.1415927f / 127;

float GetF32(const uint8_t* p) {
    const uint32_t bits = ByteGetLe32(p);
    float value;
    // Copying the bits reinterprets them as a float without breaking the aliasing rules.
    memcpy(&value, &bits, 4);
    return value;
}

// Reads one list's count and, when every record fits, its records. The
// cursor stops where the list stopped.
void ReadList(TArray<MapStartPoint>* list, unsigned recordBytes, const uint8_t** cursor, const uint8_t* end) {
    const uint8_t* p = *cursor;
    if (end - p < 2)
        return;
    const unsigned n = ByteGetLe16(p);
    p += 2;
    *cursor = p;
    // Records are added behind those already in the list; nothing is cleared here.
    list->Reserve(list->Count() + n);
    // When the records do not fit, none is read and the cursor stays just after the count, where
    // the next list begins reading.
    if (size_t(end - p) < size_t(n) * recordBytes)
        return;
    for (unsigned i = 0; i < n; ++i, p += recordBytes) {
        MapStartPoint point;
        if (recordBytes == 13) {
            point.x = float(int32_t(ByteGetLe32(p)));
            point.y = float(int32_t(ByteGetLe32(p + 4)));
            point.angle = float(int8_t(p[8])) * ANGLE_SCALE;
            point.value = ByteGetLe32(p + 9);
        } else {
            // These coordinates are already float bits and are copied unchanged, whereas the
            // 13-byte records hold integers that need converting.
            const uint32_t x = ByteGetLe32(p), y = ByteGetLe32(p + 4);
            memcpy(&point.x, &x, 4);
            memcpy(&point.y, &y, 4);
            point.angle = 0;
            point.value = 0;
        }
        list->Add(point);
    }
    *cursor = p;
}

}  // namespace

void MapMissionCreate(MapMission* mission) {
    ASSERT(mission);
    for (TArray<MapStartPoint>& list : mission->startPoints) {
        // Emptying the list first leaves exactly one point, however often this is called.
        list.SetCount(0);
        list.Add({0, 0, 0, 0});
    }
    mission->previewEye = {0, 0, -7000.0f};
    mission->previewTarget = {0, 1.0f, 0};
}

bool MapMissionLoad(MapMission* mission, uint32_t bytes, const uint8_t data[]) {
    ASSERT(mission);
    // The size is tested before data is read, and a refused header leaves the mission untouched.
    if (bytes < HEADER_BYTES || ByteGetLe32(data) != MAP_MISSION_MAGIC || data[4] != MAP_MISSION_VERSION)
        return false;
    mission->previewEye = {GetF32(data + 5), GetF32(data + 9), GetF32(data + 13)};
    mission->previewTarget = {GetF32(data + 17), GetF32(data + 21), GetF32(data + 25)};
    const uint8_t* cursor = data + HEADER_BYTES;
    const uint8_t* end = data + bytes;
    ReadList(&mission->startPoints[0], 13, &cursor, end);
    ReadList(&mission->startPoints[1], 13, &cursor, end);
    ReadList(&mission->startPoints[2], 8, &cursor, end);
    return true;
}

void MapGetPreviewCamera(MathVec3* eye, MathVec3* target) {
    const MapData* map = MapGetCurrent();
    ASSERT(map);
    *eye = map->mission.previewEye;
    *target = map->mission.previewTarget;
}

const MapStartPoint* MapGetStartPoint(unsigned type, unsigned index) {
    ASSERT(type < MAP_MISSION_START_TYPES);
    const MapData* map = MapGetCurrent();
    ASSERT(map);
    const TArray<MapStartPoint>& list = map->mission.startPoints[type];
    // The pointer leads into the map's own list, so it must not outlive the map.
    return index < list.Count() ? &list[index] : nullptr;
}

unsigned MapGetStartPointCount(unsigned type) {
    ASSERT(type < MAP_MISSION_START_TYPES);
    const MapData* map = MapGetCurrent();
    ASSERT(map);
    return map->mission.startPoints[type].Count();
}
