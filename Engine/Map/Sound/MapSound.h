// The map's ambient sound ("Sound" chunk, kind 18): emitters are circles
// around points with up to two looping sounds. Every frame the listener's
// position mixes two sets: set 1 blends the first sounds of the emitters in
// range by distance and fills up with the map-wide ambient sound 1; set 2
// plays the second sound of the best-placed emitter, or the map-wide
// ambient sound 2. A set plays at most four sounds, their volumes summing to
// at most 1.
//
// Payload (copied by the bloat, so always one-byte sub-chunk headers): u32
// magic 0x6D736E64, u32 version 2; tag 0: u16 ambient 1, u16 ambient 2; tag
// 1: u16 count, 24-byte emitters {u16 sound 1, u16 sound 2, i32 x, i32 y,
// u32 r1, u32 r3, u32 r2}; tag 255. Sounds are indices into the chunk's
// dependency list, 0xFFFF for none.
#pragma once

#include "Engine/Sound/Snd.h"

#include "Base/Rtl/TArray.h"

#include <cstdint>

constexpr unsigned MAP_SOUND_SET_MAX = 4;  // sounds a set plays at once

struct MapSoundEmitter {
    const char16_t* sound1;  // interned names, or null
    const char16_t* sound2;
    float x, y;
    float r1Sq, r2Sq, r3Sq;  // inner, middle and outer radius, squared
};

struct MapSoundEntry {
    uint32_t failed;  // starting its sound gave no handle: never tried again
    uint32_t stamp;   // the update that last wanted it
    int32_t key;      // emitter index, -1 for the map-wide ambient sound
    const char16_t* name;
    HSound sound;
    float weight;
};

struct MapSoundSet {
    uint32_t enabled = 1;
    uint32_t stamp = 0;
    TArray<MapSoundEntry> entries{10};
};

struct MapSound {
    MapSoundEmitter ambient = {};  // only its two names are used
    TArray<MapSoundEmitter> emitters{9};
    MapSoundSet set1, set2;
};

// What the mix does with sounds; the sound system's own calls by default.
struct MapSoundOps {
    HSound (*play)(const char16_t name[], uint32_t flags);
    void (*stop)(HSound sound, uint32_t fadeMs);
    void (*close)(HSound sound);
    void (*setVolume)(HSound sound, float volume);
};
// Null puts the sound system's calls back. For tests.
void MapSoundSetOps(const MapSoundOps* ops);

MapSound* MapSoundCreate();
// Null when the payload is malformed or names a sound past the list.
MapSound* MapSoundLoad(uint32_t bytes, const uint8_t data[], const char16_t deps[]);
void MapSoundFree(MapSound* sound);
// The per-frame mix for a listener at (x, y).
void MapSoundUpdate(MapSound* sound, float x, float y);
// Disabling a set stops its sounds.
void MapSoundEnable(MapSound* sound, bool enableSet2, bool enableSet1);

// The process-wide table of sound names, compared without regard to case:
// interning gives the table's copy (one more reference), releasing drops a
// reference. Names are compared by pointer afterwards.
const char16_t* MapSoundIntern(const char16_t name[]);
void MapSoundRelease(const char16_t* name);
// Names in the table (for tests).
unsigned MapSoundInternedCount();
