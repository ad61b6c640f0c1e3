// The program's sound (see MainSound.h).
#include "Game/Main/Program/MainSound.h"

#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Log.h"
#include "Engine/Sound/OpenAL/OpenALRecord.h"
#include "Engine/Sound/Snd.h"
#include "Engine/Sound/SndCache.h"
#include "Engine/Sound/SndCategory.h"
#include "Engine/Sound/SndDecodeHooks.h"
#include "Engine/Sound/SndEnvironment.h"
#include "Game/Download/Download.h"
#include "Game/Main/MainCli.h"
#include "Game/Param/Param.h"
#include "Game/Pref/Pref.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr unsigned kRecordRate = 44100;

enum class DataState { STOPPED, WAITING, LOADED };

// A data file the sound system reads at start: read once the archive has
// it, asked of the file servers when it is missing.
struct SoundDataFile {
    uint32_t fileId;
    bool (*load)(const char16_t path[]);
    const char* what;
    DataState state = DataState::STOPPED;
    bool requested = false;
    HFile pending = nullptr;  // while its read is in flight
};

bool LoadCategories(const char16_t path[]) {
    SndLoadCategories(path);
    return true;
}

SoundDataFile s_files[] = {
    {MAIN_SOUND_CATEGORY_FILE_ID, LoadCategories, "category"},
    {MAIN_SOUND_ENVIRONMENT_FILE_ID, SndLoadEnvironments, "environment"},
};
bool s_started;

float PercentVolume(uintptr_t percent) {
    return float(std::min<uintptr_t>(percent, 100)) / 100.0f;
}

void ClosePending(SoundDataFile* file) {
    if (file->pending)
        HandleClose(HandleRecOf(file->pending));
    file->pending = nullptr;
}

void PumpFile(SoundDataFile* file) {
    if (file->state != DataState::WAITING)
        return;
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(file->fileId, path);
    if (!file->pending) {
        uint32_t error = 0;
        file->pending = FileOpen(path, FILE_OPEN_READ, &error);
        if (!file->pending) {
            if (error == FILE_ERROR_NOT_FOUND && !file->requested && DownloadIsEnabled()) {
                DownloadRequestFiles(1, &file->fileId, DOWNLOAD_FLAG_HIGH_PRIORITY);
                file->requested = true;
                LogWrite(LOG_DEBUG, "Sound: requesting the %s file %u", file->what, file->fileId);
            } else if (error != FILE_ERROR_NOT_FOUND || !file->requested) {
                // The loader says why in its own line; the defaults stay.
                file->load(path);
                file->state = DataState::LOADED;
            }
            return;
        }
    }
    if (!FileIsReady(file->pending))
        return;
    file->load(path);
    ClosePending(file);
    file->state = DataState::LOADED;
    LogWrite(LOG_DEBUG, "Sound: %s file %u loaded", file->what, file->fileId);
}

void PumpFiles() {
    for (SoundDataFile& file : s_files)
        PumpFile(&file);
}

void SoundStart() {
    // The settings first, in the order the sound system expects them, then
    // the device the command line asks for, then the categories.
    const MainStartBlock* block = MainGetStartBlock();
    SndSetMasterVolume(PercentVolume(block->volMaster));
    SndSetTypeVolume(SND_TYPE_MUSIC, PercentVolume(block->volMusic));
    SndSetTypeVolume(SND_TYPE_BACKGROUND, PercentVolume(block->volBackground));
    SndSetTypeVolume(SND_TYPE_EFFECTS, PercentVolume(block->volEffect));
    SndSetTypeVolume(SND_TYPE_DIALOGUE, PercentVolume(block->volDialog));
    SndSetTypeVolume(SND_TYPE_INTERFACE, PercentVolume(block->volUi));
    SndSetQuality(int32_t(std::min<uint32_t>(block->soundQuality, 4)));
    SndSetForceStereo(block->soundOptimizeStereo != 0);
    SndSetHardware3d(block->soundHardware3d != 0);
    SndSetEax(block->soundEax != 0);
    SndSetSoftware3d(block->soundSoftware3d != 0);
    SndSetPlayWhileInactive(block->soundGlobalFocus != 0);
    SndSetDeviceKind(MainSoundDeviceKind(SndGetDeviceKind()));
    if (ParamGetFlag(PARAM_FLAG_SNDASIO))
        SndSetValue(SND_KEY_ASIO, 1);
    if (ParamGetFlag(PARAM_FLAG_SNDWINMM))
        SndSetValue(SND_KEY_WINMM, 1);
    if (ParamGetFlag(PARAM_FLAG_SNDFASTBUF))
        SndSetValue(SND_KEY_FASTBUF, 1);
    for (SoundDataFile& file : s_files) {
        file.state = SndGetDeviceKind() == SND_DEVICE_NONE ? DataState::STOPPED : DataState::WAITING;
        file.requested = false;
    }
    PumpFiles();
    // The decode thread, music and voice fades start and stop with the device.
    SndInstallDecodeHooks();
    // A sound file missing from the archive is asked of the file servers;
    // the cache opens it again each frame until it arrives or its wait ends.
    SndCacheSetFetcher(DownloadFetchMissing);
    // HM_SOUND_RECORD names a WAV file that receives the mix instead of the
    // speakers (tests listen to a whole session with it).
    if (const char* record = getenv("HM_SOUND_RECORD"); record && *record)
        SndOpenALRecordStart(record, kRecordRate);
    SndInit(0);
    SndSetActive(MainIsActive() != 0);
    s_started = true;
}

