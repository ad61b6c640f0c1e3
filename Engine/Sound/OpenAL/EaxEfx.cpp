// The EAX-to-EFX layer: EAX reverb records map almost field for field onto
// the EAX reverb effect (linear gains instead of millibels); source records
// map onto a low-pass direct filter and a low-pass send filter.
#include "Engine/Sound/OpenAL/EaxEfx.h"

#include "Base/Rtl/Log.h"

#include <AL/alext.h>
#include <AL/efx.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

namespace {

struct Efx {
    LPALGENEFFECTS genEffects = nullptr;
    LPALDELETEEFFECTS deleteEffects = nullptr;
    LPALEFFECTI effecti = nullptr;
    LPALEFFECTF effectf = nullptr;
    LPALEFFECTFV effectfv = nullptr;
    LPALGENAUXILIARYEFFECTSLOTS genSlots = nullptr;
    LPALDELETEAUXILIARYEFFECTSLOTS deleteSlots = nullptr;
    LPALAUXILIARYEFFECTSLOTI sloti = nullptr;
    LPALGENFILTERS genFilters = nullptr;
    LPALDELETEFILTERS deleteFilters = nullptr;
    LPALFILTERI filteri = nullptr;
    LPALFILTERF filterf = nullptr;
    ALuint slot = 0;
    ALuint effect = 0;
    bool ready = false;
    // Per source: its direct filter and its send filter.
    std::map<ALuint, std::pair<ALuint, ALuint>> filters;
};

Efx s_efx;

float MbToGain(float millibels) {
    return float(std::pow(10.0, double(millibels) / 2000.0));
}

bool SameGuid(const EaxGuid* a, const EaxGuid& b) {
    return a && std::memcmp(a, &b, sizeof b) == 0;
}

template <class F>
bool Bind(F* fn, const char name[]) {
    *fn = reinterpret_cast<F>(alGetProcAddress(name));
    if (!*fn)
        LogWrite(LOG_ERROR, "OpenAL: failed to bind EFX function %s", name);
    return *fn != nullptr;
}

// The 28 fields of the EAX 4.0 reverb record, in order.
struct EaxReverb {
    uint32_t environment;
    float environmentSize, environmentDiffusion;
    int32_t room, roomHF, roomLF;
    float decayTime, decayHFRatio, decayLFRatio;
    int32_t reflections;
    float reflectionsDelay, reflectionsPan[3];
    int32_t reverb;
    float reverbDelay, reverbPan[3];
    float echoTime, echoDepth, modulationTime, modulationDepth, airAbsorptionHF;
    float hfReference, lfReference, roomRolloffFactor;
    uint32_t flags;
};
static_assert(sizeof(EaxReverb) == EAX_REVERB_BYTES, "the reverb record has 28 fields");

// The 18 fields of the EAX 4.0 source record, in order.
struct EaxSource {
    int32_t direct, directHF, room, roomHF, obstruction;
    float obstructionLFRatio;
    int32_t occlusion;
    float occlusionLFRatio, occlusionRoomRatio, occlusionDirectRatio;
    int32_t exclusion;
    float exclusionLFRatio;
    int32_t outsideVolumeHF;
    float dopplerFactor, rolloffFactor, roomRolloffFactor, airAbsorptionFactor;
    uint32_t flags;
};
static_assert(sizeof(EaxSource) == EAX_SOURCE_BYTES, "the source record has 18 fields");

float Clamp(float value, float lo, float hi) {
    return std::isnan(value) ? lo : std::clamp(value, lo, hi);
}

ALenum SetReverb(const EaxReverb& r) {
    Efx& e = s_efx;
    const ALuint fx = e.effect;
    // EAX's room size in metres sets the density: size^3 / 16, at most 1.
    const float size = Clamp(r.environmentSize, 1.0f, 100.0f);
    e.effectf(fx, AL_EAXREVERB_DENSITY, std::min(size * size * size / 16.0f, 1.0f));
    e.effectf(fx, AL_EAXREVERB_DIFFUSION, Clamp(r.environmentDiffusion, 0.0f, 1.0f));
    e.effectf(fx, AL_EAXREVERB_GAIN, Clamp(MbToGain(float(r.room)), 0.0f, 1.0f));
    e.effectf(fx, AL_EAXREVERB_GAINHF, Clamp(MbToGain(float(r.roomHF)), 0.0f, 1.0f));
    e.effectf(fx, AL_EAXREVERB_GAINLF, Clamp(MbToGain(float(r.roomLF)), 0.0f, 1.0f));
    e.effectf(fx, AL_EAXREVERB_DECAY_TIME, Clamp(r.decayTime, 0.1f, 20.0f));
    e.effectf(fx, AL_EAXREVERB_DECAY_HFRATIO, Clamp(r.decayHFRatio, 0.1f, 2.0f));
    e.effectf(fx, AL_EAXREVERB_DECAY_LFRATIO, Clamp(r.decayLFRatio, 0.1f, 2.0f));
    e.effectf(fx, AL_EAXREVERB_REFLECTIONS_GAIN, Clamp(MbToGain(float(r.reflections)), 0.0f, 3.16f));
    e.effectf(fx, AL_EAXREVERB_REFLECTIONS_DELAY, Clamp(r.reflectionsDelay, 0.0f, 0.3f));
    e.effectfv(fx, AL_EAXREVERB_REFLECTIONS_PAN, r.reflectionsPan);
    e.effectf(fx, AL_EAXREVERB_LATE_REVERB_GAIN, Clamp(MbToGain(float(r.reverb)), 0.0f, 10.0f));
    e.effectf(fx, AL_EAXREVERB_LATE_REVERB_DELAY, Clamp(r.reverbDelay, 0.0f, 0.1f));
    e.effectfv(fx, AL_EAXREVERB_LATE_REVERB_PAN, r.reverbPan);
    e.effectf(fx, AL_EAXREVERB_ECHO_TIME, Clamp(r.echoTime, 0.075f, 0.25f));
    e.effectf(fx, AL_EAXREVERB_ECHO_DEPTH, Clamp(r.echoDepth, 0.0f, 1.0f));
    e.effectf(fx, AL_EAXREVERB_MODULATION_TIME, Clamp(r.modulationTime, 0.04f, 4.0f));
    e.effectf(fx, AL_EAXREVERB_MODULATION_DEPTH, Clamp(r.modulationDepth, 0.0f, 1.0f));
    e.effectf(fx, AL_EAXREVERB_AIR_ABSORPTION_GAINHF, Clamp(MbToGain(r.airAbsorptionHF), 0.892f, 1.0f));
    e.effectf(fx, AL_EAXREVERB_HFREFERENCE, Clamp(r.hfReference, 1000.0f, 20000.0f));
    e.effectf(fx, AL_EAXREVERB_LFREFERENCE, Clamp(r.lfReference, 20.0f, 1000.0f));
    e.effectf(fx, AL_EAXREVERB_ROOM_ROLLOFF_FACTOR, Clamp(r.roomRolloffFactor, 0.0f, 10.0f));
    e.effecti(fx, AL_EAXREVERB_DECAY_HFLIMIT, (r.flags & 0x20) ? AL_TRUE : AL_FALSE);
    // The slot takes a copy of the effect's settings when it is loaded.
    e.sloti(e.slot, AL_EFFECTSLOT_EFFECT, ALint(fx));
    return alGetError();
}

ALenum SetSource(ALuint source, const EaxSource& s) {
    Efx& e = s_efx;
    auto& pair = e.filters[source];
    if (!pair.first) {
        e.genFilters(1, &pair.first);
        e.genFilters(1, &pair.second);
        e.filteri(pair.first, AL_FILTER_TYPE, AL_FILTER_LOWPASS);
        e.filteri(pair.second, AL_FILTER_TYPE, AL_FILTER_LOWPASS);
    }
    // Obstruction and occlusion lower the direct path; occlusion and
    // exclusion lower the room path, scaled by their ratios.
    const float direct = float(s.direct) + float(s.obstruction) + float(s.occlusion) * s.occlusionDirectRatio;
    const float directHF = float(s.directHF);
    const float room = float(s.room) + float(s.occlusion) * s.occlusionRoomRatio + float(s.exclusion);
    const float roomHF = float(s.roomHF);
    e.filterf(pair.first, AL_LOWPASS_GAIN, Clamp(MbToGain(direct), 0.0f, 1.0f));
    e.filterf(pair.first, AL_LOWPASS_GAINHF, Clamp(MbToGain(directHF), 0.0f, 1.0f));
    e.filterf(pair.second, AL_LOWPASS_GAIN, Clamp(MbToGain(room), 0.0f, 1.0f));
    e.filterf(pair.second, AL_LOWPASS_GAINHF, Clamp(MbToGain(roomHF), 0.0f, 1.0f));
    alSourcei(source, AL_DIRECT_FILTER, ALint(pair.first));
    alSource3i(source, AL_AUXILIARY_SEND_FILTER, ALint(e.slot), 0, ALint(pair.second));
    return alGetError();
}

}  // namespace

