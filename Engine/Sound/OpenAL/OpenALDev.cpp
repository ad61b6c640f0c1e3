// The OpenAL device over the system's OpenAL-soft.
#include "Engine/Sound/OpenAL/OpenALDev.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Math.h"
#include "Engine/Sound/OpenAL/EaxEfx.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

constexpr ALCint ALC_CONTEXT_FLAGS = 0x19CF;  // the debug context flag of the debug extension
constexpr ALCint ALC_CONTEXT_DEBUG_BIT = 1;
constexpr int32_t OPENAL_DEFAULT_EAX_LEVEL = 5;
constexpr uint32_t OPENAL_VOICES = 28;

enum BufferType { BUFFER_TYPE_STATIC = 0, BUFFER_TYPE_STREAMING = 1 };

struct CStaticBuffer {
    std::atomic<uint32_t> m_refCount{1};
    ALuint m_buffer = 0;
};

struct CSource;

struct CStream {
    CSource* m_owner = nullptr;
    uint32_t m_bufferSize = 0;
    ALenum m_format = 0;
    ALsizei m_rate = 0;
    uint64_t m_consumed = 0;
    std::vector<uint8_t> m_buffer;
    uint8_t* m_lock = nullptr;
    bool m_started = false;  // played, and not yet told its data has ended
};

struct CSource : SndDevSound {
    std::atomic<uint32_t> m_refCount{1};
    ALuint m_alSource = 0;
    bool m_hasSource = false;
    BufferType m_bufferType = BUFFER_TYPE_STATIC;
    CStaticBuffer* m_static = nullptr;
    CStream* m_stream = nullptr;
};

struct CPoolBuffer {
    ALuint m_buffer = 0;
    uint32_t m_bytes = 0;
    CStream* m_owner = nullptr;
};

ALenum FormatOf(const WAVEFORMATEX& format) {
    if (format.nChannels == 1)
        return format.wBitsPerSample == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16;
    return format.wBitsPerSample == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16;
}

void ALC_APIENTRY DebugCallback(ALenum source, ALenum type, ALuint id, ALenum severity, ALsizei,
                                const ALchar* message, void*) {
    if (type != 0x19BD)
        LogWrite(LOG_DEBUG, "OpenAL Debug: source=0x%x type=0x%x id=%u severity=0x%x message=%s", source, type, id,
                 severity, message);
}
using DebugCallbackFunc = void(ALC_APIENTRY*)(ALenum, ALenum, ALuint, ALenum, ALsizei, const ALchar*, void*);
using DebugMessageCallbackFunc = void(AL_APIENTRY*)(DebugCallbackFunc, void*);

class COpenALDevice final : public SndDevice {
public:
    uint32_t AddRefSound(SndDevSound* sound) override { return ++Source(sound)->m_refCount; }

    SndDevSound* CreateSound(uint32_t, const WAVEFORMATEX& format, uint32_t bytes, const void* data) override {
        if (format.nChannels != 1 && format.nChannels != 2) {
            LogWrite(LOG_ERROR, "COpenALDevice::CreateSound() failed (unsupported channel count %d)",
                     format.nChannels);
            return nullptr;
        }
        if (format.wBitsPerSample != 8 && format.wBitsPerSample != 16) {
            LogWrite(LOG_ERROR, "COpenALDevice::CreateSound() failed (unsupported bitrate %d)",
                     format.wBitsPerSample);
            return nullptr;
        }
        if (!format.nSamplesPerSec || !bytes)
            return nullptr;
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        if (!m_context)
            return nullptr;
        auto* source = new CSource;
        if (!data) {
            source->m_bufferType = BUFFER_TYPE_STREAMING;
            source->m_stream = new CStream;
            source->m_stream->m_owner = source;
            source->m_stream->m_bufferSize = bytes;
            source->m_stream->m_format = FormatOf(format);
            source->m_stream->m_rate = ALsizei(format.nSamplesPerSec);
            source->m_stream->m_buffer.resize(bytes);
        } else {
            alGetError();
            ALuint buffer = 0;
            alGenBuffers(1, &buffer);
            if (ALenum error = alGetError()) {
                LogWrite(LOG_ERROR, "COpenALDevice::CreateSound() failed %#x", error);
                delete source;
                return nullptr;
            }
            alBufferData(buffer, FormatOf(format), data, ALsizei(bytes), ALsizei(format.nSamplesPerSec));
            if (ALenum error = alGetError()) {
                LogWrite(LOG_ERROR, "COpenALDevice::CreateSound() alBufferData failed %#x", error);
                alDeleteBuffers(1, &buffer);
                delete source;
                return nullptr;
            }
            ++m_staticBuffers;
            m_staticBytes += bytes;
            source->m_static = new CStaticBuffer;
            source->m_static->m_buffer = buffer;
        }
        ++m_liveSounds;
        return source;
    }

