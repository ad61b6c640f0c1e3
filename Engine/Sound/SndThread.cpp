// The sound decode thread and its tasks (see SndThread.h).
#include "Engine/Sound/SndThread.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "Base/Os/Thread.h"
#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Engine/Sound/Artistry/Artistry.h"
#include "Engine/Sound/Mp3/Mp3Api.h"
#include "Engine/Sound/Snd.h"
#include "Engine/Sound/SndClock.h"
#include "Engine/Sound/SndFilter.h"
#include "Engine/Sound/SndFile.h"
#include "Engine/Sound/SndUtility.h"

namespace {

// Runs whole decodes, buffer streams and fades as small steps on one background thread. A task
// enters the `tasks` queue, is stepped in each pass, and moves to `done` when its step returns
// false; the game thread later deletes it from there. The queues are guarded by one mutex, while
// results and requests cross through the atomics in each task. The start function must run first,
// because tasks reach the device through the shared state, and the device must outlive the stop
// function, which still releases voices through it.
constexpr uint32_t kForever = 0xFFFFFFFF;
constexpr uint32_t kTaskKey = HandleKey("sdec");
constexpr uint32_t kStreamGuard = 32;  // bytes kept between the writer and the play position

class SndTask;

// The object behind a task handle. It and its task point at each other, and whichever is destroyed
// first clears the other's pointer, so neither side follows a dead one.
class CDecodeTaskOwner final : public CHandleObject {
public:
    ~CDecodeTaskOwner() override;
    SndTask* task = nullptr;  // game thread only
};

// State common to all tasks. The decode thread fills in `voice`, `format` and `resultBytes` and
// then stores `ready` with release order, so the game thread may read them once it has seen
// `ready` set. A task holds one reference to its voice and one to its filter until DeleteTask
// drops them.
class SndTask {
public:
    virtual ~SndTask() = default;
    // One step on the decode thread: false when the task is done.
    virtual bool Step() = 0;
    virtual uint32_t Interval() const = 0;

    bool OwnerGone() const { return !owner.load(std::memory_order_acquire); }

    std::atomic<CDecodeTaskOwner*> owner{nullptr};
    uint32_t flags = 0;
    SndDevSound* voice = nullptr;  // written before `ready`
    std::atomic<bool> ready{false};
    std::atomic<SndDecodeEndCallback> callback{nullptr};
    uintptr_t callbackArg = 0;
    uint32_t resultBytes = 0;
    WAVEFORMATEX format{};
    SndFilter* filter = nullptr;
};

struct ThreadState {
    std::mutex lock;
    std::condition_variable wake;
    bool signaled = false;
    std::deque<SndTask*> tasks;
    std::deque<SndTask*> done;
    HExeThread thread = nullptr;
    std::atomic<bool> running{false};
    SndDevice* device = nullptr;
    uint32_t framesPerStep = 8;
    uint32_t lastReap = 0;
    bool reaped = false;
};

// The state is allocated on first use and never freed, so it stays valid even while static objects
// are being destroyed at exit.
ThreadState& T() {
    static ThreadState* state = new ThreadState;
    return *state;
}

// Does not delete the task, which may be in the middle of a step. Clearing its owner makes
// OwnerGone true, and the task is reaped after it has finished.
CDecodeTaskOwner::~CDecodeTaskOwner() {
    if (task)
        task->owner.store(nullptr, std::memory_order_release);
}

void AddTask(SndTask* task) {
    ThreadState& t = T();
    {
        std::lock_guard<std::mutex> guard(t.lock);
        t.tasks.push_back(task);
        // Set under the lock together with the push, so the thread cannot test its wait condition
        // between the two and sleep past the new task.
        t.signaled = true;
    }
    t.wake.notify_one();
}

// Must be called without the queue lock and after the task has left both queues, since the end
// callback may itself start a new task, which takes that lock.
void DeleteTask(SndTask* task) {
    ThreadState& t = T();
    if (task->filter)
        task->filter->Release();
    if (task->voice)
        t.device->ReleaseSound(task->voice);
    // A handle may still be open here; with its pointer nulled, later calls through it find no
    // task and treat the work as over.
    if (CDecodeTaskOwner* owner = task->owner.load(std::memory_order_acquire))
        owner->task = nullptr;
    const SndDecodeEndCallback callback = task->callback.load(std::memory_order_acquire);
    // SndDecodeThreadStop clears `running` before it deletes the tasks, so no end callbacks are
    // made during shutdown.
    if (callback && t.running.load())
        callback(task->callbackArg);
    delete task;
}

// Where a stream's PCM comes from.
class StreamSource {
public:
    virtual ~StreamSource() = default;
    // Sets the format, the ring buffer's size and the chunk written at once.
    virtual bool Open(WAVEFORMATEX* format, uint32_t* bufferBytes, uint32_t* chunkBytes) = 0;
    // Fills the part; false when the data has ended (the rest is zeroed).
    virtual bool Read(uint8_t* dst, uint32_t bytes) = 0;
};

// Decodes MPEG data frame by frame into the parts it is asked to fill,
// starting over at the end of looping or timed data. A pass that yields no
// samples at all ends the data even when it loops, so that undecodable data
// cannot keep the thread busy.
class MpegSource final : public StreamSource {
public:
    MpegSource(const uint8_t* data, uint32_t bytes, bool loops) : m_data(data), m_bytes(bytes), m_loops(loops) {}

