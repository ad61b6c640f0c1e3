// The graphics page of the options window and its advanced panel: display
// mode (three windowed styles and the full-screen resolutions with their
// refresh rates), anti-aliasing, UI scale and DPI scaling, a four-step
// quality slider, and one control per detail setting. Each change goes to
// the graphics device and the preferences at once; a new full-screen mode
// waits 15 seconds for the player to keep it and goes back to the last
// good mode when the time runs out, and a mode the device refuses goes
// back at once. The page reaches the device and the other renderer
// services through DlgOptGrServices, which tests replace with a fake.
// Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>
#include <vector>

int32_t DlgOptGrProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t DlgOptGrAdvancedProc(const FrameMsgHdr& hdr, void* data, void* out);

// Page children.
enum : uint32_t {
    DLG_OPT_GR_ADVANCED = 0,
    DLG_OPT_GR_CONFIRM = 8,
    DLG_OPT_GR_REFUSED = 9,
    DLG_OPT_GR_HEADER = 10,
    DLG_OPT_GR_RESOLUTION = 11,
    DLG_OPT_GR_REFRESH = 12,
    DLG_OPT_GR_MULTISAMPLE = 13,
    DLG_OPT_GR_QUALITY = 14,
    DLG_OPT_GR_UI_SCALE = 15,
    DLG_OPT_GR_DPI_SCALING = 16,
};
// Advanced panel children (lists and the gamma slider; check boxes 8..15).
enum : uint32_t {
    DLG_OPT_GR_ADV_TERRAIN = 18,
    DLG_OPT_GR_ADV_REFLECTIONS = 19,
    DLG_OPT_GR_ADV_TEXTURE = 20,
    DLG_OPT_GR_ADV_SHADOWS = 21,
    DLG_OPT_GR_ADV_SHADERS = 22,
    DLG_OPT_GR_ADV_FPS_LIMIT = 23,
    DLG_OPT_GR_ADV_GAMMA = 24,
    DLG_OPT_GR_ADV_FORCE_FILTERING = 8,
    DLG_OPT_GR_ADV_HD_UI = 9,
    DLG_OPT_GR_ADV_POST_PROCESS = 10,
    DLG_OPT_GR_ADV_BLOOM_HD = 11,
    DLG_OPT_GR_ADV_SSAO = 12,
    DLG_OPT_GR_ADV_VSYNC = 13,
    DLG_OPT_GR_ADV_PLAYER_RESOLUTION = 14,
    DLG_OPT_GR_ADV_NO_LOD = 15,
    DLG_OPT_GR_ADV_AUTO_DETECT = 17,
    DLG_OPT_GR_ADV_MSG_READ_BACK = 84,
};
// The device's refresh confirmation: seconds the player has to keep a mode.
constexpr uint32_t DLG_OPT_GR_CONFIRM_SECONDS = 15;
// A device metric this page reads besides the named ones: full-screen
// multisampling switched off by the device (mode 0 only).
constexpr uint32_t DLG_OPT_GR_METRIC_FULLSCREEN_NO_MULTISAMPLE = 2;
// Capability bits of the anti-aliasing rows: the post-process filter and
// device multisample levels 1 to 4.
enum : uint32_t {
    DLG_OPT_GR_CAPS_FXAA = 0x40000,
    DLG_OPT_GR_CAPS_MULTISAMPLE_1 = 0x400,
    DLG_OPT_GR_CAPS_MULTISAMPLE_2 = 0x800,
    DLG_OPT_GR_CAPS_MULTISAMPLE_3 = 0x1000,
    DLG_OPT_GR_CAPS_MULTISAMPLE_4 = 0x2000,
};

// One item of the resolution list: a windowed style, or a full-screen
// resolution with its refresh rates (positions in the refresh array).
struct DlgOptGrMode {
    uint32_t mode;
    uint32_t windowedStyle;
    uint32_t width, height;
    uint32_t firstRefresh, refreshCount;
};
struct DlgOptGrModeList {
    std::vector<DlgOptGrMode> modes;
    std::vector<uint32_t> refresh;  // 0: the default rate
};
// A display mode as the device enumerates it.
struct DlgOptGrDisplayMode {
    uint32_t width, height, colorBits, refresh;
};
// The three windowed styles, then each distinct resolution of at least 800
// x 600 with 24 colour bits or more, by width then height; its refresh
// list is 0 and every enumerated rate of it in ascending order.
DlgOptGrModeList DlgOptGrBuildModeList(const std::vector<DlgOptGrDisplayMode>& enumerated);
// The entry of a device state: the first with the same mode and windowed
// style (and, full screen, size); entry 0 when none matches.
uint32_t DlgOptGrFindMode(const DlgOptGrModeList& list, uint32_t mode, uint32_t windowedStyle, uint32_t width,
                          uint32_t height);
// The quality slider's step for the current settings.
uint32_t DlgOptGrQualityStep(uint32_t terrainQuality, bool postProcessActive, uint32_t reflections,
                             uint32_t shadowQuality);

// What the page changes and reads. Any member may be null only in the
// fakes of tests that do not reach it.
struct DlgOptGrServices {
    uint32_t (*getMode)();
    void (*setMode)(uint32_t mode);
    uint32_t (*getMetric)(uint32_t mode, uint32_t metric);
    void (*setMetric)(uint32_t mode, uint32_t metric, uint32_t value);
    bool (*update)();  // false: the device refused the changes
    bool (*enumMode)(uint32_t index, DlgOptGrDisplayMode* out);
    int32_t (*getInterface)();
    // The map's display settings: 1 reflections, 2 terrain quality, 3 the
    // high-detail switch; and the apply to a loaded map.
    uint32_t (*mapPrefGet)(uint32_t which);
    void (*mapPrefSet)(uint32_t which, uint32_t value);
    void (*mapApplyTerrainPrefs)();
    uint32_t (*getShadowQuality)();
    void (*setShadowQuality)(uint32_t quality);
    bool (*postProcIsActive)();
    void (*postProcStart)(uint32_t effectMask);
    void (*postProcStop)();
    int32_t (*getUiScale)();
    void (*setUiScale)(int32_t scale);
    bool (*isUiScaleForced)();
    void (*setDpiScaling)(bool on);
    void (*setFrameRate)(uint32_t rate);
    // The program ends after a refused return to the last good mode.
    void (*fatalDisplayError)();
};
// null: the program's own (the UI's device, the frame system, the
// preferences that the map and the agent view read).
void DlgOptGrSetServices(const DlgOptGrServices* services);
const DlgOptGrServices& DlgOptGrGetServices();
