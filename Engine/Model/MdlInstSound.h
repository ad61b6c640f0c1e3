// The sounds of model instances (sound events on their time lines and
// ambient sounds) go through this seam: a table of four operations that
// starts a positioned sound, moves it, sets a value of its script and lets it
// go. By default the table forwards to the sound system; tests install a
// recording table.
//
// Game thread only.
#pragma once

#include "Base/Rtl/Math.h"

#include <cstdint>

struct MdlSoundOps {
    // Starts a sound at a world position; an opaque handle or null.
    void* (*playAt)(const char16_t path[], uint32_t flags, const MathVec3& position, float volume);
    // Moves a playing sound: false once it has stopped.
    bool (*setPosition)(void* sound, const MathVec3& position);
    void (*setValue)(void* sound, uint32_t id, uint32_t value);
    void (*close)(void* sound);
};

// Play flags of the model system's sounds.
constexpr uint32_t MDL_SOUND_EVENT = 0x801;
constexpr uint32_t MDL_SOUND_EVENT_IMPORTANT = 0x2801;
constexpr uint32_t MDL_SOUND_AMBIENT = 0x811;

// Installs a table (null: the sound system's); returns the previous one.
const MdlSoundOps* MdlSoundSetOps(const MdlSoundOps* ops);
const MdlSoundOps& MdlSound();