    bool Open(WAVEFORMATEX* format, uint32_t* bufferBytes, uint32_t* chunkBytes) override {
        if (!Restart(format))
            return false;
        *chunkBytes = Mp3GetFrameBytes(format->nSamplesPerSec, format->nChannels, 2);
        *bufferBytes = SND_STREAM_BUFFER_FRAMES * *chunkBytes;
        return true;
    }

    // Puts the decoder back at the start of the data and drops leftover output. Looping passes
    // null for the format, as the one reported at Open stays in force.
    bool Restart(WAVEFORMATEX* format) {
        m_pending = m_used = 0;
        m_samplesThisPass = false;
        return Mp3Open(m_stream.get(), m_data, m_bytes, format) == 1;
    }

    // Fills `bytes` at `dst`; false when the data has ended (the rest of the
    // part is then zeroed).
    bool Read(uint8_t* dst, uint32_t bytes) override {
        while (bytes) {
            // A decoded frame rarely ends where the requested part does, so its unused bytes wait
            // in m_frame for the next call. With 1000 bytes pending and 600 wanted, 400 remain and
            // are copied first next time.
            if (m_used < m_pending) {
                const uint32_t n = std::min(bytes, m_pending - m_used);
                memcpy(dst, m_frame + m_used, n);
                m_used += n;
                dst += n;
                bytes -= n;
                continue;
            }
            uint8_t* out = m_frame;
            uint32_t free = sizeof(m_frame);
            const int result = Mp3Decode(m_stream.get(), &out, &free);
            if (result == 1) {
                m_pending = uint32_t(sizeof(m_frame) - free);
                m_used = 0;
                m_samplesThisPass = m_samplesThisPass || m_pending;
                continue;
            }
            // Only result 0 leads to another pass; other failures end the stream. If the data runs
            // out exactly as the part is filled, this call still returns true and the next one
            // meets the end.
            if (result == 0 && m_loops && m_samplesThisPass && Restart(nullptr))
                continue;
            memset(dst, 0, bytes);
            return false;
        }
        return true;
    }

private:
    const uint8_t* m_data;
    uint32_t m_bytes;
    bool m_loops;
    std::unique_ptr<Mp3Stream> m_stream = std::make_unique<Mp3Stream>();
    uint8_t m_frame[MP3_MAX_FRAME_OUTPUT];
    uint32_t m_pending = 0;
    uint32_t m_used = 0;
    bool m_samplesThisPass = false;
};

// The music plug-in's stream: four seconds of its format in the ring, a
// hundredth of that written at once.
class PluginSource final : public StreamSource {
public:
    explicit PluginSource(uint32_t streamId) : m_id(streamId) {}
    // Runs when the task is deleted, so the plug-in must still be loaded at that point.
    ~PluginSource() override { SndPluginStop(m_id); }