void SoundTick() {
    if (!s_started)
        return;
    PumpFiles();
    SndUpdate();
}

void SoundSetActive(bool active) {
    if (s_started)
        SndSetActive(active);
}

void SoundShutdown() {
    if (!s_started)
        return;
    s_started = false;
    for (SoundDataFile& file : s_files) {
        ClosePending(&file);
        file.state = DataState::STOPPED;
    }
    SndOpenALRecordStop();
    SndShutdown();
}

}  // namespace

uint32_t MainSoundDeviceKind(uint32_t current) {
    if (ParamGetFlag(PARAM_FLAG_NOSOUND))
        return SND_DEVICE_NONE;
    if (ParamGetFlag(PARAM_FLAG_MUTE))
        return SND_DEVICE_MUTE;
    if (ParamGetFlag(PARAM_FLAG_DSOUND))
        return SND_DEVICE_DSOUND;
    if (ParamGetFlag(PARAM_FLAG_FMOD) || ParamGetFlag(PARAM_FLAG_SNDASIO) || ParamGetFlag(PARAM_FLAG_SNDWINMM))
        return SND_DEVICE_FMOD;
    return current;
}

void MainSoundInstall(MainGameHooks* hooks) {
    hooks->soundStart = SoundStart;
    hooks->soundTick = SoundTick;
    hooks->soundSetActive = SoundSetActive;
    hooks->soundShutdown = SoundShutdown;
}

void MainSoundOnPrefChanged(uint32_t msg, uint32_t pref, uintptr_t value) {
    if (!s_started)
        return;
    if (msg == UI_MSG_PREF_VALUE_CHANGED) {
        switch (pref) {
            case PREF_VALUE_VOL_MASTER:
                SndSetMasterVolume(PercentVolume(value));
                break;
            case PREF_VALUE_VOL_MUSIC:
                SndSetTypeVolume(SND_TYPE_MUSIC, PercentVolume(value));
                break;
            case PREF_VALUE_VOL_BACKGROUND:
                SndSetTypeVolume(SND_TYPE_BACKGROUND, PercentVolume(value));
                break;
            case PREF_VALUE_VOL_EFFECT:
                SndSetTypeVolume(SND_TYPE_EFFECTS, PercentVolume(value));
                break;
            case PREF_VALUE_VOL_DIALOG:
                SndSetTypeVolume(SND_TYPE_DIALOGUE, PercentVolume(value));
                break;
            case PREF_VALUE_VOL_UI:
                SndSetTypeVolume(SND_TYPE_INTERFACE, PercentVolume(value));
                break;
            case PREF_VALUE_SOUND_QUALITY:
                SndSetQuality(int32_t(std::min<uintptr_t>(value, 4)));
                break;
            default:
                break;
        }
        return;
    }
    if (msg != UI_MSG_PREF_FLAG_CHANGED)
        return;
    // The device the command line chose stays: a setting that re-initialises
    // would otherwise replace "mute" or "nosound".
    const bool optionDevice = SndGetDeviceKind() == SND_DEVICE_MUTE || SndGetDeviceKind() == SND_DEVICE_NONE;
    switch (pref) {
        case PREF_FLAG_SOUND_EAX:
            SndSetEax(value != 0);
            break;
        case PREF_FLAG_SOUND_GLOBAL_FOCUS:
            SndSetPlayWhileInactive(value != 0);
            break;
        case PREF_FLAG_SOUND_HARDWARE_3D:
            SndSetHardware3d(value != 0);
            break;
        case PREF_FLAG_SOUND_SOFTWARE_3D:
            if (!optionDevice && !ParamGetFlag(PARAM_FLAG_FMOD))
                SndSetSoftware3d(value != 0);
            break;
        case PREF_FLAG_SOUND_OPTIMIZE_STEREO:
            SndSetForceStereo(value != 0);
            break;
        default:
            break;
    }
}
