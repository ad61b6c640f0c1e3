// The game's device at UI start (see UiDevice.h).
#include "Game/Ui/UiDevice.h"

#include "Base/Rtl/Log.h"
#include "Engine/Gr/GrDev.h"
#include "Game/Param/Param.h"
#include "Game/Pref/Pref.h"

#include <algorithm>

namespace {

// Preference indexes the device reads that have no name of their own in
// the preference header.
constexpr uint32_t kPrefValueFullscreenGamma = 8;
constexpr uint32_t kPrefValueTexFilterMode = 23;
constexpr uint32_t kPrefValueWindowPosX = 30;
constexpr uint32_t kPrefValueWindowPosY = 31;
constexpr uint32_t kPrefValueWindowSizeX = 32;
constexpr uint32_t kPrefValueWindowSizeY = 33;
// A flag index, unlike the value indexes above: it goes to PrefGetFlag and PrefSetFlag.
constexpr uint32_t kPrefFlagWindowedFullscreen = 83;

constexpr char16_t kTitle[] = u"Hollowmere Sunmarch";

// A run of device ids of one vendor, both ends included; a single device has first equal to last.
struct AdapterRange {
    uint32_t vendor, first, last;
};
// Adapters that run the game badly whatever the driver.
constexpr AdapterRange kAlwaysWarned[] = {
    {0x10DE, 0x0020, 0x0020}, {0x10DE, 0x0028, 0x002D}, {0x10DE, 0x002E, 0x002F},
    {0x10DE, 0x00A0, 0x00A0}, {0x5333, 0x8A26, 0x8A26}, {0x5333, 0x8D04, 0x8D04},
};
// Adapters the player hears of once, when the game first runs on them.
constexpr AdapterRange kWarnedOnChange[] = {
    {0x1002, 0x4337, 0x4337}, {0x1002, 0x4C59, 0x4C5A}, {0x1002, 0x4C57, 0x4C57}, {0x1002, 0x5159, 0x515A},
    {0x1002, 0x5144, 0x5144}, {0x1002, 0x5157, 0x5157}, {0x8086, 0x7800, 0x7800}, {0x8086, 0x7120, 0x712A},
    {0x8086, 0x1132, 0x1132}, {0x8086, 0x2562, 0x2562}, {0x8086, 0x3582, 0x3582}, {0x8086, 0x2572, 0x2572},
    {0x10DE, 0x0100, 0x010F}, {0x10DE, 0x0110, 0x011F}, {0x10DE, 0x0150, 0x015F},
};

// The table's length is deduced from the array, so rows can be added to either table without
// touching a count.
template <size_t N>
bool Listed(const AdapterRange (&table)[N], uint32_t vendor, uint32_t device) {
    for (const AdapterRange& row : table)
        if (row.vendor == vendor && device >= row.first && device <= row.last)
            return true;
    return false;
}

bool Apply(HGrDevice device) {
    return GrDevUpdate(device);
}

// The device keeps separate metrics for windowed and full-screen mode. Writing both means a start
// that falls back from one mode to the other keeps the same value.
void SetBoth(HGrDevice device, uint32_t metric, uint32_t value) {
    GrDevSetModeMetric(device, GR_MODE_WINDOWED, metric, value);
    GrDevSetModeMetric(device, GR_MODE_FULLSCREEN, metric, value);
}

}  // namespace

// Gathers preferences and command options into a plain struct, so that choosing a mode and
// creating the device take their input from the caller. The one preference UiCreateDevice still
// touches itself is the old windowed full-screen flag's conversion.
UiDeviceSettings UiDeviceSettingsFromPrefs() {
    UiDeviceSettings s;
    s.screenWidth = PrefGetValue(PREF_VALUE_SCREEN_SIZE_X);
    s.screenHeight = PrefGetValue(PREF_VALUE_SCREEN_SIZE_Y);
    s.refresh = PrefGetValue(PREF_VALUE_REFRESH);
    s.windowX = PrefGetValue(kPrefValueWindowPosX);
    s.windowY = PrefGetValue(kPrefValueWindowPosY);
    s.windowWidth = PrefGetValue(kPrefValueWindowSizeX);
    s.windowHeight = PrefGetValue(kPrefValueWindowSizeY);
    s.gamma = PrefGetValue(kPrefValueFullscreenGamma);
    s.vsync = PrefGetFlag(PREF_FLAG_VERTICAL_SYNC);
    s.multisample = PrefGetEnum(PREF_ENUM_MULTI_SAMPLE);
    s.shaderQuality = PrefGetEnum(PREF_ENUM_SHADER_QUALITY);
    s.texFilter = PrefGetValue(kPrefValueTexFilterMode);
    s.borderless = PrefGetValue(PREF_VALUE_SCREEN_BORDERLESS);
    s.windowedPref = PrefGetFlag(PREF_FLAG_WINDOWED) != 0;
    s.windowedOption = ParamGetFlag(PARAM_FLAG_WINDOWED) != 0;
    s.mceOption = ParamGetFlag(PARAM_FLAG_MCE) != 0;
    s.oldWindowedFullscreen = PrefGetFlag(kPrefFlagWindowedFullscreen) != 0;
    return s;
}

