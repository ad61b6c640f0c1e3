// The UI's start and shut-down sequences and its UI-wide helpers (see
// UiApi.h).
#include "Game/Ui/UiApi.h"

#include "Base/Os/OsSysInfo.h"
#include "Base/Os/OsWindow.h"
#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Str.h"
#include "Base/Services/Url.h"
#include "Engine/Controls/CtlTextMl.h"
#include "Engine/Event/Event.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameForm.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/GrTexture.h"
#include "Engine/Services/PostProc/PostProcChain.h"
#include "Game/Main/ClientFeature.h"
#include "Game/Param/Param.h"
#include "Game/Pref/Pref.h"
#include "Game/Ui/UiContext.h"
#include "Game/Ui/UiDevice.h"
#include "Game/Ui/UiFonts.h"
#include "Game/Ui/UiForms.h"
#include "Game/Ui/UiGamepad.h"
#include "Game/Ui/UiInput.h"
#include "Game/Ui/UiLanguage.h"
#include "Game/Ui/UiMsg.h"
#include "Game/Ui/UiRoot.h"
#include "Game/Ui/UiStart.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

namespace {

constexpr uint32_t kPrefFlagEnableGamepad = 93;
constexpr uint32_t kPrefFlagDpiScaling = 94;
constexpr uint32_t kNoShaderCaps = 0x3008000;
constexpr uint32_t kBulletFile = 192402;
constexpr uint32_t kTextLanguages = 11;  // 0..10 may be chosen for text

MainStartBlock s_block;
bool s_haveBlock;
bool s_driverHandler;
FrameId s_root;
UiAdapterQuestion s_adapterQuestion;

void UiOnDriverError(const EventInfo&, const void*) {
    if (s_adapterQuestion.driverFailed)
        s_adapterQuestion.driverFailed();
    LogWrite(LOG_ERROR, "Driver internal error encountered.");
    EventQuit();
}

void ChooseLanguages() {
    if (!PrefIsInitialized())
        return;
    uint32_t text = PrefGetValue(PREF_VALUE_LANGUAGE);
    if (!UiLanguageSet(text, 0, nullptr)) {
        for (text = 0; text < kTextLanguages && !UiLanguageSet(text, 0, nullptr); ++text) {
        }
    }
    const uint32_t audio =
        PrefGetFlag(PREF_FLAG_LANGUAGE_AUDIO_MATCH_TEXT) ? text : PrefGetValue(PREF_VALUE_LANGUAGE_AUDIO);
    if (!UiLanguageSet(audio, 1, nullptr))
        for (uint32_t a = 0; a < kTextLanguages && !UiLanguageSet(a, 1, nullptr); ++a) {
        }
    UiLanguageRegisterFiles();
}

// The player is asked before the game runs on an adapter known to run it
// badly; false when the player chose to quit.
bool CheckAdapter(HGrDevice device) {
    const uint32_t deviceId = GrDevGetMetric(device, GR_METRIC_DEVICE_ID);
    const uint32_t vendorId = GrDevGetMetric(device, GR_METRIC_VENDOR_ID);
    uint32_t last = PrefIsInitialized() ? PrefGetValue(PREF_VALUE_LAST_DEVICE) : deviceId;
    const uint32_t before = last;
    const bool warn = UiAdapterWarns(vendorId, deviceId, &last);
    if (last != before && PrefIsInitialized())
        PrefSetValue(PREF_VALUE_LAST_DEVICE, last);
    if (!warn)
        return true;
    LogWrite(LOG_ERROR, "Ui: graphics adapter %04x:%04x is known to run the game badly", vendorId, deviceId);
    auto* window = static_cast<OsWindow*>(GrDevGetWindow(device));
    if (window)
        OsWindowMinimize(window);
    if (!s_adapterQuestion.askContinue || !s_adapterQuestion.askContinue())
        return false;
    if (window)
        OsWindowRestore(window);
    return GrDevUpdate(device);
}

}  // namespace

void UiSetAdapterQuestion(const UiAdapterQuestion& question) {
    s_adapterQuestion = question;
}

