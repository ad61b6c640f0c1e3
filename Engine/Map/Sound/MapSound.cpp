// Map ambient sound: the payload reader and the per-frame mix of the two
// sets.
#include "Engine/Map/Sound/MapSound.h"

#include "Engine/Map/MapChunkOps.h"
#include "Engine/Map/MapData.h"
#include "Engine/Map/Services/MsChunk.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/ByteOrder.h"
#include "Base/Rtl/Str.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Reads a map's ambient pair and sound emitters from a payload, then mixes two sets of playing
// sounds around a listener position. An update raises the stamp of both sets, adds the wanted
// sounds with their weights, and lets Apply start, stop and set the volume of what is in each set.
// An entry that was not added again keeps an old stamp, and that is how Apply knows to end it. Set
// 1 blends the emitters in range, while set 2 follows one chosen emitter or the ambient sound.
// Playback goes through the table in s_ops.
constexpr uint32_t SOUND_MAGIC = 0x6D736E64;
constexpr uint32_t SOUND_VERSION = 2;
constexpr uint32_t EMITTER_BYTES = 24;
constexpr uint16_t NO_SOUND = 0xFFFF;
constexpr uint32_t STOP_FADE_MS = 1000;
constexpr uint32_t DISABLE_FADE_MS = 500;
constexpr uint32_t SET1_FLAGS = 0;
constexpr uint32_t SET2_FLAGS = 3;

const MapSoundOps kSystemOps = {SndPlay, SndStop, SndClose, SndSetVolume};
const MapSoundOps* s_ops = &kSystemOps;

void ReleaseNames(MapSoundEmitter* e) {
    MapSoundRelease(e->sound1);
    MapSoundRelease(e->sound2);
    e->sound1 = e->sound2 = nullptr;
}

// Clearing the handle makes a second call do nothing. The entry itself stays, and the caller
// removes it.
void EndEntry(MapSoundEntry* entry, uint32_t fadeMs) {
    if (entry->sound) {
        s_ops->stop(entry->sound, fadeMs);
        s_ops->close(entry->sound);
        entry->sound = nullptr;
    }
}

// The key is an emitter index, or -1 for the ambient sound. A key already added in this update
// gains weight; one left from an earlier update has its weight replaced but keeps its handle, so
// the sound plays on without a restart.
void Add(MapSoundSet* set, int32_t key, const char16_t* name, float weight) {
    if (!set->enabled)
        return;
    for (MapSoundEntry& entry : set->entries) {
        if (entry.key != key)
            continue;
        if (entry.stamp == set->stamp) {
            entry.weight += weight;
        } else {
            entry.stamp = set->stamp;
            entry.weight = weight;
        }
        return;
    }
    set->entries.Add({0, set->stamp, key, name, nullptr, weight});
}

void Apply(MapSoundSet* set, uint32_t flags) {
    if (!set->enabled || set->entries.Empty())
        return;
    std::sort(set->entries.begin(), set->entries.end(), [](const MapSoundEntry& a, const MapSoundEntry& b) {
        return a.stamp != b.stamp ? a.stamp < b.stamp : a.weight > b.weight;
    });
    float total = 0;
    unsigned index = 0;
    while (index < set->entries.Count()) {
        MapSoundEntry& entry = set->entries[index];
        if (entry.stamp != set->stamp || index >= MAP_SOUND_SET_MAX) {
            EndEntry(&entry, STOP_FADE_MS);
            // The last entry fills the gap, so index stays put and the moved entry is examined
            // next.
            entry = set->entries.Last();
            set->entries.ShrinkCount(set->entries.Count() - 1);
            continue;
        }
        total += entry.weight;
        // A sound that failed to start is not tried again while its entry stays in the set, though
        // its weight still counts in the total.
        if (!entry.sound && !entry.failed) {
            entry.sound = s_ops->play(entry.name, flags);
            if (!entry.sound)
                entry.failed = 1;
        }
        ++index;
    }
    // Weights are only ever scaled down: 1 and 0.5 become volumes 0.67 and 0.33, while a lone 0.3
    // stays 0.3. The negated test also turns a NaN total into 1.
    if (!(total >= 1.0f))
        total = 1.0f;
    for (const MapSoundEntry& entry : set->entries) {
        if (!entry.sound)
            continue;
        float volume = entry.weight / total;
        volume = volume >= 0.0f ? std::min(volume, 1.0f) : 0.0f;  // NaN and below 0 become 0
        s_ops->setVolume(entry.sound, volume);
    }
}