// Keeps each mode's rates sorted and without duplicates, which the binary search in
// UiChooseScreenMode relies on. Adding 75, 60 and 75 again for one mode leaves {60, 75}.
void UiModeTableAdd(UiModeTable* table, uint32_t width, uint32_t height, uint32_t colorBits, uint32_t refresh) {
    std::vector<uint32_t>& rates = (*table)[{width, height, colorBits}];
    auto at = std::lower_bound(rates.begin(), rates.end(), refresh);
    if (at == rates.end() || *at != refresh)
        rates.insert(at, refresh);
}

UiScreenMode UiChooseScreenMode(const UiModeTable& modes, const UiDeviceSettings& settings, bool safeMode) {
    // Only modes listed with 24 colour bits count; a size listed solely at another depth is
    // treated as not offered.
    const auto entry = modes.find({settings.screenWidth, settings.screenHeight, 24});
    if (safeMode || entry == modes.end())
        return {800, 600, 0};
    const std::vector<uint32_t>& rates = entry->second;
    // An unlisted rate does not cost the player the chosen size: with rates {60, 75} and a setting
    // of 85, the size stays and the refresh becomes 0.
    const bool offered = std::binary_search(rates.begin(), rates.end(), settings.refresh);
    return {settings.screenWidth, settings.screenHeight, offered ? settings.refresh : 0};
}

// Both an input and an output: lastDevice is the device id seen at the previous call, and the
// caller has to keep it between runs for the second table to warn just once. For vendor 0x10DE and
// device 0x0110, the first call stores 0x0110 and returns true, the next returns false.
bool UiAdapterWarns(uint32_t vendorId, uint32_t deviceId, uint32_t* lastDevice) {
    // Tested before lastDevice is looked at, so these adapters warn at every call and leave the
    // stored id as it was.
    if (Listed(kAlwaysWarned, vendorId, deviceId))
        return true;
    if (*lastDevice == deviceId)
        return false;
    *lastDevice = deviceId;
    return Listed(kWarnedOnChange, vendorId, deviceId);
}

