// Monster composites: a skeleton model with at most one composite piece's
// geometry, using the base class's equipment slots and linked models as
// they are.
#pragma once

#include <vector>

#include "Base/Rtl/Math.h"
#include "Game/Composite/CpsBase.h"

// A class model's size from the look word: sizes up to 5 % are below what
// the character views draw and show at 6 %, the smallest percent above.
constexpr float COMPOSITE_MONSTER_SCALE_MIN = 0.05f;
constexpr float COMPOSITE_MONSTER_SCALE_MIN_SHOWN = 0.06f;

class CICompositeMonster final : public CIComposite {
public:
    // The skeleton file with one composite id's geometry (0: the skeleton's
    // own model).
    CICompositeMonster(uint32_t skeletonFileId, uint32_t compositeId, const MathVec3& position);
    // The model of an agent's character class: the class's model file with
    // the geometry of the composite ids the class lists (at most 7), scaled
    // by the agent's look word (byte 3, percent; 0 is 100), wearing the class's skin
    // (its blit texture 0). The first model made for a class recolours the
    // skin by its agent's hue, saturation and lightness (look bytes 0..2,
    // signed) and fixes it for every later model of the class.
    CICompositeMonster(uint32_t agentId, uint32_t classId, const MathVec3& position, float* scale);
};

// Where class models read a character class's record and an agent's look
// word: the character client, or a test's own table.
struct CompositeClassSource {
    const uint32_t* (*classData)(uint32_t classId);  // never null: an unknown class reads as zeros
    uint32_t (*look)(uint32_t agentId);
};
void CompositeSetClassSource(const CompositeClassSource* source);  // null: the character client

// The composite ids a class lists for an agent, at most 7 (more are logged
// and left out).
std::vector<uint32_t> CompositeAgentGeometry(uint32_t agentId);