    bool Open(WAVEFORMATEX* format, uint32_t* bufferBytes, uint32_t* chunkBytes) override {
        // The rate limit of 1,536,000 bytes a second also keeps the multiplication by four below
        // well inside 32 bits.
        if (!SndPluginGetFormat(m_id, format) || !format->nBlockAlign || format->wBitsPerSample != 16 ||
            format->nChannels < 1 || format->nChannels > 2 || format->nAvgBytesPerSec > 8 * 192000)
            return false;
        // The ring is cut to whole sample blocks. 44100 Hz 16-bit stereo has 4-byte blocks and
        // 176400 bytes a second, giving a ring of 705600 bytes and a chunk of 7056.
        const uint32_t block = format->nBlockAlign;
        *bufferBytes = format->nAvgBytesPerSec * 4 / block * block;
        *chunkBytes = std::max<uint32_t>(*bufferBytes / 100, block);
        return *bufferBytes != 0;
    }
    // A short read is padded with silence and the stream goes on; only a read that yields nothing
    // at all ends it.
    bool Read(uint8_t* dst, uint32_t bytes) override {
        const uint32_t got = SndPluginGetData(m_id, dst, bytes);
        if (got < bytes)
            memset(dst + got, 0, bytes - got);
        return got != 0;
    }

private:
    uint32_t m_id;
};

// Decodes a whole file into memory over many steps and creates the device sound once, at the end,
// when the trimmed size is known.
class FullDecodeTask final : public SndTask {
public:
    FullDecodeTask(const void* data, uint32_t bytes) : m_trims(SndReadTrims(data, bytes)), m_bytes(bytes) {}

    bool Step() override {
        ThreadState& t = T();
        if (!m_opened) {
            m_opened = true;
            if (Mp3Open(m_stream.get(), m_trims.audio, m_trims.audioBytes, &format) != 1)
                return Finish();
        }
        // The cap on frames per step gives streams and fades in the same pass their turn during a
        // long decode.
        for (uint32_t i = 0; i < t.framesPerStep; ++i) {
            const size_t size = m_pcm.size();
            m_pcm.resize(size + MP3_MAX_FRAME_OUTPUT);
            uint8_t* out = m_pcm.data() + size;
            uint32_t free = MP3_MAX_FRAME_OUTPUT;
            const int result = Mp3Decode(m_stream.get(), &out, &free);
            // Room for the largest frame was added before decoding; this gives back what the
            // decoder left free, so the PCM stays contiguous across frames.
            m_pcm.resize(size + MP3_MAX_FRAME_OUTPUT - free);
            // Any result but 1 ends the decode, be it end of data or an error, and the samples
            // gathered so far still become the sound.
            if (result != 1) {
                uint32_t kept = uint32_t(m_pcm.size());
                // Shrinks `kept` to the part between the trims and returns where that part begins,
                // so the device and the filter both get the same trimmed range.
                const uint32_t offset = SndApplyTrims(&kept, m_trims.start, m_trims.end, format);
                if (kept && !OwnerGone())
                    voice = t.device->CreateSound(flags, format, kept, m_pcm.data() + offset);
                if (voice && filter) {
                    filter->SetFormat(format, m_bytes);
                    filter->Analyse(kept, reinterpret_cast<const int16_t*>(m_pcm.data() + offset));
                }
                resultBytes = voice ? kept : 0;
                return Finish();
            }
        }
        return true;
    }
    uint32_t Interval() const override { return SND_DECODE_INTERVAL_MS; }

private:
    // Frees the PCM at once, because the finished task may wait a while to be reaped. `ready` is
    // stored last, and on failure too, or a caller polling for the result would wait forever.
    bool Finish() {
        m_pcm.clear();
        m_pcm.shrink_to_fit();
        ready.store(true, std::memory_order_release);
        return false;
    }

