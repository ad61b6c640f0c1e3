// libFuzzer target for the environment preset file: the bytes are the
// profile text (UTF-16 units after a byte-order mark the target adds); every
// preset read is blended with weights drawn from the bytes, and every blend
// must come out within the fields' ranges.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Base/Services/Profile.h"
#include "Engine/Sound/SndEnvironment.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<char16_t> text(1 + size / 2);
    text[0] = u'\xFEFF';
    if (size >= 2)
        memcpy(text.data() + 1, data, (size / 2) * 2);
    HProfile profile = ProfileCreate();
    ProfileAddText(profile, text.data(), unsigned(text.size()));
    SndLoadEnvironmentsFromProfile(profile);
    ProfileClose(profile);
    const unsigned count = SndEnvironmentCount();
    SndEnvSource sources[SND_ENV_MAX_SOURCES + 1];
    for (unsigned n = 0; n <= SND_ENV_MAX_SOURCES; ++n) {
        const uint8_t b = size ? data[(n * 7) % size] : 0;
        sources[n] = {int32_t(b % (count + 2)) - 1, -int32_t(b) * 40};
    }
    const SndEnvironment blend = SndBlendEnvironments(sources, SND_ENV_MAX_SOURCES + 1);
    SndEnvironment clamped = blend;
    SndClampEnvironment(&clamped);
    if (memcmp(&clamped, &blend, sizeof(blend)) != 0 || std::isnan(blend.decayTime))
        abort();
    SndFreeEnvironments();
    return 0;
}
