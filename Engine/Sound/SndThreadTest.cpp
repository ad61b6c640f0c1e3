// The decode thread: whole decodes with trims, streams that refill a ring
// buffer while it plays (ending, looping, owner gone, undecodable data),
// fades and the reaping of finished tasks. A capture device keeps every
// buffer in memory and plays a stream only as far as the test moves it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "Engine/Sound/Mp3/Mp3TestUtil.h"
#include "Engine/Sound/Mp3/Mp3WriterTestUtil.h"
#include "Engine/Sound/Snd.h"
#include "Engine/Sound/SndClock.h"
#include "Engine/Sound/SndThread.h"

namespace {

// The written and played fields are running totals that never wrap. A total modulo data.size()
// gives the place in the ring, and written - played is how much is still waiting to be heard.
struct CaptureSound : SndDevSound {
    std::vector<uint8_t> data;
    uint32_t refs = 1;
    uint64_t written = 0;  // bytes unlocked so far
    uint64_t played = 0;   // bytes played so far
    bool ended = false;    // the stream asked to play out and stop
    std::vector<int32_t> volumes;
};

// The decode thread calls into this device while the test plays and inspects it, so the methods
// that touch a sound take m_lock. A sound whose last reference goes stays in m_sounds until the
// device is destroyed, which lets a test read its data and volumes after releasing it.
class CaptureDevice : public SndDevice {
public:
    std::mutex m_lock;
    std::vector<CaptureSound*> m_sounds;
    // Sounds whose reference count has not reached zero. TearDown expects 0 here, so a reference
    // left behind by a test or by the decode thread fails the test.
    unsigned m_live = 0;

    CaptureSound* Cap(SndDevSound* s) { return static_cast<CaptureSound*>(s); }

    uint32_t AddRefSound(SndDevSound* s) override {
        std::lock_guard<std::mutex> g(m_lock);
        return ++Cap(s)->refs;
    }
    // The new sound starts with one reference, which belongs to the caller. With data the whole
    // buffer counts as written; without it the buffer is zeroed and written stays 0, so PlaySome
    // has nothing to play until an Unlock reports bytes.
    SndDevSound* CreateSound(uint32_t, const WAVEFORMATEX&, uint32_t bytes, const void* data) override {
        std::lock_guard<std::mutex> g(m_lock);
        auto* s = new CaptureSound;
        s->data.assign(bytes, 0);
        if (data) {
            memcpy(s->data.data(), data, bytes);
            s->written = bytes;
        }
        m_sounds.push_back(s);
        ++m_live;
        return s;
    }
    void ReleaseSound(SndDevSound* s) override {
        std::lock_guard<std::mutex> g(m_lock);
        if (--Cap(s)->refs == 0)
            --m_live;  // kept in m_sounds for the test to read
    }
    bool GetPosition(SndDevSound* s, uint32_t* position) override {
        std::lock_guard<std::mutex> g(m_lock);
        *position = uint32_t(Cap(s)->played % Cap(s)->data.size());
        return true;
    }
    // Hands out a range of the ring in one or two pieces. With 1000 bytes of data, offset 800 and
    // 500 bytes, the first piece is 200 bytes at 800 and the second 300 bytes at 0. The pointers
    // are used after m_lock is let go; they stay valid because data is never resized after
    // CreateSound.
    bool Lock(SndDevSound* s, uint32_t offset, uint32_t bytes, void** p1, uint32_t* l1, void** p2,
              uint32_t* l2) override {
        std::lock_guard<std::mutex> g(m_lock);
        CaptureSound* c = Cap(s);
        const uint32_t size = uint32_t(c->data.size());
        // Locking the whole buffer is allowed, but an offset equal to the size is not, since the
        // first piece would start past the end.
        if (offset >= size || bytes > size)
            return false;
        *p1 = c->data.data() + offset;
        *l1 = std::min(bytes, size - offset);
        *p2 = bytes > *l1 ? c->data.data() : nullptr;
        *l2 = bytes - *l1;
        return true;
    }
    // Only the reported count moves the total. Bytes being filled between Lock and Unlock are
    // therefore not yet playable.
    void Unlock(SndDevSound* s, void*, uint32_t, void*, uint32_t, uint32_t written) override {
        std::lock_guard<std::mutex> g(m_lock);
        Cap(s)->written += written;
    }
    void EndLoop(SndDevSound* s) override {
        std::lock_guard<std::mutex> g(m_lock);
        Cap(s)->ended = true;
    }
    void SetVolume(SndDevSound* s, int32_t mb) override {
        std::lock_guard<std::mutex> g(m_lock);
        Cap(s)->volumes.push_back(mb);
    }
    // Plays up to `bytes` of what has been written, appending it to `out`;
    // returns the bytes played. Like a real device that the writer keeps
    // ahead of, it stays 16 KiB behind the writer until the stream ends.
    uint32_t PlaySome(SndDevSound* s, uint32_t bytes, std::vector<uint8_t>* out) {
        std::lock_guard<std::mutex> g(m_lock);
        CaptureSound* c = Cap(s);
        const uint64_t ahead = c->written - c->played;
        // With 20000 bytes ahead, a request for 50000 plays 20000 - 16384 = 3616. With 10000 ahead
        // it plays nothing until EndLoop has been called, and then all 10000. The test against
        // 16384 also keeps the unsigned subtraction from wrapping.
        const uint64_t n = std::min<uint64_t>(bytes, c->ended ? ahead : ahead > 16384 ? ahead - 16384 : 0);
        for (uint64_t i = 0; i < n; ++i)
            out->push_back(c->data[(c->played + i) % c->data.size()]);
        c->played += n;
        return uint32_t(n);
    }
    // EndLoop alone is not the end: the bytes already written must be played out too, or
    // PlayStream would cut off the tail.
    bool Ended(SndDevSound* s) {
        std::lock_guard<std::mutex> g(m_lock);
        return Cap(s)->ended && Cap(s)->played == Cap(s)->written;
    }
    // Sounds are freed here and nowhere else, whatever their reference count.
    ~CaptureDevice() override {
        for (CaptureSound* s : m_sounds)
            delete s;
    }