    void Shutdown() override {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        if (!m_context)
            return;
        EaxEfxShutdown();
        for (CPoolBuffer& buffer : m_pool)
            alDeleteBuffers(1, &buffer.m_buffer);
        m_pool.clear();
        m_staticBuffers = m_staticBytes = m_poolInUse = m_poolBytes = m_sources = 0;
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(m_context);
        alcCloseDevice(m_device);
        m_context = nullptr;
        m_device = nullptr;
        m_efx = false;
    }

    SndDevSound* DuplicateSound(SndDevSound* sound) override {
        CSource* original = Source(sound);
        ASSERTMSG(original->m_bufferType == BUFFER_TYPE_STATIC, "m_bufferType == BUFFER_TYPE_STATIC");
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        auto* copy = new CSource;
        copy->m_static = original->m_static;
        ++copy->m_static->m_refCount;
        ++m_liveSounds;
        return copy;
    }

    bool IsLost() override { return false; }
    uint32_t GetSoundsInUse() override { return m_liveSounds; }
    const char* GetDeviceName() override { return m_deviceName; }
    uint32_t GetEaxLevel() override { return m_efx ? uint32_t(std::max(m_eaxLevel, 3)) : 0; }
    uint32_t Get2dVoices() override { return OPENAL_VOICES; }
    uint32_t Get3dVoices() override { return OPENAL_VOICES; }

    bool GetPosition(SndDevSound* sound, uint32_t* bytePosition) override {
        CSource* source = Source(sound);
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        if (!source->m_hasSource || !m_context) {
            *bytePosition = 0;
            return false;
        }
        alGetError();
        ALint offset = 0;
        if (source->m_bufferType == BUFFER_TYPE_STREAMING) {
            alGetSourcei(source->m_alSource, AL_BYTE_OFFSET, &offset);
            if (!Check("alGetSourcei(AL_BYTE_OFFSET)"))
                return false;
            *bytePosition = uint32_t((source->m_stream->m_consumed + uint64_t(offset)) % source->m_stream->m_bufferSize);
        } else {
            alGetSourcei(source->m_alSource, AL_SAMPLE_OFFSET, &offset);
            if (!Check("alGetSourcei(AL_SAMPLE_OFFSET)"))
                return false;
            *bytePosition = uint32_t(offset);
        }
        return true;
    }

    uint32_t GetSpeakerMode() override { return 0; }
    const char* GetVendorName() override { return m_vendorName; }

    bool Init() override {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        if (m_context)
            return true;
        if (!OpenDevice())
            return false;
        m_efx = false;
        if (m_eaxLevel) {
            m_efx = EaxEfxInit(m_device);
            if (!m_efx)
                LogWrite(LOG_ERROR, "OpenAL: EFX not supported on this device");
        }
        if (auto install = reinterpret_cast<DebugMessageCallbackFunc>(alGetProcAddress("alDebugMessageCallbackEXT"))) {
            LogWrite(LOG_DEBUG, "OpenAL: enabling debug logging");
            install(DebugCallback, nullptr);
        }
        alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
        CopyName(m_deviceName, alcGetString(m_device, ALC_DEVICE_SPECIFIER));
        CopyName(m_vendorName, alGetString(AL_VENDOR));
        alGetError();
        return true;
    }

