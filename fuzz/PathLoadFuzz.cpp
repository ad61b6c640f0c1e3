// libFuzzer target for a map's path chunk: the loader, then point
// location, searches and walks on whatever it accepted.
#include "Engine/Map/Path/PathFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)PathFuzzOne(data, size);
    return 0;
}
