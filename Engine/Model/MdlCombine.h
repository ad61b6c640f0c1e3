// Part combining: merges the loaded geometry records of a composite model's
// parts (a character's body and equipment files, all exported against one
// skeleton) into one empty geometry record, and rewrites the composite
// instance's private skeleton copy so that both describe one model: one
// geoset per distinct material and visibility group with its seam vertices
// welded, one material table, one texture and one material-file list, the
// parts' clouds, emitters and cloths, and only the skeleton transforms the
// result uses.
//
// Part files are downloaded data. A part whose signatures differ from the
// skeleton's is skipped (results entry 0); a part that breaks what
// combining needs of it (lights, lightning or streaks, unknown visibility
// objects, indices outside its records, a geoset of the wrong vertex
// format) is refused with a log line and skipped the same way, and a combo
// set that needs more than 256 skinning groups is refused with a log line.
// Game thread only; calls must not overlap.
#pragma once

#include "Engine/Gr/GrTypes.h"
#include "Engine/Model/MdlData.h"

#include <cstdint>

// dest: empty on entry. blitTexs: the instance's six blit textures (a slot
// is filled when its entry is not null). results[i]: part i's class flags,
// or 0 when it was skipped.
void ModelCombineGeometry(ModelGeometry* dest, uint32_t partCount, ModelGeometry* const parts[],
                          ModelSkeleton* skeleton, const HGrTexture blitTexs[6], uint32_t results[]);

// The geometry flag that drops objects whose material needs an absent blit
// texture (set by the caller for instances created with flag 0x1).
constexpr uint32_t MODEL_GEOMETRY_FLAG_BLIT_FILTER = 0x10;