bool UiStartup(const MainStartBlock& block) {
    // 1. The UI's context and its own copy of the start-up block.
    UiContextCreate();
    UiSetStartupBlock(block);
    // 2. The device in the preferred mode; Alt, Ctrl and Shift held at the
    // program's start ask for the safe mode.
    const UiDeviceSettings settings = PrefIsInitialized() ? UiDeviceSettingsFromPrefs() : UiDeviceSettings{};
    if (!UiStartDevice(settings, block.altCtrlShiftDown != 0)) {
        UiStopFrames();
        return false;
    }
    const HGrDevice device = UiGetDevice();
    // 3. Adapters known to run the game badly.
    if (!CheckAdapter(device)) {
        LogWrite(LOG_ERROR, "Ui: the player chose not to go on with this graphics adapter");
        UiStopFrames();
        return false;
    }
    // 4. Driver failures end the run; the UI's device is the default one.
    EventAddHandler(EVENT_APP_0, UiOnDriverError, 0);
    s_driverHandler = true;
    GrDevSetDefault(device);
    // 5.
    if (ParamGetFlag(PARAM_FLAG_NOSHADERS))
        GrDevDisableCaps(device, kNoShaderCaps);
    // 6. The frame system.
    UiStartFrames();
    if (PrefIsInitialized())
        FrameSetDpiScaling(PrefGetFlag(kPrefFlagDpiScaling) != 0);
    // 7. Languages.
    ChooseLanguages();
    // 8. UI scale.
    if (PrefIsInitialized())
        FrameSetUiSize(int32_t(PrefGetEnum(PREF_ENUM_UI_SCALE)));
    // 11. The default key table.
    if (PrefIsInitialized())
        FrameSetKeyRemapTable(KEYS, PrefGetKeys());
    // 12. Gamepads.
    if (ClientFeatureIsEnabled(CLIENT_FEATURE_GAMEPAD)) {
        FrameEnableGamepad();
        UiGamepadInstallBindings();
        if (PrefIsInitialized() && !PrefGetFlag(kPrefFlagEnableGamepad))
            LogWrite(LOG_DEBUG, "Ui: gamepads are off in the preferences");
    }
    // 13. The post-processing chain with the effects the preferences ask for.
    if (s_block.postProcess && PrefIsInitialized())
        PostProcEnable(PrefGetPostProcMask());
    // 18. Texture detail.
    if (PrefIsInitialized()) {
        const uint32_t lod = s_block.textureLod;
        GrDevSetModeMetric(device, GR_MODE_WINDOWED, GR_METRIC_TEXTURE_LOD, lod);
        GrDevSetModeMetric(device, GR_MODE_FULLSCREEN, GR_METRIC_TEXTURE_LOD, lod);
    }
    // 20. Fonts and text styles; 21. the list bullet of rich texts.
    UiFontsRegister();
    char16_t bullet[FILE_ID_MAX_PATH];
    FileIdToPath(kBulletFile, bullet);
    CtlTextMlSetBullet(bullet, {16, 16}, {0, 0}, {16, 16}, {0, 3});
    // 22. The gamepad settings and the UI's forms, read once they are in the
    // archive (an empty one gets them from the file servers first).
    UiFormsStart();
    LogWrite(LOG_DEBUG, "Ui: started");
    return true;
}

// The forms place the root and its children; the form file may arrive
// after the root exists.
void ApplyRootForms() {
    if (!FrameIsInitialized())
        return;
    FrameApplyForm(0, u"SCREEN");
    if (s_root && FrameIsValid(s_root))
        FrameApplyForm(s_root, u"UiRoot");
}

// The gamepad cursor's art: d x d pixels with its hot spot in the middle,
// d from the settings form (cut to a few hundred pixels when read).
void SetGamepadCursorArt() {
    const FrameTextureHooks& hooks = FrameTextureHooksGet();
    if (!FrameIsGamepadSupportOn() || !hooks.loadArt)
        return;
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(UI_GAMEPAD_CURSOR_FILE_ID, path);
    const HGrTexture art = hooks.loadArt(path, 0);
    if (!art)
        return;
    const UiGamepadSettings& pad = UiGetGamepadSettings();
    const float d = float(pad.cursorDiameter), hot = float(pad.cursorDiameter / 2);
    FrameSetGamepadCursorArt(art, {d, d}, {hot, hot}, float(pad.cursorOverlaySize));
    GrTextureClose(art);
}

void UiCreateRoot() {
    SetGamepadCursorArt();
    s_root = FrameCreate(0, FRAME_STYLE_FILL_PARENT, 0, UiRootProc, 0, u"Root");
    FrameApplyForm(0, u"SCREEN");
    UiFormsSetLoadedHandler(ApplyRootForms);
    LogWrite(LOG_DEBUG, "Ui: root created, state %u", UiGetState());
}

FrameId UiGetRootFrame() {
    return s_root && FrameIsValid(s_root) ? s_root : 0;
}

