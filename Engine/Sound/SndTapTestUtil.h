// What a device was asked to play, and how well its mixed output is
// explained by it: a recording device that keeps the PCM of every sound
// made whole and the output frame at which each voice started, and a
// least-squares fit of an output against those voices.
#pragma once

#include "Engine/Sound/SndTestUtil.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

// One voice as the output should hold it: the PCM it was made from (16-bit
// interleaved), its format, the output frame it started at and its volume.
struct SndTapVoice {
    std::vector<int16_t> pcm;
    uint16_t channels = 0;
    uint32_t rate = 0;
    uint64_t startFrame = 0;
    int32_t deviceVolume = 0;  // mB, as Play was given it
    uint32_t flags = 0;        // the play flags
};

// Passes everything to `inner` and keeps a copy of the data of every sound
// created whole (on whichever thread) and, for every Play, that data with
// the output frame the test says it is at. Later volume changes of a
// played voice are counted.
class CSndTapDevice : public CSndRecordDevice {
public:
    explicit CSndTapDevice(SndDevice* inner);
    SndDevSound* CreateSound(uint32_t flags, const WAVEFORMATEX& format, uint32_t bytes, const void* data) override;
    SndDevSound* DuplicateSound(SndDevSound* sound) override;
    void Play(const SndPlayParams& params, const WAVEFORMATEX& format, SndDevSound* sound) override;
    void SetVolume(SndDevSound* sound, int32_t millibels) override;
    uint32_t AddRefSound(SndDevSound* sound) override;
    void ReleaseSound(SndDevSound* sound) override;

    // The output frame the next Play starts at (the test moves it as it renders).
    void SetFrame(uint64_t frame);
    std::vector<SndTapVoice> Voices();
    // SetVolume calls on played voices that changed their volume.
    unsigned VolumeChanges();
    // Every distinct PCM the device was given whole.
    std::vector<std::vector<int16_t>> Created();

private:
    struct Data {
        std::vector<int16_t> pcm;
        WAVEFORMATEX format;
    };
    std::mutex m_mutex;
    std::map<SndDevSound*, std::shared_ptr<const Data>> m_data;
    std::map<SndDevSound*, unsigned> m_refs;  // of the sounds in m_data
    std::vector<std::shared_ptr<const Data>> m_created;
    std::map<SndDevSound*, int32_t> m_played;
    std::vector<SndTapVoice> m_voices;
    uint64_t m_frame = 0;
    unsigned m_volumeChanges = 0;
};

// The output (interleaved stereo at outRate) fitted as a sum of the voices'
// channels, each resampled to outRate by linear interpolation and placed at
// its start frame plus a common lag (searched within +-maxLag frames): per
// output channel the least-squares gain of every voice channel, and the
// share of the output's energy the fit leaves unexplained.
struct SndMixFit {
    // gains[k][c]: voice channel k (voices in order, their channels in
    // order) into output channel c.
    std::vector<std::array<double, 2>> gains;
    double residual = 1.0;
    int lag = 0;
    double outputEnergy = 0.0;
};
SndMixFit SndFitMix(const std::vector<float>& output, uint32_t outRate, const std::vector<SndTapVoice>& voices,
                    int maxLag);