    // From here on the interface is filled with fixed answers and empty bodies; none of these
    // calls changes a captured sound.
    void Shutdown() override {}
    SndDevSound* DuplicateSound(SndDevSound*) override { return nullptr; }
    bool IsLost() override { return false; }
    uint32_t GetSoundsInUse() override { return 0; }
    const char* GetDeviceName() override { return "capture"; }
    uint32_t GetEaxLevel() override { return 0; }
    uint32_t Get2dVoices() override { return 0; }
    uint32_t Get3dVoices() override { return 0; }
    uint32_t GetSpeakerMode() override { return 0; }
    const char* GetVendorName() override { return "test"; }
    bool Init() override { return true; }
    void Play(const SndPlayParams&, const WAVEFORMATEX&, SndDevSound*) override {}
    bool IsPlaying(SndDevSound*) override { return true; }
    void SetMaxEaxLevel(uint32_t) override {}
    void SetHardwareLimit(uint32_t) override {}
    void SetForceStereo(bool) override {}
    void Set3dFactors(float, float, float, float) override {}
    void ClearLost() override {}
    void Update() override {}
    void SetFrequency(SndDevSound*, uint32_t) override {}
    void UpdateListener(const MathVec3&, const MathVec3&) override {}
    void SetEnvironment(const SndEnvironment&) override {}
    void SetPan(SndDevSound*, float) override {}
    void SetSoundPosition(SndDevSound*, const MathVec3&) override {}
    void SetSoundEnvironment(SndDevSound*, const SndSoundEnvironment&) override {}
};

// The decode thread reads the clock too.
std::atomic<uint32_t> g_now{1000};
// Time stands still unless a test adds to g_now, so a fade moves on only when the test says so.
// The value is atomic because two threads use it.
uint32_t FakeClock() {
    return g_now;
}

// Polls about once a millisecond against real time, not the fake clock, which would never reach a
// deadline by itself. The condition runs at least once and may have side effects: PlayStream does
// its playing inside it. False means the time ran out.
template <class F>
bool WaitFor(F done, double seconds = 20.0) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// The reference the captured buffers are compared with: the same MP3 decoded in one go on the
// test's thread. The 16-bit samples are viewed as bytes in memory order, hence twice pcm.size().
std::vector<uint8_t> Decoded(const std::vector<uint8_t>& mp3) {
    std::vector<int16_t> pcm;
    WAVEFORMATEX format{};
    EXPECT_TRUE(Mp3TestDecode(mp3, &pcm, &format));
    const auto* bytes = reinterpret_cast<const uint8_t*>(pcm.data());
    return std::vector<uint8_t>(bytes, bytes + pcm.size() * 2);
}

class SndThreadTest : public testing::Test {
protected:
    // The clock is replaced before the thread starts, so the thread never sees the real one.
    void SetUp() override {
        SndClockSet(FakeClock);
        ASSERT_TRUE(SndDecodeThreadStart(&m_device, 8));
    }
    // The thread has to stop before the live count is read and the clock is restored, as it could
    // otherwise still hold or release a voice or read the fake time.
    void TearDown() override {
        SndDecodeThreadStop();
        EXPECT_EQ(m_device.m_live, 0u);
        SndClockSet(nullptr);
    }
    // Moves the clock on by a full reap interval first, so that the reap is due however soon it
    // follows the last one.
    void Reap() {
        g_now += SND_REAP_INTERVAL_MS;
        SndDecodeReap();
    }
    // A true result means that the decode has settled, not that it worked: the sound may still be
    // null. When there is one, the caller has a reference to give back with ReleaseSound.
    SndDevSound* TakeResult(HDecodeTask* task, uint32_t* bytes, WAVEFORMATEX* format) {
        SndDevSound* sound = nullptr;
        EXPECT_TRUE(WaitFor([&] { return SndDecodeTakeResult(task, &sound, bytes, format); }));
        return sound;
    }
    // Plays a stream to its end (or `limit` bytes), half a buffer at a time.
    std::vector<uint8_t> PlayStream(SndDevSound* sound, size_t limit) {
        std::vector<uint8_t> out;
        // Playing at most half the ring per pass leaves the writer room to refill between passes.
        // The limit is checked after playing, so the result can run past it by up to one step; a
        // looping stream needs a limit because it does not end by itself.
        const uint32_t step = uint32_t(m_device.Cap(sound)->data.size() / 2);
        EXPECT_TRUE(WaitFor([&] {
            m_device.PlaySome(sound, step, &out);
            return m_device.Ended(sound) || out.size() >= limit;
        }));
        return out;
    }

