// The map window the player opens from the world (the registry's MapWindow
// row, the map key): the continent's map view (or, in local-map mode, the
// current map's own picture) under a panel camera round the character, with
// the command flags, the server's markers and, for observers, the agents'
// dots over it (GmMapWindowLayer.h), and the player's arrow on top. Panned by
// dragging with the first button, zoomed with the wheel, keys 313 and 314
// and a second-button drag. The zoom lives in the game UI context, so it
// survives closing the window. The camera follows the character's point on
// the continent and holds still for a second (six for an observer) after
// the player dragged it. A press with modifiers 0x6 by a game master sends
// the map point instead. With frame style 0x1000 the window is the world
// map's inset: zoom 1, centred on the map, with a callout toward the point
// its parent gives with FRAME_MSG_EX {x, y}.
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
    bool local;      // the current map's own picture instead of the continent
    bool inset;      // the world map's inset (frame style 0x1000)
    bool observing;
    bool arrowShown;  // false while R is empty
    MathVec2 arrowAt, arrowDir;
    MathVec2 anchor;    // the inset's callout anchor in the parent's client coordinates
    uint32_t callouts;  // triangles of the callout last painted
    float holdFollow;   // seconds before the camera follows again
};
bool GmMapWindowGetState(FrameId frame, GmMapWindowState* state);
// What each layer shows; false for a frame that is not a map window.
struct GmMapWindowLayerInfo;
bool GmMapWindowGetLayers(FrameId frame, GmMapWindowLayerInfo* info);