    bool Lock(SndDevSound* sound, uint32_t position, uint32_t bytes, void** part1, uint32_t* length1, void** part2,
              uint32_t* length2) override {
        CSource* source = Source(sound);
        ASSERTMSG(source->m_bufferType == BUFFER_TYPE_STREAMING, "m_bufferType == BUFFER_TYPE_STREAMING");
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        CStream* stream = source->m_stream;
        ASSERTMSG(!stream->m_lock, "!m_lock");
        ASSERTMSG(bytes <= stream->m_bufferSize, "size <= m_bufferSize");
        ASSERTMSG(position < stream->m_bufferSize, "position < m_bufferSize");
        uint8_t* ring = stream->m_buffer.data();
        const uint32_t first = std::min(bytes, stream->m_bufferSize - position);
        *part1 = ring + position;
        *length1 = first;
        if (first < bytes) {
            *part2 = ring;
            *length2 = bytes - first;
        } else {
            *part2 = nullptr;
            *length2 = 0;
        }
        stream->m_lock = ring + position;
        return true;
    }

    void Play(const SndPlayParams& params, const WAVEFORMATEX&, SndDevSound* sound) override {
        CSource* source = Source(sound);
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        if (!EnsureSource(source))
            return;
        const ALuint al = source->m_alSource;
        SetVolume(sound, params.deviceVolume);
        if (params.flags & SND_DEV_FLAG_PAN)
            SetPan(sound, params.pan);
        if (params.flags & SND_DEV_FLAG_FREQUENCY)
            alSourcef(al, AL_PITCH, params.frequency);
        if (params.flags & SND_DEV_FLAG_3D) {
            const float range = (params.flags & SND_DEV_FLAG_RANGE) ? params.range : m_defaultRange;
            alSourcei(al, AL_SOURCE_RELATIVE, AL_FALSE);
            alSourcef(al, AL_REFERENCE_DISTANCE, range * m_minDistanceFactor);
            alSourcef(al, AL_MAX_DISTANCE, range * m_maxDistanceFactor);
            alSourcef(al, AL_ROLLOFF_FACTOR, m_rolloff);
            alSource3f(al, AL_POSITION, params.position.x, params.position.y, params.position.z);
        } else {
            alSourcei(al, AL_SOURCE_RELATIVE, AL_TRUE);
        }
        const bool streamed = source->m_bufferType == BUFFER_TYPE_STREAMING;
        const bool loop = !streamed && (params.flags & (SND_DEV_FLAG_LOOPING | SND_DEV_FLAG_TIMED));
        alSourcei(al, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
        if (streamed)
            source->m_stream->m_started = true;
        alSourcePlay(al);
        Check("alSourcePlay");
    }

    bool IsPlaying(SndDevSound* sound) override {
        CSource* source = Source(sound);
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        if (!source->m_hasSource || !m_context)
            return false;
        ALint state = AL_STOPPED;
        alGetSourcei(source->m_alSource, AL_SOURCE_STATE, &state);
        if (!Check("alGetSourcei(AL_SOURCE_STATE)"))
            return false;
        return state == AL_PLAYING;
    }

    void ReleaseSound(SndDevSound* sound) override {
        CSource* source = Source(sound);
        const uint32_t previous = source->m_refCount--;
        ASSERTMSG(previous, "prevCount");
        if (previous != 1)
            return;
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        --m_liveSounds;
        if (source->m_hasSource && m_context) {
            alSourceStop(source->m_alSource);
            alSourcei(source->m_alSource, AL_BUFFER, 0);
            EaxEfxSourceDeleted(source->m_alSource);
            alDeleteSources(1, &source->m_alSource);
            --m_sources;
            Check("alDeleteSources");
        }
        if (CStaticBuffer* buffer = source->m_static) {
            if (--buffer->m_refCount == 0) {
                if (m_context) {
                    ALint size = 0;
                    alGetBufferi(buffer->m_buffer, AL_SIZE, &size);
                    alDeleteBuffers(1, &buffer->m_buffer);
                    Check("alDeleteBuffers");
                    --m_staticBuffers;
                    m_staticBytes -= uint32_t(size);
                }
                delete buffer;
            }
        }
        if (CStream* stream = source->m_stream) {
            for (CPoolBuffer& buffer : m_pool) {
                if (buffer.m_owner != stream)
                    continue;
                FreePoolBuffer(&buffer);
            }
            delete stream;
        }
        delete source;
    }

    void SetMaxEaxLevel(uint32_t level) override { m_eaxLevel = int32_t(level); }
    void SetHardwareLimit(uint32_t) override {}
    void SetForceStereo(bool) override {}

    void Set3dFactors(float rolloff, float minDistanceFactor, float maxDistanceFactor, float defaultRange) override {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        m_rolloff = rolloff;
        m_minDistanceFactor = minDistanceFactor;
        m_maxDistanceFactor = maxDistanceFactor;
        m_defaultRange = defaultRange;
    }

    void ClearLost() override {}

    // A streamed sound whose data has ended plays out what is queued; a
    // static one finishes its current pass instead of looping.
    void EndLoop(SndDevSound* sound) override {
        CSource* source = Source(sound);
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        if (source->m_stream)
            source->m_stream->m_started = false;
        if (source->m_hasSource && m_context) {
            alSourcei(source->m_alSource, AL_LOOPING, AL_FALSE);
            Check("alSourcei(AL_LOOPING)");
        }
    }

    void Update() override {}

    void SetFrequency(SndDevSound* sound, uint32_t hz) override {
        CSource* source = Source(sound);
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        if (!EnsureSource(source))
            return;
        float rate = 0.0f;
        if (source->m_stream) {
            rate = float(source->m_stream->m_rate);
        } else {
            ALint frequency = 0;
            alGetBufferi(source->m_static->m_buffer, AL_FREQUENCY, &frequency);
            rate = float(frequency);
        }
        if (rate <= 0.0f)
            return;
        alSourcef(source->m_alSource, AL_PITCH, std::clamp(float(hz) / rate, 0.01f, 10.0f));
        Check("alSourcef(AL_PITCH)");
    }

    void UpdateListener(const MathVec3& position, const MathVec3& facing) override {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        if (!m_context)
            return;
        alListener3f(AL_POSITION, position.x, position.y, position.z);
        const float orientation[6] = {facing.x, facing.y, facing.z, 0.0f, 0.0f, 1.0f};
        alListenerfv(AL_ORIENTATION, orientation);
        Check("alListenerfv");
    }

    void SetEnvironment(const SndEnvironment& env) override {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        if (!m_efx || !m_context)
            return;
        SndEnvironment e = env;
        SndClampEnvironment(&e);
        float record[28];
        const auto putInt = [&](int i, int32_t v) { std::memcpy(&record[i], &v, 4); };
        putInt(0, 0);
        record[1] = 7.5f;
        record[2] = e.environmentDiffusion;
        putInt(3, e.roomEffect);
        putInt(4, e.roomEffectHF);
        putInt(5, e.roomEffectLF);
        record[6] = e.decayTime;
        record[7] = e.decayHFRatio;
        record[8] = e.decayLFRatio;
        putInt(9, e.reflections);
        record[10] = e.reflectionsDelay;
        std::memcpy(&record[11], e.reflectionsPan, 12);
        putInt(14, e.reverb);
        record[15] = e.reverbDelay;
        std::memcpy(&record[16], e.reverbPan, 12);
        record[19] = e.echoTime;
        record[20] = e.echoDepth;
        record[21] = e.modulationTime;
        record[22] = e.modulationDepth;
        record[23] = e.airAbsorptionHF;
        record[24] = 5000.0f;
        record[25] = 250.0f;
        record[26] = e.roomRolloffFactor;
        putInt(27, 0x20);
        const ALenum result = EAXSetDirect(m_context, &EAX40_FXSLOT0, EAX_PROPERTY_ALL, 0, record, sizeof record);
        if (result != AL_NO_ERROR)
            LogWrite(LOG_ERROR, "OpenAL: setting the environment failed, result = 0x%04x", result);
        alcProcessContext(m_context);
    }

    void SetPan(SndDevSound* sound, float pan) override {
        CSource* source = Source(sound);
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        if (!EnsureSource(source))
            return;
        const float clamped = std::isnan(pan) ? 0.0f : std::clamp(pan, -1.0f, 1.0f);
        const float angle = (clamped * 0.5f + 0.5f) * 1.0471976f - 0.5235988f;
        const float x = std::sin(angle);
        float z = 1.0f - x * x;
        MathFastSqrt(&z);
        alSource3f(source->m_alSource, AL_POSITION, x, 0.0f, z);
        Check("alSource3f(AL_POSITION)");
    }

    void SetSoundPosition(SndDevSound* sound, const MathVec3& position) override {
        CSource* source = Source(sound);
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        if (!EnsureSource(source))
            return;
        alSource3f(source->m_alSource, AL_POSITION, position.x, position.y, position.z);
        Check("alSource3f(AL_POSITION)");
    }

    void SetSoundEnvironment(SndDevSound* sound, const SndSoundEnvironment& env) override {
        CSource* source = Source(sound);
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        if (!m_efx || !EnsureSource(source))
            return;
        ALint relative = AL_TRUE;
        alGetSourcei(source->m_alSource, AL_SOURCE_RELATIVE, &relative);
        if (relative)
            return;
        SndSoundEnvironment e = env;
        SndClampSoundEnvironment(&e);
        uint32_t record[18];
        const auto putInt = [&](int i, int32_t v) { std::memcpy(&record[i], &v, 4); };
        const auto putFloat = [&](int i, float v) { std::memcpy(&record[i], &v, 4); };
        putInt(0, e.direct);
        putInt(1, e.directHF);
        putInt(2, e.room);
        putInt(3, e.roomHF);
        putInt(4, e.obstruction);
        putFloat(5, e.obstructionLFRatio);
        putInt(6, e.occlusion);
        putFloat(7, e.occlusionLFRatio);
        putFloat(8, 1.5f);
        putFloat(9, 1.0f);
        putInt(10, e.exclusion);
        putFloat(11, e.exclusionLFRatio);
        putInt(12, 0);
        putFloat(13, 1.0f);
        putFloat(14, 0.0f);
        putFloat(15, 0.0f);
        putFloat(16, 0.0f);
        putInt(17, 7);
        const ALenum result =
            EAXSetDirect(m_context, &EAX40_SOURCE, EAX_PROPERTY_ALL, source->m_alSource, record, sizeof record);
        if (result != AL_NO_ERROR)
            LogWrite(LOG_ERROR, "OpenAL: setting a sound's environment failed, result = 0x%04x", result);
        alcProcessContext(m_context);
    }

    void SetVolume(SndDevSound* sound, int32_t millibels) override {
        CSource* source = Source(sound);
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        if (!EnsureSource(source))
            return;
        const int32_t mb = std::clamp(millibels, -10000, 0);
        alSourcef(source->m_alSource, AL_GAIN, float(std::pow(10.0, double(mb) / 100.0 / 20.0)));
        Check("alSourcef(AL_GAIN)");
    }

    void Unlock(SndDevSound* sound, void* part1, uint32_t length1, void* part2, uint32_t length2,
                uint32_t bytesWritten) override {
        CSource* source = Source(sound);
        ASSERTMSG(source->m_bufferType == BUFFER_TYPE_STREAMING, "m_bufferType == BUFFER_TYPE_STREAMING");
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        CStream* stream = source->m_stream;
        uint8_t* ring = stream->m_buffer.data();
        const uint32_t offset = uint32_t(static_cast<uint8_t*>(part1) - ring);
        ASSERTMSG(stream->m_lock, "m_lock");
        ASSERTMSG(part1 == stream->m_lock, "dest1 == m_lock");
        ASSERTMSG(!part2 || part2 == ring, "!dest2 || dest2 == m_buffer");
        ASSERTMSG(offset + length1 <= stream->m_bufferSize, "offset + size1 <= m_bufferSize");
        ASSERTMSG(length2 <= stream->m_bufferSize, "size2 <= m_bufferSize");
        ASSERTMSG(bytesWritten <= length1 + length2, "bytesWritten <= size1 + size2");
        stream->m_lock = nullptr;
        if (!bytesWritten || !m_context)
            return;
        if (!EnsureSource(source))
            return;
        // Finished buffers go back first: on a stopped source every queued
        // buffer counts as finished, the new ones too once queued.
        CollectProcessed(source);
        const unsigned count = bytesWritten <= length1 ? 1 : 2;
        const uint8_t* parts[2] = {static_cast<uint8_t*>(part1), static_cast<uint8_t*>(part2)};
        const uint32_t sizes[2] = {std::min(bytesWritten, length1), bytesWritten - std::min(bytesWritten, length1)};
        ALuint names[2] = {};
        for (unsigned i = 0; i < count; ++i) {
            CPoolBuffer* buffer = TakePoolBuffer(stream);
            if (!buffer)
                return;
            alBufferData(buffer->m_buffer, stream->m_format, parts[i], ALsizei(sizes[i]), stream->m_rate);
            if (!Check("alBufferData")) {
                FreePoolBuffer(buffer);
                return;
            }
            buffer->m_bytes = sizes[i];
            m_poolBytes += sizes[i];
            names[i] = buffer->m_buffer;
        }
        alSourceQueueBuffers(source->m_alSource, ALsizei(count), names);
        if (!Check("alSourceQueueBuffers")) {
            for (unsigned i = 0; i < count; ++i)
                if (CPoolBuffer* buffer = FindPoolBuffer(names[i]))
                    FreePoolBuffer(buffer);
            return;
        }
        // A stream whose queue ran dry has stopped; the new data starts it
        // again, so one late refill costs a gap instead of the sound.
        if (stream->m_started) {
            ALint state = AL_PLAYING;
            alGetSourcei(source->m_alSource, AL_SOURCE_STATE, &state);
            if (state == AL_STOPPED) {
                alSourcePlay(source->m_alSource);
                Check("alSourcePlay");
            }
        }
    }

    // Test access.
    void UseLoopback(unsigned rate) { m_loopbackRate = rate; }
    bool Render(float* out, unsigned frames) {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        if (!m_context || !m_loopbackRate)
            return false;
        auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(m_device, "alcRenderSamplesSOFT"));
        render(m_device, out, ALCsizei(frames));
        return true;
    }
    unsigned PoolBuffers() {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        return unsigned(m_pool.size());
    }
    unsigned PoolInUse() {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        return m_poolInUse;
    }

private:
    static CSource* Source(SndDevSound* sound) {
        ASSERT(sound);
        return static_cast<CSource*>(sound);
    }

