// libFuzzer target for a map's ground mesh chunk: the reader, the
// navigation mesh build, and a few queries on whatever was accepted.
#include "Engine/Map/PathEngine/PeBridge.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const MathRect rect{-512, -512, 512, 512};
    PeObject* object = PeCreateFromMesh(data, size, rect);
    if (!object)
        return 0;
    float altitude;
    AgentPoint out[8];
    unsigned count;
    PeQueryAltitude(object, 10, 10, &altitude);
    PeFindPath(object, AgentPointMake(-100, -100), AgentPointMake(100, 100), false, 0, 8, &count, out);
    PeTraceLine(object, AgentPointMake(0, 0), 300, 120, false, 8, &count, out);
    PeDestroy(object);
    return 0;
}
