// Sounds of the agent views: a sound file, or a sound a model names, played
// at a point of the world through the world's sound hook (AvWorld.h);
// footsteps by ground, gait and foot; step layers by the sound quality; hits
// by the struck material and the blow, with a crowd's roar when many land.
//
// Game thread only.
#pragma once

#include "Base/Rtl/Math.h"
#include "Engine/Model/MdlInst.h"

#include <cstdint>

// Nothing for file 0 or without a sound hook.
void AvSoundPlayFile(uint32_t fileId, const MathVec3& pos, bool important);

// The key under which a model names its own sounds (a missile's impact).
constexpr uint32_t AV_MODEL_SOUND_KEY = 0x300F0AA8;
// The file id of the model's sound of that index under the key (0: none):
// what the program gives the world's modelSound hook.
uint32_t AvSoundModelFile(HModel model, uint32_t index);
// The model's sound of that index, through the world's hook (nothing when
// the model names none).
void AvSoundPlayModelSound(HModel model, uint32_t index, const MathVec3& pos, bool important);

constexpr uint32_t AV_SOUND_TILE_TYPES = 12;
constexpr uint32_t AV_SOUND_HIT_KINDS = 15;

// One of the model's sounds under the key, chosen at random (0: none).
uint32_t AvSoundPickModelFile(HModel model, uint32_t key);

// The model's footstep key of a ground tile type (1..12), gait (1..10, 0
// counts as 2) and foot (0, 1); 0 outside those.
uint32_t AvSoundFootstepKey(uint32_t tileType, uint32_t gait, uint32_t foot);
void AvSoundPlayFootstep(HModel model, uint32_t foot, uint32_t gait, uint32_t tileType, const MathVec3& pos,
                         bool important);
// The step layer of the first of the equipment flags 0x20, 0x2, 0x200, 0x40
// (variant 0 or 1); only at sound quality 2, or 1 for an important sound.
void AvSoundPlayStepLayer(uint32_t variant, uint32_t flags, const MathVec3& pos, bool important);

// The hit sound kind of a caller's material type.
uint32_t AvSoundKindFromType(uint32_t type);
// The sound of a kind (0..14) and blow bit (0..9); kind 0 asks the struck
// model first. 0: none.
uint32_t AvSoundHitFile(HModel model, uint32_t kind, uint32_t bit);
// A hit of a kind with one of the blow mask's bits, each as likely; the
// 16th hit within the last 4 to 6 s may add the crowd's roar. Nothing for a
// kind past 14 or an empty mask.
void AvSoundPlayHit(HModel model, uint32_t kind, uint32_t blowMask, const MathVec3& pos, bool important);
// Scripted sounds: a sound script started at a point with values of its
// own, through the world's playScript hook (nothing without one).
struct AvScriptValue {
    uint32_t key;
    int32_t value;
};
constexpr uint32_t AV_SOUND_INCOMING_SCRIPT = 301114;
constexpr uint32_t AV_SOUND_INCOMING_DELAY_KEY = 0xF604410C;
constexpr uint32_t AV_SOUND_THREE_VALUE_SCRIPT = 276806;
constexpr uint32_t AV_SOUND_THREE_VALUE_KEYS[3] = {0x590BA63D, 0x590BC47E, 0x590BC668};  // a, c, b's top bit
// The incoming missile's whoosh waits until 0.22 s before its arrival, and
// at least 100 ms; a flight time that is not a finite number (the server's)
// gives the minimum.
int32_t AvSoundIncomingDelayMs(float flightTime);
// The whoosh of a missile flying from `from` at a target at `to`, played
// nine tenths of the way along.
void AvSoundPlayIncoming(float flightTime, const MathVec3& from, const MathVec3& to, bool important);
// The three-value script: a and c as they are, b as the position of its
// highest set bit.
void AvSoundPlayScripted(uint32_t a, uint32_t b, uint32_t c, const MathVec3& pos, bool important);

// The crowd's window starts again (the views' start).
void AvSoundReset();
