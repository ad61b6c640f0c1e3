// The bundle element: while the controlled character carries a bundle, a
// button that drops it; the button fades in as a bundle is picked up and
// out as it is dropped. The game view makes it as "Bundle" (code 11). Game
// thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

constexpr uint32_t GM_BUNDLE_CODE_BUTTON = 0;
constexpr uint32_t GM_BUNDLE_TEXT_DROP = 762;
constexpr float GM_BUNDLE_FADE_SECONDS = 0.15f;

int32_t GmBundleProc(const FrameMsgHdr& hdr, void* data, void* out);

// The bundle the element shows (tests).
uint32_t GmBundleGetItem(FrameId frame);
