// The object behind every HGrModel (device-object type 5): the user
// interface's quad models and the scene's graphics models share this base,
// so the model drawing, the render caches and the back-end queries reach
// either through one handle type.
#pragma once

#include "Engine/Gr/GrDraw.h"
#include "Engine/Gr/GrId.h"

#include <cstdint>

class IGrModelObject : public CGrIdObject {
public:
    IGrModelObject() : CGrIdObject(DDI_ID_MODEL) {}

    // Appends the visible submodels to the sort lists of one draw.
    virtual void QueueForRender(uint32_t deviceId, float triangleTally[9], uint32_t layerMask, uint32_t flags,
                                GrDrawList lists[GR_SORTS]) = 0;
    // The world transforms of a submodel as rows of three 4-float rows each.
    virtual uint32_t GetMatrixRows(uint32_t submodel, const float (**rows)[4]) = 0;
    virtual bool IsGraphicsModel() const { return false; }

    uint32_t m_cachedCount = 0;
};

// The model object of a handle ('grmd', type 5); a null object asserts "ptr".
IGrModelObject* GrModelLookupObject(HGrModel model);

// GrModelCaptureTransform on a quad model: drawn under the transforms
// current now rather than those current at each draw.
void GrQuadModelCaptureTransform(HGrModel model);
// GrModelSetTransform on a quad model: the world stack's top becomes its
// world transform (after its offset and placement).
void GrQuadModelSetTransform(HGrModel model);

// The shared entry points of GrModel.h on a graphics model.
void GrGraphicsModelSetColor(HGrModel model, uint32_t argb);  // every submodel
void GrGraphicsModelSetAlpha(HGrModel model, uint32_t alpha);  // the alpha byte of every submodel
void GrGraphicsModelSetVisible(HGrModel model, uint32_t value);

