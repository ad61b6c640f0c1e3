// Test helpers of the sound system: a settable clock, a device that passes
// every operation to another while recording what it was asked, and PCM
// fixtures.
#pragma once

#include "Engine/Sound/SndDevice.h"
#include "Engine/Sound/SndInt.h"

#include <map>
#include <string>
#include <vector>

// The clock tests move by hand (installed with SndClockSet).
extern uint32_t g_sndTestNow;
uint32_t SndTestClock();

// Passes everything to `inner`; Init can be made to fail and the voice
// counts overridden; SetVolume calls are remembered per device sound.
class CSndRecordDevice : public SndDevice {
public:
    explicit CSndRecordDevice(SndDevice* inner) : m_inner(inner) {}
    SndDevice* m_inner;
    bool m_initResult = true;
    uint32_t m_voices2d = 0, m_voices3d = 0;
    std::map<SndDevSound*, int32_t> m_volumes;
    unsigned m_plays = 0, m_listenerUpdates = 0;

    uint32_t AddRefSound(SndDevSound* s) override { return m_inner->AddRefSound(s); }
    SndDevSound* CreateSound(uint32_t f, const WAVEFORMATEX& w, uint32_t b, const void* d) override {
        return m_inner->CreateSound(f, w, b, d);
    }
    void Shutdown() override { m_inner->Shutdown(); }
    SndDevSound* DuplicateSound(SndDevSound* s) override { return m_inner->DuplicateSound(s); }
    bool IsLost() override { return m_inner->IsLost(); }
    uint32_t GetSoundsInUse() override { return m_inner->GetSoundsInUse(); }
    const char* GetDeviceName() override { return m_inner->GetDeviceName(); }
    uint32_t GetEaxLevel() override { return m_inner->GetEaxLevel(); }
    uint32_t Get2dVoices() override { return m_voices2d; }
    uint32_t Get3dVoices() override { return m_voices3d; }
    bool GetPosition(SndDevSound* s, uint32_t* p) override { return m_inner->GetPosition(s, p); }
    uint32_t GetSpeakerMode() override { return m_inner->GetSpeakerMode(); }
    const char* GetVendorName() override { return m_inner->GetVendorName(); }
    bool Init() override { return m_initResult && m_inner->Init(); }
    bool Lock(SndDevSound* s, uint32_t o, uint32_t b, void** p1, uint32_t* l1, void** p2, uint32_t* l2) override {
        return m_inner->Lock(s, o, b, p1, l1, p2, l2);
    }
    void Play(const SndPlayParams& p, const WAVEFORMATEX& w, SndDevSound* s) override {
        ++m_plays;
        m_volumes[s] = p.deviceVolume;
        m_inner->Play(p, w, s);
    }
    bool IsPlaying(SndDevSound* s) override { return m_inner->IsPlaying(s); }
    void ReleaseSound(SndDevSound* s) override { m_inner->ReleaseSound(s); }
    void SetMaxEaxLevel(uint32_t l) override { m_inner->SetMaxEaxLevel(l); }
    void SetHardwareLimit(uint32_t l) override { m_inner->SetHardwareLimit(l); }
    void SetForceStereo(bool f) override { m_inner->SetForceStereo(f); }
    void Set3dFactors(float a, float b, float c, float d) override { m_inner->Set3dFactors(a, b, c, d); }
    void ClearLost() override { m_inner->ClearLost(); }
    void EndLoop(SndDevSound* s) override { m_inner->EndLoop(s); }
    void Update() override { m_inner->Update(); }
    void SetFrequency(SndDevSound* s, uint32_t hz) override { m_inner->SetFrequency(s, hz); }
    void UpdateListener(const MathVec3& p, const MathVec3& f) override {
        ++m_listenerUpdates;
        m_inner->UpdateListener(p, f);
    }
    void SetEnvironment(const SndEnvironment& e) override { m_inner->SetEnvironment(e); }
    void SetPan(SndDevSound* s, float p) override { m_inner->SetPan(s, p); }
    void SetSoundPosition(SndDevSound* s, const MathVec3& p) override { m_inner->SetSoundPosition(s, p); }
    void SetSoundEnvironment(SndDevSound* s, const SndSoundEnvironment& e) override {
        m_inner->SetSoundEnvironment(s, e);
    }
    void SetVolume(SndDevSound* s, int32_t mb) override {
        m_volumes[s] = mb;
        m_inner->SetVolume(s, mb);
    }
    void Unlock(SndDevSound* s, void* p1, uint32_t l1, void* p2, uint32_t l2, uint32_t w) override {
        m_inner->Unlock(s, p1, l1, p2, l2, w);
    }
};

// The sound object behind a handle (null when it has ended).
CSoundImp* SndTestSound(HSound sound);
// Mono 16-bit 44100 Hz (88200 bytes per second) of the given length, a
// quiet ramp.
std::vector<uint8_t> SndTestPcm(uint32_t ms, uint16_t channels = 1);
