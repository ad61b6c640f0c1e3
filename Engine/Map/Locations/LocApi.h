// The map's named spots ("Locations" chunk, kind 10): two lists of a
// position, a value and an angle each. The stripped payload holds compact
// records under one-byte sub-chunk headers; bloating writes full records
// under five-byte headers, which is what a loaded map reads.
//
// Payload: u32 magic 0x090923F8, u32 version 0, sub-chunks: tag 0 or 1 a
// list (u16 count, records), tag 255 the end. Records: stripped 11 bytes
// {f32 x, f32 y, u8 angle code, u16 value code}; bloated 16 bytes {f32 x,
// f32 y, f32 value, f32 angle}.
#pragma once

#include "Base/Rtl/TArray.h"

#include <cstdint>

constexpr unsigned LOC_LISTS = 2;

struct LocRecord {
    float x, y;
    float value;
    float angle;
};

struct MapLocations {
    TArray<LocRecord> lists[LOC_LISTS] = {TArray<LocRecord>(16), TArray<LocRecord>(16)};
};

MapLocations* LocCreate();
// Lists from a bloated payload, or null.
MapLocations* LocLoad(uint32_t bytes, const uint8_t data[]);
// Appends the bloated payload of a stripped one; false when it is malformed.
bool LocBloat(uint32_t bytes, const uint8_t data[], TArray<uint8_t>* out);
void LocFree(MapLocations* locations);
