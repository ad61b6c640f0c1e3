// The combiner of a graphics model: callers place a model's parts with part
// transforms (one per bone or placement, set from the world stack); each
// vertex group of each submodel's geometry is placed by one to four of them,
// and the combiner derives one combined transform per group (the equal-weight
// average of its part transforms) by running a precompiled instruction list,
// and keeps per-group bounds and world-space spheres from which each
// submodel's bound follows. The back-ends skin with the combined transforms
// and picking uses them as per-group matrices.
//
// Game thread only.
#pragma once

#include "Engine/Gr/GrBound.h"
#include "Engine/Gr/GrMatrix.h"

#include <cstdint>
#include <vector>

class IGrGeoset;
class IGrGeometry;

// What the combiner needs of one submodel: exactly one of the two is set.
struct GrCombinerInput {
    const IGrGeoset* geoset;
    const IGrGeometry* dynaset;
};

struct GrCombiner {
    std::vector<std::pair<const IGrGeometry*, uint32_t>> dynasetToBound;  // dynaset, index into combinedBound
    std::vector<GrBound> combinedBound;    // per combined transform, in the geometry's space
    bool combinedDirty = false;
    std::vector<uint32_t> ranges;          // submodel count + 1
    std::vector<GrMatrix> slots;           // combined transforms, then parts no group uses alone
    std::vector<GrSphere> transformedBound;  // per combined transform, in world space
    std::vector<uint32_t> instructions;
    std::vector<uint32_t> worldToCombined;  // slot of each part transform
};

// A number that changes whenever any combiner that was up to date is marked
// for an update (its parts moved or were rebuilt). Bounds read after an
// update stay what the next update gives while this number is unchanged,
// unless the combiner follows a dynaset, whose bound may change at any time.
uint64_t GrCombinerBoundSerial();
void GrCombinerBuild(GrCombiner* c, uint32_t count, const GrCombinerInput inputs[]);
// Part transform `index` from the current world matrix; a matrix with an
// infinite row or a translation of 1e6 or more is replaced by the identity
// (the first eight of a run are logged).
void GrCombinerSetPartTransform(GrCombiner* c, uint32_t index, uint32_t debugId);
// The same from a given matrix.
void GrCombinerSetPartMatrix(GrCombiner* c, uint32_t index, const GrMatrix& matrix, uint32_t debugId);
// Recomputes what is stale and writes each submodel's world bound.
void GrCombinerUpdate(GrCombiner* c, uint32_t count, const GrCombinerInput inputs[], GrBound bounds[],
                      uint32_t debugId);
void GrCombinerSavePartTransforms(const GrCombiner* c, std::vector<GrMatrix>* out);
void GrCombinerRestorePartTransforms(GrCombiner* c, const std::vector<GrMatrix>& saved);
// The combined transforms of a submodel (update first).
const GrMatrix* GrCombinerGetSubmodelTransforms(const GrCombiner* c, uint32_t submodel, uint32_t* count);
const GrMatrix& GrCombinerGetPartTransform(const GrCombiner* c, uint32_t index);
void GrCombinerResetPartTransform(GrCombiner* c, uint32_t index);
