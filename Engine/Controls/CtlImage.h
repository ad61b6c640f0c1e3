// Two small picture controls. The image-list control shows image N of a
// frame image list. The image control shows a material through a texture
// window, optionally fitted to or cropped to the frame's aspect, and maps
// points between texture and client space. Both report mouse input to
// their parent and take none until their owner gives them mouse flags.
// Procedures CtlImageListProc and CtlImgProc, base CtlDefProc.
#pragma once

#include "Base/Rtl/Math.h"
#include "Engine/Frame/FrameImageList.h"
#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

enum : uint32_t {
    CTL_IMAGELIST_MSG_GET_IMAGE = 84,  // out: CtlImageListImage (a new handle the caller closes)
    CTL_IMAGELIST_MSG_GET_INDEX = 85,  // out: int32_t
    CTL_IMAGELIST_MSG_SET_INDEX = 86,  // data: the index
    CTL_IMAGELIST_MSG_SET_IMAGE = 87,  // data: const CtlImageListImage*
};
struct CtlImageListImage {
    HFrameImageList imageList;
    int32_t imageIndex;  // -1: none
};

enum : uint32_t {
    CTL_IMG_STYLE_FILL = 0x2000,           // keep the aspect, crop the texture window, centred
    CTL_IMG_STYLE_FILL_AT_START = 0x4000,  // the same, anchored at the window's start
    CTL_IMG_STYLE_FIT = 0x8000,            // keep the aspect inside the frame, centred
};
enum : uint32_t {
    CTL_IMG_MSG_TEX_TO_CLIENT = 84,      // data: CtlImgPointRec
    CTL_IMG_MSG_CLIENT_TO_TEX = 85,      // data: CtlImgPointRec
    CTL_IMG_MSG_SET_IMAGE = 86,          // data: const CtlImgImage*
};
struct CtlImgImage {
    uint32_t material;  // a material id; the control keeps its own reference
    MathVec2 texSize;
    MathVec2 texStart;
    MathVec2 naturalSize;
};
struct CtlImgPointRec {
    float x, y;
    MathVec2* out;
};

// Notifications of both controls.
enum : uint32_t {
    CTL_IMG_NOTIFY_MOUSE_OVER = 7,  // param: 1 entered, 0 left
    CTL_IMG_NOTIFY_MOUSE_DOWN = 8,  // param: const FrameMouseRec*
    CTL_IMG_NOTIFY_DRAG_END = 9,    // param: const FrameDragRec*
};

int32_t CtlImageListProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t CtlImgProc(const FrameMsgHdr& hdr, void* data, void* out);

void CtlImageListGetImage(FrameId frameId, HFrameImageList* imageList, int32_t* imageIndex);
int32_t CtlImageListGetIndex(FrameId frameId);
void CtlImageListSetImage(FrameId frameId, HFrameImageList imageList, int32_t imageIndex);
void CtlImageListSetIndex(FrameId frameId, int32_t imageIndex);
void CtlImgSetImage(FrameId frameId, uint32_t material, MathVec2 naturalSize, MathVec2 texSize, MathVec2 texStart);
MathVec2 CtlImgTexToClient(FrameId frameId, MathVec2 tex);
MathVec2 CtlImgClientToTex(FrameId frameId, MathVec2 client);

// Where a picture lies for a frame of W x H and what of its texture window
// shows (the image control's placement).
struct CtlImgPlacement {
    MathRect quad;      // the quad drawn
    MathRect picture;   // where the whole picture lies (larger than the frame when cropped)
    MathVec2 texSize;
    MathVec2 texStart;
};
CtlImgPlacement CtlImgPlace(uint32_t styles, MathVec2 frameSize, const CtlImgImage& image);
// The image control's measure: the natural size scaled down to the maximum.
MathVec2 CtlImgMeasure(MathVec2 naturalSize, MathVec2 maxSize);
