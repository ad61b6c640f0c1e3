// libFuzzer target: the path build (collection, flood, trapezoid builder and
// writers) over a made-up height field, start points and outline records.
#include "Engine/Map/Path/PathBuild/PathBuildFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)PathBuildFuzzOne(data, size);
    return 0;
}