    SndTrims m_trims;
    uint32_t m_bytes;
    std::unique_ptr<Mp3Stream> m_stream = std::make_unique<Mp3Stream>();
    std::vector<uint8_t> m_pcm;
    bool m_opened = false;
};

// Keeps a looping device buffer filled from a source. The missing voice marks the first step,
// which opens the stream; a failed open ends the task, so it is not tried again.
class StreamTask final : public SndTask {
public:
    explicit StreamTask(std::unique_ptr<StreamSource> source) : m_source(std::move(source)) {}

    bool Step() override {
        const bool more = voice ? Fill() : Open();
        // Setting an end callback also ends a stream: the step that sees it returns false, and the
        // callback runs when the task is reaped.
        return more && !OwnerGone() && !callback.load(std::memory_order_acquire);
    }
    uint32_t Interval() const override { return SND_STREAM_INTERVAL_MS; }

private:
    // Fills the entire ring before `ready` is set, so the taker gets a sound that already holds
    // data.
    bool Open() {
        ThreadState& t = T();
        bool more = false;
        if (m_source->Open(&format, &m_bufferBytes, &m_chunk)) {
            flags |= SND_FLAG_STREAMING;
            voice = t.device->CreateSound(flags, format, m_bufferBytes, nullptr);
        }
        if (voice) {
            void *part1, *part2;
            uint32_t length1, length2;
            if (t.device->Lock(voice, 0, m_bufferBytes, &part1, &length1, &part2, &length2)) {
                more = m_source->Read(static_cast<uint8_t*>(part1), length1);
                if (more && part2 && length2)
                    more = m_source->Read(static_cast<uint8_t*>(part2), length2);
                else if (part2 && length2)
                    memset(part2, 0, length2);
                if (filter) {
                    filter->SetFormat(format, m_bufferBytes);
                    Analyse(part1, length1, part2, length2);
                }
                t.device->Unlock(voice, part1, length1, part2, length2, length1 + length2);
                // The ring has just been filled to its end, so the next write wraps round to the
                // beginning.
                m_write = 0;
                resultBytes = m_bufferBytes;
                // The data ended within the first buffer. This step returns false and no Fill
                // follows, so the loop has to be ended here.
                if (!more)
                    t.device->EndLoop(voice);
            } else {
                // Without its first data the voice is of no use; clearing the pointer makes the
                // task report that it has no sound and keeps DeleteTask from releasing it twice.
                t.device->ReleaseSound(voice);
                voice = nullptr;
            }
        }
        ready.store(true, std::memory_order_release);
        return more;
    }

    // Tops up the ring behind the play position. Passes may come far more often than the stream
    // interval while a whole decode is running, so returning early with nothing to do is normal.
    bool Fill() {
        ThreadState& t = T();
        uint32_t play = 0;
        if (!t.device->GetPosition(voice, &play))
            return true;
        // The distance from the write position forward to the play position, round the ring. Equal
        // positions count as full, not empty, which is the state right after Open.
        int64_t free = int64_t(play) - int64_t(m_write);
        if (free < 0)
            free += m_bufferBytes;
        if (free <= int64_t(m_chunk + kStreamGuard))
            return true;
        // Rounds down to whole chunks after setting the guard aside. With a 7056-byte chunk, the
        // write position at 0 and play at 20000, 19968 bytes are usable and two chunks, 14112
        // bytes, are written.
        const uint32_t write = uint32_t(free - kStreamGuard - (free - kStreamGuard) % m_chunk);
        if (write > m_bufferBytes)
            return true;
        void *part1, *part2;
        uint32_t length1, length2;
        if (!t.device->Lock(voice, m_write, write, &part1, &length1, &part2, &length2))
            return false;
        bool more = m_source->Read(static_cast<uint8_t*>(part1), length1);
        // The second part exists when the range runs past the end of the ring. If the data ended
        // in the first part, this one is silenced, or old sound would be heard again.
        if (part2 && length2) {
            if (more)
                more = m_source->Read(static_cast<uint8_t*>(part2), length2);
            else
                memset(part2, 0, length2);
        }
        const uint32_t written = length1 + (part2 ? length2 : 0);
        Analyse(part1, length1, part2, length2);
        t.device->Unlock(voice, part1, length1, part2, length2, written);
        if (more) {
            m_write = (m_write + written) % m_bufferBytes;
            return true;
        }
        t.device->EndLoop(voice);
        return false;
    }

