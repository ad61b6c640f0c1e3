// Monster composites: a skeleton model with at most one composite piece's
// geometry, using the base class's equipment slots and linked models as
// they are.
#pragma once

#include "Base/Rtl/Math.h"
#include "Game/Composite/CpsBase.h"

class CICompositeMonster final : public CIComposite {
public:
    // The skeleton file with one composite id's geometry (0: the skeleton's
    // own model).
    CICompositeMonster(uint32_t skeletonFileId, uint32_t compositeId, const MathVec3& position);
};
