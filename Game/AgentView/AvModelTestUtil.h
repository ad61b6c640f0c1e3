// Small generated models for the agent views' tests: a box of a size at a
// file id, with extra lines of the model text (marks, sequences) and action
// points carried by its one bone.
#pragma once

#include "Engine/Model/MdlTestUtil.h"

#include <cstdint>
#include <string>
#include <vector>

struct AvTestPoint {
    uint32_t key;
    float x, y, z;
};
ContentModel AvTestBoxModel(uint32_t fileId, float size, const std::string& extra = "",
                            const std::vector<AvTestPoint>& points = {});
