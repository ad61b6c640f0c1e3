// Model textures and built-in materials: a geometry's base and blit source
// textures, the built-in solid-colour textures and one-layer materials of
// the model code and its overlays, the glow program, the mip-tinted loader
// of the mip-level display, the placeholder texture of model pictures, and
// the texture preference (a program-wide switch the character screens and
// some maps turn on, which makes model materials modulate at double
// intensity). Game thread only.
#pragma once

#include "Engine/Gr/GrMatProgram.h"
#include "Engine/Gr/GrMaterial.h"
#include "Engine/Gr/Img/ImgMem.h"
#include "Engine/Gr/Img/ImgTypes.h"
#include "Engine/Model/MdlData.h"

#include <cstdint>
#include <string>

enum : uint32_t {
    MODEL_TEX_TRANSPARENT,  // 0x00000000: the impostor-overlay layer
    MODEL_TEX_MISSING,      // 0xff300000: a texture index past the base textures
    MODEL_TEX_WHITE,
    MODEL_TEX_TRANSLUCENT_RED,
    MODEL_TEX_TRANSLUCENT_GREEN,
    MODEL_TEX_TRANSLUCENT_BLUE,
    MODEL_TEX_RED,
    MODEL_TEX_GREEN,
    MODEL_TEX_BUILTIN_COUNT,
};
enum : uint32_t {
    MODEL_MTL_RED,
    MODEL_MTL_GREEN,
    MODEL_MTL_WHITE,
    MODEL_MTL_WHITE_LINES,
    MODEL_MTL_FALLBACK,
    MODEL_MTL_TRANSLUCENT_RED,
    MODEL_MTL_TRANSLUCENT_GREEN,
    MODEL_MTL_TRANSLUCENT_BLUE,
    MODEL_MTL_FLAT,
    MODEL_MTL_BUILTIN_COUNT,
};

// Creates the built-in textures, materials and the glow program (once).
void ModelTexInitialize();
bool ModelTexIsInitialized();
// Closes them, frees both effect tables and every unused material set.
void ModelTexShutdown();
HGrTexture ModelTexGetBuiltin(uint32_t which);
HGrMaterial ModelMtlGetBuiltin(uint32_t which);
HGrMaterialProgram ModelGetGlowProgram();

// The path a texture or material file named by a model resolves to: a
// file-id name as it stands, nothing (empty) for any other name a file-id
// model gives (see MdlMayOpenName), an absolute name as it stands, else the
// lower-cased name joined to the model's folder.
std::u16string ModelTexResolvePath(const char16_t modelFile[], const char16_t name[]);
HGrTexture ModelTexLoad(const char16_t modelFile[], const char16_t name[], bool cube, uint32_t texFlags);
// A DXT texture whose mip levels 1, 2 and beyond are tinted red, green and
// blue; white for anything that cannot be read or tinted.
HGrTexture ModelTexLoadMipTinted(const char16_t modelFile[], const char16_t name[]);
// The tint on image memory: levels receives how many levels were walked.
// False (nothing changed) for a format other than DXT1, DXT3 or DXT5.
bool ModelTexTintMipLevels(ImgLevelTable bits, uint32_t format, Coord2u dims, uint32_t* levels);
// A white 4 x 4 DXT1 texture of three levels.
HGrTexture ModelTexCreatePlaceholder(uint32_t texFlags);

// Loads what the geometry's materials need and fills the instance's empty
// blit slots with clones of the geometry's blit source textures.
void ModelLoadMtlTextures(ModelGeometry* geometry, bool modifiable, HGrTexture blitTexs[], uint32_t instanceFlags);

// The texture preference (0 or 1). A change frees every unused set first.
void ModelSetTexturePref(int32_t value);
int32_t ModelGetTexturePref();
