// libFuzzer target for preference records as the servers return them. The
// first byte picks the location (account or character); the rest is the
// record of any version, upgraded and applied over the defaults. A record
// the client then builds must read back to the same record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "Game/Param/Param.h"
#include "Game/Pref/PrData.h"
#include "Game/Pref/Pref.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool s_ready = [] {
        ParamParseText(u"");
        PrefLoad();
        return true;
    }();
    (void)s_ready;
    if (size < 1)
        return 0;
    uint32_t location = data[0] & 1;
    PrefResetRemote();
    if (location == PREF_LOCATION_ACCT)
        PrefReceiveAccountRecord(uint32_t(size - 1), size > 1 ? data + 1 : nullptr);
    else
        PrefReceiveCharacterRecord(uint32_t(size - 1), size > 1 ? data + 1 : nullptr);

    std::vector<uint8_t> built;
    PrefBuildRecord(location, &built);
    PrefReadRecord(location, uint32_t(built.size()), built.data());
    std::vector<uint8_t> again;
    PrefBuildRecord(location, &again);
    if (again != built)
        abort();
    return 0;
}
