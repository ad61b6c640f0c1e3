// The model effects file is outside data: whatever the bytes, it is refused
// or every effect and layer it lists lies inside it, and converting it
// touches nothing else.
#include "MdlFuzzSeeds.h"

#include "Engine/Model/Omet/Omet.h"

#include <vector>

namespace {
volatile uint32_t s_sink;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    mdlfuzz::WriteSeeds(*argc, *argv, {ContentEffectsDefault()});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> copy(data, data + size);
    if (!OmetValidate(copy.data(), uint32_t(copy.size())))
        return 0;
    OmetConvertEffects(copy.data());
    // As the loader does: a file whose conversion changed its own references
    // is refused.
    if (!OmetValidate(copy.data(), uint32_t(copy.size())))
        return 0;
    uint32_t sum = 0;
    for (uint32_t e = 0; e < OmetGetEffectCount(copy.data()); ++e) {
        const OmetEffectView view = OmetGetEffect(copy.data(), e);
        for (uint32_t l = 0; l < view.layerCount; ++l)
            sum += view.ops[4 * l] + view.texFlags[4 * l + 3] + view.texArrays[4 * l + 1];
    }
    s_sink = sum;
    return 0;
}