    static void CopyName(char out[48], const char* name) {
        std::strncpy(out, name ? name : "", 47);
        out[47] = 0;
    }

    // Logs an OpenAL error and says whether the call succeeded. The lock is
    // held, so the error is this device's own.
    bool Check(const char what[]) {
        const ALenum result = alGetError();
        if (result == AL_NO_ERROR)
            return true;
        LogWrite(LOG_ERROR, "OpenAL: %s failed, result = 0x%04x", what, result);
        return false;
    }

    bool OpenDevice() {
        std::vector<ALCint> attributes = {ALC_CONTEXT_FLAGS, ALC_CONTEXT_DEBUG_BIT};
        if (m_loopbackRate) {
            auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
                alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
            m_device = open ? open(nullptr) : nullptr;
            attributes.insert(attributes.end(), {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                                                 ALC_FLOAT_SOFT, ALC_FREQUENCY, ALCint(m_loopbackRate),
                                                 ALC_HRTF_SOFT, ALC_FALSE});
        } else {
            m_device = alcOpenDevice(nullptr);
        }
        // A device that does not open is told once by the sound system
        // ("running without sound").
        if (!m_device)
            return false;
        attributes.push_back(0);
        m_context = alcCreateContext(m_device, attributes.data());
        if (!m_context || !alcMakeContextCurrent(m_context)) {
            LogWrite(LOG_ERROR, "OpenAL: failed to create and select a context");
            if (m_context)
                alcDestroyContext(m_context);
            alcCloseDevice(m_device);
            m_context = nullptr;
            m_device = nullptr;
            return false;
        }
        return true;
    }

