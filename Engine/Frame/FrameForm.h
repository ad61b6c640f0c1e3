// Forms: named layouts for the children of a frame, from form files (UTF-16
// profile files, one section per form) or compiled tables. Applying a form to
// a frame binds each child to a control entry; the rect pass then
// asks for each bound child's position, size and default size.
//
// Form positions count from the parent's top-left corner downwards; the rect
// pass turns them into the screen's bottom-up units.
#pragma once

#include "Base/Rtl/Math.h"
#include "Engine/Frame/FrameMsg.h"

struct Frame;

// Placement letters of a control entry.
enum FrameFormFlag : uint32_t {
    FRAME_FORM_BOTTOM = 0x1,      // B
    FRAME_FORM_LEFT = 0x2,        // L
    FRAME_FORM_RIGHT = 0x4,       // R
    FRAME_FORM_TOP = 0x8,         // T
    FRAME_FORM_SCREEN = 0x10,     // S: placed in screen space
    FRAME_FORM_HCENTRE = 0x20,    // H
    FRAME_FORM_VCENTRE = 0x40,    // V
    FRAME_FORM_COMPILED = 0x80000000,
};

// One control of a compiled form: {child code, x, y, width, height, flags,
// default width, default height}; the low 16 bits of each value are kept
// (flags whole).
struct FrameFormControl {
    uint32_t childCode;
    int32_t x, y;
    uint32_t width, height;
    uint32_t flags;
    uint32_t defWidth, defHeight;
};

// Reads a form file (a path or a file-id path) and adds its forms. A file that
// cannot be read, and any malformed part of one, gets a log line and is
// skipped. 1 when the file was read.
uint32_t FrameLoadFormFile(const char16_t path[]);
// The same for a file's text already in memory (UTF-16 units beginning with
// the byte-order mark).
void FrameLoadFormText(const char16_t text[], unsigned chars);
// Adds a compiled form unless a form of that name exists.
void FrameRegisterForm(const char16_t formName[], const uint32_t defaultSize[2], uint32_t controlCount,
                       const FrameFormControl controls[]);
// Binds the frame's (0: the root's) children to the form; nothing for an
// unknown form or controls that name no child.
void FrameApplyForm(FrameId frameId, const char16_t formName[]);
void FrameApplyFormSpec(FrameId frameId, const char16_t formName[], const uint32_t defaultSize[2],
                        uint32_t controlCount, const FrameFormControl controls[]);

// For the rect pass, on a bound frame (false or {0, 0} when not bound):
// its position in the parent (y downwards from the parent's top edge) for the
// parent's size, the parent's top-left screen position (y downwards) and its
// own size; its size for the parent's size; its own default size; and, on a
// frame with an applied form, the form's default size.
bool FrameFormGetPosition(const Frame* frame, MathVec2 parentSize, MathVec2 parentScreenPos, MathVec2 ownSize,
                          MathVec2* position);
MathVec2 FrameFormGetSize(const Frame* frame, MathVec2 parentSize);
MathVec2 FrameFormGetControlDefaultSize(const Frame* frame);
MathVec2 FrameFormGetDefaultSize(const Frame* frame);

// Empties both tables, for tests and fuzzing: no frame may be bound then.
void FrameFormClearAll();
