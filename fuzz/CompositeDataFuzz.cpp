// libFuzzer target for the composite data file, which the client downloads,
// and what the server sends about the composites built from it: the input's
// first part is parsed as the file, the rest drives player and monster
// composites, items, slots, appearance words, visibility and tabards over
// the parsed tables on the recording model layer (see
// Game/Composite/CpsFuzzTestUtil.h). Nothing may trip an assertion, and the
// target stops on a failed check.
#include "Game/Composite/CpsFuzzTestUtil.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "Game/Composite/CpsPlayer.h"
#include "Game/Composite/Data/CpsDataTestUtil.h"
#include "Game/Const/CharData.h"
#include "fuzz/FuzzSeeds.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Seeds: one race with a character's pieces and an armour record, then
    // steps that create it, dress it and update it.
    TestCompositeData data(1);
    for (unsigned type = 1; type <= 13; ++type) {
        TestCompositeItem piece;
        piece.type = type;
        piece.profession = 1;
        piece.file[0] = 0x100000 + type;
        piece.file[5] = 0x100100 + type;
        piece.file[3] = 0x100200 + type * 2;
        data.AddToList(0, 1, type, data.AddItem(piece));
    }
    TestCompositeItem helmet;
    helmet.type = 17;
    helmet.profession = 1;
    helmet.file[0] = 0x700000;
    const uint16_t helmetId = data.AddItem(helmet);
    const uint32_t appearance = CharDataAppearanceSet(COMPOSITE_APP_PROFESSION, 1);
    const std::vector<uint8_t> steps = {
        0, 0, 0, 0, uint8_t(appearance), uint8_t(appearance >> 8), uint8_t(appearance >> 16),
        uint8_t(appearance >> 24),                    // a player of profession 1 in handle 0
        13, 0, 0, 1, uint8_t(helmetId), 0, 17, 0, 0, 0,  // item 1: the helmet
        21, 0, 1,                                     // lying on the ground
        3, 0, 4, 1, 0, 0,                             // worn in slot 4
        11, 0,                                        // the update
        16, 0, 1,                                     // its summary
        3, 0, 4, 0, 0, 0,                             // taken off
        11, 0, 2, 0,                                  // the update; closed
    };
    FuzzWriteSeeds(*argc, *argv, {CompositeFuzzInput(data.Bytes(), steps), CompositeFuzzInput(data.Bytes(), {})});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!CompositeDataFuzzOneInput(data, size))
        abort();
    return 0;
}
