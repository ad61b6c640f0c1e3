// Test helpers of the MP3 decoder (see Mp3TestUtil.h).
#include "Engine/Sound/Mp3/Mp3TestUtil.h"

#include <mpg123.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>

namespace {

// Makes test signals, encodes them with the lame program, decodes the result with both this
// decoder and libmpg123, and measures how far the two outputs differ. A test usually passes
// Mp3TestSignal's samples to Mp3TestEncode, gives the bytes to Mp3TestDecode and
// Mp3TestPeerDecode, and hands both results to Mp3TestCompareWithPeer. Helpers that need files
// work in a temporary directory of their own and remove it before they return, so no state is
// shared between calls. Failure shows as an empty vector or false.
std::string MakeTempDir() {
    char pattern[] = "/tmp/hm-mp3-XXXXXX";
    const char* dir = mkdtemp(pattern);
    return dir ? dir : "";
}

void RemoveDir(const std::string& dir) {
    // An empty name is MakeTempDir's sign of failure and must not reach rm. The negation below
    // uses the result, since GCC warns about an ignored one even behind a void cast.
    if (!dir.empty())
        (void)!system(("rm -rf '" + dir + "'").c_str());
}

// True only for a normal exit with status 0; a shell that could not be started or was killed by a
// signal counts as failure. It silences nothing itself: the commands carry their own redirections.
bool RunQuiet(const std::string& command) {
    const int status = system(command.c_str());
    return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A file that cannot be opened gives an empty vector, the same as an empty file.
std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

bool Mp3TestToolsAvailable() {
    return RunQuiet("lame --version >/dev/null 2>&1") && RunQuiet("sox --version >/dev/null 2>&1");
}

// Mixes an exponential sweep, a tone at half its phase, noise bursts and a loud passage. One
// generator runs on through the channels, so their noise differs while the same seed repeats the
// whole signal.
std::vector<int16_t> Mp3TestSignal(uint32_t samplesPerSec, uint32_t channels, double seconds, uint32_t seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> noise(-1.0, 1.0);
    const size_t frames = size_t(samplesPerSec * seconds);
    std::vector<int16_t> pcm(frames * channels);
    const double pi = 3.14159265358979323846;
    const double top = samplesPerSec * 0.4;
    for (uint32_t ch = 0; ch < channels; ++ch) {
        double phase = 0;
        for (size_t i = 0; i < frames; ++i) {
            const double t = double(i) / samplesPerSec;
            const double frac = double(i) / frames;
            // The sweep runs from 80 Hz to 0.4 of the sampling rate; at 44.1 kHz it ends near
            // 17640 Hz and passes about 1188 Hz halfway. The factor 1.25 takes the second channel
            // up to half the sampling rate, and no further.
            const double freq = 80.0 * std::pow(top / 80.0, frac) * (ch ? 1.25 : 1.0);
            // The phase is accumulated because the frequency changes with each sample; computing
            // it as frequency times t would give a different sweep.
            phase += 2 * pi * freq / samplesPerSec;
            double value = 0.35 * std::sin(phase) + 0.15 * std::sin(phase * 0.5 + ch);
            // Short bursts of noise every 0.3 s: sharp onsets.
            const double burst = std::fmod(t + ch * 0.07, 0.3);
            if (burst < 0.02)
                value += 0.5 * noise(rng) * (1.0 - burst / 0.02);
            // A loud low passage in the middle.
            if (frac > 0.45 && frac < 0.55)
                value = 0.9 * std::sin(2 * pi * 150.0 * t);
            // Full scale maps to 32000, which leaves 767 steps below the 16-bit limit.
            pcm[i * channels + ch] = int16_t(std::lrint(std::max(-1.0, std::min(1.0, value)) * 32000));
        }
    }
    return pcm;
}

// lameOptions goes into the command unquoted so that the shell splits it into separate options.
// The result is empty when lame fails.
std::vector<uint8_t> Mp3TestEncode(const std::vector<int16_t>& pcm, uint32_t samplesPerSec, uint32_t channels,
                                   const std::string& lameOptions) {
    const std::string dir = MakeTempDir();
    std::vector<uint8_t> out;
    if (dir.empty())
        return out;
    {
        // A canonical WAV file: lame reads its rate and channels from it.
        std::ofstream wav(dir + "/in.wav", std::ios::binary);
        const uint32_t dataBytes = uint32_t(pcm.size() * 2);
        auto put32 = [&wav](uint32_t v) {
            const char b[4] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
            wav.write(b, 4);
        };
        auto put16 = [&wav](uint32_t v) {
            const char b[2] = {char(v), char(v >> 8)};
            wav.write(b, 2);
        };
        wav.write("RIFF", 4);
        // The RIFF size leaves out its own 8 leading bytes: 44 header bytes less 8 are 36, plus
        // the samples.
        put32(36 + dataBytes);
        wav.write("WAVEfmt ", 8);
        put32(16);
        // Format tag 1 is plain integer PCM.
        put16(1);
        put16(channels);
        put32(samplesPerSec);
        put32(samplesPerSec * channels * 2);
        put16(channels * 2);
        put16(16);
        wav.write("data", 4);
        put32(dataBytes);
        // Samples are written as they lie in memory, which is the WAV byte order on a
        // little-endian machine.
        wav.write(reinterpret_cast<const char*>(pcm.data()), std::streamsize(dataBytes));
    }
    // The stream went out of scope with the block above, so the file is flushed and closed before
    // lame reads it.
    const std::string command = "lame --silent " + lameOptions + " '" + dir + "/in.wav' '" + dir + "/out.mp3' 2>&1";
    if (RunQuiet(command))
        out = ReadFile(dir + "/out.mp3");
    RemoveDir(dir);
    return out;
}

// The command finds its directory in the shell variable D and must leave outputName there. Only
// the exit status of the last command counts, so steps that may fail should be joined with &&.
std::vector<uint8_t> Mp3TestRunTool(const std::string& command, const std::string& outputName) {
    const std::string dir = MakeTempDir();
    std::vector<uint8_t> out;
    if (dir.empty())
        return out;
    if (RunQuiet("D='" + dir + "'; " + command))
        out = ReadFile(dir + "/" + outputName);
    RemoveDir(dir);
    return out;
}

bool Mp3TestPeerDecode(const std::vector<uint8_t>& mp3, std::vector<float>* pcm, uint32_t* channels,
                       uint32_t* samplesPerSec) {
    pcm->clear();
    const std::string dir = MakeTempDir();
    if (dir.empty())
        return false;
    const std::string path = dir + "/in.mp3";
    {
        std::ofstream file(path, std::ios::binary);
        file.write(reinterpret_cast<const char*>(mp3.data()), std::streamsize(mp3.size()));
    }
    int err = MPG123_OK;
    mpg123_handle* mh = mpg123_new(nullptr, &err);
    bool ok = mh != nullptr;
    if (ok) {
        // Without gapless trimming, and with the info frame decoded as ordinary audio, the
        // encoder's delay and padding stay in the output; the comparison goes index by index and
        // would be thrown off by removed samples.
        mpg123_param(mh, MPG123_REMOVE_FLAGS, MPG123_GAPLESS, 0);
        mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_IGNORE_INFOFRAME | MPG123_QUIET | MPG123_FORCE_FLOAT, 0);
        // Clears the accepted formats, then allows only float output at the MPEG rates.
        mpg123_format_none(mh);
        for (long rate : {8000L, 11025L, 12000L, 16000L, 22050L, 24000L, 32000L, 44100L, 48000L})
            mpg123_format(mh, rate, MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
        ok = mpg123_open(mh, path.c_str()) == MPG123_OK;
    }
    *channels = 0;
    *samplesPerSec = 0;
    while (ok) {
        unsigned char buffer[65536];
        size_t done = 0;
        const int ret = mpg123_read(mh, buffer, sizeof(buffer), &done);
        const float* f = reinterpret_cast<const float*>(buffer);
        // Appended before the return code is looked at, because a call that reports the end or an
        // error may still have delivered samples.
        pcm->insert(pcm->end(), f, f + done / sizeof(float));
        if (ret == MPG123_NEW_FORMAT) {
            long rate;
            int ch, enc;
            mpg123_getformat(mh, &rate, &ch, &enc);
            *channels = uint32_t(ch);
            *samplesPerSec = uint32_t(rate);
        } else if (ret == MPG123_DONE) {
            break;
        } else if (ret != MPG123_OK) {
            // Samples decoded before the error stay in pcm, so the caller must look at the return
            // value.
            ok = false;
        }
    }
    if (mh) {
        mpg123_close(mh);
        mpg123_delete(mh);
    }
    RemoveDir(dir);
    return ok;
}

// True means that the stream opened, not that it decoded to the end: any result other than 1 stops
// the loop, so an early stop shows only in the number of samples.
bool Mp3TestDecode(const std::vector<uint8_t>& mp3, std::vector<int16_t>* pcm, WAVEFORMATEX* format) {
    pcm->clear();
    Mp3Startup();
    auto* mp = new Mp3Stream;
    const bool opened = Mp3Open(mp, mp3.data(), uint32_t(mp3.size()), format) == 1;
    while (opened) {
        uint8_t buffer[MP3_MAX_FRAME_OUTPUT];
        uint8_t* dst = buffer;
        uint32_t free = sizeof(buffer);
        const int result = Mp3Decode(mp, &dst, &free);
        if (result != 1)
            break;
        const int16_t* samples = reinterpret_cast<const int16_t*>(buffer);
        // What Mp3Decode took off the free count is the size of its output: 2304 bytes left of
        // 4608 means 1152 samples.
        pcm->insert(pcm->end(), samples, samples + (sizeof(buffer) - free) / 2);
    }
    delete mp;
    return opened;
}

// Only the common length is compared, and empty input gives zero errors, so the two sizes in the
// result must be checked as well.
Mp3TestCompare Mp3TestCompareWithPeer(const std::vector<int16_t>& ours, const std::vector<float>& peer) {
    Mp3TestCompare result{ours.size(), peer.size(), 0.0, 0.0};
    const size_t n = std::min(ours.size(), peer.size());
    double sum = 0;
    for (size_t i = 0; i < n; ++i) {
        // The peer is scaled and clamped like SynthSlot's output, so clipping does not count as an
        // error: 1.2 becomes 32767, not 39320. Rounding to whole samples alone still accounts for
        // differences of up to 0.5.
        const double ref = std::max(-32768.0, std::min(32767.0, double(peer[i]) * 32767.0));
        const double diff = double(ours[i]) - ref;
        sum += diff * diff;
        result.maxError = std::max(result.maxError, std::fabs(diff));
    }
    result.rmsError = n ? std::sqrt(sum / double(n)) : 0.0;
    return result;
}