void Disable(MapSoundSet* set) {
    for (MapSoundEntry& entry : set->entries)
        EndEntry(&entry, DISABLE_FADE_MS);
    set->entries.SetCount(0);
    set->enabled = 0;
}

// The blend weight between an inner radius (1) and an outer one (0). A ring
// of no width (outer not beyond inner) gives 0 rather than 0 / 0.
float Ramp(float dSq, float innerSq, float outerSq) {
    if (outerSq <= innerSq)
        return 0.0f;
    // The blend is linear in squared distance: between radii 10 and 20, distance 15 gives (400 -
    // 225) / 300, about 0.58.
    return (outerSq - dSq) / (outerSq - innerSq);
}

}  // namespace

// Null restores the system table. Sounds already playing are later stopped and closed through
// whichever table is set by then.
void MapSoundSetOps(const MapSoundOps* ops) {
    s_ops = ops ? ops : &kSystemOps;
}

MapSound* MapSoundCreate() {
    return new MapSound;
}

MapSound* MapSoundLoad(uint32_t bytes, const uint8_t data[], const char16_t deps[]) {
    if (!data || bytes < 8 || ByteGetLe32(data) != SOUND_MAGIC || ByteGetLe32(data + 4) != SOUND_VERSION)
        return nullptr;
    // The dependencies are strings laid end to end, closed by an empty one. A null list gives no
    // names, so 0xFFFF is then the only valid index.
    std::vector<const char16_t*> names;
    for (const char16_t* name = deps; name && *name; name += StrLen(name) + 1)
        names.push_back(name);
    // A name index selects a dependency; 0xFFFF is no sound.
    auto valid = [&](uint16_t index) { return index == NO_SOUND || index < names.size(); };
    auto intern = [&](uint16_t index) { return index == NO_SOUND ? nullptr : MapSoundIntern(names[index]); };

    MapSound* sound = MapSoundCreate();
    const uint8_t* p = data + 8;
    const uint8_t* end = data + bytes;
    bool ok = MsChunkRead(MAP_STAGE_STRIP, &p, end, 0, nullptr) && end - p >= 4;
    if (ok) {
        const uint16_t a1 = ByteGetLe16(p), a2 = ByteGetLe16(p + 2);
        p += 4;
        // Both indices are checked before either is interned, because intern looks up names
        // without a bounds check.
        ok = valid(a1) && valid(a2);
        if (ok) {
            sound->ambient.sound1 = intern(a1);
            sound->ambient.sound2 = intern(a2);
        }
    }
    ok = ok && MsChunkRead(MAP_STAGE_STRIP, &p, end, 1, nullptr) && end - p >= 2;
    if (ok) {
        const uint32_t count = ByteGetLe16(p);
        p += 2;
        // This one check covers every record read by the loop below. The count has 16 bits, so the
        // product cannot overflow.
        ok = size_t(end - p) >= size_t(count) * EMITTER_BYTES;
        if (ok)
            sound->emitters.Reserve(sound->emitters.Count() + count);
        for (uint32_t i = 0; ok && i < count; ++i, p += EMITTER_BYTES) {
            const uint16_t s1 = ByteGetLe16(p), s2 = ByteGetLe16(p + 2);
            if (!valid(s1) || !valid(s2)) {
                ok = false;
                break;
            }
            const float x = float(int32_t(ByteGetLe32(p + 4)));
            const float y = float(int32_t(ByteGetLe32(p + 8)));
            // The outer radius is stored before the middle one.
            const uint32_t r1 = ByteGetLe32(p + 12), r3 = ByteGetLe32(p + 16), r2 = ByteGetLe32(p + 20);
            // Emitters with a zero or unordered radius are dropped without failing the load, but
            // their name indices must still be valid. Emitter keys therefore count the kept
            // emitters, not the records.
            if (r1 == 0 || r1 > r2 || r2 > r3)
                continue;
            const float f1 = float(r1), f2 = float(r2), f3 = float(r3);
            sound->emitters.Add({intern(s1), intern(s2), x, y, f1 * f1, f2 * f2, f3 * f3});
        }
    }
    ok = ok && MsChunkRead(MAP_STAGE_STRIP, &p, end, MS_CHUNK_TAG_END, nullptr);
    if (!ok) {
        // Freeing the partly filled sound also releases the names interned so far.
        MapSoundFree(sound);
        return nullptr;
    }
    return sound;
}

void MapSoundFree(MapSound* sound) {
    ASSERT(sound);
    ReleaseNames(&sound->ambient);
    for (MapSoundEmitter& e : sound->emitters)
        ReleaseNames(&e);
    // Sounds still playing are closed directly, without the fading stop that EndEntry asks for.
    for (MapSoundSet* set : {&sound->set1, &sound->set2})
        for (MapSoundEntry& entry : set->entries)
            if (entry.sound)
                s_ops->close(entry.sound);
    delete sound;
}

