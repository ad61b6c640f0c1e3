// Footsteps, step layers and hit sounds of the agent views (see AvSound.h).
#include "Game/AgentView/AvSound.h"

#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Rand.h"
#include "Game/AgentView/AvTrigger.h"
#include "Game/AgentView/AvWorld.h"

#include <array>
#include <string>
#include <vector>

namespace {

// Turns footsteps, equipment flags and blows into file ids through fixed tables and the model's
// own sound keys, then plays them with AvSoundPlayFile. A lookup that finds nothing yields 0,
// which plays nothing. Hits are also counted in one shared sliding window, s_window, which decides
// when a crowd's roar may join in. AvSoundReset empties that window.
constexpr uint32_t kFootstepBase[AV_SOUND_TILE_TYPES] = {
    0xD5197425, 0x3634EAA8, 0x9F2F07C6, 0xC645F321, 0x3179E5CB, 0x4F1652C4,
    0x4FB099FD, 0x36EB9990, 0x5475D4DB, 0x36FB0255, 0xE5AC3288, 0x3634EAA8};
// By (gait - 1) * 2 + foot.
constexpr int32_t kFootstepDelta[20] = {0,     138,   529,   667,   -529,  -391, -4232, -4094, -4761, -4623,
                                        -3703, -3565, -5819, -5681, 3703,  3841, 2116,  2254,  3174,  3312};

// Hit sounds of kinds 1 to 7 by blow bit 0..9.
constexpr uint32_t kHitSounds[7][10] = {
    {79815, 87269, 79822, 79828, 175198, 89729, 79839, 79840, 175204, 79839},
    {78310, 111855, 78332, 78343, 175210, 111855, 78354, 78522, 175214, 78354},
    {78959, 78970, 78981, 78986, 175220, 111856, 79008, 79019, 175221, 79008},
    {175238, 175249, 175260, 175271, 175272, 175283, 175294, 175300, 175311, 175294},
    {205556, 205567, 205578, 205589, 205590, 205601, 205612, 205623, 205634, 205612},
    {205645, 205656, 205667, 205678, 205679, 205690, 205701, 205712, 205723, 205701},
    {80405, 79041, 79050, 79504, 175316, 111857, 79085, 79096, 175320, 79085},
};
// Kinds 8 to 14 when the table has nothing.
constexpr uint32_t kKindDefault[AV_SOUND_HIT_KINDS] = {0,      0,      0,      0,      0,      0,      0,     0,
                                                       111858, 107746, 111859, 107738, 111861, 107742, 111860};
// The entries left out are zero, so kinds 0, 1, 6 and 8 to 14 have no roar however many hits land.
constexpr uint32_t kKindCrowd[AV_SOUND_HIT_KINDS] = {0, 0, 78952, 78953, 175227, 205545, 0, 35027};
// The struck model's own keys by blow bit (kind 0), then the common one.
constexpr uint32_t kModelHitKeys[10][2] = {
    {0x301369CE, 0x314AC299}, {0x34BCBF43, 0x33D97C67}, {0x3002959E, 0x314AC299}, {0x32F8E42D, 0x4C0EC2AB},
    {0x3732DB6D, 0x32F8E42D}, {0x33D97C67, 0x34BCBF43}, {0x4C0EC2AB, 0x32F8E42D}, {0x314AC299, 0x301369CE},
    {0x300F55E9, 0x314AC299}, {0x4C0EC2AB, 0x32F8E42D}};
constexpr uint32_t kModelHitKeyCommon = 0x371374D6;

// Step layers {variant 1, variant 0} by the first set flag of 0x20, 0x2,
// 0x200, 0x40.
constexpr uint32_t kStepFlags[4] = {0x20, 0x2, 0x200, 0x40};
constexpr uint32_t kStepLayer[2][4] = {{230139, 230040, 230106, 230073}, {230128, 230029, 230095, 230062}};

// Hits in the last four buckets of 1.5 s; 16 of them make a crowd.
struct HitWindow {
    // A ring: current is the oldest bucket and begins at start, and the bucket k places after it
    // begins k x 1.5 s later. total must stay the sum of the four.
    std::array<uint32_t, 4> bucket{};
    uint32_t current = 0;
    float start = 0;
    uint32_t total = 0;
};
HitWindow s_window;
constexpr float kBucket = 1.5f;
constexpr float kBucketRate = 1.0f / 1.5f;
constexpr uint32_t kCrowdHits = 16;

void CountHit() {
    const float now = float(AvTriggerClock());
    const float d = now - s_window.start;
    uint32_t offset = 0;
    // After 12 s or more every bucket is stale, so the window starts afresh at this hit; this also
    // bounds the loop below.
    if (!(d < kBucket * 4 * 2)) {
        s_window = HitWindow{};
        s_window.start = now;
    } else {
        const uint32_t n = d > 0 ? uint32_t(d * kBucketRate) : 0;
        if (n < 4) {
            offset = n;
        } else {
            // Drops the oldest buckets until the hit falls in the last one: 7 s after start gives
            // n = 4, so one bucket is emptied, start moves on 1.5 s and the hit goes in at offset
            // 3.
            for (uint32_t i = 0; i < n - 3; ++i) {
                s_window.start += kBucket;
                s_window.total -= s_window.bucket[s_window.current];
                s_window.bucket[s_window.current] = 0;
                s_window.current = (s_window.current + 1) % 4;
            }
            offset = 3;
        }
    }
    ++s_window.bucket[(s_window.current + offset) % 4];
    ++s_window.total;
}

// A hit or footstep may come without a model; that reads as no file, so callers fall back or stay
// silent.
uint32_t ModelSoundFile(HModel model, uint32_t key) {
    return model ? AvSoundPickModelFile(model, key) : 0;
}

}  // namespace