    bool EnsureSource(CSource* source) {
        if (source->m_hasSource)
            return true;
        if (!m_context)
            return false;
        alGetError();
        alGenSources(1, &source->m_alSource);
        if (ALenum error = alGetError()) {
            LogWrite(LOG_ERROR,
                     "COpenALDevice::CSource::Duplicate() alGenSources failed %#x; static buffers: %d (%dk), "
                     "streaming buffers: %d (%dk), total sources: %d",
                     error, m_staticBuffers, m_staticBytes / 1024, m_poolInUse, m_poolBytes / 1024, m_sources);
            return false;
        }
        source->m_hasSource = true;
        ++m_sources;
        if (source->m_static) {
            alSourcei(source->m_alSource, AL_BUFFER, ALint(source->m_static->m_buffer));
            if (!Check("alSourcei(AL_BUFFER)"))
                return false;
        }
        return true;
    }

    CPoolBuffer* FindPoolBuffer(ALuint name) {
        for (CPoolBuffer& buffer : m_pool)
            if (buffer.m_buffer == name)
                return &buffer;
        return nullptr;
    }

    CPoolBuffer* TakePoolBuffer(CStream* stream) {
        for (CPoolBuffer& buffer : m_pool) {
            if (!buffer.m_owner) {
                buffer.m_owner = stream;
                ++m_poolInUse;
                return &buffer;
            }
        }
        ALuint name = 0;
        alGenBuffers(1, &name);
        if (!Check("alGenBuffers"))
            return nullptr;
        m_pool.push_back(CPoolBuffer{name, 0, stream});
        ++m_poolInUse;
        return &m_pool.back();
    }

