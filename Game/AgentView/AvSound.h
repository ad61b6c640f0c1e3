// Sounds of the agent views: a sound file, or a sound a model names, played
// at a point of the world through the world's sound hook (AvWorld.h).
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