void UiShutdown() {
    UiFormsSetLoadedHandler(nullptr);
    if (s_root && FrameIsValid(s_root))
        FrameDestroy(s_root);
    s_root = 0;
    CtlTextMlSetBullet(nullptr, {0, 0}, {0, 0}, {0, 0}, {0, 0});
    UiInputReleaseImages();
    if (s_driverHandler) {
        EventRemoveHandler(EVENT_APP_0, UiOnDriverError);
        s_driverHandler = false;
    }
    if (PostProcIsEnabled())
        PostProcDisable();
    UiStopFrames();
    UiContextDestroy();
    UiWipeStartupPassword();
    s_haveBlock = false;
}

uint32_t UiFrameRateRule(uint32_t requested, bool haveDevice, uint32_t refresh, bool vsync, uint32_t fpsLimit,
                         uint32_t fpsOption) {
    uint32_t rate = requested ? requested : 400;
    if (!haveDevice || !refresh)
        refresh = 60;
    if (fpsLimit == 1)
        rate = std::min(rate, 30u);
    else if (fpsLimit == 2)
        rate = std::min(rate, 60u);
    else if (fpsLimit == 3)
        rate = std::min(rate, refresh);
    if (rate == 0 || rate > 400)
        rate = 400;
    if (rate < 15)
        rate = 15;
    if (haveDevice && rate >= refresh && vsync)
        rate = 0;
    return fpsOption ? fpsOption : rate;
}

void UiSetFrameRate(uint32_t framesPerSecond) {
    const HGrDevice device = UiGetDevice();
    const uint32_t refresh = device ? GrDevGetMetric(device, GR_METRIC_DISPLAY_REFRESH) : 0;
    const bool vsync = device && GrDevGetMetric(device, GR_METRIC_VSYNC) != 0;
    const uint32_t limit = PrefIsInitialized() ? PrefGetEnum(PREF_ENUM_FPS_LIMIT) : 0;
    uint32_t rate = UiFrameRateRule(framesPerSecond, device != nullptr, refresh, vsync, limit,
                                    ParamGetValue(PARAM_VALUE_FPS));
    // The OpenGL ES back-end presents without waiting for the display, so
    // vertical sync paces nothing: the software pacing keeps to the
    // display's rate instead of running unbounded.
    if (rate == 0)
        rate = refresh ? refresh : 60;
    EventSetRate(rate);
}

uint32_t UiGetState() {
    uint32_t state = UI_STATE_NONE;
    if (FrameGetRoot())
        FrameBroadcast(UI_MSG_GET_UI_STATE, nullptr, &state);
    return state;
}

void UiSetStartupBlock(const MainStartBlock& block) {
    s_block = block;
    s_haveBlock = true;
}

uint32_t UiGetGamepadFamily() {
    // Gamepads reach the program through SDL's game-controller interface,
    // the platform's own (family 2).
    if (!FrameIsGamepadActive() || FrameGetActiveGamepad() < 0)
        return 0;
    return 2;
}

const MainStartBlock* UiGetStartupBlock() {
    return s_haveBlock ? &s_block : nullptr;
}

void UiWipeStartupPassword() {
    OsWipeMemory(s_block.password, sizeof(s_block.password));
}

uint32_t UiGetTerritoryTextId(int32_t territory) {
    switch (territory) {
        case 0: return 2576;
        case 1: return 2580;
        case 2: return 2578;
        case 3: return 2581;
        case 4: return 2579;
        case 5:
        case 6: return 2577;
        case -2: return 2575;
        default: return 100298;
    }
}

uint32_t UiComputeAnchor(const float position[2], const float size[2], const float container[2], bool forceEdge) {
    uint32_t flags = 0;
    for (int axis = 0; axis < 2; ++axis) {
        const float d0 = std::fabs(position[axis]);
        const float d1 = std::fabs(position[axis] + size[axis] - container[axis]);
        uint32_t edge = d0 > d1 ? (axis ? 16u : 8u) : (axis ? 4u : 2u);
        if (!forceEdge && std::fabs(position[axis] + size[axis] / 2 - container[axis] / 2) < std::min(d0, d1))
            edge = 0;
        flags |= edge;
    }
    return flags;
}

float UiGamepadCursorSpeedFromPref(uint32_t value) {
    return (float(value) - 1) / 100;
}

uint32_t UiGamepadCursorSpeedToPref(float factor) {
    return uint32_t(std::lround(factor * 100)) + 1;
}

bool UiUrlIsWiki(const char address[]) {
    return address && strstr(address, "wiki.") != nullptr;
}

void UiOpenUrlText(const char address[]) {
    const char* text = address;
    FrameBroadcast(UI_MSG_OPEN_URL, &text, nullptr);
}

void UiOpenUrl(unsigned urlId) {
    char16_t wide[256];
    UrlGet(urlId, std::size(wide), wide);
    char address[256 * 3];
    StrToUtf8(address, wide, sizeof(address));
    UiOpenUrlText(address);
}