uint32_t AvSoundPickModelFile(HModel model, uint32_t key) {
    std::vector<std::u16string> files;
    ModelGetSoundFiles(model, key, &files);
    if (files.empty())
        return 0;
    // A single file is taken without drawing a random number.
    const size_t i = files.size() == 1 ? 0 : RandGetU32() % files.size();
    return FileIdFromPath(files[i].c_str());
}

uint32_t AvSoundFootstepKey(uint32_t tileType, uint32_t gait, uint32_t foot) {
    if (gait == 0)
        gait = 2;
    if (tileType == 0 || tileType > AV_SOUND_TILE_TYPES || gait > 10 || foot > 1)
        return 0;
    // Negative deltas wrap as unsigned, so the sum subtracts: tile 1, gait 3, foot 1 reads entry
    // 5, -391, and gives 0xD5197425 - 391 = 0xD519729E. Gait 0 must already be 2 here, or the
    // index would underflow.
    return kFootstepBase[tileType - 1] + uint32_t(kFootstepDelta[(gait - 1) * 2 + foot]);
}

void AvSoundPlayFootstep(HModel model, uint32_t foot, uint32_t gait, uint32_t tileType, const MathVec3& pos,
                         bool important) {
    // The ground's tile type comes from the map: one past the table plays
    // nothing.
    const uint32_t key = AvSoundFootstepKey(tileType, gait, foot);
    if (key)
        AvSoundPlayFile(ModelSoundFile(model, key), pos, important);
}

void AvSoundPlayStepLayer(uint32_t variant, uint32_t flags, const MathVec3& pos, bool important) {
    const AvWorld& w = AvGetWorld();
    // Without a quality hook the quality is 0, which plays no step layers at all.
    const uint32_t quality = w.soundQuality ? w.soundQuality() : 0;
    if (quality < 1 || (quality < 2 && !important) || variant > 1)
        return;
    // Only the first match in table order plays: flags 0x42 with variant 1 stop at 0x2 and play
    // 230029, never reaching 0x40.
    for (uint32_t i = 0; i < 4; ++i)
        if (flags & kStepFlags[i]) {
            AvSoundPlayFile(kStepLayer[variant][i], pos, important);
            return;
        }
}

uint32_t AvSoundKindFromType(uint32_t type) {
    switch (type) {
        case 3: return 9;
        case 4: return 12;
        case 5: return 13;
        case 6: return 8;
        case 7:
        case 13: return 10;
        case 8: return 14;
        case 11: return 11;
        default: return 3;
    }
}

uint32_t AvSoundHitFile(HModel model, uint32_t kind, uint32_t bit) {
    if (kind >= AV_SOUND_HIT_KINDS || bit >= 10)
        return 0;
    if (kind == 0) {
        // The first key with a file wins; for bit 0 that is 0x301369CE, then 0x314AC299, then the
        // common key. A model with none of them, or no model, sounds like kind 3, here 78959.
        for (uint32_t key : {kModelHitKeys[bit][0], kModelHitKeys[bit][1], kModelHitKeyCommon})
            if (const uint32_t file = ModelSoundFile(model, key))
                return file;
        return kHitSounds[2][bit];
    }
    if (kind <= 7)
        return kHitSounds[kind - 1][bit];
    return kKindDefault[kind];
}

void AvSoundPlayHit(HModel model, uint32_t kind, uint32_t blowMask, const MathVec3& pos, bool important) {
    // Keeps the bit within the tables' ten columns. The empty-mask check that follows also
    // protects the modulo and the trailing-zero count, neither of which is defined for zero.
    blowMask &= 0x3ff;
    if (kind >= AV_SOUND_HIT_KINDS || !blowMask)
        return;
    // Counted before the test, so this hit can itself be the 16th. The roar then has a one in six
    // chance and plays besides the hit's own sound, as unimportant.
    CountHit();
    if (s_window.total >= kCrowdHits && kKindCrowd[kind] && RandGetU32() % 6 == 0)
        AvSoundPlayFile(kKindCrowd[kind], pos, false);
    // One of the blow's bits, each as likely.
    const uint32_t count = uint32_t(__builtin_popcount(blowMask));
    // Clears the lowest set bit n times, then takes the lowest one left: mask 0x15 with n = 2 goes
    // to 0x14, then 0x10, so bit 4 is chosen.
    if (count > 1)
        for (uint32_t n = RandGetU32() % count; n; --n)
            blowMask &= blowMask - 1;
    const uint32_t bit = uint32_t(__builtin_ctz(blowMask));
    AvSoundPlayFile(AvSoundHitFile(model, kind, bit), pos, important);
}

void AvSoundReset() {
    s_window = HitWindow{};
}
