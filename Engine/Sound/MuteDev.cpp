// The mute and null devices. The mute device's sound list and scratch buffer
// are used from the game and the decode threads, so one lock guards them.
#include "Engine/Sound/MuteDev.h"

#include "Base/Rtl/Assert.h"
#include "Engine/Sound/SndClock.h"

#include <atomic>
#include <list>
#include <mutex>
#include <vector>

namespace {

// The creator holds the first reference. `link` is the sound's own place in the device's list, so
// it can be erased without a search; list iterators stay valid while other sounds come and go. The
// count is atomic because it changes outside the device lock, which guards the play state.
struct CMuteSound : SndDevSound {
    std::atomic<uint32_t> refCount{1};
    std::list<CMuteSound*>::iterator link;
    WAVEFORMATEX format{};
    uint32_t flags = 0;
    bool playing = false;
    bool looping = false;
    uint32_t size = 0;
    uint32_t position = 0;
};

constexpr uint32_t MUTE_INITIAL_SCRATCH = 4410000;

class CMuteDevice final : public SndDevice {
public:
    uint32_t AddRefSound(SndDevSound* sound) override { return ++Mute(sound)->refCount; }

    // The sample data is ignored: only its size and format matter to the timeline. The sound
    // starts stopped at position 0.
    SndDevSound* CreateSound(uint32_t flags, const WAVEFORMATEX& format, uint32_t bytes, const void*) override {
        auto* sound = new CMuteSound;
        sound->format = format;
        sound->flags = flags;
        sound->looping = (flags & SND_DEV_LOOP_FLAGS) != 0;
        sound->size = bytes;
        // The fields are filled before the sound enters the list, since from then on Advance on
        // another thread can see it.
        std::lock_guard<std::mutex> lock(m_mutex);
        sound->link = m_sounds.insert(m_sounds.end(), sound);
        return sound;
    }

    // Swapping with an empty vector gives the memory back, which clear() would not. Sounds stay in
    // the list until their holders release them. Clearing m_locked lets a device shut down in the
    // middle of a lock start afresh.
    void Shutdown() override {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<uint8_t>().swap(m_scratch);
        m_locked = false;
    }

    // The duplicate is the same object with one more reference, so all holders share one position
    // and play state: Play through one restarts it for the others.
    SndDevSound* DuplicateSound(SndDevSound* sound) override {
        ++Mute(sound)->refCount;
        return sound;
    }

    bool IsLost() override { return false; }
    uint32_t GetSoundsInUse() override { return 0; }
    const char* GetDeviceName() override { return SND_UNKNOWN_DEVICE; }
    uint32_t GetEaxLevel() override { return 0; }
    uint32_t Get2dVoices() override { return 0; }
    uint32_t Get3dVoices() override { return 0; }

    bool GetPosition(SndDevSound* sound, uint32_t* bytePosition) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        *bytePosition = Mute(sound)->position;
        return true;
    }

    uint32_t GetSpeakerMode() override { return 0; }
    const char* GetVendorName() override { return SND_UNKNOWN_VENDOR; }

    bool Init() override {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_scratch.resize(MUTE_INITIAL_SCRATCH);
        // Starts the timeline at this moment; otherwise the first UpdateListener would count all
        // the time before Init as played.
        m_lastAdvance = SndClockGetMs();
        return true;
    }

