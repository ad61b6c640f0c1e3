// Game start and the handlers of the live context.
//
// The start handler runs once, on the game thread, as the live context's
// first event: it registers the shut-down, activation, focus and tick
// handlers, paces the context at 60 runs a second, seeds the random
// generator and starts the game's parts in order. Event 6 takes them down
// again in the reverse order, after the preferences are saved.
#include "Game/Main/MainGame.h"

#include "Base/Os/ExeTime.h"
#include "Base/Os/Instance.h"
#include "Base/Os/OsMain.h"
#include "Base/Os/OsSysInfo.h"
#include "Base/Rtl/Hash.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Rand.h"
#include "Engine/Map/MapPrefs.h"
#include "Game/Main/MainCli.h"
#include "Game/Main/MainInst.h"
#include "Game/Param/Param.h"
#include "Game/Pref/Pref.h"
#include "Net/FileCli/FcApi.h"
#include "Net/Msg/MsgKey.h"

#include <cstring>

namespace {

MainStartBlock s_startBlock;
MainGameHooks s_hooks;
MainUpdateHooks s_update;
uint32_t s_lastStamp;
uint32_t s_active;

// The UI owns the frame-rate rule; without a UI the context keeps the pace
// the game start set.
void SetFrameRate(uint32_t rate) {
    if (s_hooks.setFrameRate)
        s_hooks.setFrameRate(rate);
}

uint32_t HashU32(uint32_t value) {
    uint8_t bytes[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
    HashState hash;
    HashBytes(&hash, bytes, sizeof(bytes));
    return hash.value;
}

void PollDownloadTimer(const EventInfo&, const EventTimerData&) {
    switch (MainPollDownloadOnce()) {
        case MAIN_POLL_START_GAME:
            MainStartGame();
            break;
        case MAIN_POLL_QUIT:
            EventQuit();
            break;
        default:
            EventAddTimer(0.01f, PollDownloadTimer, 0);
            break;
    }
}

}  // namespace

void MainSetGameHooks(const MainGameHooks& hooks) {
    s_hooks = hooks;
}

const MainStartBlock* MainGetStartBlock() {
    return &s_startBlock;
}

void MainWipeStartPassword() {
    OsWipeMemory(s_startBlock.password, sizeof(s_startBlock.password));
}

uint32_t MainIsActive() {
    return s_active;
}

void MainOnStart(const EventInfo& info, const void* data) {
    MainTrace("game start");
    if (info.bytes >= sizeof(EventStartHdr) + sizeof(MainStartBlock)) {
        memcpy(&s_startBlock, static_cast<const uint8_t*>(data) + sizeof(EventStartHdr),
               sizeof(s_startBlock));
        // The event's own copy of the password goes at once: its record
        // is freed later without being cleared.
        auto* record = const_cast<MainStartBlock*>(reinterpret_cast<const MainStartBlock*>(
            static_cast<const uint8_t*>(data) + sizeof(EventStartHdr)));
        OsWipeMemory(record->password, sizeof(record->password));
        // The map's display settings from the stored preferences; the
        // terrain of the first map loaded draws with them.
        MapPrefSet(MAP_PREF_REFLECTIONS, s_startBlock.reflections);
        MapPrefSet(MAP_PREF_TEX_QUALITY, s_startBlock.terrainQuality);
        MapPrefSet(MAP_PREF_HIGH_DETAIL, s_startBlock.noLod);
    }

    EventAddHandler(EVENT_QUIT, MainOnShutdown, 0);
    EventAddHandler(EVENT_ACTIVATE, MainOnActivateApp, 0);
    EventAddHandler(EVENT_FOCUS_GAINED, MainOnFocusGained, 0);
    EventAddHandler(EVENT_FOCUS_LOST, MainOnFocusLost, 0);
    EventAddHandler(EVENT_TICK, MainOnTick, 1);
    EventSetRate(60);

    uint64_t now = ExeTimeGetFileTime();
    uint32_t lo = uint32_t(now);
    uint32_t hi = uint32_t(now >> 32);
    RandSeed(HashU32(((hi << 22) | (lo >> 10)) ^ ~lo), HashU32(~hi ^ lo));

    int32_t territory = InInstallGetTerritory();
    if (territory < 0 || territory >= 7)
        InInstallSetTerritory(PrefGetValue(PREF_VALUE_TERRITORY));

    // The update step: headless with "nopatchui" (polled by a timer), else
    // in its own window; without a download layer the game starts at once.
    bool image = ParamGetFlag(PARAM_FLAG_IMAGE);
    bool full = ParamGetFlag(PARAM_FLAG_UPDATE) || ParamGetFlag(PARAM_FLAG_REPAIR);
    bool fqdn = ParamGetFlag(PARAM_FLAG_FQDN);
    if (ParamGetFlag(PARAM_FLAG_NOPATCHUI) && s_update.startHeadless && s_update.pollHeadless) {
        s_update.startHeadless(image);
        s_lastStamp = 0;
        LogWrite(LOG_DEBUG, "Download progress: connecting");
        PollDownloadTimer(info, EventTimerData{});
    } else if (!ParamGetFlag(PARAM_FLAG_NOPATCHUI) && s_update.runWithSplash) {
        if (s_update.runWithSplash(!MainIsInstalledCopy(), image, full, fqdn))
            MainStartGame();
        else
            EventQuit();
    } else {
        MainStartGame();
    }
}

void MainSetUpdateHooks(const MainUpdateHooks& hooks) {
    s_update = hooks;
}

MainPollAction MainPollDownloadOnce() {
    uint32_t state = s_update.pollHeadless ? s_update.pollHeadless() : uint32_t(MAIN_UPDATE_DONE);
    switch (state) {
        case MAIN_UPDATE_FAILED:
            LogWrite(LOG_ERROR, "Download failed, shutting down.");
            return MAIN_POLL_QUIT;
        case MAIN_UPDATE_PATCHED:
            LogWrite(LOG_ERROR, "Executable patched, shutting down.");
            return MAIN_POLL_QUIT;
        case MAIN_UPDATE_DONE:
            return MAIN_POLL_START_GAME;
        case MAIN_UPDATE_EXECUTABLE:
        case MAIN_UPDATE_MANIFEST: {
            MainUpdateProgress progress = {};
            if (s_update.getProgress)
                s_update.getProgress(&progress);
            if (progress.stamp != s_lastStamp || progress.percent == 100) {
                s_lastStamp = progress.stamp;
                if (state == MAIN_UPDATE_EXECUTABLE)
                    LogWrite(LOG_DEBUG, "Download executable progress: %u%%", progress.percent);
                else
                    LogWrite(LOG_DEBUG, "Download manifest progress: %u files remaining (%u%%)",
                             progress.filesLeft, progress.percent);
            }
            return MAIN_POLL_AGAIN;
        }
        default:
            return MAIN_POLL_AGAIN;
    }
}

void MainStartGame() {
    MsgKeyParamsLoadSetting();
    if (s_hooks.netInit && !s_hooks.netInit(FileCliGetPort())) {
        MainTrace("network client failed");
        OsSetExitCode(1);
        EventQuit();
        return;
    }
    MainTrace("network client");
    if (s_hooks.uiStart && !s_hooks.uiStart()) {
        // The reason is on the log and on stderr already; without a window
        // there is no game, and the program ends as a failed run.
        MainTrace("ui failed");
        OsSetExitCode(1);
        EventQuit();
        return;
    }
    MainTrace("ui");
    if (s_hooks.soundStart) {
        s_hooks.soundStart();
        MainTrace("sound");
    }
    if (s_hooks.uiCreateRoot) {
        s_hooks.uiCreateRoot();
        MainTrace("ui root");
    }
    MainTrace("game started");
}

void MainOnTick(const EventInfo&, const void* data) {
    uint32_t elapsed = 0;
    memcpy(&elapsed, data, sizeof(elapsed));
    SetFrameRate(s_active ? 0 : 60);
    // A second copy asked this one to come to the front; the window layer
    // raises the window once it exists.
    if (OsSingleInstanceTakeActivation())
        LogWrite(LOG_DEBUG, "Another copy was started; this one comes to the front");
    if (s_hooks.tick)
        s_hooks.tick(elapsed);
    if (s_hooks.soundTick)
        s_hooks.soundTick();
}

void MainSetActive(uint32_t active) {
    if ((s_active != 0) == (active != 0))
        return;
    s_active = active;
    SetFrameRate(active ? 0 : 60);
    if (s_hooks.soundSetActive)
        s_hooks.soundSetActive(active != 0);
}

void MainOnFocusLost(const EventInfo&, const void*) {
    if (s_active) {
        s_active = 0;
        SetFrameRate(60);
    }
    if (s_hooks.soundSetActive)
        s_hooks.soundSetActive(false);
}

void MainOnFocusGained(const EventInfo&, const void*) {
    if (s_active != 1) {
        s_active = 1;
        SetFrameRate(0);
    }
    if (s_hooks.soundSetActive)
        s_hooks.soundSetActive(true);
}

void MainOnActivateApp(const EventInfo& info, const void* data) {
    // In a window the focus events alone move the active state; in full
    // screen the program's activation does too.
    if (!s_hooks.isFullScreen || !s_hooks.isFullScreen())
        return;
    uint32_t activated = 0;
    if (info.bytes >= sizeof(activated))
        memcpy(&activated, data, sizeof(activated));
    MainSetActive(activated);
}

void MainOnShutdown(const EventInfo&, const void*) {
    MainTrace("game shut-down");
    PrefSave();
    MainTrace("preferences saved");
    if (s_hooks.uiShutdown)
        s_hooks.uiShutdown();
    if (s_hooks.netShutdown)
        s_hooks.netShutdown();
    MainTrace("network client stopped");
    if (s_hooks.soundShutdown) {
        s_hooks.soundShutdown();
        MainTrace("sound stopped");
    }
    OsWipeMemory(s_startBlock.password, sizeof(s_startBlock.password));
}
