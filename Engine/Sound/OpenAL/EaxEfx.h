// A small EAX 4.0 property layer over OpenAL's EFX extension. OpenAL-soft
// offers EFX but no "EAXSetDirect"; this layer gives the device that entry
// point: the FX slot 0 reverb record becomes an EAX reverb effect in one
// auxiliary slot, and a source record becomes the source's direct filter and
// its send to that slot, so the listener's environment and each voice's
// occlusion are heard.
#pragma once

#include <AL/al.h>
#include <AL/alc.h>

#include <cstdint>

struct EaxGuid {
    uint32_t data1;
    uint16_t data2, data3;
    uint8_t data4[8];
};

// EAX 4.0 FX slot 0 and source property sets; property 1 is "all".
constexpr EaxGuid EAX40_FXSLOT0 = {0xC4D79F1E, 0xF1AC, 0x436B, {0xA8, 0x1D, 0xA7, 0x38, 0xE7, 0x04, 0x54, 0x69}};
constexpr EaxGuid EAX40_SOURCE = {0x1B86B823, 0x22DF, 0x4EAE, {0x8B, 0x3C, 0x12, 0x78, 0xCE, 0x54, 0x42, 0x27}};
constexpr ALuint EAX_PROPERTY_ALL = 1;
constexpr ALuint EAX_REVERB_BYTES = 112;  // 28 fields
constexpr ALuint EAX_SOURCE_BYTES = 72;   // 18 fields

// Binds the EFX entry points of the current context's device and makes the
// slot; false when EFX is missing (then EAXSetDirect fails).
bool EaxEfxInit(ALCdevice* device);
void EaxEfxShutdown();
// AL_NO_ERROR, or AL_INVALID_* for an unknown set, property or size.
ALenum EAXSetDirect(ALCcontext* context, const EaxGuid* propertySet, ALuint property, ALuint source,
                    const void* value, ALuint size);
// Forgets what the layer made for a source about to be deleted.
void EaxEfxSourceDeleted(ALuint source);
