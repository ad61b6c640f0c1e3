// Music tracks and their state machine (see SndMusic.h).
#include "Engine/Sound/SndMusic.h"

#include <algorithm>
#include <list>
#include <string>

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/Log.h"
#include "Engine/Sound/Artistry/Artistry.h"
#include "Engine/Sound/SndCache.h"
#include "Engine/Sound/SndClock.h"
#include "Engine/Sound/SndFile.h"
#include "Engine/Sound/SndThread.h"
#include "Engine/Sound/SndUtility.h"

namespace {

constexpr uint32_t kMusicKey = HandleKey("amus");
constexpr uint32_t kEnvelopeStepMs = 50;

struct SndMusicTrack;

class CMusicHandle final : public CHandleObject {
public:
    ~CMusicHandle() override;
    SndMusicTrack* track = nullptr;
};

struct SndMusicTrack {
    CMusicHandle* handle = nullptr;
    SndPlayInfo info;
    HDecodeTask task = nullptr;
    SndDevSound* voice = nullptr;
    int32_t state = SND_MUSIC_OPEN;
    HFile file = nullptr;
    const void* data = nullptr;
    uint32_t dataBytes = 0;
    WAVEFORMATEX format{};
    uint32_t lastEnvelopeTime = 0;
    uint32_t fadeMs = SND_MUSIC_FADE_MS;
    int32_t pluginVolume = 0;
    std::u16string name;
    // A track whose file is not downloaded yet waits for the fetch (as the
    // sound cache's sounds do), from fetchStart on.
    bool fetching = false;
    uint32_t fetchStart = 0;
};

std::list<SndMusicTrack*> s_tracks;

SndDevice* Device() {
    return SndGetState().device;
}

int32_t DeviceVolume(const SndMusicTrack* track) {
    const SndState& state = SndGetState();
    return SndClampMb(int64_t(state.typeVolume[SND_TYPE_MUSIC]) + track->info.volume + track->info.userVolume +
                      track->pluginVolume);
}

void SendVolume(SndMusicTrack* track) {
    track->info.deviceVolume = DeviceVolume(track);
    if (track->voice)
        Device()->SetVolume(track->voice, track->info.deviceVolume);
}

void OnTaskEnd(uintptr_t arg) {
    auto* track = reinterpret_cast<SndMusicTrack*>(arg);
    if (track->state == SND_MUSIC_STOPPING)
        track->state = SND_MUSIC_DONE;
}

void StopTrack(SndMusicTrack* track) {
    if (track->state == SND_MUSIC_STOPPING || track->state == SND_MUSIC_DONE)
        return;
    if (track->voice) {
        if (Device()->IsPlaying(track->voice) && SndDecodeThreadRunning())
            SndFadeOut(track->voice, track->fadeMs, track->info.deviceVolume);
        Device()->ReleaseSound(track->voice);
        track->voice = nullptr;
    }
    if (track->task) {
        track->state = SND_MUSIC_STOPPING;
        SndDecodeSetEndCallback(track->task, OnTaskEnd, reinterpret_cast<uintptr_t>(track));
    } else {
        track->state = SND_MUSIC_DONE;
    }
}

void DeleteTrack(SndMusicTrack* track) {
    if (track->handle)
        track->handle->track = nullptr;
    if (track->task) {
        SndDecodeSetEndCallback(track->task, nullptr, 0);
        SndDecodeClose(track->task);
    }
    if (track->data)
        FileUnlockData(track->file, track->data);
    if (track->file)
        HandleClose(HandleRecOf(track->file));
    if (track->voice)
        Device()->ReleaseSound(track->voice);
    s_tracks.remove(track);
    delete track;
}

CMusicHandle::~CMusicHandle() {
    if (track) {
        track->handle = nullptr;
        StopTrack(track);
    }
}

void LogOpenFailure(const std::u16string& name, uint32_t error) {
    if (const uint32_t fileId = FileIdFromPath(name.c_str()))
        LogWrite(LOG_ERROR, "Music '%#08x' failed to open (%d)", fileId, int(error));
    else
        LogWrite(LOG_ERROR, u"Music '%s' failed to open (%d)", name.c_str(), int(error));
}

// A file id missing from the archive is asked of the file servers; the
// track stays unopened, trying again each step, while the fetch may still
// bring it, for up to SND_CACHE_FETCH_MS.
bool WaitForFetch(SndMusicTrack* track, uint32_t error) {
    const uint32_t fileId = FileIdFromPath(track->name.c_str());
    if (!fileId || error != FILE_ERROR_NOT_FOUND)
        return false;
    const uint32_t now = SndClockGetMs();
    if (!track->fetching) {
        if (!SndCacheFetchFile(fileId, true))
            return false;
        track->fetching = true;
        track->fetchStart = now;
        return true;
    }
    return now - track->fetchStart < SND_CACHE_FETCH_MS && SndCacheFetchFile(fileId, false);
}

// One step of a track: 0 when it has ended.
int StepTrack(SndMusicTrack* track) {
    switch (track->state) {
    case SND_MUSIC_OPEN: {
        if (!(track->info.flags & SND_FLAG_NO_PLUGIN)) {
            if (const uint32_t id = SndPluginStart(SndGetMusicBlock())) {
                track->task = SndDecodeStartPlugin(id);
                track->pluginVolume = SndPluginGetVolume(id);
                track->state = SND_MUSIC_LOADING;
                return 1;
            }
        }
        uint32_t error = 0;
        track->file = FileOpen(track->name.c_str(), FILE_OPEN_READ, &error);
        if (!track->file) {
            if (WaitForFetch(track, error))
                return 1;
            LogOpenFailure(track->name, error);
            return 0;
        }
        track->state = SND_MUSIC_LOADING;
        return 1;
    }
    case SND_MUSIC_LOADING: {
        if (track->task) {
            SndDevSound* voice = nullptr;
            uint32_t bytes = 0;
            if (!SndDecodeTakeResult(&track->task, &voice, &bytes, &track->format))
                return 1;
            if (!voice)
                return 0;
            track->voice = voice;
            track->info.deviceVolume = DeviceVolume(track);
            Device()->Play(track->info, track->format, voice);
            track->lastEnvelopeTime = SndClockGetMs();
            track->state = SND_MUSIC_PLAYING;
            return 1;
        }
        if (!FileIsReady(track->file))
            return 1;
        track->data = FileLockData(track->file, &track->dataBytes);
        if (!track->data || !track->dataBytes || SndIsScript(track->data, track->dataBytes))
            return 0;
        // The stream itself never loops: a track plays its file once.
        track->task = SndDecodeStart(track->data, track->dataBytes, SND_FLAG_STREAMING);
        return 1;
    }
    case SND_MUSIC_PLAYING: {
        const uint32_t now = SndClockGetMs();
        const uint32_t elapsed = now - track->lastEnvelopeTime;
        if (elapsed >= kEnvelopeStepMs) {
            track->lastEnvelopeTime = now;
            if (track->info.volumeEnv.active) {
                const int32_t volume = SndEnvelopeStep(&track->info.volumeEnv, elapsed);
                if (volume != track->info.volume) {
                    track->info.volume = volume;
                    SendVolume(track);
                }
            }
        }
        if (!Device()->IsPlaying(track->voice))
            StopTrack(track);
        return 1;
    }
    case SND_MUSIC_STOPPING:
        return 1;
    case SND_MUSIC_DONE:
        return 0;
    default:
        FATAL("No valid case for switch variable 'm_state'");
    }
}

CMusicHandle* HandleObject(HMusic music) {
    return static_cast<CMusicHandle*>(HandleLookup(HandleRecOf(music), kMusicKey));
}

}  // namespace

