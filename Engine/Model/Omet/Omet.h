// The model effects file ("OMET", version 1): per effect a list of texture
// layers (operation, flags, coordinate source) and the textures they use,
// kept in memory as read. Every reference inside it is a self-relative
// 32-bit offset; the loader checks each one against the file before any is
// followed, then converts the layer codes into the renderer's in place.
#pragma once

#include "Base/Rtl/TArray.h"
#include "Engine/Model/MdlFormat.h"

#include <cstdint>

constexpr uint32_t OMET_VERSION = 1;

// Reads the whole file into dataBuffer (which the caller passes empty) and
// accepts it when it holds the 68-byte header, the magic, version 1, a byte
// count below its size, and references that all stay inside it; *data then
// points at the buffer. 1 on success, 0 on failure (nothing logged here).
int OmetLoad(const char16_t filename[], TArray<uint8_t>* dataBuffer, const uint8_t** data);
// The same checks on bytes already in memory.
bool OmetValidate(const uint8_t* data, uint32_t bytes);
// Converts every effect's layer codes in place, once, after OmetLoad. A
// file whose layer arrays overlap its references fails OmetValidate after.
void OmetConvertEffects(uint8_t* data);

struct OmetEffectView {
    uint32_t layerCount;
    const uint8_t* ops;        // u32 each
    const uint8_t* texFlags;   // u32 each
    const uint8_t* texArrays;  // i32 each
};
uint32_t OmetGetEffectCount(const uint8_t* data);
OmetEffectView OmetGetEffect(const uint8_t* data, uint32_t index);

// Loads and converts the effects file of a path (a file-id path for the
// one the game ships). False with "ModelEffectsInitialize() failed on file
// '%S'" logged, the buffer freed.
bool ModelEffectsLoad(const char16_t path[], TArray<uint8_t>* buffer, const uint8_t** data);