bool EaxEfxInit(ALCdevice* device) {
    Efx& e = s_efx;
    e.ready = false;
    if (!alcIsExtensionPresent(device, "ALC_EXT_EFX"))
        return false;
    const bool bound = Bind(&e.genEffects, "alGenEffects") && Bind(&e.deleteEffects, "alDeleteEffects") &&
                       Bind(&e.effecti, "alEffecti") && Bind(&e.effectf, "alEffectf") &&
                       Bind(&e.effectfv, "alEffectfv") && Bind(&e.genSlots, "alGenAuxiliaryEffectSlots") &&
                       Bind(&e.deleteSlots, "alDeleteAuxiliaryEffectSlots") &&
                       Bind(&e.sloti, "alAuxiliaryEffectSloti") && Bind(&e.genFilters, "alGenFilters") &&
                       Bind(&e.deleteFilters, "alDeleteFilters") && Bind(&e.filteri, "alFilteri") &&
                       Bind(&e.filterf, "alFilterf");
    if (!bound)
        return false;
    alGetError();
    e.genSlots(1, &e.slot);
    e.genEffects(1, &e.effect);
    e.effecti(e.effect, AL_EFFECT_TYPE, AL_EFFECT_EAXREVERB);
    if (alGetError() != AL_NO_ERROR) {
        EaxEfxShutdown();
        return false;
    }
    e.ready = true;
    return true;
}

