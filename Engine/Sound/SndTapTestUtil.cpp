// Test helpers: the recording device and the mix fit (see SndTapTestUtil.h).
#include "Engine/Sound/SndTapTestUtil.h"

#include <cmath>
#include <cstring>

// The voice counts are copied once, so that this device reports those of the one it wraps. The
// inner device must not be null.
CSndTapDevice::CSndTapDevice(SndDevice* inner) : CSndRecordDevice(inner) {
    m_voices2d = inner->Get2dVoices();
    m_voices3d = inner->Get3dVoices();
}

SndDevSound* CSndTapDevice::CreateSound(uint32_t flags, const WAVEFORMATEX& format, uint32_t bytes,
                                        const void* data) {
    SndDevSound* sound = CSndRecordDevice::CreateSound(flags, format, bytes, data);
    // Sounds without data or not of 16 bits are passed on but not recorded. They have no entry in
    // the maps, so the later calls find nothing and just forward.
    if (!sound || !data || format.wBitsPerSample != 16)
        return sound;
    auto copy = std::make_shared<Data>();
    // An odd byte count is rounded down, and the copy uses the rounded size: 7 bytes give 3
    // samples and 6 bytes copied.
    copy->pcm.resize(bytes / 2);
    memcpy(copy->pcm.data(), data, copy->pcm.size() * 2);
    copy->format = format;
    // The mutex guards the maps and lists only. In each method it is taken after the base call or
    // released before it, so it is never held while the wrapped device runs.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_data[sound] = copy;
    m_refs[sound] = 1;
    m_created.push_back(copy);
    return sound;
}

SndDevSound* CSndTapDevice::DuplicateSound(SndDevSound* sound) {
    SndDevSound* copy = CSndRecordDevice::DuplicateSound(sound);
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_data.find(sound);
    if (copy && found != m_data.end()) {
        // The duplicate shares the samples but has its own reference count. It is not added to
        // m_created, which lists a buffer once however often it is duplicated.
        m_data[copy] = found->second;
        m_refs[copy] = 1;
    }
    return copy;
}

uint32_t CSndTapDevice::AddRefSound(SndDevSound* sound) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto found = m_refs.find(sound);
        if (found != m_refs.end())
            ++found->second;
    }
    return CSndRecordDevice::AddRefSound(sound);
}

void CSndTapDevice::Play(const SndPlayParams& params, const WAVEFORMATEX& format, SndDevSound* sound) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto found = m_data.find(sound);
        if (found != m_data.end()) {
            SndTapVoice voice;
            // The samples are copied into the voice, so it stays usable after the sound is
            // released. Each Play adds a voice, also when the same sound is played again.
            voice.pcm = found->second->pcm;
            voice.channels = found->second->format.nChannels;
            voice.rate = found->second->format.nSamplesPerSec;
            voice.startFrame = m_frame;
            voice.deviceVolume = params.deviceVolume;
            voice.flags = params.flags;
            m_voices.push_back(std::move(voice));
            m_played[sound] = params.deviceVolume;
        }
    }
    CSndRecordDevice::Play(params, format, sound);
}

void CSndTapDevice::SetVolume(SndDevSound* sound, int32_t millibels) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto found = m_played.find(sound);
        // Only a real change on a sound already played counts. Played at -193, a call with -193
        // adds nothing and one with -602 adds one.
        if (found != m_played.end() && found->second != millibels) {
            ++m_volumeChanges;
            found->second = millibels;
        }
    }
    CSndRecordDevice::SetVolume(sound, millibels);
}

void CSndTapDevice::ReleaseSound(SndDevSound* sound) {
    {
        // Once gone, the device may hand the same address to a later sound.
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto found = m_refs.find(sound);
        // The count mirrors the device's own: a sound created and referenced once more needs two
        // releases. The entries go before the base call, since afterwards another thread could
        // create a sound at the same address and lose its new entry here.
        if (found != m_refs.end() && --found->second == 0) {
            m_refs.erase(found);
            m_data.erase(sound);
            m_played.erase(sound);
        }
    }
    CSndRecordDevice::ReleaseSound(sound);
}

// The caller tells the device how far the output has got; Play stamps this frame on the voices it
// records.
void CSndTapDevice::SetFrame(uint64_t frame) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_frame = frame;
}

// Returns a copy made under the lock, so the caller can read it while other threads go on playing.
std::vector<SndTapVoice> CSndTapDevice::Voices() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_voices;
}

unsigned CSndTapDevice::VolumeChanges() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_volumeChanges;
}

std::vector<std::vector<int16_t>> CSndTapDevice::Created() {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<std::vector<int16_t>> all;
    for (const auto& data : m_created)
        all.push_back(data->pcm);
    return all;
}

