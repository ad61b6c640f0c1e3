// The stage compiler: turns an ordered list of layers (texture, operation,
// flags) into passes of texture stages, each pass ending with a terminator
// record that carries its frame-buffer blend, within the number of records
// a back-end can take per pass. One pass is compiled per call; asking for
// pass k replays passes 0 to k - 1 with the record counts the caller got.
#pragma once

#include "Engine/Gr/GrTexOp.h"

#include <cstdint>

// At most this many layers take part in one material.
constexpr uint32_t GR_STAGE_MAX_LAYERS = 32;

// How many layers from `first` share one pass-building unit (a partition),
// and whether a wire-frame layer broke it off.
struct GrStagePartition {
    uint32_t first;
    uint32_t count;
    bool brokenOff;
};
GrStagePartition GrStagePartitionLayers(uint32_t layerCount, const uint32_t texOp[], const uint32_t texFlags[],
                                        uint32_t first);

// Writes the records of pass `pass` into stages. On entry stageCount[p]
// holds, for every p up to pass, the records the caller can take for that
// pass (stages plus terminator); on return stageCount[pass] holds the number
// written. done is set when this pass consumed the last layer. False (and
// no records) for a layer list that cannot be drawn in stages: a layer to be
// loaded first whose operation has no reverse, or one that cannot follow a
// reversed load; stored materials then draw their fallback pass.
bool GrStageCheckLoadOp(uint32_t layerCount, const uint32_t texOp[], const uint32_t texFlags[], uint32_t pass,
                        uint32_t stageCount[], GrStage stages[], bool* done);

// Whether the passes a back-end taking up to eight records per pass would
// draw blend with anything but one add or one modulate throughout, which a
// translucent layered material marks as a mixed blend. drawable (optional)
// is cleared when a pass cannot be drawn in stages; the answer then covers
// the passes before it.
bool GrStagePassesMixBlends(uint32_t layerCount, const uint32_t texOp[], const uint32_t texFlags[],
                            bool* drawable);

// Fills the sources (args), coordinate arrays and transforms of a layered or
// stored material's pass records from its per-layer tables.
void GrStagePostProcess(uint32_t recordCount, GrStage records[], const int32_t texArray[],
                        const int32_t texTransform[]);
