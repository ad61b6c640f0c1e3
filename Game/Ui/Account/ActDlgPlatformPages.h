// The pages of the platform-native login dialog (see ActDlgPlatform.h).
#pragma once

#include "Engine/Frame/FrameMsg.h"

// Create parameter: 1 while a platform login is kept for the choice.
int32_t ActPlatformChoosePageProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t ActPlatformExistingPageProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t ActPlatformNamePageProc(const FrameMsgHdr& hdr, void* data, void* out);