namespace {

// One voice channel laid over the output frames [begin, end).
struct Component {
    size_t begin = 0;
    std::vector<double> values;
};

// Resamples one channel to the output rate by linear interpolation, moved by lag frames. Voices
// with no samples, or wholly outside the output, give an empty component. The channel count must
// not be zero.
Component Lay(const SndTapVoice& voice, unsigned channel, uint32_t outRate, int lag, size_t frames) {
    Component c;
    const size_t sourceFrames = voice.pcm.size() / voice.channels;
    if (!sourceFrames)
        return c;
    const double step = double(voice.rate) / outRate;
    const int64_t start = int64_t(voice.startFrame) + lag;
    // Counts the output frames whose source position does not pass the last sample. With 3 source
    // frames and a step of 0.5 the positions are 0, 0.5, 1, 1.5 and 2, so the length is 5.
    const int64_t length = int64_t(std::floor(double(sourceFrames - 1) / step)) + 1;
    // A negative start is cut off here, but positions are still measured from start, so the voice
    // enters partway through and not from its first sample.
    const int64_t begin = std::max<int64_t>(start, 0);
    const int64_t end = std::min<int64_t>(start + length, int64_t(frames));
    if (end <= begin)
        return c;
    c.begin = size_t(begin);
    c.values.resize(size_t(end - begin));
    for (int64_t t = begin; t < end; ++t) {
        const double at = double(t - start) * step;
        const size_t i = size_t(at);
        const double f = at - double(i);
        const double a = voice.pcm[i * voice.channels + channel];
        // The last frame has no right neighbour and is held, which keeps the read inside the
        // buffer.
        const double b = i + 1 < sourceFrames ? voice.pcm[(i + 1) * voice.channels + channel] : a;
        c.values[size_t(t - begin)] = (a + (b - a) * f) / 32768.0;
    }
    return c;
}

// Sums over the frames both components cover. Without an overlap, or with an empty component, the
// loop does not run and the result is 0.
double Dot(const Component& a, const Component& b) {
    const size_t begin = std::max(a.begin, b.begin);
    const size_t end = std::min(a.begin + a.values.size(), b.begin + b.values.size());
    double sum = 0.0;
    for (size_t t = begin; t < end; ++t)
        sum += a.values[t - a.begin] * b.values[t - b.begin];
    return sum;
}

// Solves a x = b (n x n, row-major) by elimination with partial pivoting; a
// tiny ridge keeps a component that lies outside the output from making the
// system singular.
std::vector<double> Solve(std::vector<double> a, std::vector<double> b, size_t n) {
    double trace = 0.0;
    for (size_t i = 0; i < n; ++i)
        trace += a[i * n + i];
    // The added 1.0 keeps the ridge above zero even when the whole matrix is zero, so no pivot is
    // zero. An empty component has a zero row and a zero right side, and so gets gain 0.
    for (size_t i = 0; i < n; ++i)
        a[i * n + i] += 1e-12 * (trace + 1.0);
    for (size_t col = 0; col < n; ++col) {
        size_t pivot = col;
        for (size_t row = col + 1; row < n; ++row)
            if (std::fabs(a[row * n + col]) > std::fabs(a[pivot * n + col]))
                pivot = row;
        for (size_t k = 0; k < n; ++k)
            std::swap(a[col * n + k], a[pivot * n + k]);
        std::swap(b[col], b[pivot]);
        for (size_t row = col + 1; row < n; ++row) {
            const double factor = a[row * n + col] / a[col * n + col];
            for (size_t k = col; k < n; ++k)
                a[row * n + k] -= factor * a[col * n + k];
            b[row] -= factor * b[col];
        }
    }
    std::vector<double> x(n);
    // Back substitution from the last row up. The test comes before the decrement, so the unsigned
    // index stops after row 0 without wrapping.
    for (size_t i = n; i-- > 0;) {
        double sum = b[i];
        for (size_t k = i + 1; k < n; ++k)
            sum -= a[i * n + k] * x[k];
        x[i] = sum / a[i * n + i];
    }
    return x;
}

// Finds the gains that best rebuild the interleaved stereo output from the voices at one lag, by
// least squares. Components run voice by voice and channel by channel, and gains[i] holds the left
// and right gain of component i.
SndMixFit FitAt(const std::vector<float>& output, uint32_t outRate, const std::vector<SndTapVoice>& voices, int lag) {
    const size_t frames = output.size() / 2;
    std::vector<Component> comps;
    for (const SndTapVoice& voice : voices)
        for (unsigned ch = 0; ch < voice.channels; ++ch)
            comps.push_back(Lay(voice, ch, outRate, lag, frames));
    const size_t n = comps.size();
    std::vector<double> a(n * n);
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i; j < n; ++j)
            a[i * n + j] = a[j * n + i] = Dot(comps[i], comps[j]);
    SndMixFit fit;
    fit.lag = lag;
    fit.gains.assign(n, {0.0, 0.0});
    double unexplained = 0.0;
    for (unsigned c = 0; c < 2; ++c) {
        double energy = 0.0;
        for (size_t t = 0; t < frames; ++t)
            energy += double(output[2 * t + c]) * output[2 * t + c];
        std::vector<double> b(n);
        for (size_t i = 0; i < n; ++i)
            for (size_t t = 0; t < comps[i].values.size(); ++t)
                b[i] += comps[i].values[t] * output[2 * (comps[i].begin + t) + c];
        const std::vector<double> g = n ? Solve(a, b, n) : std::vector<double>();
        double explained = 0.0;
        for (size_t i = 0; i < n; ++i) {
            fit.gains[i][c] = g[i];
            // At the least-squares solution the energy explained is the sum of g x b, so the
            // remainder follows by subtraction, without mixing the voices again.
            explained += g[i] * b[i];
        }
        fit.outputEnergy += energy;
        unexplained += energy - explained;
    }
    // Rounding can push the remainder slightly below zero, hence the clamp. A silent output has
    // nothing to divide by and counts as not explained at all.
    fit.residual = fit.outputEnergy > 0.0 ? std::max(0.0, unexplained) / fit.outputEnergy : 1.0;
    return fit;
}

}  // namespace

SndMixFit SndFitMix(const std::vector<float>& output, uint32_t outRate, const std::vector<SndTapVoice>& voices,
                    int maxLag) {
    SndMixFit best;
    for (int lag = -maxLag; lag <= maxLag; ++lag) {
        SndMixFit fit = FitAt(output, outRate, voices, lag);
        // The first lag is taken unconditionally, to replace the default fit. After that only a
        // strictly smaller residual wins, so on a tie the lowest lag stays. A positive lag means
        // the voices sound later than their recorded start.
        if (lag == -maxLag || fit.residual < best.residual)
            best = std::move(fit);
    }
    return best;
}
