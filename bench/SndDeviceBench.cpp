// The OpenAL device against plain OpenAL: 64 looping 3-D sources mixed by
// OpenAL-soft's loopback device, each frame moving every source and setting
// its volume, then rendering a 60th of a second. Ours goes through the
// device's operations (its lock, error checks and conversions); the peer
// makes the same OpenAL calls directly.
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <cmath>
#include <vector>

#include "Engine/Sound/OpenAL/OpenALDev.h"
#include "bench/BenchRatio.h"

namespace {

constexpr unsigned kRate = 44100;
constexpr unsigned kSources = 64;
// 44100 / 60 is exactly 735, so no fraction of a sample is lost per frame.
constexpr unsigned kFrameSamples = kRate / 60;

// One second of a 220 Hz sine holds 220 whole periods, so the loop's end meets its start without a
// step.
std::vector<int16_t> Tone() {
    std::vector<int16_t> samples(kRate);
    for (unsigned i = 0; i < samples.size(); ++i)
        samples[i] = int16_t(8000 * std::sin(2.0 * M_PI * 220.0 * i / kRate));
    return samples;
}

// A circle of radius 100 around the listener: neighbouring sources stand 0.1 radians apart and
// each frame turns them all by 0.01. The distance stays 100, so only the direction changes.
MathVec3 Place(unsigned source, unsigned frame) {
    const float angle = float(source) * 0.1f + float(frame) * 0.01f;
    return {100.0f * std::cos(angle), 100.0f * std::sin(angle), 0.0f};
}

void BM_OpenALDevice(benchmark::State& state) {
    SndDevice* device = SndOpenALDevice();
    SndOpenALUseLoopback(kRate);
    if (!device->Init()) {
        state.SkipWithError("no OpenAL loopback device");
        return;
    }
    device->Set3dFactors(1.5f, 0.3f, 40.0f, 480.0f);
    device->UpdateListener({0, 0, 0}, {0, 1, 0});
    const WAVEFORMATEX format = SndMakePcmFormat(1, kRate, 16);
    const std::vector<int16_t> tone = Tone();
    // The size is in bytes: 44100 samples of 2 bytes are 88200.
    SndDevSound* master = device->CreateSound(0, format, uint32_t(tone.size() * 2), tone.data());
    std::vector<SndDevSound*> voices;
    for (unsigned i = 0; i < kSources; ++i) {
        // The master itself is not played; the 64 voices are duplicates of it, and they are
        // released before it at the end.
        SndDevSound* voice = device->DuplicateSound(master);
        SndPlayParams params;
        params.flags = SND_DEV_FLAG_3D | SND_DEV_FLAG_LOOPING;
        params.position = Place(i, 0);
        device->Play(params, format, voice);
        voices.push_back(voice);
    }
    // Two floats per sample frame for stereo output, 1470 in all.
    std::vector<float> out(size_t(kFrameSamples) * 2);
    unsigned frame = 0;
    for (auto _ : state) {
        // Frame 0 was used to start the voices, so the first timed frame already moves them.
        ++frame;
        for (unsigned i = 0; i < kSources; ++i) {
            device->SetSoundPosition(voices[i], Place(i, frame));
            device->SetVolume(voices[i], -int32_t(i * 10));
        }
        SndOpenALRender(out.data(), kFrameSamples);
        benchmark::DoNotOptimize(out.data());
    }
    for (SndDevSound* voice : voices)
        device->ReleaseSound(voice);
    device->ReleaseSound(master);
    device->Shutdown();
}

void BM_PlainOpenAL(benchmark::State& state) {
    // The loopback calls belong to an extension and are looked up at run time; a null pointer for
    // either one ends the run with an error.
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    ALCdevice* alDevice = open ? open(nullptr) : nullptr;
    if (!alDevice || !render) {
        state.SkipWithError("no OpenAL loopback device");
        return;
    }
    // Pairs ended by 0. The stereo float format has to match the buffer given to render, and HRTF
    // is off so that its filtering adds no cost to the mix.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY, ALCint(kRate), ALC_HRTF_SOFT, ALC_FALSE, 0};
    ALCcontext* context = alcCreateContext(alDevice, attributes);
    // The al calls that follow act on the current context, so this has to come before them.
    alcMakeContextCurrent(context);
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    // The first three values look along +y, the last three make +z up.
    const float orientation[6] = {0, 1, 0, 0, 0, 1};
    alListenerfv(AL_ORIENTATION, orientation);
    const std::vector<int16_t> tone = Tone();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, AL_FORMAT_MONO16, tone.data(), ALsizei(tone.size() * 2), kRate);
    ALuint sources[kSources];
    alGenSources(kSources, sources);
    for (unsigned i = 0; i < kSources; ++i) {
        alSourcei(sources[i], AL_BUFFER, ALint(buffer));
        // The same factors the device gets: 480 * 0.3 = 144 and 480 * 40 = 19200. The sources at
        // distance 100 are nearer than 144, so the clamped model leaves them at full gain.
        alSourcef(sources[i], AL_REFERENCE_DISTANCE, 480.0f * 0.3f);
        alSourcef(sources[i], AL_MAX_DISTANCE, 480.0f * 40.0f);
        alSourcef(sources[i], AL_ROLLOFF_FACTOR, 1.5f);
        alSourcei(sources[i], AL_LOOPING, AL_TRUE);
        const MathVec3 at = Place(i, 0);
        alSource3f(sources[i], AL_POSITION, at.x, at.y, at.z);
        alSourcePlay(sources[i]);
    }
    std::vector<float> out(size_t(kFrameSamples) * 2);
    unsigned frame = 0;
    for (auto _ : state) {
        ++frame;
        for (unsigned i = 0; i < kSources; ++i) {
            const MathVec3 at = Place(i, frame);
            alSource3f(sources[i], AL_POSITION, at.x, at.y, at.z);
            // Hundredths of a decibel to linear gain: source 63 has -630, or -6.3 dB, which gives
            // about 0.48.
            alSourcef(sources[i], AL_GAIN, float(std::pow(10.0, -double(i * 10) / 2000.0)));
        }
        render(alDevice, out.data(), kFrameSamples);
        benchmark::DoNotOptimize(out.data());
    }
    // A buffer still attached to a source can't be deleted, so the sources go first. The context
    // is then released and destroyed before its device closes.
    alDeleteSources(kSources, sources);
    alDeleteBuffers(1, &buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    alcCloseDevice(alDevice);
}

BENCHMARK(BM_OpenALDevice)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainOpenAL)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSpeedRatio("BM_OpenALDevice", "BM_PlainOpenAL");
    benchmark::Shutdown();
    return 0;
}
