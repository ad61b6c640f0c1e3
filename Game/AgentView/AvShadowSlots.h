// Which character shadows get a silhouette texture: the shadow quality sets
// a few groups of render-target textures, and the shadows nearest the focus
// agent hold them, the rest are blobs. As the focus walks, the shadows that
// must change group fade out together over a quarter second, swap slots,
// and fade back in. This unit keeps only the bookkeeping (groups, free
// texture indices, the proximity order and the swap); the character shadows
// (AvShadow) draw what it assigns.
//
// Game thread only.
#pragma once

#include "Base/Rtl/Math.h"

#include <cstdint>
#include <span>
#include <vector>

struct AvShadowGroup {
    uint32_t count;  // textures in the group
    uint32_t size;   // their width and height
};

constexpr int32_t AV_SHADOW_NO_GROUP = -1;  // a blob
constexpr float AV_SHADOW_SWAP_RATE = 4.0f;  // a swap fades out, then in, over 1/4 s each
constexpr float AV_SHADOW_SILHOUETTE_MAX_WIDTH = 150.0f;
constexpr float AV_SHADOW_SILHOUETTE_MAX_HEIGHT = 200.0f;

// The texture groups of a quality: none at 0 and 1 (blobs only), one of
// 128 at 2, nine of 128 at 3, 32 of 256 at 4 (and past 4).
std::span<const AvShadowGroup> AvShadowGroups(uint32_t quality);

// A model this wide or tall (its bounds times its scale) never gets a
// silhouette; nor does one whose downloaded bounds are not finite.
bool AvShadowTooBig(float width, float height);

class AvShadowSlots {
public:
    // Every slot is given back (all shadows become blobs) and the groups
    // are rebuilt for the quality; without render targets there are none.
    void SetQuality(uint32_t quality, bool renderTargets = true);

    // A new shadow takes the first group with more free textures than the
    // last assignment moved into it. A big one stays a blob and takes no
    // part in the proximity order. A priority one (the focus character)
    // sorts first and has the slots assigned around it at once, unfaded.
    uint32_t Add(const MathVec3& pos, bool priority, bool big);
    void Remove(uint32_t id);
    void SetPos(uint32_t id, const MathVec3& pos);

    // Once a frame: sorts by distance to the focus and starts the swap of
    // every shadow that must change group (skipped while one runs).
    void SortAndAssign(const MathVec3& focus);
    // Once a frame: advances the swap's fades and, once its shadows have
    // faded out, moves them into their new slots to fade in.
    void Step(float dt);

    int32_t Group(uint32_t id) const;     // AV_SHADOW_NO_GROUP for a blob or an unknown id
    int32_t TexIndex(uint32_t id) const;  // across groups; -1 for a blob
    float Alpha(uint32_t id) const;       // the swap's opacity, 0..1
    bool Swapping() const { return !m_transition.empty(); }
    uint32_t Silhouettes() const;

private:
    struct Entry {
        uint32_t id = 0;
        MathVec3 pos{};
        float distance = 0;
        float alpha = 1;
        float alphaRate = 0;
        int32_t group = AV_SHADOW_NO_GROUP;
        int32_t texIndex = -1;
        int32_t targetGroup = AV_SHADOW_NO_GROUP;
        bool inTransition = false;
        bool priority = false;
        bool big = false;
    };
    Entry* Find(uint32_t id);
    const Entry* Find(uint32_t id) const;
    bool TakeSlot(Entry& e, int32_t group);
    void ReturnSlot(Entry& e);
    // The groups each shadow belongs in by the proximity order.
    std::vector<int32_t> Wanted(const MathVec3& focus);

    std::vector<AvShadowGroup> m_groups;
    std::vector<std::vector<int32_t>> m_freeIndices;  // per group, a stack
    std::vector<uint32_t> m_wantedCount;               // per group
    std::vector<Entry> m_entries;                      // in creation order
    std::vector<uint32_t> m_transition;                // ids in the running swap
    uint32_t m_nextId = 1;
};
