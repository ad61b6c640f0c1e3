// The map window the player opens from the world (the registry's MapWindow
// row, the map key): the continent's map view under a panel camera round the
// character, panned by dragging with the first button, zoomed with the wheel,
// keys 313 and 314 and a second-button drag. The zoom lives in the game UI
// context, so it survives closing the window. The camera follows the
// character's point on the continent (its map view's player position) and
// holds still for a second after the player dragged it.
//
// Logged: "Map window: world W, mission rect x0 y0 x1 y1, bounds ..." at
// creation, "Map window: zoom Z" after each zoom change and "Map window:
// centre X Y" after each drag, for walks to await. Game thread only.
#pragma once

#include "Base/Rtl/Math.h"
#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

int32_t GmMapWindowProc(const FrameMsgHdr& hdr, void* data, void* out);

// Registers the procedure on the registry's map row.
void GmMapWindowInstall();

// State for tests and diagnostics; false for a frame that is not a map window.
struct GmMapWindowState {
    uint32_t world;
    uint32_t mission[4];
    uint32_t bounds[4];
    float zoom;
    MathVec2 size;  // the client size of the last layout
    MathVec2 centre, target;
    bool dragging;
};
bool GmMapWindowGetState(FrameId frame, GmMapWindowState* state);