    void FreePoolBuffer(CPoolBuffer* buffer) {
        if (!buffer->m_owner)
            return;
        buffer->m_owner = nullptr;
        m_poolBytes -= buffer->m_bytes;
        buffer->m_bytes = 0;
        --m_poolInUse;
    }

    void CollectProcessed(CSource* source) {
        ALint processed = 0;
        alGetSourcei(source->m_alSource, AL_BUFFERS_PROCESSED, &processed);
        if (!Check("alGetSourcei(AL_BUFFERS_PROCESSED)") || processed <= 0)
            return;
        std::vector<ALuint> names(static_cast<size_t>(processed));
        alSourceUnqueueBuffers(source->m_alSource, processed, names.data());
        if (!Check("alSourceUnqueueBuffers"))
            return;
        for (ALuint name : names) {
            ALint size = 0;
            alGetBufferi(name, AL_SIZE, &size);
            source->m_stream->m_consumed += uint64_t(size);
            CPoolBuffer* buffer = FindPoolBuffer(name);
            ASSERTMSG(buffer && buffer->m_owner == source->m_stream,
                      "buffer && buffer->m_buffer == processed[i] && buffer->m_owner == this");
            FreePoolBuffer(buffer);
        }
    }

    std::recursive_mutex m_mutex;
    ALCdevice* m_device = nullptr;
    ALCcontext* m_context = nullptr;
    int32_t m_eaxLevel = OPENAL_DEFAULT_EAX_LEVEL;
    bool m_efx = false;
    char m_deviceName[48] = "Unknown Device";
    char m_vendorName[48] = "Unknown Vendor";
    std::atomic<uint32_t> m_liveSounds{0};
    float m_minDistanceFactor = 0.15f;
    float m_maxDistanceFactor = 15.0f;
    float m_defaultRange = 600.0f;
    float m_rolloff = 1.0f;
    std::vector<CPoolBuffer> m_pool;  // in creation order; never shrinks while open
    uint32_t m_staticBuffers = 0, m_staticBytes = 0, m_poolInUse = 0, m_poolBytes = 0, m_sources = 0;
    unsigned m_loopbackRate = 0;
};

COpenALDevice s_device;

}  // namespace

SndDevice* SndOpenALDevice() {
    return &s_device;
}

void SndOpenALUseLoopback(unsigned rate) {
    s_device.UseLoopback(rate);
}

bool SndOpenALRender(float* out, unsigned frames) {
    return s_device.Render(out, frames);
}

unsigned SndOpenALPoolBuffers() {
    return s_device.PoolBuffers();
}

unsigned SndOpenALPoolInUse() {
    return s_device.PoolInUse();
}

unsigned SndOpenALSourceOf(SndDevSound* sound) {
    return static_cast<CSource*>(sound)->m_alSource;
}
