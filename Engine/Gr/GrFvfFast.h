// The fast-path table of the vertex converter: straight-line conversions for
// frequent (destination, source, transform) triples, registered by static
// objects before main and found by hash. Internal to GrFvf.cpp.
#pragma once

#include "Engine/Gr/GrMatrix.h"

#include <cstdint>

// Converts count vertices from source into [dest, destEnd); false when a
// vertex group is past matrixCount (that vertex is written as zeros).
using GrFvfFastFunc = bool (*)(uint8_t* dest, uint8_t* destEnd, const uint8_t* source, uint32_t count,
                               const GrMatrix* matrices, uint32_t matrixCount);

GrFvfFastFunc GrFvfFastPathFind(uint32_t destFvf, uint32_t sourceFvf, bool transform);
