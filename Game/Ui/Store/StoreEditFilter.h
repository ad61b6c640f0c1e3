// The store's edit filter: pushed on the store's edit fields (FrameSubclass)
// so that "<" and ">", which the store's texts read as markup, never reach
// the field.
#pragma once

#include "Engine/Frame/FrameMsg.h"

int32_t StoreEditFilterProc(const FrameMsgHdr& hdr, void* data, void* out);