// Tries full screen if wanted, then a window, then a list of plain full-screen modes, and stops at
// the first one the device accepts. On success the caller owns the device in *out; on failure *out
// is null and the device has been closed.
bool UiCreateDevice(HGrDevice* out, const UiDeviceSettings& settings, bool safeMode) {
    *out = nullptr;
    HGrDevice device = GrDevCreate(DDI_INTERFACE_NONE, 0, nullptr);
    if (!device)
        return false;

    UiModeTable modes;
    const int32_t interfaceId = GrDevGetInterface(device);
    uint32_t width = 0, height = 0, bits = 0, refresh = 0;
    // The enumeration ends at the first index GrDevEnumMode refuses. The table has to be complete
    // before the screen mode is chosen from it.
    for (uint32_t i = 0; GrDevEnumMode(interfaceId, 0, i, &width, &height, &bits, &refresh); ++i)
        UiModeTableAdd(&modes, width, height, bits, refresh);
    const UiScreenMode screen = UiChooseScreenMode(modes, settings, safeMode);

    // A start in safe mode is meant to come up whatever the preferences
    // say, so the window takes the safe size too.
    GrDevSetModeMetric(device, GR_MODE_WINDOWED, GR_METRIC_WINDOW_X, settings.windowX);
    GrDevSetModeMetric(device, GR_MODE_WINDOWED, GR_METRIC_WINDOW_Y, settings.windowY);
    GrDevSetModeMetric(device, GR_MODE_WINDOWED, GR_METRIC_WIDTH, safeMode ? 800 : settings.windowWidth);
    GrDevSetModeMetric(device, GR_MODE_WINDOWED, GR_METRIC_HEIGHT, safeMode ? 600 : settings.windowHeight);
    GrDevSetModeMetric(device, GR_MODE_FULLSCREEN, GR_METRIC_WIDTH, screen.width);
    GrDevSetModeMetric(device, GR_MODE_FULLSCREEN, GR_METRIC_HEIGHT, screen.height);
    GrDevSetModeMetric(device, GR_MODE_FULLSCREEN, GR_METRIC_REFRESH, screen.refresh);
    GrDevSetModeMetric(device, GR_MODE_FULLSCREEN, GR_METRIC_COLOR_BITS, 24);
    SetBoth(device, GR_METRIC_GAMMA, settings.gamma);
    SetBoth(device, GR_METRIC_VSYNC, settings.vsync);
    SetBoth(device, GR_METRIC_MULTISAMPLE, settings.multisample);
    SetBoth(device, GR_METRIC_SHADER_QUALITY, settings.shaderQuality);
    SetBoth(device, GR_METRIC_TEX_FILTER, settings.texFilter);
    GrDevSetTitle(device, kTitle);

    // The mce option forces full screen even over the windowed preference and the windowed option;
    // without it, either of those two is enough to skip this attempt. Safe mode changes sizes, not
    // this choice.
    if (settings.mceOption || (!settings.windowedPref && !settings.windowedOption)) {
        GrDevSetMode(device, GR_MODE_FULLSCREEN);
        // A refusal is not final: control falls through to the windowed attempt, even though the
        // player asked for full screen.
        if (Apply(device)) {
            *out = device;
            return true;
        }
    }
    uint32_t borderless = settings.borderless;
    // Carries the old windowed full-screen flag over to the borderless value. Clearing the flag
    // makes this happen once, so a borderless value chosen later is not overwritten by 2 at the
    // next start. A start that succeeds in full screen returns earlier and leaves the flag for a
    // later windowed one.
    if (settings.oldWindowedFullscreen) {
        borderless = 2;
        PrefSetValue(PREF_VALUE_SCREEN_BORDERLESS, 2);
        PrefSetFlag(kPrefFlagWindowedFullscreen, 0);
    }
    GrDevSetModeMetric(device, GR_MODE_WINDOWED, GR_METRIC_BORDERLESS, borderless);
    GrDevSetMode(device, GR_MODE_WINDOWED);
    if (Apply(device)) {
        *out = device;
        return true;
    }

    LogWrite(LOG_ERROR, "Ui: the display mode was refused; trying smaller full-screen modes");
    // Multisampling and the chosen refresh rate are dropped first, as either could be why a mode
    // was refused. Gamma, vertical sync, shader quality and texture filter keep the player's
    // settings.
    SetBoth(device, GR_METRIC_MULTISAMPLE, 0);
    GrDevSetMode(device, GR_MODE_FULLSCREEN);
    GrDevSetModeMetric(device, GR_MODE_FULLSCREEN, GR_METRIC_REFRESH, 0);
    struct Fallback {
        uint32_t width, height, bits;
    };
    // Ordered by preference, since the first accepted entry wins: larger sizes first, and 32 bits
    // before 16 at the same size.
    const Fallback kFallbacks[] = {{1024, 768, 32}, {1024, 768, 16}, {800, 600, 32}, {800, 600, 16}, {640, 480, 16}};
    for (const Fallback& f : kFallbacks) {
        GrDevSetModeMetric(device, GR_MODE_FULLSCREEN, GR_METRIC_WIDTH, f.width);
        GrDevSetModeMetric(device, GR_MODE_FULLSCREEN, GR_METRIC_HEIGHT, f.height);
        GrDevSetModeMetric(device, GR_MODE_FULLSCREEN, GR_METRIC_COLOR_BITS, f.bits);
        if (Apply(device)) {
            *out = device;
            return true;
        }
    }
    // No entry was accepted, so the device is released here; *out still holds the null set at the
    // start.
    GrDevClose(device);
    return false;
}
