// Monster composites: a skeleton model with at most one composite piece's
// geometry, using the base class's equipment slots and linked models as
// they are.
#pragma once

#include <vector>

#include "Base/Rtl/Math.h"
#include "Game/Composite/CpsBase.h"

class CICompositeMonster final : public CIComposite {
public:
    // The skeleton file with one composite id's geometry (0: the skeleton's
    // own model).
    CICompositeMonster(uint32_t skeletonFileId, uint32_t compositeId, const MathVec3& position);
    // The model of an agent's character class: the class's model file with
    // the geometry of the composite ids the class lists (at most 7), scaled
    // by the agent's look word (byte 3, percent).
    CICompositeMonster(uint32_t agentId, uint32_t classId, const MathVec3& position, float* scale);
};

// The composite ids a class lists for an agent, at most 7 (more are logged
// and left out).
std::vector<uint32_t> CompositeAgentGeometry(uint32_t agentId);
