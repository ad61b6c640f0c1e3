// What the composite module uses of the model layer, as one table so that
// tests can record the calls (which geometry list a composite hands over,
// which models it links where and at what scale) without loading model
// files. The real table calls the model functions of the same names.
#pragma once

#include <cstdint>

#include "Base/Rtl/Math.h"
#include "Engine/Gr/GrTypes.h"
#include "Engine/Model/MdlInst.h"

struct CompositeModelOps {
    // blits: null or six textures (null entries allowed) the model takes
    // its own handles of.
    HModel (*create)(uint32_t fileId, const MathVec3& position, uint32_t flags, const HGrTexture blits[]);
    HModel (*createComposite)(uint32_t skeletonFileId, const MathVec3& position, uint32_t flags,
                              const HGrTexture blits[]);
    void (*combine)(HModel model, uint32_t count, const uint32_t fileIds[], uint32_t results[]);
    HModel (*duplicate)(HModel model);
    void (*close)(HModel model);
    void (*setScale)(HModel model, float scale);
    float (*getScale)(HModel model);
    float (*getHeaderScale)(HModel model);  // the link scale the file stores, 1 when none
    void (*getBoundsAxis)(HModel model, uint32_t axis, float* radius, float* top, float* bottom);
    bool (*link)(HModel parent, uint32_t key, HModel child);
    void (*unlink)(HModel parent, uint32_t key, HModel child);
    int (*isReady)(HModel model);
    uint32_t (*getFileFlags)(HModel model);
    void (*setLayer)(HModel model, uint32_t layer);
    bool (*fileExists)(uint32_t fileId);
    // Whether models may be combined now: the renderer prepares materials
    // only outside a frame's drawing.
    bool (*canBuild)();
    // A model file's interface picture and its mask (each null where the
    // file has none), as new textures with the flags.
    void (*loadPictures)(uint32_t fileId, uint32_t flags, HGrTexture* picture, HGrTexture* mask);
    // The environment cube composite models reflect (a new texture, or
    // null): the kit's cube file while no map gives its own.
    HGrTexture (*loadEnvCube)();
    // Hands a texture to a model's blit slot (the model keeps its own
    // handle; its materials are rebuilt to draw it).
    void (*setBlitTexture)(HModel model, uint32_t slot, HGrTexture texture);
    // A new handle of a model's blit texture of a slot, or null; a change
    // made through it reaches the model only once handed back.
    HGrTexture (*getBlitTexture)(HModel model, uint32_t slot);
    // A texture file as a new texture that may be recoloured (the class
    // skins, which are not shared through the texture cache).
    HGrTexture (*loadTexture)(uint32_t fileId);
};

// The environment cube's file where no map gives one.
constexpr uint32_t COMPOSITE_ENV_CUBE_FILE_ID = 296939;
// The blit slot that holds the environment cube.
constexpr uint32_t COMPOSITE_BLIT_ENV_CUBE = 4;

// null: the real model layer.
void CompositeSetModelOps(const CompositeModelOps* ops);
const CompositeModelOps& CompositeModel();