HMusic SndPlayMusic(const char16_t name[], const SndPlayInfo& info) {
    ASSERTMSG(!(info.flags & SND_FLAG_NO_HANDLE), "!(info.flags & SND_FLAG_NO_HANDLE)");
    auto* handle = new CMusicHandle;
    HMusic music = HandleFromRec<HMusic>(HandleCreate(handle, "HMusic", kMusicKey));
    if (SndIsOff() || !name)
        return music;
    auto* track = new SndMusicTrack;
    track->info = info;
    track->info.flags = (info.flags & ~SND_FLAG_TYPE_MASK) | SND_TYPE_MUSIC | SND_FLAG_STREAMING | SND_FLAG_CATEGORY;
    track->info.categoryKey = SND_MUSIC_CATEGORY_KEY;
    track->name = name;
    track->handle = handle;
    handle->track = track;
    if (!s_tracks.empty() && !(s_tracks.front()->info.flags & SND_FLAG_MUSIC_KEEP))
        StopTrack(s_tracks.front());
    s_tracks.push_back(track);
    return music;
}

bool SndMusicIsPlaying(HMusic music) {
    CMusicHandle* handle = HandleObject(music);
    return handle && handle->track;
}

void SndMusicClose(HMusic music) {
    if (music)
        HandleClose(HandleRecOf(music));
}

void SndMusicSetVolume(HMusic music, float volume) {
    CMusicHandle* handle = HandleObject(music);
    if (!handle || !handle->track)
        return;
    handle->track->info.userVolume = SndVolumeToMb(std::clamp(volume, 0.0f, 1.0f));
    SendVolume(handle->track);
}

void SndMusicTypeVolumeChanged(unsigned type) {
    if (type == SND_TYPE_MUSIC && !s_tracks.empty())
        SendVolume(s_tracks.front());
}

void SndMusicUpdate() {
    if (s_tracks.empty())
        return;
    if (StepTrack(s_tracks.front()))
        return;
    DeleteTrack(s_tracks.front());
    if (s_tracks.empty())
        return;
    // The most recent request wins; the ones between are dropped.
    SndMusicTrack* last = s_tracks.back();
    while (s_tracks.front() != last)
        DeleteTrack(s_tracks.front());
}

void SndStopMusic() {
    if (s_tracks.empty())
        return;
    while (s_tracks.size() > 1)
        DeleteTrack(s_tracks.back());
    StopTrack(s_tracks.front());
}

void SndFadeMusic(uint32_t ms) {
    if (!s_tracks.empty())
        s_tracks.front()->fadeMs = std::min(ms, SND_MUSIC_MAX_FADE_MS);
    SndStopMusic();
}

void SndMusicEndTasks() {
    for (SndMusicTrack* track : s_tracks) {
        if (!track->task)
            continue;
        SndDecodeSetEndCallback(track->task, nullptr, 0);
        SndDecodeClose(track->task);
        track->task = nullptr;
    }
}

void SndFreeMusic() {
    while (!s_tracks.empty())
        DeleteTrack(s_tracks.front());
}

unsigned SndMusicTrackCount() {
    return unsigned(s_tracks.size());
}

int32_t SndMusicCurrentState() {
    return s_tracks.empty() ? -1 : s_tracks.front()->state;
}

const char16_t* SndMusicCurrentName() {
    return s_tracks.empty() ? nullptr : s_tracks.front()->name.c_str();
}
