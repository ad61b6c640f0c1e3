/*
 * Writes the sound system's mix to a WAV file from a thread of its own. Start writes a header for
 * zero frames, arms the loopback output and launches the thread, which appends whatever the clock
 * says is due. Stop joins the thread and only then rewrites the header with the final length. One
 * static recording holds the state, and its open file marks it as taken.
 */
#include "Engine/Sound/OpenAL/OpenALRecord.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <thread>
#include <vector>

#include "Base/Rtl/ByteOrder.h"
#include "Base/Rtl/Log.h"
#include "Engine/Sound/OpenAL/OpenALDev.h"

namespace {

constexpr unsigned kChannels = 2;
constexpr unsigned kHeaderBytes = 44;
// Frames mixed at most per render call, and the pause between passes.
constexpr unsigned kChunkFrames = 1024;
constexpr auto kPass = std::chrono::milliseconds(20);

// Between start and join only the thread touches `frames` and writes to the file, so neither needs
// a lock; `stop` is the one field both sides use meanwhile.
struct Recording {
    std::FILE* file = nullptr;
    unsigned rate = 0;
    uint64_t frames = 0;
    std::thread thread;
    std::atomic<bool> stop{false};
};

Recording s_recording;

void WriteHeader(std::FILE* file, unsigned rate, uint64_t frames) {
    // Capped so that the RIFF size, data + 36, still fits 32 bits. A second at 44100 Hz is 176400
    // data bytes and a RIFF size of 176436.
    const uint64_t data = std::min<uint64_t>(frames * kChannels * 2, 0xffffffffu - kHeaderBytes);
    uint8_t header[kHeaderBytes];
    std::copy_n("RIFF", 4, header);
    BytePutLe32(header + 4, uint32_t(data + kHeaderBytes - 8));
    std::copy_n("WAVEfmt ", 8, header + 8);
    BytePutLe32(header + 16, 16);
    BytePutLe16(header + 20, 1);  // PCM
    BytePutLe16(header + 22, kChannels);
    BytePutLe32(header + 24, rate);
    BytePutLe32(header + 28, rate * kChannels * 2);
    BytePutLe16(header + 32, kChannels * 2);
    BytePutLe16(header + 34, 16);
    std::copy_n("data", 4, header + 36);
    BytePutLe32(header + 40, uint32_t(data));
    std::fseek(file, 0, SEEK_SET);
    std::fwrite(header, 1, sizeof(header), file);
    // Back to the end, so that the samples follow the header.
    std::fseek(file, 0, SEEK_END);
}

// Mixes (or, without a device, leaves silent) `frames` frames and appends them.
bool Append(Recording* r, unsigned frames) {
    std::vector<float> mix(size_t(frames) * kChannels, 0.0f);
    if (!SndOpenALRender(mix.data(), frames))
        std::fill(mix.begin(), mix.end(), 0.0f);
    std::vector<uint8_t> bytes(mix.size() * 2);
    for (size_t i = 0; i < mix.size(); ++i) {
        // Clamped before scaling, because a mix may exceed 1.0 and would not fit 16 bits.
        const float scaled = std::clamp(mix[i], -1.0f, 1.0f) * 32767.0f;
        BytePutLe16(&bytes[2 * i], uint16_t(int16_t(std::lrint(scaled))));
    }
    if (std::fwrite(bytes.data(), 1, bytes.size(), r->file) != bytes.size())
        return false;
    r->frames += frames;
    return true;
}

// The mix keeps pace with the clock: each pass mixes the frames due since
// the start, so a late pass mixes more at once instead of stretching time.
void Run(Recording* r) {
    const auto start = std::chrono::steady_clock::now();
    while (!r->stop.load()) {
        std::this_thread::sleep_for(kPass);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const auto due = uint64_t(seconds * r->rate);
        // A pass 100 ms late at 44100 Hz owes 4410 frames: four chunks of 1024 and one of 314.
        while (r->frames < due) {
            if (!Append(r, unsigned(std::min<uint64_t>(due - r->frames, kChunkFrames)))) {
                LogWrite(LOG_ERROR, "Sound: the recording could not be written; it ends");
                return;
            }
        }
        // Lets a reader of the file see it grow while the recording runs.
        std::fflush(r->file);
    }
}

}  // namespace

bool SndOpenALRecordStart(const char* path, unsigned rate) {
    if (s_recording.file) {
        LogWrite(LOG_ERROR, "Sound: a recording runs already; %s not started", path);
        return false;
    }
    if (rate < 8000 || rate > 192000) {
        LogWrite(LOG_ERROR, "Sound: recording rate %u is out of range", rate);
        return false;
    }
    std::FILE* file = std::fopen(path, "wbe");
    if (!file) {
        LogWrite(LOG_ERROR, "Sound: the recording %s could not be made", path);
        return false;
    }
    s_recording.file = file;
    s_recording.rate = rate;
    s_recording.frames = 0;
    s_recording.stop = false;
    WriteHeader(file, rate, 0);
    SndOpenALUseLoopback(rate);
    s_recording.thread = std::thread(Run, &s_recording);
    LogWrite(LOG_DEBUG, "Sound: recording the mix to %s at %u Hz", path, rate);
    return true;
}

void SndOpenALRecordStop() {
    if (!s_recording.file)
        return;
    s_recording.stop = true;
    // Also needed when the thread ended early on a write error: the file stays set until here, and
    // Start refuses until then.
    s_recording.thread.join();
    WriteHeader(s_recording.file, s_recording.rate, s_recording.frames);
    std::fclose(s_recording.file);
    s_recording.file = nullptr;
    SndOpenALUseLoopback(0);
    LogWrite(LOG_DEBUG, "Sound: recording ended after %llu frames", static_cast<unsigned long long>(s_recording.frames));
}