void EaxEfxShutdown() {
    Efx& e = s_efx;
    for (auto& entry : e.filters) {
        e.deleteFilters(1, &entry.second.first);
        e.deleteFilters(1, &entry.second.second);
    }
    e.filters.clear();
    if (e.slot && e.deleteSlots)
        e.deleteSlots(1, &e.slot);
    if (e.effect && e.deleteEffects)
        e.deleteEffects(1, &e.effect);
    e.slot = e.effect = 0;
    e.ready = false;
    alGetError();
}

void EaxEfxSourceDeleted(ALuint source) {
    Efx& e = s_efx;
    const auto found = e.filters.find(source);
    if (found == e.filters.end())
        return;
    e.deleteFilters(1, &found->second.first);
    e.deleteFilters(1, &found->second.second);
    e.filters.erase(found);
}

ALenum EAXSetDirect(ALCcontext*, const EaxGuid* propertySet, ALuint property, ALuint source, const void* value,
                    ALuint size) {
    if (!s_efx.ready)
        return AL_INVALID_OPERATION;
    if (property != EAX_PROPERTY_ALL || !value)
        return AL_INVALID_ENUM;
    if (SameGuid(propertySet, EAX40_FXSLOT0)) {
        if (size < EAX_REVERB_BYTES)
            return AL_INVALID_VALUE;
        EaxReverb record;
        std::memcpy(&record, value, sizeof record);
        return SetReverb(record);
    }
    if (SameGuid(propertySet, EAX40_SOURCE)) {
        if (size < EAX_SOURCE_BYTES || !alIsSource(source))
            return AL_INVALID_VALUE;
        EaxSource record;
        std::memcpy(&record, value, sizeof record);
        return SetSource(source, record);
    }
    return AL_INVALID_ENUM;
}
