// Map windows in both modes and the full-screen world map fed the character
// client's markers, flags and quest points, explored grids, focus changes,
// made-up maps' records, tag picks, popups, travel and pointer events of any
// values on the recording back-end (see
// Game/Ui/Game/Map/GmMapWindowFuzzTestUtil.h): nothing may trip an
// assertion, draw a NaN, or show or send what the client does not account
// for.
#include "Engine/Event/Event.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Frame/FrameText.h"
#include "Engine/Gr/GrDdiEntry.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/GrModel.h"
#include "Engine/Gr/GrTextureFile.h"
#include "Engine/Gr/Record/RecDdi.h"
#include "Game/Ui/Game/Map/GmMapWindowFuzzTestUtil.h"
#include "fuzz/FuzzSeeds.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// The frame system on the recording back-end at 1024 x 768 with its input,
// text and renderer parts, as the client starts it; started once.
bool Start() {
    FrameInputInstall();
    FrameTextInstall();
    FrameInstallRendererHooks();
    GrDdiSetEntry(DDI_INTERFACE_GLES3, RecDdiExecute);
    HGrDevice device = GrDevCreate(DDI_INTERFACE_NONE, 0, nullptr);
    if (!device)
        abort();
    GrTextureSetFetcher([](uint32_t) { return GR_FETCH_OFF; });
    FrameInit(device);
    const int32_t size[2] = {1024, 768};
    uint32_t handled = 0;
    const EventInfo info = {EVENT_MODE_LIVE, EVENT_SIZE, sizeof(size), &handled, nullptr};
    FrameOnWindowSize(info, size);
    RecDdiTakeCalls();
    return true;
}

// Inputs of some length in each mode (the first byte): a player, an
// observer, a local map, an empty rectangle, a game master, outside a game
// map, a large map; the rest from a fixed generator, so that a fresh run
// starts from inputs that reach every step.
std::vector<std::vector<uint8_t>> Seeds() {
    std::vector<std::vector<uint8_t>> seeds;
    uint32_t x = 104;
    for (uint8_t mode : {0x00, 0x01, 0x02, 0x03, 0x1C, 0x20, 0x40, 0x80, 0x23}) {
        std::vector<uint8_t> seed(700);
        for (uint8_t& b : seed)
            x = x * 1664525u + 1013904223u, b = uint8_t(x >> 24);
        seed[0] = mode;
        seeds.push_back(seed);
    }
    return seeds;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    FuzzWriteSeeds(*argc, *argv, Seeds());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool started = Start();
    (void)started;
    if (!MapWindowFuzzOneInput(data, size))
        abort();
    return 0;
}
