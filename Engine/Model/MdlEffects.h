// The model effect tables: the model effects file ("OMET") as the material
// code reads it. An effect key (an instance's variant key) names a layered
// effect, which appends texture layers to layered materials, and a row of
// binary effect entries, which replace the material file and textures of
// binary materials. Two tables exist: F, loaded from a file id, for models
// from the archive, and P, loaded from a disk path, for models on disk; its
// names resolve against the folder in the environment variable "ArtRoot".
//
// The file is downloaded data: loading checks every count, reference and
// name of it before any is followed, and a file that fails is refused whole.
// Game thread only.
#pragma once

#include "Base/Rtl/TArray.h"
#include "Engine/Gr/GrTypes.h"

#include <cstdint>
#include <string>
#include <vector>

enum : uint32_t {
    MODEL_EFFECTS_TABLE_FILE = 0,  // F
    MODEL_EFFECTS_TABLE_PATH = 1,  // P
};

struct ModelEffectTable {
    TArray<uint8_t> bytes;
    const uint8_t* data = nullptr;  // null when loading failed or nothing is loaded
    std::vector<HGrTexture> textures;
    std::vector<HGrTexture> colorTextures;
    std::u16string artRoot;  // with a trailing separator; table P only
};

// The two tables.
ModelEffectTable* ModelEffectsGetTable(uint32_t which);
// The table a geometry of these geometry flags uses (P for a disk model).
ModelEffectTable* ModelEffectsTableFor(uint32_t geometryFlags);

// Loads one table from a file; false with "ModelEffectsInitialize() failed
// on file '%S'" logged (or, for a disk path without "ArtRoot", a line that
// says so) and the table left empty.
bool ModelEffectsInitialize(ModelEffectTable* table, const char16_t fileName[]);
// Frees both tables, then loads F from the file id (when not 0) and P from
// the path (when not null).
void ModelEffectsLoad(uint32_t fileId, const char16_t path[]);
void ModelEffectsFree(ModelEffectTable* table);

// Whether the whole file holds together (every effect's five layer arrays,
// texture kinds and indices, every material key and name, every row of
// binary entries and their arrays, every texture name).
bool ModelEffectsValidate(const uint8_t* data, uint32_t bytes);

// A layered effect: flags and layers, arrays of layerCount u32 each.
enum : uint32_t {
    MODEL_EFFECT_FLAG_TINT = 0x1,        // instances get flag 0x1000
    MODEL_EFFECT_FLAG_PROJECTION = 0x2,  // instances get 0x800; layers use the projection transform
};
enum : uint32_t {
    MODEL_EFFECT_TEX_COLOR = 0,
    MODEL_EFFECT_TEX_TABLE = 1,
    MODEL_EFFECT_TEX_NONE = 2,
    MODEL_EFFECT_TEX_OWN_SLOT = 2,  // binary entries: the material's own texture slot
};
struct ModelLayeredEffect {
    uint32_t flags = 0;
    uint32_t layerCount = 0;
    const uint8_t *ops = nullptr, *texTypes = nullptr, *texIndices = nullptr, *texFlags = nullptr,
                  *texArrays = nullptr;
};
// A binary effect entry (32 bytes in the file).
enum : uint32_t {
    MODEL_EFFECT_PARAM_CONSTANT = 3,  // a named shader constant
    MODEL_EFFECT_PARAM_ANIM = 4,      // a material-constant animation
};
struct ModelBinaryEffect {
    const uint8_t* record = nullptr;  // identity: where the entry lies in the table
    uint32_t replacementFileId = 0;   // file-id tables
    std::u16string replacementPath;   // path tables (empty: no entry)
    uint32_t texCount = 0;
    const uint8_t *texTypes = nullptr, *texIndices = nullptr;
    uint32_t paramCount = 0;
    const uint8_t *paramNames = nullptr, *paramTypes = nullptr, *paramValues = nullptr;
};

uint32_t ModelEffectsU32(const uint8_t* at, uint32_t index);
bool ModelEffectsUseFileIds(const ModelEffectTable* table);
// Binary search of the ascending effect keys; -1 when absent.
int32_t ModelEffectsFindKey(const ModelEffectTable* table, uint32_t key);
ModelLayeredEffect ModelEffectsGetLayered(const ModelEffectTable* table, uint32_t keyIndex);
// The material key index of a file id (file-id tables) or of a lower-case
// path relative to the art root (path tables, case ignored, then compared
// exactly); -1 when absent.
int32_t ModelEffectsFindMaterialFileId(const ModelEffectTable* table, uint32_t fileId);
int32_t ModelEffectsFindMaterialPath(const ModelEffectTable* table, const std::u16string& path);
// The parameters of a binary entry (by its record in a loaded table).
struct ModelEffectParams {
    uint32_t count = 0;
    const uint8_t *names = nullptr, *types = nullptr, *values = nullptr;
};
ModelEffectParams ModelEffectsGetParams(const uint8_t* record);
ModelBinaryEffect ModelEffectsGetBinary(const ModelEffectTable* table, uint32_t keyIndex, uint32_t materialIndex);
// The constant name of a name index and the vector of a value index; null
// when the index leads outside the file.
const char* ModelEffectsConstantName(const ModelEffectTable* table, uint32_t nameIndex);
const float* ModelEffectsVector(const ModelEffectTable* table, uint32_t valueIndex, float out[4]);
