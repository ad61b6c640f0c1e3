// libFuzzer target for the composite data file, which the client downloads:
// the input is parsed as the file, and when it parses every lookup is run
// over the tables it produced (every list cell with its chapter fallback,
// every record and its geometry per sex), so that a count or index the file
// makes up never reads outside them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "Game/Composite/Data/CpsData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!CompositeDataParse(data, size, nullptr))
        return 0;
    unsigned sum = 0;
    for (unsigned race = 0; race <= CompositeDataGetRaceCount(); ++race)
        for (unsigned prof = 0; prof <= COMPOSITE_DATA_PROFESSIONS; ++prof)
            for (unsigned type = 0; type <= COMPOSITE_DATA_TYPES; ++type) {
                unsigned count = 0;
                const uint16_t* ids = CompositeDataGetList(type, race, prof, &count);
                if (count && !ids)
                    abort();
                for (unsigned i = 0; i < count; ++i)
                    if (const CompositeItem* item = CompositeDataGetItem(ids[i]))
                        sum += CompositeItemType(*item);
            }
    unsigned items = 0;
    CompositeDataGetItems(&items);
    for (uint32_t id = 0; id <= items; ++id)
        if (const CompositeItem* item = CompositeDataGetItem(id))
            sum += CompositeItemGeometry(*item, 0) + CompositeItemGeometry(*item, 1);
    CompositeDataClear();
    return int(sum & 0);
}