    // All sounds share one scratch buffer, so only one lock may be open at a time, whichever sound
    // it is for. The sound and the offset are not used, and what the caller writes is never read.
    // The mutex is held only during the call; m_locked marks the span until Unlock.
    bool Lock(SndDevSound*, uint32_t, uint32_t bytes, void** part1, uint32_t* length1, void** part2,
              uint32_t* length2) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        ASSERTMSG(!m_locked, "!s_bufferLocked");
        m_locked = true;
        // Growth must come before data() is taken, since resize can move the buffer. A request of
        // 5000000 bytes grows it to 5004096, and it keeps that size until Shutdown. The cast makes
        // the addition in size_t.
        if (m_scratch.size() <= bytes)
            m_scratch.resize(size_t(bytes) + 4096);
        *part1 = m_scratch.data();
        *length1 = bytes;
        *part2 = nullptr;
        *length2 = 0;
        return true;
    }

    // Restarts from the beginning even when already playing. It does not turn looping back on
    // after EndLoop, and the timeline keeps using the format given at creation.
    void Play(const SndPlayParams&, const WAVEFORMATEX&, SndDevSound* sound) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        Mute(sound)->position = 0;
        Mute(sound)->playing = true;
    }

    bool IsPlaying(SndDevSound* sound) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        return Mute(sound)->playing;
    }

    void ReleaseSound(SndDevSound* sound) override {
        CMuteSound* mute = Mute(sound);
        // The old value comes from the same atomic step as the decrement, so when several threads
        // release at once just one of them sees 1 and deletes.
        const uint32_t previous = mute->refCount--;
        ASSERTMSG(previous, "prevCount");
        if (previous != 1)
            return;
        // The sound leaves the list under the lock before it is deleted, so Advance can't walk
        // onto freed memory.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_sounds.erase(mute->link);
        delete mute;
    }

    void SetMaxEaxLevel(uint32_t) override {}
    void SetHardwareLimit(uint32_t) override {}
    void SetForceStereo(bool) override {}
    void Set3dFactors(float, float, float, float) override {}
    void ClearLost() override {}

    // The sound goes on from where it is and stops when it next reaches the end of its buffer.
    void EndLoop(SndDevSound* sound) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        Mute(sound)->looping = false;
    }

    void Update() override {}
    void SetFrequency(SndDevSound*, uint32_t) override {}

    // Refreshes can come much less often than frames, so the timeline moves
    // by the time since the previous refresh, not by one frame's time.
    void UpdateListener(const MathVec3&, const MathVec3&) override {
        const uint32_t now = SndClockGetMs();
        uint32_t elapsed;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Unsigned subtraction stays right when the millisecond counter wraps: from 0xFFFFFF00
            // to 0x100 is 512.
            elapsed = now - m_lastAdvance;
            m_lastAdvance = now;
        }
        // A time earlier than the last one shows as a negative signed difference and counts as 0.
        // The call is outside the block above because Advance takes the same mutex, which is not
        // recursive.
        Advance(int32_t(elapsed) > 0 ? elapsed : 0);
    }

    void SetEnvironment(const SndEnvironment&) override {}
    void SetPan(SndDevSound*, float) override {}
    void SetSoundPosition(SndDevSound*, const MathVec3&) override {}
    void SetSoundEnvironment(SndDevSound*, const SndSoundEnvironment&) override {}
    void SetVolume(SndDevSound*, int32_t) override {}

    void Unlock(SndDevSound*, void*, uint32_t, void*, uint32_t, uint32_t) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        ASSERTMSG(m_locked, "s_bufferLocked");
        m_locked = false;
    }

    void Advance(uint32_t ms) {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (CMuteSound* sound : m_sounds) {
            // The size check also protects the modulo and the `size - 1` below from a size of 0.
            if (!sound->playing || !sound->size)
                continue;
            // In 64 bits, since at 88200 bytes per second the product would pass 32 bits after
            // about 48 seconds.
            const uint64_t position =
                sound->position + uint64_t(ms) * sound->format.nAvgBytesPerSec / 1000;
            if (position < sound->size) {
                sound->position = uint32_t(position);
            } else if (sound->looping) {
                // The modulo covers steps longer than the buffer: 1500 ms of a one-second sound at
                // 88200 bytes per second is 132300, which lands on 44100.
                sound->position = uint32_t(position % sound->size);
            } else {
                sound->playing = false;
                // Resting on the last byte keeps the position a valid offset in the buffer.
                sound->position = sound->size - 1;
            }
        }
    }

private:
    // The cast is unchecked, so only sounds created by this device may be passed in.
    static CMuteSound* Mute(SndDevSound* sound) {
        ASSERT(sound);
        return static_cast<CMuteSound*>(sound);
    }

    std::mutex m_mutex;
    std::list<CMuteSound*> m_sounds;
    std::vector<uint8_t> m_scratch;
    bool m_locked = false;
    uint32_t m_lastAdvance = 0;
};

// Has no state and so needs no lock. Where a call returns false, the output arguments are left
// untouched, so callers must check the result before reading them.
class CNullDevice final : public SndDevice {
public:
    uint32_t AddRefSound(SndDevSound*) override { return 0; }
    SndDevSound* CreateSound(uint32_t, const WAVEFORMATEX&, uint32_t, const void*) override { return nullptr; }
    void Shutdown() override {}
    SndDevSound* DuplicateSound(SndDevSound*) override { return nullptr; }
    bool IsLost() override { return false; }
    uint32_t GetSoundsInUse() override { return 0; }
    const char* GetDeviceName() override { return SND_UNKNOWN_DEVICE; }
    uint32_t GetEaxLevel() override { return 0; }
    uint32_t Get2dVoices() override { return 0; }
    uint32_t Get3dVoices() override { return 0; }
    bool GetPosition(SndDevSound*, uint32_t*) override { return false; }
    uint32_t GetSpeakerMode() override { return 0; }
    const char* GetVendorName() override { return SND_UNKNOWN_VENDOR; }
    bool Init() override { return false; }
    bool Lock(SndDevSound*, uint32_t, uint32_t, void**, uint32_t*, void**, uint32_t*) override { return false; }
    void Play(const SndPlayParams&, const WAVEFORMATEX&, SndDevSound*) override {}
    bool IsPlaying(SndDevSound*) override { return false; }
    void ReleaseSound(SndDevSound*) override {}
    void SetMaxEaxLevel(uint32_t) override {}
    void SetHardwareLimit(uint32_t) override {}
    void SetForceStereo(bool) override {}
    void Set3dFactors(float, float, float, float) override {}
    void ClearLost() override {}
    void EndLoop(SndDevSound*) override {}
    void Update() override {}
    void SetFrequency(SndDevSound*, uint32_t) override {}
    void UpdateListener(const MathVec3&, const MathVec3&) override {}
    void SetEnvironment(const SndEnvironment&) override {}
    void SetPan(SndDevSound*, float) override {}
    void SetSoundPosition(SndDevSound*, const MathVec3&) override {}
    void SetSoundEnvironment(SndDevSound*, const SndSoundEnvironment&) override {}
    void SetVolume(SndDevSound*, int32_t) override {}
    void Unlock(SndDevSound*, void*, uint32_t, void*, uint32_t, uint32_t) override {}
};

CMuteDevice s_muteDevice;
CNullDevice s_nullDevice;

}  // namespace

// The device is a static object: callers must not delete it.
SndDevice* SndMuteDevice() {
    return &s_muteDevice;
}

SndDevice* SndNullDevice() {
    return &s_nullDevice;
}

// Leaves m_lastAdvance alone, so the next listener refresh still adds its own full elapsed time.
void SndMuteDeviceAdvance(uint32_t ms) {
    s_muteDevice.Advance(ms);
}