    // Feeds the filter both parts in ring order. Must run before Unlock, after which the pointers
    // may no longer be used.
    void Analyse(const void* part1, uint32_t length1, const void* part2, uint32_t length2) {
        if (!filter)
            return;
        filter->Analyse(length1, static_cast<const int16_t*>(part1));
        if (part2 && length2)
            filter->Analyse(length2, static_cast<const int16_t*>(part2));
    }

    std::unique_ptr<StreamSource> m_source;
    uint32_t m_chunk = 0;
    uint32_t m_bufferBytes = 0;
    uint32_t m_write = 0;
};

// Has no owner and never sets `ready`; it takes over the reference SndFadeOut added. With no owner
// it can be reaped as soon as it finishes. A length of 0 becomes 1 ms, which avoids a division by
// zero.
class FadeTask final : public SndTask {
public:
    FadeTask(SndDevSound* sound, uint32_t ms, int32_t base) : m_ms(ms ? ms : 1), m_base(base) {
        voice = sound;
        m_start = SndClockGetMs();
    }
    bool Step() override {
        // The unsigned subtraction comes out right even if the millisecond clock wraps during the
        // fade.
        const float elapsed = float(SndClockGetMs() - m_start);
        const float f = std::max(0.0f, 1.0f - elapsed / float(m_ms));
        // The level falls linearly with time before conversion to millibels: 50 ms into a 200 ms
        // fade it is 0.75. The sum with the base volume is made in 64 bits so it cannot overflow
        // before the clamp.
        T().device->SetVolume(voice, SndClampMb(int64_t(SndVolumeToMb(std::min(f, 1.0f))) + m_base));
        return f > 0.0f;
    }
    uint32_t Interval() const override { return SND_FADE_INTERVAL_MS; }

private:
    uint32_t m_ms;
    int32_t m_base;
    uint32_t m_start;
};

// One pass over the tasks; returns the smallest interval of those that keep
// running.
uint32_t RunTasks() {
    ThreadState& t = T();
    std::deque<SndTask*> local;
    {
        std::lock_guard<std::mutex> guard(t.lock);
        // Taking the whole queue lets the steps run without the lock, so the game thread can add
        // tasks during a slow decode. Those are stepped in the next pass.
        local.swap(t.tasks);
    }
    uint32_t smallest = kForever;
    for (SndTask* task : local) {
        const bool keep = task->Step();
        std::lock_guard<std::mutex> guard(t.lock);
        if (keep) {
            t.tasks.push_back(task);
            // The smallest interval sets the wait for all tasks, and each pass steps every one of
            // them: while a whole decode runs, streams and fades are stepped at its 1 ms pace too.
            smallest = std::min(smallest, task->Interval());
        } else {
            t.done.push_back(task);
        }
    }
    return smallest;
}

// Sleeps until woken when no task is left, otherwise at most for the interval RunTasks returned.
uint32_t ThreadProc(ExeThread*) {
    ThreadState& t = T();
    uint32_t wait = kForever;
    for (;;) {
        {
            std::unique_lock<std::mutex> guard(t.lock);
            auto woken = [&t] { return t.signaled || !t.running.load(); };
            if (wait == kForever)
                t.wake.wait(guard, woken);
            else
                t.wake.wait_for(guard, std::chrono::milliseconds(wait), woken);
            // Cleared before the pass, so a task added during it sets the flag again and the next
            // wait returns at once.
            t.signaled = false;
        }
        if (!t.running.load())
            break;
        wait = RunTasks();
        // Checked after the pass, when each task is back in one of the queues, where
        // SndDecodeThreadStop will find and delete it.
        if (t.device->IsLost()) {
            LogWrite(LOG_ERROR, "Sound device lost: the decode thread stops");
            break;
        }
    }
    return 0;
}

CDecodeTaskOwner* OwnerObject(HDecodeTask task) {
    return static_cast<CDecodeTaskOwner*>(HandleLookup(HandleRecOf(task), kTaskKey));
}

// Must come before AddTask: a task that is stepped without an owner looks abandoned and would end
// its stream or drop its decoded sound.
HDecodeTask Own(SndTask* task) {
    auto* owner = new CDecodeTaskOwner;
    owner->task = task;
    task->owner.store(owner, std::memory_order_release);
    return HandleFromRec<HDecodeTask>(HandleCreate(owner, "HDecodeTask", kTaskKey));
}

}  // namespace

