// What the loading screen shows besides its background and server line:
// the destination's name, the download progress bar with its status and
// file-count texts, the picture band along the bottom edge and the
// decorative strip, placed by the form "Loading". LdFrameScreenProc is the
// loading screen as the game frame shows it: LdFrameProc's class with this
// content made when it is created. Game thread only.
#pragma once

#include <cstdint>

#include "Engine/Frame/FrameMsg.h"

constexpr uint32_t LD_FRAME_BAND_FILE = 205453;
constexpr char16_t LD_FRAME_FORM[] = u"Loading";

// Builds the children of the loading frame for the destination map (its
// name from the map's record; none for a map outside the table).
void LdFrameBuildContent(FrameId loading, uint32_t mapId);

// Create parameter: a pointer to LdCreateParams, as LdFrameProc's.
int32_t LdFrameScreenProc(const FrameMsgHdr& hdr, void* data, void* out);
