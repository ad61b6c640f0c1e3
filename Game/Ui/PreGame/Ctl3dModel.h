// The model view: one animated model drawn inside a frame's 3-D pass with
// its own camera and directional light, under fog switched off for the draw
// and restored afterwards, so several views and the scene behind them keep
// their own settings. Character previews derive from it. Until both a model
// and a light are set, the view draws nothing (a model file that yields no
// renderer model is logged and leaves the view empty).
#pragma once

#include <cstdint>
#include <vector>

#include "Base/Rtl/Math.h"
#include "Engine/Frame/FrameMsg.h"
#include "Engine/Gr/GrLight.h"
#include "Engine/Gr/GrTypes.h"
#include "Engine/Model/MdlInst.h"

enum : uint32_t {
    CTL_3DMODEL_MSG_SET_EYE = 84,
    CTL_3DMODEL_MSG_SET_LIGHT = 85,
    CTL_3DMODEL_MSG_SET_MODEL = 87,
    CTL_3DMODEL_MSG_PLAY_SEQUENCE = 88,
    CTL_3DMODEL_MSG_SET_TARGET = 89,
};
constexpr float CTL_3DMODEL_FOV = 0.5235988f;  // 30 degrees
constexpr float CTL_3DMODEL_FAR = 1000.0f;
constexpr uint32_t CTL_3DMODEL_CREATE_FLAGS = 0x32;

struct Ctl3dModelLightRec {
    uint8_t colorB[3];
    float valueB;
    MathVec3 direction;
    uint8_t colorA[3];
    float valueA;
};

// The view's state, apart from its frame.
struct Ctl3dModelView {
    MathVec3 eye = {0, 0, 0};
    MathVec3 target = {0, 0, 0};
    HGrLight light = nullptr;
    HGrLightZone zone = nullptr;
    HModel model = nullptr;
    std::vector<HGrModel> rendered;
};

void Ctl3dModelViewSetLight(Ctl3dModelView* view, const Ctl3dModelLightRec& rec);
// False (logged) when the file makes no model or no renderer model.
bool Ctl3dModelViewSetModel(Ctl3dModelView* view, const char16_t file[]);
void Ctl3dModelViewClose(Ctl3dModelView* view);
// One 3-D pass on the device; setProjection (may be null) sets the frame's
// projection once the camera is placed. False when nothing could be drawn.
bool Ctl3dModelViewRender(Ctl3dModelView* view, HGrDevice device, float seconds, FrameId frame);

int32_t Ctl3dModelProc(const FrameMsgHdr& hdr, void* data, void* out);
void Ctl3dModelSetEye(FrameId frame, MathVec3 position);
void Ctl3dModelSetTarget(FrameId frame, MathVec3 position);
void Ctl3dModelSetLight(FrameId frame, MathVec3 direction, const uint8_t colorA[3], float valueA,
                        const uint8_t colorB[3], float valueB);
void Ctl3dModelSetModel(FrameId frame, const char16_t file[]);
void Ctl3dModelPlaySequence(FrameId frame, uint32_t sequenceId, uint32_t value);
