// The creation screen's small rows: the step buttons ("StateCancel",
// "StateCreate", "StateNext", "StatePrev"), the step title ("StateTitle")
// and the camera help panel ("CameraHelp"), and the class of each row of
// the panel table before tests or later controls replace one.
#pragma once

#include <cstdint>

#include "Engine/Frame/FrameMsg.h"

// Message to the title: the coded title text of the step.
constexpr uint32_t CR_TITLE_MSG_SET_TEXT = 90;

int32_t CrStepButtonProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t CrTitleProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t CrCameraHelpProc(const FrameMsgHdr& hdr, void* data, void* out);

// The class of panel row `child` (null past the table).
FrameProc CrRowDefaultProc(unsigned child);
// The label text of a button row; 0 for the other rows.
uint32_t CrRowButtonTextId(unsigned child);
// The frame styles a button row is created with; 0 for the other rows.
uint32_t CrRowButtonStyles(unsigned child);
