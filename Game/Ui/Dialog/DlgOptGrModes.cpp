// The graphics page's rules that need no frame: the resolution list, the
// entry of a device state, the quality step, and the program's own
// services behind the page (see DlgOptGr.h).
#include "Game/Ui/Dialog/DlgOptGr.h"

#include "Base/Rtl/Log.h"
#include "Engine/Event/Event.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Map/MapPrefs.h"
#include "Engine/Services/PostProc/PostProcChain.h"
#include "Game/AgentView/AvCamera.h"
#include "Game/Pref/Pref.h"
#include "Game/Ui/UiApi.h"
#include "Game/Ui/UiRoot.h"

#include <algorithm>
#include <map>
#include <utility>

// Turns the display modes a device reports into the page's resolution list, finds the list entry
// for a device state, derives the quality step from separate settings, and holds the table of
// services the page calls. The list is two arrays that belong together: an entry in modes names
// its run in refresh by start and count, and each run begins with rate 0. DlgOptGrFindMode returns
// an index into the list built here, where the three windowed styles come first. The services
// start as a copy of kProgram, and DlgOptGrSetServices swaps the whole table or, given null, puts
// the program's own back.
DlgOptGrModeList DlgOptGrBuildModeList(const std::vector<DlgOptGrDisplayMode>& enumerated) {
    DlgOptGrModeList list;
    for (uint32_t style = 0; style < 3; ++style) {
        // The run's start is the size of refresh before its rate is pushed, so the two pushes must
        // stay in this order. Style and index are the same number for these three entries.
        list.modes.push_back({GR_MODE_WINDOWED, style, 0, 0, uint32_t(list.refresh.size()), 1});
        list.refresh.push_back(0);
    }
    // The ordered map merges the reports of one size and sorts by width, then height: 800x600,
    // 1024x600, 1024x768.
    std::map<std::pair<uint32_t, uint32_t>, std::vector<uint32_t>> sizes;
    for (const DlgOptGrDisplayMode& m : enumerated)
        if (m.colorBits >= 24 && m.width >= 800 && m.height >= 600)
            sizes[{m.width, m.height}].push_back(m.refresh);
    for (auto& [size, rates] : sizes) {
        std::sort(rates.begin(), rates.end());
        // The count is one more than the rates because of the leading 0. Rates 75, 60, 60 become
        // the run 0, 60, 60, 75 with count 4; equal rates are kept.
        list.modes.push_back({GR_MODE_FULLSCREEN, 0, size.first, size.second, uint32_t(list.refresh.size()),
                              uint32_t(rates.size() + 1)});
        list.refresh.push_back(0);
        list.refresh.insert(list.refresh.end(), rates.begin(), rates.end());
    }
    return list;
}

uint32_t DlgOptGrFindMode(const DlgOptGrModeList& list, uint32_t mode, uint32_t windowedStyle, uint32_t width,
                          uint32_t height) {
    for (uint32_t i = 0; i < list.modes.size(); ++i) {
        const DlgOptGrMode& m = list.modes[i];
        if (m.mode != mode)
            continue;
        // Full-screen entries are compared by size alone and windowed ones by style alone; the
        // arguments for the other kind are ignored.
        if (mode == GR_MODE_FULLSCREEN ? (m.width == width && m.height == height) : m.windowedStyle == windowedStyle)
            return i;
    }
    LogWrite(2, "Current gr device mode (mode:%s, width:%u, height:%u) does not match any enumerated modes",
             mode == GR_MODE_WINDOWED ? "windowed" : "screen", width, height);
    // Index 0 is also a real match for windowed style 0, so only the log tells the two apart.
    return 0;
}

uint32_t DlgOptGrQualityStep(uint32_t terrainQuality, bool postProcessActive, uint32_t reflections,
                             uint32_t shadowQuality) {
    uint32_t step = 2;
    switch (terrainQuality) {
    case 1:
        step = postProcessActive ? 2 : 0;
        break;
    case 2:
        step = postProcessActive ? 2 : 1;
        break;
    case 3:
        step = 2;
        break;
    default:
        // A terrain quality from a damaged setting: treated as the highest.
        LogWrite(2, "Graphics options: terrain quality %u is not 1 to 3", terrainQuality);
        break;
    }
    // Tested after the switch so that it overrides every terrain quality: terrain 1 without
    // post-processing, but with reflections 3 and shadows 4, gives 3, not 0.
    if (reflections == 3 && shadowQuality == 4)
        step = 3;
    return step;
}

namespace {

// The frame system's device: the one the UI draws with.
HGrDevice Device() {
    return FrameGetDevice();
}

bool Enumerate(uint32_t index, DlgOptGrDisplayMode* out) {
    const HGrDevice device = Device();
    return device && GrDevEnumMode(GrDevGetInterface(device), 0, index, &out->width, &out->height,
                                   &out->colorBits, &out->refresh);
}

// Entries are matched to the members of DlgOptGrServices by position, so the order must follow the
// struct. The device is looked up again in each call, and without one the getters answer windowed
// mode or 0.
const DlgOptGrServices kProgram = {
    [] { return Device() ? GrDevGetMode(Device()) : uint32_t(GR_MODE_WINDOWED); },
    [](uint32_t mode) {
        if (Device())
            GrDevSetMode(Device(), mode);
    },
    [](uint32_t mode, uint32_t metric) { return Device() ? GrDevGetModeMetric(Device(), mode, metric) : 0u; },
    [](uint32_t mode, uint32_t metric, uint32_t value) {
        if (Device())
            GrDevSetModeMetric(Device(), mode, metric, value);
    },
    [] { return Device() && GrDevUpdate(Device()); },
    Enumerate,
    [] { return Device() ? GrDevGetInterface(Device()) : 0; },
    MapPrefGet,
    MapPrefSet,
    MapApplyTexturePref,
    [] { return PrefGetEnum(PREF_ENUM_SHADOW_QUALITY); },
    [](uint32_t quality) { AvPrefSet(AV_PREF_SHADOW_QUALITY, quality); },
    PostProcIsEnabled,
    PostProcEnable,
    PostProcDisable,
    [] { return FrameRefreshUiSize(); },
    // The chosen size goes through the UI root's rule, so a size whose fonts
    // the display cannot hold falls back as it does at start.
    [](int32_t scale) {
        // Starts as zeros, so a display size that is not known passes the scale on unchanged.
        uint32_t size[2] = {};
        FrameGetPixelSize(size);
        FrameSetUiSize(size[0] && size[1] ? UiRootScaleForDisplay(size[0], size[1], scale) : scale);
    },
    [] { return false; },
    [](bool on) { FrameSetDpiScaling(on); },
    UiSetFrameRate,
    [] { EventQuit(); },
};

DlgOptGrServices s_services = kProgram;

}  // namespace

void DlgOptGrSetServices(const DlgOptGrServices* services) {
    // The table is copied, so the caller's need not outlive the call.
    s_services = services ? *services : kProgram;
}

const DlgOptGrServices& DlgOptGrGetServices() {
    return s_services;
}
