// The music plug-in bridge (see Artistry.h).
#include "Engine/Sound/Artistry/Artistry.h"

#include <atomic>

#include "Base/Os/Library.h"
#include "Base/Os/Reg.h"
#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Path.h"
#include "Engine/Sound/Artistry/ArtistryApi.h"

namespace {

// The loaded library, its entry points and the current stream. Only state and streamId are atomic;
// the pointers are plain, so loading and unloading must not overlap with calls from another
// thread.
struct Bridge {
    OsLibrary library = nullptr;
    ArtistryInitializeFunc initialize = nullptr;
    ArtistryDestroyFunc destroy = nullptr;
    ArtistrySetLoggingFunc setLogging = nullptr;
    ArtistryStartFunc start = nullptr;
    ArtistryStopFunc stop = nullptr;
    ArtistryGetFormatFunc getFormat = nullptr;
    ArtistryGetDataFunc getData = nullptr;
    ArtistryGetVolumeFunc getVolume = nullptr;
    std::atomic<uint32_t> state{SND_PLUGIN_ABSENT};
    std::atomic<uint32_t> streamId{0};
    // The last stream id handed out, 0 before the first.
    uint32_t lastId = 0;
};

Bridge s_bridge;

// Stores null when the name is not found, so the pointer itself tells later whether the entry
// point exists.
template <class F>
bool Resolve(F* function, const char name[]) {
    *function = reinterpret_cast<F>(OsLibraryGetProc(s_bridge.library, name));
    return *function != nullptr;
}

// Destroys the plug-in when it was set up, forgets it and unloads it.
void Forget() {
    // Has to come before the library is freed, since the function's code lives in it.
    if (s_bridge.destroy)
        s_bridge.destroy();
    OsLibraryFree(s_bridge.library);
    const uint32_t lastId = s_bridge.lastId;
    s_bridge.library = nullptr;
    s_bridge.initialize = nullptr;
    s_bridge.destroy = nullptr;
    s_bridge.setLogging = nullptr;
    s_bridge.start = nullptr;
    s_bridge.stop = nullptr;
    s_bridge.getFormat = nullptr;
    s_bridge.getData = nullptr;
    s_bridge.getVolume = nullptr;
    // With no current stream the calls that take an id return early and do not reach the cleared
    // pointers.
    s_bridge.streamId = 0;
    // The count survives a reload, so an id from before it does not match the next stream.
    s_bridge.lastId = lastId;
}

}  // namespace

void SndPluginLoad() {
    s_bridge.state = SND_PLUGIN_ABSENT;
    char16_t folder[512];
    OsRegReadProgramString(u"MusicPlugin", u"MusicPath", folder, 512);
    // No configured folder is a normal case: the state stays absent and nothing is logged.
    if (!folder[0])
        return;
    // Set ahead of the work so that each early return below leaves it in place; only the last line
    // changes it to ready.
    s_bridge.state = SND_PLUGIN_UNUSABLE;
    char16_t path[512];
    char16_t error[256] = {};
    // A failed PathCombine skips the load, and the error text is then still empty.
    if (!PathCombine(path, folder, SND_PLUGIN_FILE, 512) ||
        !(s_bridge.library = OsLibraryLoad(path, error, 256))) {
        LogWrite(LOG_ERROR, u"Music plug-in '%s' not loaded: %s", path, error);
        Forget();
        return;
    }
    // Adding up instead of using && looks up every name even after a miss.
    unsigned missing = 0;
    missing += !Resolve(&s_bridge.initialize, "ArtistryInitialize");
    missing += !Resolve(&s_bridge.destroy, "ArtistryDestroy");
    missing += !Resolve(&s_bridge.setLogging, "ArtistrySetLogging");
    missing += !Resolve(&s_bridge.start, "ArtistryStart");
    missing += !Resolve(&s_bridge.stop, "ArtistryStop");
    missing += !Resolve(&s_bridge.getFormat, "ArtistryGetFormat");
    missing += !Resolve(&s_bridge.getData, "ArtistryGetData");
    missing += !Resolve(&s_bridge.getVolume, "ArtistryGetVolume");
    const bool resolved = missing == 0;
    // The order matters: initialize is called only when all entry points were found.
    if (!resolved || !s_bridge.initialize()) {
        LogWrite(LOG_ERROR, u"Music plug-in '%s' %s", path, resolved ? u"refused to start" : u"lacks an entry point");
        Forget();
        return;
    }
    s_bridge.state = SND_PLUGIN_READY;
}

void SndPluginUnload() {
    Forget();
    // A failed load stays visible after unloading; other states go back to absent.
    if (s_bridge.state != SND_PLUGIN_UNUSABLE)
        s_bridge.state = SND_PLUGIN_ABSENT;
}

uint32_t SndPluginGetState() {
    return s_bridge.state;
}

// Returns 0 when no plug-in is loaded or it declines. A start during a running stream gives out a
// new id, and the old one stops matching.
uint32_t SndPluginStart(const int32_t* musicBlock) {
    if (!s_bridge.start || !s_bridge.start(musicBlock))
        return 0;
    s_bridge.state = SND_PLUGIN_STREAMING;
    // 0 means no stream, so when the counter wraps from 0xFFFFFFFF to 0 it is raised once more and
    // the id is 1.
    s_bridge.streamId = ++s_bridge.lastId ? s_bridge.lastId : ++s_bridge.lastId;
    return s_bridge.streamId;
}

bool SndPluginGetFormat(uint32_t streamId, WAVEFORMATEX* format) {
    if (!streamId || streamId != s_bridge.streamId)
        return false;
    ASSERTMSG(s_bridge.getFormat, "s_instance.getFormat");
    return s_bridge.getFormat(format) != 0;
}

// Asks repeatedly until the buffer is full or the plug-in gives 0. For 4096 bytes, answers of 1024
// and then 0 return 1024, and this loop does not clear the rest.
uint32_t SndPluginGetData(uint32_t streamId, void* buffer, uint32_t bytes) {
    if (!streamId || streamId != s_bridge.streamId)
        return 0;
    ASSERTMSG(s_bridge.getData, "s_instance.getData");
    uint32_t filled = 0;
    while (filled < bytes) {
        uint32_t got = s_bridge.getData(static_cast<uint8_t*>(buffer) + filled, bytes - filled);
        if (!got)
            break;
        // The plug-in is outside code: a count past what was asked is cut.
        if (got > bytes - filled) {
            LOG_ONCE(LOG_ERROR, "Music plug-in gave %u bytes where %u were asked", got, bytes - filled);
            // Keeps filled from passing bytes, so the unsigned difference cannot wrap and the loop
            // ends.
            got = bytes - filled;
        }
        filled += got;
    }
    return filled;
}

int32_t SndPluginGetVolume(uint32_t streamId) {
    if (!streamId || streamId != s_bridge.streamId)
        return 0;
    ASSERTMSG(s_bridge.getVolume, "s_instance.getVolume");
    return s_bridge.getVolume();
}

// A stale id is ignored, so a late stop cannot end a newer stream.
void SndPluginStop(uint32_t streamId) {
    if (!streamId || streamId != s_bridge.streamId)
        return;
    ASSERTMSG(s_bridge.stop, "s_instance.stop");
    s_bridge.stop();
    s_bridge.streamId = 0;
    // The plug-in stays loaded, and SndPluginStart can be called again without a new load.
    s_bridge.state = SND_PLUGIN_READY;
}