bool SndDecodeThreadStart(SndDevice* device, uint32_t framesPerStep) {
    ThreadState& t = T();
    ASSERTMSG(!t.thread, "!s_decodeThread");
    ASSERT(device);
    Mp3Startup();
    SndPluginLoad();
    t.device = device;
    // With zero frames a step, a whole decode would never advance or finish.
    t.framesPerStep = framesPerStep ? framesPerStep : 1;
    t.reaped = false;
    t.signaled = false;
    // Set before the thread is created, since ThreadProc leaves its loop as soon as it finds this
    // false.
    t.running.store(true);
    t.thread = ExeThreadCreate(ThreadProc, 0, u"DsDecodeThread");
    if (!t.thread) {
        t.running.store(false);
        return false;
    }
    return true;
}

void SndDecodeThreadStop() {
    ThreadState& t = T();
    if (!t.thread)
        return;
    {
        std::lock_guard<std::mutex> guard(t.lock);
        // Changed under the lock so the thread cannot miss it between testing its wait condition
        // and going to sleep.
        t.running.store(false);
        t.signaled = true;
    }
    t.wake.notify_one();
    // During a pass the tasks sit in a local queue of the thread, so the shared queues are
    // complete only after the join.
    ExeThreadJoin(t.thread);
    t.thread = nullptr;
    std::deque<SndTask*> all;
    {
        std::lock_guard<std::mutex> guard(t.lock);
        all.swap(t.tasks);
        all.insert(all.end(), t.done.begin(), t.done.end());
        t.done.clear();
    }
    for (SndTask* task : all)
        DeleteTask(task);
    // Comes after the deletions, because deleting a plug-in stream still calls into the plug-in.
    SndPluginUnload();
}

bool SndDecodeThreadRunning() {
    return T().thread != nullptr && T().running.load();
}

HDecodeTask SndDecodeStart(const void* data, uint32_t bytes, uint32_t flags, SndFilter* filter) {
    ASSERTMSG(data, "fileDataPtr");
    SndTask* task;
    if (flags & SND_FLAG_STREAMING) {
        // A stream uses just the audio range found here; the start and end trims are applied by
        // whole decodes alone.
        const SndTrims trims = SndReadTrims(data, bytes);
        task = new StreamTask(std::make_unique<MpegSource>(trims.audio, trims.audioBytes,
                                                           (flags & (SND_FLAG_LOOPING | SND_FLAG_TIMED)) != 0));
    } else
        task = new FullDecodeTask(data, bytes);
    task->flags = flags;
    if (filter) {
        filter->AddRef();
        task->filter = filter;
    }
    HDecodeTask handle = Own(task);
    AddTask(task);
    return handle;
}