    CaptureDevice m_device;
};

TEST_F(SndThreadTest, WholeDecodeDropsTheTrims) {
    const std::vector<uint8_t> mp3 = Mp3WriteTestStream({.frames = 20, .seed = 11});
    std::vector<uint8_t> file = {'A', 'M', 'P', 0xE8, 0x03, 0, 0, 0xF4, 0x01, 0, 0};  // 1000 and 500
    file.insert(file.end(), mp3.begin(), mp3.end());
    SndFilter* filter = SndCreateFilter(0);
    HDecodeTask task = SndDecodeStart(file.data(), uint32_t(file.size()), SND_TYPE_EFFECTS, filter);
    uint32_t bytes = 0;
    WAVEFORMATEX format{};
    SndDevSound* sound = TakeResult(&task, &bytes, &format);
    ASSERT_TRUE(sound);
    // Taking the result of a whole decode clears the handle, so there is nothing to close. A
    // stream differs: its handle stays set.
    EXPECT_EQ(task, nullptr);
    filter->SetReadStep(1);
    EXPECT_GT(filter->GetLevel(), 0.0f);  // the filter saw the decoded PCM
    filter->Release();
    EXPECT_EQ(format.nChannels, 2);
    EXPECT_EQ(format.nSamplesPerSec, 48000u);
    const std::vector<uint8_t> full = Decoded(mp3);
    // The trims count single 16-bit samples, not stereo pairs: 1000 x 2 = 2000 bytes go from the
    // front and 500 x 2 = 1000 bytes from the end.
    const std::vector<uint8_t> expected(full.begin() + 2000, full.end() - 1000);
    EXPECT_EQ(bytes, expected.size());
    EXPECT_EQ(m_device.Cap(sound)->data, expected);
    m_device.ReleaseSound(sound);
    Reap();
}

// Bytes of 0x11 hold no MP3 frame sync. The decode must still finish, with a null sound, or
// TakeResult would wait until its time ran out.
TEST_F(SndThreadTest, UndecodableWholeSoundGivesNoDeviceSound) {
    const std::vector<uint8_t> junk(5000, 0x11);
    HDecodeTask task = SndDecodeStart(junk.data(), uint32_t(junk.size()), SND_TYPE_EFFECTS);
    uint32_t bytes = 0;
    WAVEFORMATEX format{};
    EXPECT_EQ(TakeResult(&task, &bytes, &format), nullptr);
    EXPECT_EQ(task, nullptr);
    Reap();
}

TEST_F(SndThreadTest, StreamPlaysTheFullDecodeThenSilence) {
    // 300 frames: about twice the stream buffer.
    const std::vector<uint8_t> mp3 = Mp3WriteTestStream({.frames = 300, .seed = 12});
    std::vector<uint8_t> file = {'A', 'M', 'P', 0x10, 0, 0, 0, 0x10, 0, 0, 0};  // streams ignore trims
    file.insert(file.end(), mp3.begin(), mp3.end());
    HDecodeTask task = SndDecodeStart(file.data(), uint32_t(file.size()), SND_TYPE_EFFECTS | SND_FLAG_STREAMING);
    uint32_t bytes = 0;
    WAVEFORMATEX format{};
    SndDevSound* sound = TakeResult(&task, &bytes, &format);
    ASSERT_TRUE(sound);
    ASSERT_NE(task, nullptr);  // a stream stays owned
    // One stereo MP3 frame decodes to 1152 samples x 2 channels x 2 bytes = 4608 bytes. The size
    // reported is that of the ring, not of the whole stream.
    EXPECT_EQ(bytes, SND_STREAM_BUFFER_FRAMES * 4608u);
    // SIZE_MAX is never reached, so only the end of the stream stops the playing.
    const std::vector<uint8_t> played = PlayStream(sound, SIZE_MAX);
    const std::vector<uint8_t> full = Decoded(mp3);
    // The length is asserted first because the comparison below reads full.size() bytes of played.
    ASSERT_GE(played.size(), full.size());
    EXPECT_TRUE(std::equal(full.begin(), full.end(), played.begin()));
    EXPECT_TRUE(std::all_of(played.begin() + ptrdiff_t(full.size()), played.end(), [](uint8_t b) { return b == 0; }));
    m_device.ReleaseSound(sound);
    // A stream that has played out is still owned. It is closed before the reap, which then leaves
    // no finished task behind.
    SndDecodeClose(task);
    Reap();
    EXPECT_EQ(SndDecodeDoneCount(), 0u);
}

TEST_F(SndThreadTest, LoopingStreamStartsOverSeamlesslyUntilItsOwnerGoes) {
    const std::vector<uint8_t> mp3 = Mp3WriteTestStream({.frames = 200, .seed = 13});
    HDecodeTask task = SndDecodeStart(mp3.data(), uint32_t(mp3.size()), SND_FLAG_LOOPING | SND_FLAG_STREAMING);
    uint32_t bytes = 0;
    WAVEFORMATEX format{};
    SndDevSound* sound = TakeResult(&task, &bytes, &format);
    ASSERT_TRUE(sound);
    const std::vector<uint8_t> full = Decoded(mp3);
    // Two whole passes and 100000 bytes more, so playing runs on beyond the second pass. A gap or
    // lost byte at the seam would shift the second comparison.
    const std::vector<uint8_t> played = PlayStream(sound, full.size() * 2 + 100000);
    ASSERT_GE(played.size(), full.size() * 2);
    EXPECT_TRUE(std::equal(full.begin(), full.end(), played.begin()));
    EXPECT_TRUE(std::equal(full.begin(), full.end(), played.begin() + ptrdiff_t(full.size())));
    SndDecodeClose(task);
    // The stream ends at its next step once its owner is gone, and the reap
    // releases its voice.
    EXPECT_TRUE(WaitFor([] { return SndDecodeTaskCount() == 0 && SndDecodeDoneCount() == 1; }));
    Reap();
    // This is the test's own reference. The live count reaches 0 only when the stream's reference
    // has gone as well.
    m_device.ReleaseSound(sound);
    EXPECT_EQ(m_device.m_live, 0u);
}

TEST_F(SndThreadTest, UndecodableLoopingStreamEnds) {
    // A stereo frame whose main data begins 100 bytes back (before the
    // stream), then mono frames, which a stereo stream passes over: the
    // decoder opens the stream but never yields a sample.
    const uint8_t stereo[6] = {0xFF, 0xFB, 0x14, 0x00, 0x32, 0x00};
    const uint8_t mono[4] = {0xFF, 0xFB, 0x14, 0xC0};
    std::vector<uint8_t> mp3(stereo, stereo + 6);
    mp3.resize(96);  // 32 kbit/s at 48 kHz
    for (int frame = 0; frame < 50; ++frame) {
        mp3.insert(mp3.end(), mono, mono + 4);
        // Pads each 4-byte header with zeros to the full frame length, 4 + 92 = 96 bytes, so the
        // next header lies where the decoder looks for it.
        mp3.resize(mp3.size() + 92);
    }
    HDecodeTask task = SndDecodeStart(mp3.data(), uint32_t(mp3.size()), SND_FLAG_LOOPING | SND_FLAG_STREAMING);
    uint32_t bytes = 0;
    WAVEFORMATEX format{};
    SndDevSound* sound = TakeResult(&task, &bytes, &format);
    ASSERT_TRUE(sound);
    // Starting over would never produce a sample here, so the loop has to give up by itself. The
    // task counts as done although its owner has not closed it yet.
    EXPECT_TRUE(WaitFor([] { return SndDecodeTaskCount() == 0 && SndDecodeDoneCount() == 1; }));
    EXPECT_TRUE(m_device.Cap(sound)->ended);
    m_device.ReleaseSound(sound);
    SndDecodeClose(task);
    Reap();
}

TEST_F(SndThreadTest, FadeLowersTheVolumeAndReleasesTheVoice) {
    SndDevSound* voice = m_device.CreateSound(0, SndMakePcmFormat(1, 8000, 16), 16, nullptr);
    SndFadeOut(voice, 500, -300);
    m_device.ReleaseSound(voice);  // the fade holds its own reference
    // The clock may move only after the first volume has been recorded. If it moved earlier, the
    // first step could already fall past the end and -300 would never be seen.
    EXPECT_TRUE(WaitFor([&] {
        std::lock_guard<std::mutex> g(m_device.m_lock);
        return !m_device.Cap(voice)->volumes.empty();
    }));
    // Together 250 + 300 = 550 ms, which is past the 500 ms fade. The checks below hold whether or
    // not a step falls between the two additions.
    g_now += 250;
    g_now += 300;
    EXPECT_TRUE(WaitFor([] { return SndDecodeTaskCount() == 0 && SndDecodeDoneCount() == 1; }));
    Reap();
    EXPECT_EQ(m_device.m_live, 0u);
    // The voice has no references left by now, but the device still keeps the record.
    const std::vector<int32_t>& volumes = m_device.Cap(voice)->volumes;
    EXPECT_EQ(volumes.front(), -300);
    EXPECT_EQ(volumes.back(), -10000);
    // Sorted when read backwards means that the volume never rose on the way down; equal
    // neighbours are allowed.
    EXPECT_TRUE(std::is_sorted(volumes.rbegin(), volumes.rend()));
}

TEST_F(SndThreadTest, EndCallbackRunsWhenTheTaskIsDeletedOrAtOnce) {
    const std::vector<uint8_t> mp3 = Mp3WriteTestStream({.frames = 4, .seed = 15});
    // Static, because a lambda that captures nothing is needed to convert to a plain function
    // pointer. It is reset on the next line since it keeps its value if the test is repeated in
    // one process.
    static int calls = 0;
    calls = 0;
    HDecodeTask task = SndDecodeStart(mp3.data(), uint32_t(mp3.size()), SND_TYPE_EFFECTS);
    SndDecodeSetEndCallback(task, [](uintptr_t arg) { calls += int(arg); }, 1);
    // The task must be finished before the reap can delete it, and that deletion is what runs the
    // callback.
    EXPECT_TRUE(WaitFor([] { return SndDecodeDoneCount() == 1; }));
    Reap();
    EXPECT_EQ(calls, 1);
    // The task is gone, so the callback runs within this call: 1 + 10 = 11. The differing
    // arguments show which callback ran and that neither ran twice.
    SndDecodeSetEndCallback(task, [](uintptr_t arg) { calls += int(arg); }, 10);
    EXPECT_EQ(calls, 11);
    SndDevSound* sound = nullptr;
    uint32_t bytes = 0;
    WAVEFORMATEX format{};
    // Asking for the result of a deleted task succeeds with a null sound and clears the handle, so
    // a caller that polls does not wait forever.
    EXPECT_TRUE(SndDecodeTakeResult(&task, &sound, &bytes, &format));
    EXPECT_EQ(sound, nullptr);
    EXPECT_EQ(task, nullptr);
}

}  // namespace