void MapSoundUpdate(MapSound* sound, float x, float y) {
    ASSERT(sound);
    ++sound->set1.stamp;
    ++sound->set2.stamp;
    float sum = 0;
    int best = -1;
    // Real zones run from 0 to 2, so the first emitter in range that has a second sound always
    // replaces this start value.
    int bestZone = 3;
    float bestDSq = 0;
    for (unsigned i = 0; i < sound->emitters.Count(); ++i) {
        const MapSoundEmitter& e = sound->emitters[i];
        const float dx = e.x - x, dy = e.y - y;
        const float dSq = dx * dx + dy * dy;
        if (!(dSq <= e.r3Sq))
            continue;
        if (e.sound1) {
            // Set 1 fades straight from the inner to the outer radius; the middle one plays no
            // part.
            const float w = dSq < e.r1Sq ? 1.0f : Ramp(dSq, e.r1Sq, e.r3Sq);
            Add(&sound->set1, int32_t(i), e.sound1, w);
            sum += w;
        }
        if (e.sound2) {
            const int zone = dSq <= e.r1Sq ? 0 : dSq <= e.r2Sq ? 1 : 2;
            // The zone counts before the distance: a listener 30 away but within an inner radius
            // of 40 prefers that emitter to one 10 away whose inner radius is 5. On a full tie the
            // later emitter wins.
            if (zone < bestZone || (zone == bestZone && dSq <= bestDSq)) {
                best = int(i);
                bestZone = zone;
                bestDSq = dSq;
            }
        }
    }
    // The ambient sound fills what the emitters leave: with a sum of 0.25 it gets 0.75.
    if (sum < 1.0f && sound->ambient.sound1)
        Add(&sound->set1, -1, sound->ambient.sound1, 1.0f - sum);
    if (best >= 0) {
        const MapSoundEmitter& b = sound->emitters[unsigned(best)];
        // The chosen emitter fades to 0 at its middle radius. Farther out it is not added, so
        // Apply ends its sound.
        if (bestZone < 2) {
            const float w2 = bestZone == 0 ? 1.0f : Ramp(bestDSq, b.r1Sq, b.r2Sq);
            Add(&sound->set2, best, b.sound2, w2);
        } else if (sound->ambient.sound2) {
            // Beyond the middle ring the ambient sound fades in towards the
            // outer one.
            const float w = b.r3Sq > b.r2Sq ? (bestDSq - b.r2Sq) / (b.r3Sq - b.r2Sq) : 1.0f;
            Add(&sound->set2, -1, sound->ambient.sound2, w);
        }
    } else if (sound->ambient.sound2) {
        Add(&sound->set2, -1, sound->ambient.sound2, 1.0f);
    }
    Apply(&sound->set1, SET1_FLAGS);
    Apply(&sound->set2, SET2_FLAGS);
}

void MapSoundEnable(MapSound* sound, bool enableSet2, bool enableSet1) {
    ASSERT(sound);
    // Enabling only sets the flag, and sounds start with the next update. Disabling fades out and
    // empties the set at once; a set already disabled is left alone.
    for (auto [set, enable] : {std::pair{&sound->set2, enableSet2}, std::pair{&sound->set1, enableSet1}}) {
        if (enable)
            set->enabled = 1;
        else if (set->enabled)
            Disable(set);
    }
}

void MapSoundChunkCreate(MapDims, uint32_t, uint32_t, MsProgress*, MapData* map) {
    ASSERT(!map->sound);
    map->sound = MapSoundCreate();
}

void MapSoundChunkFree(uint32_t stage, MapData* map) {
    ASSERTMSG(stage == MAP_STAGE_BLOAT, "No valid case for switch variable 'stage'");
    ASSERT(map->sound);
    MapSoundFree(map->sound);
    // The asserts in MapSoundChunkCreate and MapSoundChunkLoad need this null before the map can
    // get a sound again.
    map->sound = nullptr;
}

bool MapSoundChunkLoad(uint32_t stage, const char16_t[], uint32_t, uint32_t bytes, const uint8_t data[],
                       const char16_t deps[], MsProgress*, MapData* map) {
    ASSERTMSG(stage == MAP_STAGE_BLOAT, "No valid case for switch variable 'stage'");
    ASSERT(!map->sound);
    // A refused payload leaves the pointer null.
    map->sound = MapSoundLoad(bytes, data, deps);
    return map->sound != nullptr;
}
