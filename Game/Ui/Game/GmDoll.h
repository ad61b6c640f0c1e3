// The character doll: a frame that draws one character figure in the 3-D
// pass, lit by two directional lights, seen by an orbit camera the player
// turns with the mouse and that frames parts of the body (GmDollCamera.h),
// optionally over a tinted, scrolling background. Windows that show the
// player's or a hero's figure (equipment, hero panels, creation screens)
// create it and drive it by messages. The figure comes from the figure
// table of GmDollComposite.h. Procedure GmDollProc. Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"
#include "Game/Ui/Game/GmDollCamera.h"
#include "Game/Ui/Game/GmDollComposite.h"

#include <cstdint>

enum : uint32_t {
    DOLL_STYLE_BACKGROUND = 0x1000,
    DOLL_STYLE_COMPOSITE_FLAG = 0x2000,
    DOLL_STYLE_FIT_HEIGHT = 0x4000,
    DOLL_STYLE_SHADED_BACKGROUND = 0x8000,
    DOLL_STYLE_COMPOSITE_KIND_7 = 0x10000,
    DOLL_STYLE_FIXED_EQUIPMENT = 0x20000,
};

// Messages; data points to the words (or floats) listed.
enum : uint32_t {
    DOLL_MSG_SET_PAUSE = 84,             // float seconds
    DOLL_MSG_SET_APPEARANCE = 85,        // appearance word
    DOLL_MSG_SET_BACKGROUND_COLOR = 86,  // ARGB, snap flag
    DOLL_MSG_SET_PART_MASK = 87,         // mask (-1 hides the figure)
    DOLL_MSG_SET_COMPOSITE = 88,         // GmDollFigure* or null
    DOLL_MSG_SET_COMPOSITE_NARROW = 89,  // GmDollFigure* or null
    DOLL_MSG_SET_EQUIPMENT = 90,         // item id, slot, dye
    DOLL_MSG_SET_INPUT = 91,             // rotate flag, custom-cursor flag, focus index
    DOLL_MSG_SET_OPACITY = 92,           // float 0..1
    DOLL_MSG_SET_TEAM_COLORS = 93,       // 28-byte record or null
    DOLL_MSG_SET_TEAM_COLOR = 94,        // team colour id
    DOLL_MSG_SET_FLAGS = 95,             // bits to clear, bits to set
    DOLL_MSG_SET_FOCUS = 96,             // focus index, snap flag
    DOLL_MSG_SET_COMPONENT = 97,         // component item id, flag, colour
    DOLL_MSG_GET_STATE = 98,             // out: GmDollState (windows and tests)
};

// Display flags: bit 0 suppresses team colours, bits 1 to 3 hide equipment
// slots 4, 7 and 8.
enum : uint32_t {
    DOLL_FLAG_NO_TEAM_COLORS = 0x1,
    DOLL_FLAG_HIDE_SLOT_4 = 0x2,
    DOLL_FLAG_HIDE_SLOT_7 = 0x4,
    DOLL_FLAG_HIDE_SLOT_8 = 0x8,
};
constexpr uint32_t DOLL_CURSOR_ART = 122693;
constexpr uint32_t DOLL_BACKGROUND_ART_0 = 122669;
constexpr uint32_t DOLL_BACKGROUND_ART_1 = 122670;

// A copy of the doll's state.
struct GmDollState {
    GmDollCamera camera;
    uint32_t appearance;
    uint32_t items[GM_DOLL_EQUIPMENT_SLOTS];
    uint32_t dyes[GM_DOLL_EQUIPMENT_SLOTS];
    uint32_t partMask;
    uint32_t displayFlags;
    uint32_t mouseFlags;
    float pause;
    float opacity;
    float backgroundColor[4];  // current bytes 0..3 (B, G, R, A) as floats
    float backgroundPhase;
    bool rotate;
    bool hasFigure;
    bool hasModel;
    bool modelReady;
    uint32_t pendingFocus;
    uint32_t renders;      // 3-D passes drawn
    uint32_t drawnModels;  // renderer models of the last one
    GmDollFigure* figure;  // no new reference
};

int32_t GmDollProc(const FrameMsgHdr& hdr, void* data, void* out);

// The mouse flags of an input setting.
uint32_t GmDollMouseFlags(bool rotate, bool focused);
// The background's texture transforms for a scroll phase: layer 0 scrolls
// by 0.4 x phase at scale 6.1414, layer 1 by -0.6 x phase at 3.8788; the
// phase advances by a tenth of the frame time and wraps at 4096.
float GmDollBackgroundPhaseStep(float phase, float dt);
void GmDollBackgroundLayer(uint32_t layer, float phase, float* offset, float* scale);

// Senders.
void GmDollSetAppearance(FrameId doll, uint32_t appearance);
void GmDollSetEquipment(FrameId doll, uint32_t itemId, uint32_t slot, uint32_t dye);
void GmDollSetInput(FrameId doll, bool rotate, bool cursor, uint32_t focus);
void GmDollSetFocus(FrameId doll, uint32_t focus, bool snap);
void GmDollSetBackgroundColor(FrameId doll, uint32_t argb, bool snap);
void GmDollSetPartMask(FrameId doll, uint32_t mask);
void GmDollSetPause(FrameId doll, float seconds);
GmDollState GmDollGetState(FrameId doll);
