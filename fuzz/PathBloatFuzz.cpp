// libFuzzer target: the client's path bloat over a stripped path chunk and a
// made-up height field, outline records, props and obstacle placements.
#include "Engine/Map/Path/PathBloatFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)PathBloatFuzzOne(data, size);
    return 0;
}