HDecodeTask SndDecodeStartPlugin(uint32_t streamId) {
    ASSERTMSG(streamId, "m_context");
    SndTask* task = new StreamTask(std::make_unique<PluginSource>(streamId));
    task->flags = SND_FLAG_STREAMING;
    HDecodeTask handle = Own(task);
    AddTask(task);
    return handle;
}

bool SndDecodeTakeResult(HDecodeTask* task, SndDevSound** sound, uint32_t* bytes, WAVEFORMATEX* format) {
    *sound = nullptr;
    *bytes = 0;
    CDecodeTaskOwner* owner = OwnerObject(*task);
    SndTask* t = owner ? owner->task : nullptr;
    // The task was already deleted, or the handle has no object. This counts as finished without a
    // sound, so a polling caller stops waiting.
    if (!t) {
        SndDecodeClose(*task);
        *task = nullptr;
        return true;
    }
    if (!t->ready.load(std::memory_order_acquire))
        return false;
    if (t->voice) {
        // The caller gets a reference of its own, because the task's is released when the task is
        // deleted.
        T().device->AddRefSound(t->voice);
        *sound = t->voice;
        *bytes = t->resultBytes;
        *format = t->format;
    }
    // Closing the handle lets the reaper delete a finished decode or a stream that failed to open.
    // For a working stream it would end the playback, so that handle stays open.
    if (!((t->flags & SND_FLAG_STREAMING) && t->voice)) {
        SndDecodeClose(*task);
        *task = nullptr;
    }
    return true;
}

void SndDecodeClose(HDecodeTask task) {
    if (task)
        HandleClose(HandleRecOf(task));
}

void SndDecodeSetEndCallback(HDecodeTask task, SndDecodeEndCallback callback, uintptr_t arg) {
    CDecodeTaskOwner* owner = OwnerObject(task);
    if (!callback) {  // clears it
        if (owner && owner->task)
            owner->task->callback.store(nullptr, std::memory_order_release);
        return;
    }
    // With no task left to delete, nothing would make the call later, so it is made now, inside
    // this function.
    if (!owner || !owner->task) {
        callback(arg);
        return;
    }
    // The argument is written before the callback is published with release order, so whoever sees
    // the callback also sees its argument.
    owner->task->callbackArg = arg;
    owner->task->callback.store(callback, std::memory_order_release);
}

void SndFadeOut(SndDevSound* sound, uint32_t ms, int32_t baseVolume) {
    ASSERTMSG(sound, "buffer");
    // Taken before the task is queued, so the voice stays alive even if the caller releases its
    // own reference right after this call.
    T().device->AddRefSound(sound);
    AddTask(new FadeTask(sound, ms, baseVolume));
}

void SndDecodeReap() {
    ThreadState& t = T();
    const uint32_t now = SndClockGetMs();
    // The first call after a start always goes through; later ones compare by unsigned
    // subtraction, which holds across a clock wrap.
    if (t.reaped && now - t.lastReap < SND_REAP_INTERVAL_MS)
        return;
    t.reaped = true;
    t.lastReap = now;
    std::vector<SndTask*> dead;
    {
        std::lock_guard<std::mutex> guard(t.lock);
        while (!t.done.empty()) {
            SndTask* task = t.done.front();
            t.done.pop_front();
            if (task->OwnerGone() || task->callback.load(std::memory_order_acquire)) {
                dead.push_back(task);
            } else {
                // The first task still in use moves to the back and ends the scan, which would
                // otherwise circle forever. With A and C dead and B in use, A, B, C becomes C, B:
                // A is deleted now and C on the next reap.
                t.done.push_back(task);
                break;
            }
        }
    }
    // Deleted after the lock is released, since an end callback that starts a new task would
    // otherwise deadlock on the queue mutex.
    for (SndTask* task : dead)
        DeleteTask(task);
}

unsigned SndDecodeTaskCount() {
    std::lock_guard<std::mutex> guard(T().lock);
    return unsigned(T().tasks.size());
}

unsigned SndDecodeDoneCount() {
    std::lock_guard<std::mutex> guard(T().lock);
    return unsigned(T().done.size());
}
