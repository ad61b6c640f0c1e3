// The text part of each frame: its text-style word, copied from the parent
// at creation (0 for the root), and the cancelling of its pending decodes
// when it is destroyed.
#include "Engine/Frame/FrameFont.h"
#include "Engine/Frame/FrameParts.h"
#include "Engine/Frame/FrameText.h"

namespace {

void Construct(Frame* frame, Frame* parent) {
    FramePartData(frame, FRAME_PART_TEXT) = parent ? FramePartData(parent, FRAME_PART_TEXT) : nullptr;
}

void Destruct(Frame* frame) {
    FrameTextCancelDecodes(FrameGetId(frame));
}

const FramePartHooks kHooks = {Construct, nullptr, nullptr, nullptr, nullptr, Destruct, false};

}  // namespace

void FrameTextInstall() {
    FramePartRegister(FRAME_PART_TEXT, &kHooks);
    FrameFontInstall();
    FrameTextInstallDrawing();
}

void FrameSetTextStyle(FrameId frameId, uint32_t style) {
    FramePartData(FrameLookup(frameId), FRAME_PART_TEXT) = reinterpret_cast<void*>(uintptr_t(style));
}

uint32_t FrameGetTextStyle(FrameId frameId) {
    return uint32_t(reinterpret_cast<uintptr_t>(FramePartData(FrameLookup(frameId), FRAME_PART_TEXT)));
}
