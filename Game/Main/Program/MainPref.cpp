// The preferences' outside connections.
#include "Game/Main/Program/MainPref.h"
#include "Game/Main/Program/MainSound.h"

#include <cstdint>

#include "Base/Rtl/Log.h"
#include "Engine/Gr/GrDdi.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameInput.h"
#include "Game/Char/CharReq.h"
#include "Game/Const/ConstKey.h"
#include "Game/Net/Cli/GcApi.h"
#include "Game/Pref/PrData.h"
#include "Game/Pref/Pref.h"

namespace {

// The most the servers keep: the account's data and the character message.
constexpr uint32_t kAccountRecordMax = 2048;
constexpr uint32_t kCharacterRecordMax = 256;

bool s_uiRunning;

void Broadcast(uint32_t msg, uint32_t pref, uintptr_t value) {
    // The sound system applies its settings at once, with or without a UI.
    MainSoundOnPrefChanged(msg, pref, value);
    // Changes made before the UI exists (the loading at start-up) have no
    // frame to reach.
    if (!s_uiRunning)
        return;
    PrefChangeMsg payload = {pref, value};
    FrameBroadcast(msg, &payload, nullptr);
}

void SetKeyRemapTable(const uint32_t keys[KEYS]) {
    if (s_uiRunning)
        FrameSetKeyRemapTable(KEYS, keys);
}

void SendRecord(uint32_t location, uint32_t bytes, const void* data) {
    if (location == PREF_LOCATION_ACCT) {
        if (bytes > kAccountRecordMax) {
            LogWrite(LOG_ERROR, "Preferences: the account record of %u bytes is larger than the account data",
                     bytes);
            return;
        }
        if (!NetGameClientSetAccountData(static_cast<const uint8_t*>(data), bytes))
            LogWrite(LOG_DEBUG, "Preferences: the account record waits for a login");
    } else if (location == PREF_LOCATION_CHAR) {
        if (bytes > kCharacterRecordMax) {
            LogWrite(LOG_ERROR, "Preferences: the character record of %u bytes does not fit its message",
                     bytes);
            return;
        }
        CharCliSend45(static_cast<const uint8_t*>(data), bytes);
    }
}

uint32_t AccountTerritory() {
    const int32_t territory = NetGameClientGetAccountTerritory();
    return territory < 0 ? 0u : uint32_t(territory);
}

}  // namespace

bool MainPrefAdapterCaps(bool fromDevice, uint32_t* caps, uint64_t* videoBytes, uint32_t* c, uint32_t* d) {
    if (fromDevice) {
        if (!GrDevIsCreated())
            return false;
        *caps = GrDevGetMetric(nullptr, GR_METRIC_CAPS);
        *videoBytes = GrDevGetMetric(nullptr, GR_METRIC_VIDEO_MEMORY);
        *c = GrDevGetMetric(nullptr, GR_METRIC_COMPAT_LEVEL_0);
        *d = GrDevGetMetric(nullptr, GR_METRIC_COMPAT_LEVEL_1);
        return true;
    }
    // The OpenGL ES back-end is the renderer's one back-end here; asking it
    // directly leaves the renderer's own choice of back-end to the device.
    uint32_t memory = 0;
    if (!GrDevGetAdapterInfo(DDI_INTERFACE_GLES3, 0, 0, nullptr, caps, &memory))
        return false;
    *videoBytes = memory;
    *c = *d = 1;
    return true;
}

void MainPrefInstallHooks() {
    PrefHooks hooks = {};
    hooks.broadcast = Broadcast;
    hooks.setKeyRemapTable = SetKeyRemapTable;
    hooks.sendRecord = SendRecord;
    hooks.getAccountTerritory = AccountTerritory;
    hooks.getAdapterCaps = MainPrefAdapterCaps;
    PrefSetHooks(hooks);
    // The kit's key bindings are the preferences' defaults (8 opens the game
    // menu, and so on); a player's own bindings are stored as changes to
    // them. Without them every key would be bound to nothing.
    PrefSetDefaultKeys(ConstKeyGetDefaultBindings());
}

void MainPrefSetUiRunning(bool running) {
    s_uiRunning = running;
    if (running && PrefIsInitialized())
        FrameSetKeyRemapTable(KEYS, PrefGetKeys());
}

void MainPrefOnLogin() {
    if (!PrefIsInitialized())
        return;
    PrefResetRemote();
    uint8_t record[kAccountRecordMax];
    unsigned bytes = 0;
    if (NetGameClientGetAccountData(record, sizeof(record), &bytes) && bytes)
        PrefReceiveAccountRecord(bytes, record);
}
