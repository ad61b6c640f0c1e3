// The composite module's table of model functions.
#include "Game/Composite/CpsModelOps.h"

#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/FileId.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/GrTextureCube.h"
#include "Engine/Gr/GrTextureFile.h"
#include "Game/Composite/CpsCache.h"
#include "Engine/Model/MdlPicture.h"

#include <string>

namespace {

// Returned by value: in the calls below the temporary lives until the full expression ends, so its
// c_str() is valid for the whole model call.
std::u16string PathOf(uint32_t fileId) {
    char16_t path[FILE_ID_MAX_PATH];
    FileIdStreamToPath(fileId, 0, path);
    return path;
}

HModel RealCreate(uint32_t fileId, const MathVec3& position, uint32_t flags, const HGrTexture blits[]) {
    return ModelCreate(PathOf(fileId).c_str(), position, flags, blits);
}
HModel RealCreateComposite(uint32_t fileId, const MathVec3& position, uint32_t flags, const HGrTexture blits[]) {
    return ModelCreateComposite(PathOf(fileId).c_str(), position, flags, blits);
}
bool RealLink(HModel parent, uint32_t key, HModel child) {
    return ModelLink(parent, key, child, 0);
}
// Id 0 stands for no file and is answered without asking the archive.
bool RealFileExists(uint32_t fileId) {
    return fileId && FileExistsId(nullptr, fileId, 0);
}

// Without a device there is no subframe to collide with, so building is allowed; the subframe is
// queried only once a device exists.
bool RealCanBuild() {
    return !GrDevIsCreated() || !GrDevInSubFrame(nullptr);
}
// Picture and mask come from the same file and are loaded with the same flags.
void RealLoadPictures(uint32_t fileId, uint32_t flags, HGrTexture* picture, HGrTexture* mask) {
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(fileId, path);
    ModelLoadPictureTextures(path, picture, flags, mask, flags);
}

HGrTexture RealLoadEnvCube() {
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(COMPOSITE_ENV_CUBE_FILE_ID, path);
    return GrTextureCubeCreateFromFile(path, 0);
}

HGrTexture RealGetBlitTexture(HModel model, uint32_t slot) {
    // Starts null, so a slot for which the call sets nothing reads as no texture.
    HGrTexture texture = nullptr;
    ModelGetBlitTexture(model, slot, &texture, nullptr);
    return texture;
}
HGrTexture RealLoadTexture(uint32_t fileId) {
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(fileId, path);
    return GrTextureCreateFromFile(path, COMPOSITE_CACHE_TEXTURE_FLAGS);
}

// Filled by position, so the order must follow the members of CompositeModelOps. Entries of the
// same signature, such as RealCreate and RealCreateComposite, would compile even if swapped.
const CompositeModelOps s_real = {RealCreate,          RealCreateComposite, ModelCombineFileIds, ModelDuplicate,
                                  ModelClose,          ModelSetScale,       ModelGetScale,       ModelGetHeaderScale,
                                  ModelGetBoundsAxis,  RealLink,            ModelUnlink,         ModelIsReady,
                                  ModelGetFileFlags,   ModelSetLayer,       RealFileExists,      RealCanBuild,
                                  RealLoadPictures,    RealLoadEnvCube,     ModelSetBlitTexture,
                                  RealGetBlitTexture,  RealLoadTexture};
const CompositeModelOps* s_ops = &s_real;

}  // namespace

// Keeps the pointer and copies nothing, so the table must outlive its use; null brings back the
// real functions.
void CompositeSetModelOps(const CompositeModelOps* ops) {
    s_ops = ops ? ops : &s_real;
}

// A reference kept across a CompositeSetModelOps call still names the earlier table.
const CompositeModelOps& CompositeModel() {
    return *s_ops;
}
