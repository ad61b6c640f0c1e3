// The compass: the round mini-map of the game view's heads-up display
// (child code 14, "Compass"). It turns with the camera around the agent the
// camera follows and shows the agents around as coloured dots, a ring around
// the target and the party's pings. Its world comes through CompassWorld.h.
// Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

constexpr uint32_t COMPASS_CODE = 14;

// Art of the compass (file ids).
enum : uint32_t {
    COMPASS_ART_FACE = 143016,  // the disc under the dots
    COMPASS_ART_RIM = 143015,   // the ring along the range circle
    COMPASS_ART_DOT = 50465,
    COMPASS_ART_TARGET_RING = 50466,
    COMPASS_ART_PING_ICON = 50468,
    COMPASS_ART_PING_RING = 49225,
    COMPASS_ART_BUTTON_RIM = 256680,  // the band behind the flag buttons
    COMPASS_ART_BUTTONS = 256681,     // 27 button pictures, 64 x 64 each, eight a row
    COMPASS_ART_FLAGS = 256682,       // the flags on the disc, 32 x 32 each
};

// The pointer while a flag is carried (by the flag), and over what takes no drop.
enum : uint32_t {
    COMPASS_CURSOR_PARTY = 265536,
    COMPASS_CURSOR_HERO = 265538,
    COMPASS_CURSOR_HERO2 = 265540,
    COMPASS_CURSOR_HERO3 = 265542,
    COMPASS_CURSOR_NO_DROP = 89820,
};

// Private messages (from FRAME_MSG_EX).
enum : uint32_t {
    COMPASS_MSG_DROP_3D = 84,         // the game view: a flag drag dropped on the 3-D view; out u32
    COMPASS_MSG_WORLD_POINT = 85,     // the game view: a world point {x, y}
    COMPASS_MSG_IS_PLACING = 86,      // out u32
    COMPASS_MSG_SET_ROUTE = 87,       // CompassRouteRec
    COMPASS_MSG_KEY = 88,             // the game view's key commands: flag 0..7, 8 cancel (as the data value)
    COMPASS_MSG_CANCEL_FLAGS = 89,
    COMPASS_MSG_GET_MODE = 90,        // out u32
    COMPASS_MSG_IS_FLAG_PLACED = 91,  // data flag index, out u32
};

// The route the compass draws (private message 87): count world points
// {x, y}, in place of the last route.
struct CompassRouteRec {
    uint32_t count;
    const float* points;
};

// The compass's procedure; CompassInstall puts it on the game view's row.
int32_t CompassProc(const FrameMsgHdr& hdr, void* data, void* out);
void CompassInstall();

// What a compass shows now (tests): its disc, centre, rotation, dots and
// pings, and its command flags: whether it carries the flag buttons, the
// flag being placed, the button under the pointer, and the flags on the disc.
struct CompassShown {
    float disc[4];
    float centre[2];
    float rotation[2];
    uint32_t dots;
    uint32_t pings;
    uint32_t ringAgent;  // the target with a ring, 0 none
    bool buttons;
    uint32_t mode;       // the flag being placed, 8 none
    uint32_t hover;      // the flag button under the pointer, 8 none
    bool overClear;      // the pointer is on the clear button and some flag stands
    uint32_t flagsShown; // bit f: flag f stands on the disc
    float flagAt[8][2];  // the world point of each flag that stands
    uint32_t strokes;    // strokes alive (own, received, route)
    uint32_t ribbonVertices;
    bool drawing;        // the player draws a stroke
    uint32_t markers;    // map markers drawn
    // The flag buttons' tooltip: 0 the clear button's, 1 a standing flag's,
    // 2 the party flag's, 3 the party flag's for the party's heroes and
    // henchmen, 4 to 6 heroes 1 to 3's, 7 none of theirs.
    uint32_t tipState;
    uint32_t tipMarker;  // the marker under a carried flag, whose text is the tooltip
    bool arrow;          // the followed agent's arrow shows (locked north-up)
    float arrowAt[2];    // its place in the frame
};
bool CompassGetShown(FrameId compass, CompassShown* out);
